/*
 * Keeps one entry per purged Guid, tagged with the code of the database it came from. notePurged
 * creates or reuses an entry, and getDeletedRecords picks out those of one code for the header's
 * reflag and sweep templates.
 */
#include "presets/DeletedDatabase.h"

namespace kestrova {

Guid DeletedDatabase::insertRecord(const Guid& sourceKey, const String&, const Guid& key) {
    return UserDatabase::insertRecord(sourceKey, frameworkText(userdbtext::kList, userdbtext::kDeleted), key);
}

void DeletedDatabase::exportRecords(UserDatabaseCollection& collection, bool copyFirst, const FilterList& filters) {
    attachView(collection, copyFirst, filters, "deletedRecords");
}

// The list is new but shares the stored records, which is how reflagRecords sets cut flags through
// it.
DeletedDatabase::SharedPairList DeletedDatabase::getDeletedRecords(std::uint32_t code) const {
    auto list = std::make_shared<PairList>();
    for (const auto& entry : getRecords()) {
        if (entry.second && entry.second->getDatabaseId() == code)
            list->emplace_back(entry.first, entry.second);
    }
    userdb::sortByLowerName(
        *list, [](const Pair& p) { return p.second != nullptr; },
        [](const Pair& p) -> const String& { return p.second->getRecordName(); });
    return list;
}

void DeletedDatabase::notePurged(std::uint32_t code, const Guid& guid) {
    if (guid.isNull())
        return;
    RecordPtr entry = findRecord(guid, false);
    if (!entry) {
        insertRecord(Guid(), String(), guid);
        entry = findRecord(guid, false);
        if (!entry)
            return;
    }
    // A repeated purge under the same code skips this block, so it does not call touch().
    if (entry->getDatabaseId() != code) {
        entry->touch();
        entry->setDatabaseId(code);
    }
    entry->setCut(false);
}

} // namespace kestrova
