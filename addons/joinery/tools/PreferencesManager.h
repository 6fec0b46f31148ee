#pragma once
// The project's notes preference on project notifications ('HOST', 'PRJT'): a project that has never
// been saved holds no older notes, so a new one (or one opened without a file) starts with its notes
// marked as migrated.
#include "Src/Environment/HostSubscribers.h"

namespace joinery {

class PreferencesManager : public kestrova::ProjectSubscriber {
public:
    // Codes 1, 2 and 4 of a project without a file set "extracted" of 'SNTP'; answers false.
    bool handleProjectEvent(kestrova::ProjectEvent& event) override;
};

} // namespace joinery
