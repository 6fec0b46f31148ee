/*
 * Runs the import of older keynotes in two stages, a request and a later command. handleEvent only
 * posts the command; when it is performed, migrateDatabase wraps the import in a
 * DatabaseMigrationTransaction and hands it to the host. Within the transaction, canRun stores the
 * project that run then reads, so canRun has to come first.
 */
#include "data/DatabaseMigration.h"

#include "ZevoreroRedez.h"
#include "data/AttributeNotes.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynoteEvents.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "elements/DrawingIterator.h"
#include "elements/Object.h"
#include "libraryparts/ParameterList.h"
#include "model/Project.h"
#include "model/Views.h"
#include "shipping/PackageSupport.h"

#include <memory>

namespace keynotes {

// ---- DatabaseMigrationHandler ----

DatabaseMigrationHandler::DatabaseMigrationHandler() : DeferredCommand(kCategory, kind::Migrate, 1) {}

// The cast gives null when the running add-on is of another class; the command then ends with
// nothing done.
void DatabaseMigrationHandler::perform() {
    if (dynamic_cast<ZevoreroRedez*>(kestrova::Host::instance().addon))
        migrateDatabase();
}

void DatabaseMigrationHandler::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kind::RequestMigration);
}

bool DatabaseMigrationHandler::handleEvent(kestrova::Event& event) {
    if (event.type != kestrova::EventType(kCategory, kind::RequestMigration))
        return false;
    return requestMigration();
}

bool DatabaseMigrationHandler::requestMigration() {
    post();
    return true;
}

void DatabaseMigrationHandler::migrateDatabase() {
    KeynoteDatabase* database = findProjectKeynotes();
    if (!database)
        return;
    kestrova::Host& host = kestrova::Host::instance();
    {
        // The transaction keeps a reference to the database and lives only in this block, so it is
        // gone before the entries are repaired.
        DatabaseMigrationTransaction migration(host.getResourceString(32526, 13), *database);
        host.runTransaction(migration);
    }
    database->removeEmptyEntries();
}

// ---- DatabaseMigrationTransaction ----

bool DatabaseMigrationTransaction::isFullSetName(const kestrova::String& name) {
    return name == "Key Notes Full Set" || name == "Vurovuza Full Set";
}

bool DatabaseMigrationTransaction::isSchedulePartName(const kestrova::String& name) {
    return name == "Key Note Schedule" || name == "Kestrova Key Note Schedule" || name == "Kestrova Keynote Schedule";
}

bool DatabaseMigrationTransaction::canRun() {
    kestrova::Host& host = kestrova::Host::instance();
    project_ = host.hasProject() ? host.getProject() : nullptr;
    return project_ != nullptr;
}

std::int32_t DatabaseMigrationTransaction::run() {
    // project_ is null until canRun has found a project, and the run then changes nothing.
    if (!project_)
        return 0;
    // The flag ends the outer loop, since the break below leaves only the inner one. With four
    // worksheets the order is 3, 2, 1, 0; if 3 has a full-set name but no schedule object, the
    // search goes on with 2.
    bool imported = false;
    // The later worksheets first: only one schedule is imported.
    for (int i = project_->getWorksheetCount() - 1; i >= 0 && !imported; --i) {
        kestrova::Worksheet* worksheet = project_->getWorksheetAt(i);
        if (!worksheet || !isFullSetName(worksheet->getText2()))
            continue;
        const kestrova::Drawing::Filter objects(kestrova::element_id(std::uint8_t(kestrova::Object::TypeCode)), false,
                                                true, false);
        for (auto it = worksheet->makeIterator(objects, false); kestrova::Element* element = it.get();
             it.advance(true)) {
            auto* object = dynamic_cast<kestrova::Object*>(element);
            if (!object || !isSchedulePartName(object->getPartName()))
                continue;
            database_.importScheduleKeynotes(*object);
            imported = true;
            break;
        }
    }
    // Without an imported schedule the attribute notes stay as they are, and a project without
    // that package skips this step.
    if (imported)
        if (auto* notes = dynamic_cast<AttributeNotesDatabase*>(
                kestrova::findProjectPackage(AttributeNotesDatabase::kPackageCode)))
            notes->importAttributeData();
    return 0;
}

} // namespace keynotes
