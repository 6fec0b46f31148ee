#pragma once
// KeynoteTreeFilter: the search of keynote trees. It keeps the keynotes whose key, else title, else
// description, the two texts in the project's text case, the shared text filter matches; without a
// text filter it keeps every keynote. An entry without a keynote is refused.
#include "data/KeynoteTree.h"

#include "presets/UserDataListView.h"

namespace keynotes {

class KeynoteTreeFilter : public kestrova::UserDatabaseStringFilter<KeynoteTree> {
public:
    using UserDatabaseStringFilter::UserDatabaseStringFilter;

    bool accept(const KeynotePair& candidate, const KeynotePair& other) const override;
};

} // namespace keynotes
