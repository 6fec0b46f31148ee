#pragma once
// Watches the front window ('HOST', 'PRJT', code 0x80000): the notes palette follows it, and a schedule's
// worksheet that comes to the front is rebuilt when the schedule asks for it ("isAutoRebuild"), at most
// once in 20 seconds. No undo step may start inside the host's notification, so the rebuild is passed on
// to the add-on's own command 'ARBE', which the host calls from its event loop: it rebuilds the one
// schedule asked for and then stamps it. While a rebuild is pending no second is asked; closing the
// project drops it.
#include "Src/Environment/Commands/DeferredCommand.h"
#include "Src/Environment/Guid.h"
#include "Src/Environment/HostSubscribers.h"

#include <cstdint>

namespace joinery {

class WindowChangeMonitor : public kestrova::ProjectSubscriber {
public:
    // A schedule rebuilds again only after more than this many seconds.
    static constexpr double kRebuildInterval = 20;

    WindowChangeMonitor() = default;

    // 0x80000: the palette's window update, then the rebuild asked for; 32 drops a pending rebuild.
    // Always false.
    bool handleProjectEvent(kestrova::ProjectEvent& event) override;

    bool isRebuildPending() const { return rebuild_.isPending(); }
    // The schedule the pending rebuild is for.
    const kestrova::Guid& getPendingSchedule() const { return rebuild_.getSchedule(); }

private:
    // The command 'ARBE' version 1 of the add-on's own module.
    class AutoRebuild : public kestrova::DeferredCommand {
    public:
        AutoRebuild();
        // Asks for the schedule's rebuild unless one is pending; true when one is pending after it.
        bool ask(const kestrova::Guid& schedule);
        const kestrova::Guid& getSchedule() const { return schedule_; }

    protected:
        // The schedule, found again in the project's 'TBSD', is rebuilt alone and stamped.
        void perform() override;

    private:
        kestrova::Guid schedule_;
    };

    AutoRebuild rebuild_;
};

} // namespace joinery
