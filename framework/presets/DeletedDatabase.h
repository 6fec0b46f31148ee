#pragma once
// DeletedDatabase: the project's deleted-records database 'DLDB'. Each entry remembers the Guid of a
// record that was purged from another user database and, as databaseID, that database's package code.
// An entry whose cut flag is clear keeps its record purged (a sweep removes the record wherever it turns
// up again); a set cut flag means the record is back and is left alone. Entries are never removed.
#include "hostapi/Codes.h"
#include "presets/UserDatabase.h"
#include "shipping/UserDataRecord.h"

#include <cstdint>

namespace kestrova {

class DeletedDatabase : public UserDatabase<DeletedRecord, DeletedDatabase> {
public:
    static constexpr std::uint32_t kPackageCode = hostapi::fourCC("DLDB");

    DeletedDatabase() = default;
    DeletedDatabase(const DeletedDatabase&) = default;

    std::uint32_t getCode() const override { return kPackageCode; }
    const char* getName() const override { return "deletedDatabase"; }
    // Entries start without a name: they are named when inserted, or from the file.
    RecordPtr makeRecord() const override { return std::make_shared<DeletedRecord>(true); }
    // Every new entry is named "Deleted", made unique (Deleted1, Deleted2, ...), whatever name is given.
    Guid insertRecord(const Guid& sourceKey, const String& name, const Guid& key) override;
    // Root "deletedRecords"; with copyFirst the view is over a full copy that the collection owns.
    void exportRecords(UserDatabaseCollection& collection, bool copyFirst, const FilterList& filters) override;

    // The entries of one database code, by lower-case name; equal names in Guid order.
    SharedPairList getDeletedRecords(std::uint32_t code) const;

    // The entry of a purge: the entry for guid (inserted when there is none) assigned to code (its edit
    // time stamped when the code changes) with its cut flag clear.
    void notePurged(std::uint32_t code, const Guid& guid);

    // Purges the record under key from source: notes it, then removes it from source.
    template <class Source> void purgeRecord(Source& source, const typename Source::KeyType& key) {
        notePurged(source.getCode(), UserDatabaseKey<typename Source::KeyType>::guidOf(key));
        source.removeRecord(key);
    }
    // After an import: every entry of source's code whose record source holds (cut or not) is flagged as
    // back (cut flag set).
    template <class Source> void reflagRecords(const Source& source) {
        using Traits = UserDatabaseKey<typename Source::KeyType>;
        const SharedPairList entries = getDeletedRecords(source.getCode());
        for (const Pair& entry : *entries) {
            if (entry.second && source.findRecord(Traits::fromGuid(entry.first), false))
                entry.second->setCut(true);
        }
    }
    // Removes from source every record whose entry of source's code has its cut flag clear.
    template <class Source> void sweepRecords(Source& source) const {
        using Traits = UserDatabaseKey<typename Source::KeyType>;
        const SharedPairList entries = getDeletedRecords(source.getCode());
        for (const Pair& entry : *entries) {
            if (!entry.second || entry.second->isCut())
                continue;
            const typename Source::KeyType key = Traits::fromGuid(entry.first);
            if (source.findRecord(key, false))
                source.removeRecord(key);
        }
    }
};

} // namespace kestrova
