/*
 * Imports the text of a notes file into a copy of the working database and hands that copy to the
 * caller. The copy lives in a collection until the read has succeeded; on failure it goes away
 * with the collection.
 */
#include "data/NoteFiles.h"

#include "data/NoteConversion.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "shipping/Package.h"
#include "shipping/XMLReader.h"

#include <climits>
#include <unordered_set>

namespace joinery {

using namespace kestrova;

std::unique_ptr<PresetDatabase> readNotesData(PresetDatabase& working, const char* bytes, std::size_t length,
                                              bool legacy, const PresetDatabase::FilterList& filters,
                                              std::size_t& imported) {
    imported = 0;
    // XMLReader takes the length as an int, so a longer text is refused before the cast.
    if (length > std::size_t(INT_MAX))
        return nullptr;
    std::unordered_set<Guid, GuidHash> kept;
    for (const auto& entry : working)
        kept.insert(entry.first);
    UserDatabaseCollection collection;
    working.exportRecords(collection, true, filters);
    auto* copy = dynamic_cast<PresetDatabase*>(collection.findPackage(PresetDatabase::kPackageCode));
    if (!copy)
        return nullptr;
    // Starts the count afresh, so that imported covers the read and not the export that filled the
    // copy.
    copy->resetMergeCount();
    bool read;
    if (legacy) {
        Addon* addon = Host::instance().addon;
        read = copy->readLegacyData(bytes, length, addon ? addon->getKestrovaLibrary() : nullptr);
        if (read)
            convertLegacyNoteRecords(copy, &kept);
    } else {
        XMLReader reader(bytes, int(length));
        const std::size_t before = collection.getItemsRead();
        read = reader.read(&collection) && collection.getItemsRead() > before;
    }
    imported = copy->getMergeCount();
    std::unique_ptr<Package> taken(read ? collection.takePackage(PresetDatabase::kPackageCode) : nullptr);
    auto* typed = dynamic_cast<PresetDatabase*>(taken.get());
    if (!typed)
        return nullptr;
    // typed points to the same object; ownership passes to the returned pointer only after the
    // cast succeeded.
    taken.release();
    return std::unique_ptr<PresetDatabase>(typed);
}

} // namespace joinery
