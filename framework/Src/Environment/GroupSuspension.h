#pragma once
// Switches the host's group suspension on for its life when the host's groups are enabled, and enables
// them again when it ends, on every way out.
#include "Src/Environment/Host.h"

namespace kestrova {

class GroupSuspension {
public:
    GroupSuspension() : enabled(Host::instance().areGroupsEnabled()) {
        if (enabled)
            Host::instance().setGroupsEnabled(false);
    }
    ~GroupSuspension() {
        if (enabled)
            Host::instance().setGroupsEnabled(true);
    }
    GroupSuspension(const GroupSuspension&) = delete;
    GroupSuspension& operator=(const GroupSuspension&) = delete;

private:
    bool enabled;
};

} // namespace kestrova
