#include "interface/KeynoteTreeFilter.h"

#include "data/KeynoteText.h"

namespace keynotes {

namespace {

// Whether the filter matches the text in the project's text case. Ignoring case, an ASCII text matches
// as its cased form does (the text case and the case exceptions change only the case of its letters),
// so it is matched as it is: a refill then cases only the texts it shows. An empty text is refused at
// once: it is asked about after the key, and a pattern that matches an empty text matches every key.
bool matchesCased(const kestrova::UserDataStringFilter& filter, const String& text) {
    if (text.isEmpty())
        return false;
    if (!filter.isCaseSensitive() && text.isAscii())
        return filter.matchesText(text);
    return filter.matchesText(getCasedText(text));
}

} // namespace

bool KeynoteTreeFilter::accept(const KeynotePair& candidate, const KeynotePair&) const {
    const Keynote* keynote = candidate.second.get();
    if (!keynote)
        return false;
    if (!filter)
        return true;
    return filter->matchesText(keynote->getRecordName()) || matchesCased(*filter, keynote->getTitle()) ||
           matchesCased(*filter, keynote->getDescription());
}

} // namespace keynotes
