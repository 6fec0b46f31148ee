/*
 * Lets the user pick a keynote file, reads it into a new database and shows the changes for review
 * before any of it is kept. handleEvent settles which database is meant, importReviewed runs the
 * import and the review, and takeChosen builds the result when the review names single keynotes.
 * The result is a separate object, handed over either to the reply of a request or to the
 * project's package store.
 */
#include "exchange/KeynoteImporter.h"

#include "exchange/FileImporter.h"
#include "exchange/KeynoteChangesDialog.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "shipping/PackageSupport.h"

#include <boost/make_shared.hpp>

#include <memory>
#include <unordered_set>
#include <vector>

namespace keynotes {

bool KeynoteImporter::handleEvent(kestrova::Event& event) {
    if (event.type.category != kCategory || event.type.kind != kind::Import)
        return false;
    auto* request = dynamic_cast<ImportKeynoteEvent*>(&event);
    // A request without a database ends at the next test too; the project's keynotes are not taken
    // in its place.
    KeynoteDatabase* database = request ? request->database : findProjectKeynotes();
    if (!database)
        return true;
    // Taken before the import is stored, while database still stands for the earlier content; it
    // decides whether an audit event is published at the end.
    const bool heldKeynotes = database->begin() != database->end();
    std::unique_ptr<KeynoteDatabase> result(importReviewed(*database, request ? request->linkedFiles : nullptr));
    if (!result)
        return true;
    if (request) {
        event.reply(
            boost::make_shared<KeynoteDatabase::Message>(std::shared_ptr<KeynoteDatabase>(result.release()), nullptr));
        return true;
    }
    result->updateDeletedRecords();
    kestrova::storeProjectPackage(result.release(), true);
    kestrova::Addon* addon = kestrova::Host::instance().addon;
    if (!addon)
        return true;
    addon->savePreferences(0);
    if (heldKeynotes) {
        AuditEvent audit(0, 0);
        addon->publish(audit);
    }
    return true;
}

KeynoteDatabase* KeynoteImporter::importReviewed(KeynoteDatabase& database, ExternalFileDatabase* linkedFiles) {
    FileImporter importer(&database);
    std::unique_ptr<KeynoteDatabase> imported(importer.importFile(DatabaseSource::defaultSource));
    if (!imported)
        return nullptr;
    KeynoteChangesDialog review(&database, imported.get(), linkedFiles, true);
    if (review.open() != 1)
        return nullptr;
    // No accepted keys after an accepted review means the whole import, not an empty choice.
    if (review.getAcceptedKeys().empty())
        return imported.release();
    return takeChosen(database, *imported, review.getAcceptedKeys());
}

KeynoteDatabase* KeynoteImporter::takeChosen(const KeynoteDatabase& database, const KeynoteDatabase& imported,
                                             const KeynoteList& chosen) {
    std::unique_ptr<KeynoteDatabase> copy(database.copyFiltered(KeynoteDatabase::FilterPtr()));
    std::vector<TaggedIndex> taken;
    std::unordered_set<kestrova::Guid, kestrova::GuidHash> listed;
    // Gathers the keys first, children before their categories. With A under B under C and both A
    // and B chosen, A brings B and C along, and B is then skipped as already listed. The same set
    // ends the climb if parents ever form a circle.
    for (const TaggedIndex& key : chosen) {
        auto record = imported.findRecord(key, false);
        if (!record || !listed.insert(key.getGuid()).second)
            continue;
        taken.push_back(key);
        // Its categories come along, as far as the import holds them.
        for (TaggedIndex parent = record->getParent(); parent.isValid() && !listed.count(parent.getGuid());) {
            record = imported.findRecord(parent, false);
            if (!record)
                break;
            listed.insert(parent.getGuid());
            taken.push_back(parent);
            parent = record->getParent();
        }
    }
    for (const TaggedIndex& key : taken) {
        const auto incoming = imported.findRecord(key, false);
        if (!incoming)
            continue;
        auto held = copy->findRecord(key, false);
        // The record is inserted under the key it has in the import, so that later lookups by that
        // key find it.
        if (!held)
            held = copy->findRecord(copy->insertRecord(TaggedIndex(), incoming->getRecordName(), key), false);
        if (!held)
            continue;
        held->copyFrom(*incoming);
        // Stamped after copyFrom, so that no time taken over from the import can replace the new
        // one.
        held->touch();
    }
    return copy.release();
}

} // namespace keynotes
