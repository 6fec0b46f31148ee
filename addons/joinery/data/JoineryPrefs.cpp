/*
 * Copies, resets and exposes to XML the boolean settings of three preference packages. Assignment
 * goes through one shared helper, which checks the source's type before a class-specific lambda
 * copies the fields. For the two packages with named members, a tag is looked up in a table, and
 * its position there is the index from which makeMember builds a proxy on the matching field.
 * Tables and indexes therefore have to stay in step.
 */
#include "data/JoineryPrefs.h"

#include "Src/Environment/String.h"
#include "shipping/PackageSupport.h"
#include "shipping/XMLProxies.h"

#include <algorithm>
#include <iterator>

namespace joinery {

using kestrova::Package;
using kestrova::Shipping;

namespace {

const char* const kNotesTags[] = {"extracted"};
// The order matters: makeMember uses position 0 for managedCollapsed and 1 for liveEdit, so
// reordering the tags alone would tie each tag to the other flag.
const char* const kPaletteTags[] = {"managedCollapsed", "liveEdit"};

// The index of tag among tags; -1 when it is none of them.
template <std::size_t N> int memberIndex(const String& tag, const char* const (&tags)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (tag == tags[i])
            return int(i);
    return -1;
}

// Package::assign for a package of class P: every member of other, when it is a P, through take.
template <class P, class Take> bool assignAs(P& self, const Package& other, Take take) {
    const auto* from = dynamic_cast<const P*>(&other);
    // A package of another class leaves self untouched and gives false; assigning a package to
    // itself skips the copy but still gives true.
    if (!from)
        return false;
    if (from != &self)
        take(*from);
    return true;
}

} // namespace

// DisplayPrefs

DisplayPrefs::DisplayPrefs(const DisplayPrefs& other) : Shipping(other), XMLShipping(other), Package(other) {
    std::copy(std::begin(other.expanded), std::end(other.expanded), std::begin(expanded));
}

bool DisplayPrefs::assign(const Package& other) {
    return assignAs(*this, other, [this](const DisplayPrefs& from) {
        std::copy(std::begin(from.expanded), std::end(from.expanded), std::begin(expanded));
    });
}

void DisplayPrefs::clear() {
    // The first entry starts expanded and all the later ones collapsed.
    expanded[0] = true;
    std::fill(std::begin(expanded) + 1, std::end(expanded), false);
}

// ScheduleNotesPrefs

ScheduleNotesPrefs* findProjectNotesPrefs() {
    // The cast also gives null when the package found under kCode is of another class, so callers
    // must test the result.
    return dynamic_cast<ScheduleNotesPrefs*>(kestrova::findProjectPackage(ScheduleNotesPrefs::kCode));
}

ScheduleNotesPrefs::ScheduleNotesPrefs(const ScheduleNotesPrefs& other)
    : Shipping(other), XMLShipping(other), Package(other), extracted(other.extracted) {}

bool ScheduleNotesPrefs::assign(const Package& other) {
    return assignAs(*this, other, [this](const ScheduleNotesPrefs& from) { extracted = from.extracted; });
}

Shipping* ScheduleNotesPrefs::makeMember(std::uint64_t index, bool attributePass) {
    // Index 0 is the sole member, and the attribute pass gets none.
    if (attributePass || index != 0)
        return nullptr;
    return new kestrova::XMLTypeProxy<bool>(&extracted, kNotesTags[0]);
}

Shipping* ScheduleNotesPrefs::findMember(const String& tag, const String&) {
    const int index = memberIndex(tag, kNotesTags);
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

// ScheduleNotesPalettePrefs

ScheduleNotesPalettePrefs::ScheduleNotesPalettePrefs(const ScheduleNotesPalettePrefs& other)
    : Shipping(other), XMLShipping(other), Package(other), managedCollapsed(other.managedCollapsed),
      liveEdit(other.liveEdit) {}

bool ScheduleNotesPalettePrefs::assign(const Package& other) {
    return assignAs(*this, other, [this](const ScheduleNotesPalettePrefs& from) {
        managedCollapsed = from.managedCollapsed;
        liveEdit = from.liveEdit;
    });
}

Shipping* ScheduleNotesPalettePrefs::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return new kestrova::XMLTypeProxy<bool>(&managedCollapsed, kPaletteTags[0]);
    case 1:
        return new kestrova::XMLTypeProxy<bool>(&liveEdit, kPaletteTags[1]);
    default:
        return nullptr;
    }
}

Shipping* ScheduleNotesPalettePrefs::findMember(const String& tag, const String&) {
    const int index = memberIndex(tag, kPaletteTags);
    // "liveEdit" is found at 1, so makeMember(1, false) returns the proxy on liveEdit; an unknown
    // tag gives -1 and ends in null before the cast to unsigned.
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

void ScheduleNotesPalettePrefs::clear() {
    managedCollapsed = false;
    liveEdit = false;
}

} // namespace joinery
