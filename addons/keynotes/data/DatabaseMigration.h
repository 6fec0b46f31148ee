#pragma once
// The migration of projects whose keynotes are in the older form (in a schedule object and in the
// attributes' add-on data). Opening such a project asks for the migration ('RSME'); since the open is a
// host notification, where no undoable step may run, the handler asks the host to call the add-on's
// own command 'MJSE' from its event loop, and the command runs the migration as one undo step.
//
// The command migrates only while a migration this handler asked for is pending (DeferredCommand's rule).
#include "Src/Environment/Commands/DeferredCommand.h"
#include "presets/Transaction.h"

namespace kestrova {
class Addon;
class Project;
} // namespace kestrova

namespace keynotes {

class KeynoteDatabase;

class DatabaseMigrationHandler : public kestrova::DeferredCommand {
public:
    // The add-on's own command 'MJSE' version 1, addressed to its own module (MDID 32500).
    DatabaseMigrationHandler();

    // ('KNDE', 'RSME').
    void getEventTypes(kestrova::EventTypeList& types) override;
    // 'RSME' goes to requestMigration; other events are not consumed.
    bool handleEvent(kestrova::Event& event) override;

    // Asks the host to call 'MJSE' from its event loop unless a call is pending. True in every case.
    bool requestMigration();
    bool isMigrationPending() const { return isPending(); }
    // The project closed: a migration asked for it is no longer wanted.
    void cancelPendingMigration() { cancel(); }

    // Imports the older project's keynotes into the project's 'KNDB' as one undo step, then repairs the
    // database (whether or not the step ran). Nothing without a keynote database.
    static void migrateDatabase();

protected:
    // 'MJSE' arrived with a migration pending: the migration, in the Vurovuza add-on only.
    void perform() override;
};

// The undo step "Migrate Vurovuza Database": the schedule object of the last full-set worksheet that
// holds one is imported into the database, and only then the attributes' older keynote data.
class DatabaseMigrationTransaction : public kestrova::Transaction {
public:
    DatabaseMigrationTransaction(const kestrova::String& undoName, KeynoteDatabase& database)
        : Transaction(undoName), database_(database) {}

    // Takes the open project; false without one.
    bool canRun() override;
    // 0 in every case.
    std::int32_t run() override;

    // The texts the older releases used: a worksheet of the full set, and the schedule's part.
    static bool isFullSetName(const kestrova::String& name);
    static bool isSchedulePartName(const kestrova::String& name);

private:
    KeynoteDatabase& database_;
    kestrova::Project* project_ = nullptr;
};

} // namespace keynotes
