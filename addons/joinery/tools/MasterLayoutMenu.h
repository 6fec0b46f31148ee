#pragma once
// The pop-up with which a schedule chooses the master layout of its pages: the project's master
// layouts by name in the layout book's order, each entry standing for the layout's navigator Guid.
// A Guid that is not listed shows as "Missing", an entry with no Guid.
#include <cstdint>
#include <map>

#include "Src/Environment/Guid.h"
#include "interface/PopupMenu.h"

namespace joinery {

class MasterLayoutMenu : public kestrova::PopupMenu {
public:
    explicit MasterLayoutMenu(const kestrova::ControlLink& link) : PopupMenu(link, 0, -1) {}
    MasterLayoutMenu(const MasterLayoutMenu&) = default;
    ~MasterLayoutMenu() override = default;

    kestrova::DialogControl* clone() const override { return new MasterLayoutMenu(*this); }
    // Rebuilds the entries from the project's layout book; none without a navigator.
    void fill();
    // Selects the first entry of the Guid, or appends "Missing" and selects it.
    void selectLayout(const kestrova::Guid& layout);
    // The Guid of the selected entry; the null Guid for "Missing" or no selection.
    kestrova::Guid selectedLayout() const;

private:
    std::map<std::int16_t, kestrova::Guid> layouts_;
};

} // namespace joinery
