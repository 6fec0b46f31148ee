#include "interface/KeynoteTreeFilter.h"

namespace keynotes {

bool KeynoteTreeFilter::accept(const KeynotePair& candidate, const KeynotePair&) const {
    const Keynote* keynote = candidate.second.get();
    if (!keynote)
        return false;
    if (!filter)
        return true;
    return filter->matchesText(keynote->getRecordName()) || filter->matchesText(keynote->getCasedTitle()) ||
           filter->matchesText(keynote->getCasedDescription());
}

} // namespace keynotes
