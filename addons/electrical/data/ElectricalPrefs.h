#pragma once
// 'ELCP' (the project, "electricalPrefs"): the element links that are to become selected at the next
// selection change, which the deletion follow-up gathers. The list is transient: the package writes
// an empty element and reads nothing back.
#include "Src/Environment/Event.h"
#include "model/ElementLinkList.h"
#include "shipping/Package.h"

#include <cstdint>

namespace electrical {

class ElectricalPrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = kestrova::fourCC("ELCP");

    ElectricalPrefs() = default;
    // Every link copied, and the list's flag.
    ElectricalPrefs(const ElectricalPrefs& other);

    Package* clone() const override { return new ElectricalPrefs(*this); }
    std::uint32_t getCode() const override { return kCode; }
    const char* getName() const override { return "electricalPrefs"; }
    std::uint64_t getCount() const override { return 0; }
    kestrova::Shipping* makeMember(std::uint64_t, bool) override { return nullptr; }
    kestrova::Shipping* findMember(const kestrova::String&, const kestrova::String&) override { return nullptr; }
    // Empties the list.
    void reset() override { clear(); }
    void clear() override { links.deleteAll(); }

    kestrova::ElementLinkList links{kestrova::ElementLinkList::DefaultCapacity};
};

// The open project's package; null without a project or the package.
ElectricalPrefs* findElectricalPrefs();

} // namespace electrical
