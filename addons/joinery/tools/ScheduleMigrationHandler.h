#pragma once
// The migration of projects whose schedules are in the older binary form. Opening such a project asks
// for it ('TMBE', 'RSME'); since the open is a host notification, where no undo step may run, the handler
// asks the host to call the add-on's own command 'MJSE' from its event loop, and the command migrates as
// one undo step. The command acts only while a call this handler asked for is pending.
#include "Src/Environment/Commands/DeferredCommand.h"
#include "Src/Environment/MemoryBlock.h"
#include "presets/Transaction.h"

#include <cstdint>

namespace kestrova {
class Navigator;
class Project;
} // namespace kestrova

namespace joinery {

class ScheduleDatabase;

class ScheduleMigrationHandler : public kestrova::DeferredCommand {
public:
    // The add-on's own command 'MJSE' version 1, addressed to its own module (MDID 32500); the responder
    // registers the command, so the exporter's own registration is off.
    ScheduleMigrationHandler();

    // ('TMBE', 'RSME').
    void getEventTypes(kestrova::EventTypeList& types) override;
    // 'RSME': asks for the deferred call and answers true whatever the host says.
    bool handleEvent(kestrova::Event& event) override;

protected:
    // 'MJSE' arrived with a migration pending.
    void perform() override;
};

// The undo step "Migrate Schedules": every worksheet's page-layout data becomes a schedule, from the last
// worksheet to the first; only when none yields one is the project block of the older form read.
class MigrateScheduleTransaction : public kestrova::Transaction {
public:
    // The kept block with its version and platform (1 'MM', 2 otherwise).
    MigrateScheduleTransaction(const kestrova::MemoryBlock& block, std::int32_t version, std::int32_t platform);

    // The project's 'TBSD', the project and its navigator; false without any of them.
    bool canRun() override;
    // 0 in every case.
    std::int32_t run() override;
    // After a successful run into an empty database, the kept block.
    void finish(bool success) override;

private:
    const kestrova::MemoryBlock& block_;
    std::int32_t version_;
    std::int32_t platform_;
    ScheduleDatabase* database_ = nullptr;
    kestrova::Project* project_ = nullptr;
    kestrova::Navigator* navigator_ = nullptr;
};

} // namespace joinery
