#pragma once
// The changes an incoming keynote database would bring to the project's: per key of the incoming
// database, whether its keynote is new, edited, deleted or restored there. Keynotes of the two databases
// are matched by their keys' Guids; keys only the project holds are not listed.
#include "data/KeynoteDatabase.h"

#include <cstdint>
#include <map>

namespace keynotes {

enum class ChangeKind : std::int32_t { New = 1, Edited = 2, Deleted = 3, Restored = 4 };

struct KeynoteChange {
    // The fields of an edited keynote that differ: key, title and description in the project's text case,
    // reference. None when only the parent differs, and for the other kinds.
    static constexpr std::uint16_t KeyField = 1;
    static constexpr std::uint16_t TitleField = 2;
    static constexpr std::uint16_t ReferenceField = 4;
    static constexpr std::uint16_t DescriptionField = 8;

    ChangeKind kind = ChangeKind::New;
    std::uint16_t changedFields = 0;
};

// Pending changes by key, in Guid order.
using ChangeMap = std::map<TaggedIndex, KeynoteChange>;

// Sets the entry of every incoming keynote with a valid key that differs from the project's: new when the
// project lacks it (cut ones count as held), deleted or restored when only one of the two is cut, edited
// when the stored key, title, description or reference differ, or else the parents' Guids do.
void computeChanges(const KeynoteDatabase& project, const KeynoteDatabase& incoming, ChangeMap& changes);

} // namespace keynotes
