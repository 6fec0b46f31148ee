#pragma once
// KeynoteDatabase: the project's keynotes, the package 'KNDB'. Key texts are unique only within one
// source and specification (a default-source keynote clashes with every source). Every complete read
// ends with the repair: parent cycles move under a "Recovered Notes" category, and every keynote below
// a cut keynote is cut. DeletedKeynotesDatabase is the add-on's 'DLDB', emptied when a project closes.
#include "Src/Environment/Event.h"
#include "data/Keynote.h"
#include "data/KeynoteTree.h"
#include "hostapi/Codes.h"
#include "presets/DeletedDatabase.h"
#include "presets/UserDatabase.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrova {

class ParameterList;
class StringParameter;

// Keynote keys: a new key takes a new Guid and keeps its flags; the database's "default" member ships
// the Guid text.
template <> struct UserDatabaseKey<keynotes::TaggedIndex> {
    static bool isNull(const keynotes::TaggedIndex& key) { return key.isNull(); }
    static void generate(keynotes::TaggedIndex& key) { key.setGuid(Guid::generate()); }
    static Guid guidOf(const keynotes::TaggedIndex& key) { return key.getGuid(); }
    static keynotes::TaggedIndex fromGuid(const Guid& guid) { return keynotes::TaggedIndex(guid); }
    static Shipping* makeProxy(keynotes::TaggedIndex* key, const char* tag) {
        return new XMLTypeProxy<keynotes::TaggedIndex>(key, tag);
    }
    // A key as plain values: the Guid, the three flags and whether it is shipped.
    struct Packed {
        Guid guid;
        bool hidden = false, attribute = false, changed = false, enabled = true;
    };
    static Packed pack(const keynotes::TaggedIndex& key) {
        return Packed{key.getGuid(), key.isHidden(), key.isAttribute(), key.isChanged(), key.isEnabled()};
    }
    static keynotes::TaggedIndex unpack(const Packed& packed) {
        keynotes::TaggedIndex key(packed.guid, packed.hidden, packed.attribute, packed.changed);
        key.setEnabled(packed.enabled);
        return key;
    }
};

} // namespace kestrova

namespace keynotes {

class ExternalFileDatabase;

// The texts of a category path: (name, cased title), nearest category first.
using CategoryPath = std::vector<std::pair<String, String>>;

class KeynoteDatabase
    : public kestrova::UserDatabase<Keynote, KeynoteDatabase, kestrova::UserDatabaseCollection, TaggedIndex> {
public:
    static constexpr std::uint32_t kPackageCode = hostapi::fourCC("KNDB");

    KeynoteDatabase() = default;
    KeynoteDatabase(const KeynoteDatabase& other) : Shipping(other), XMLShipping(other), UserDatabase(other) {}

    std::uint32_t getCode() const override { return kPackageCode; }
    const char* getName() const override { return "keynoteDatabase"; }
    // Closing the project empties it.
    bool isKeptOnReset() const override { return false; }
    // Merges another keynote database, with an index of the source names held for the merge.
    void merge(const kestrova::Package& other, kestrova::PackageList& list) override;

    // A keynote inserted without a source or a name is named "0"; an empty cased title becomes
    // "Untitled".
    TaggedIndex insertRecord(const TaggedIndex& sourceKey, const String& name, const TaggedIndex& key) override;
    // Root "keynotesAttributes"; with copyFirst the view is over a full copy that the collection owns.
    void exportRecords(kestrova::UserDatabaseCollection& collection, bool copyFirst,
                       const FilterList& filters) override;
    // Erases the entries without a keynote, then repairs the hierarchy.
    void removeEmptyEntries() override;
    // Numbers the name only when another keynote of the source and specification has it.
    void makeNameUnique(const RecordPtr& record) override;
    // Renames the keynote stored under key (its edit time stamped), keeping the indexes of names that
    // scopes hold current.
    void renameKeynote(const TaggedIndex& key, const String& name);
    // Without a clash the pair is stored as it is; with one, the template numbers its name.
    void addRecord(const Pair& pair) override;
    // The keynote that reserves a name has the incoming one's source and specification, so that the
    // name is numbered against the keynotes it clashes with.
    RecordPtr makeReservingRecord(const Keynote& incoming) const override;
    void replaceRecord(iterator position, const Pair& pair, const RecordPtr& record) override;

    // The key of the first entry in key order, other than excluded, of that name, specification
    // (by Guid; two null keys match) and source (any source for defaultSource); null when none.
    virtual TaggedIndex findSourceNameClash(DatabaseSource source, const TaggedIndex& specification, const String& name,
                                            const TaggedIndex& excluded) const;

    // Every entry of source (every source for defaultSource) and, for a valid specification key, of
    // that specification, cut ones included; in key order, or stably in the keynote order.
    SharedPairList selectRecords(DatabaseSource source, const TaggedIndex& specification, bool sort) const;
    // The (name, cased title) of each category above the keynote, nearest first. False with an empty
    // path when a parent key names no keynote; a keynote that is not there has an empty path.
    bool getCategoryPath(const TaggedIndex& key, CategoryPath& out) const;
    // The names of the categories above the keynote, nearest first, as getCategoryPath finds them.
    bool getAncestorNames(const TaggedIndex& key, std::vector<const String*>& out) const;

    // Flags the 'DLDB' entries of keynotes this database holds as back (the project's 'DLDB' when none
    // is given), so that they are not swept.
    void updateDeletedRecords(kestrova::DeletedDatabase* deleted = nullptr);
    // Removes the keynotes whose 'DLDB' entries keep them purged.
    void sweepDeletedRecords();

    // The import from an older project's keynote schedule object (its parameter list): the newer layout
    // ("noteGUID", "noteKey", "noteTitle", "noteDescription", "noteSpecReference", "noteCategoryKey",
    // "noteCategory", all text parameters) when it is complete, else the older one. One top-level
    // category per category key, one keynote per row under its category, kept under the row's Guid (a
    // keynote already there is replaced); a text that is no Guid gets a new one, and one warning tells
    // the user after all rows. A cell the parameter lacks reads as the empty text.
    void importScheduleKeynotes(kestrova::ParameterList& schedule);
    // The older layout: "all_keys_guid" and "all_keys_desc"; nothing when either is missing.
    void importLegacyScheduleKeynotes(kestrova::ParameterList& schedule);
    // One row of "all_keys_desc": key, title, the description over columns 2 to 5, the reference, and the
    // category key and title of column 7, as far as the parameter has columns.
    static void readLegacyRow(kestrova::StringParameter& parameter, std::uint64_t row, String& key, String& title,
                              String& description, String& reference, String& categoryKey, String& categoryTitle);

    // The reply to a request for an import or a link: the new keynote database and, from a link, the new
    // linked-file database (either may be null). Copies share both.
    class Message : public kestrova::Message {
    public:
        Message(std::shared_ptr<KeynoteDatabase> database, std::shared_ptr<ExternalFileDatabase> linkedFiles)
            : database_(std::move(database)), linkedFiles_(std::move(linkedFiles)) {}
        Message* clone() const override { return new Message(database_, linkedFiles_); }
        const std::shared_ptr<KeynoteDatabase>& getDatabase() const { return database_; }
        const std::shared_ptr<ExternalFileDatabase>& getLinkedFiles() const { return linkedFiles_; }

    private:
        std::shared_ptr<KeynoteDatabase> database_;
        std::shared_ptr<ExternalFileDatabase> linkedFiles_;
    };
    // Keeps each database of a received Message that is not null in place of the one it kept; the asker
    // owns what it takes.
    class Receiver : public kestrova::Receiver {
    public:
        void receive(boost::shared_ptr<kestrova::Message> message) override {
            auto* reply = dynamic_cast<Message*>(message.get());
            if (!reply)
                return;
            if (reply->getDatabase())
                database_ = reply->getDatabase();
            if (reply->getLinkedFiles())
                linkedFiles_ = reply->getLinkedFiles();
        }
        const std::shared_ptr<KeynoteDatabase>& getDatabase() const { return database_; }
        const std::shared_ptr<ExternalFileDatabase>& getLinkedFiles() const { return linkedFiles_; }

    private:
        std::shared_ptr<KeynoteDatabase> database_;
        std::shared_ptr<ExternalFileDatabase> linkedFiles_;
    };

    // The name of the category that takes the keynotes of parent cycles.
    static constexpr const char* kRecoveredNotes = "Recovered Notes";

    // Keeps the index of names that findSourceNameClash uses for its lifetime (a merge, or a read
    // through the filtered view); nested scopes share the outer one's.
    class SourceNamesScope {
    public:
        explicit SourceNamesScope(KeynoteDatabase& database);
        // An index of the keys that hold name alone, for a scope in which only that name is looked up
        // (holders must be every key of that name).
        SourceNamesScope(KeynoteDatabase& database, const std::vector<TaggedIndex>& holders, const String& name);
        ~SourceNamesScope();
        SourceNamesScope(const SourceNamesScope&) = delete;
        SourceNamesScope& operator=(const SourceNamesScope&) = delete;

    private:
        KeynoteDatabase& database_;
        bool owner_;
    };

private:
    // Walks the categories above the keynote under key, nearest first, calling visit with each; stops
    // at a null parent or a key met before. False when a parent key names no keynote.
    template <class Visit> bool walkAncestors(const TaggedIndex& key, Visit visit) const;
    // Moves the keynotes of every parent cycle of the tree under a "Recovered Notes" category; true when
    // any moved. entries are the database's entries in key order, as the tree was built from them.
    bool recoverCycles(KeynoteTree& tree, const std::vector<const KeynoteEntry*>& entries);
    // Whether the keynote under key may take a cycle's keynotes: neither it nor a category above it is
    // cut or one of the cycle's keys.
    bool canRecoverInto(const TaggedIndex& key, const std::vector<TaggedIndex>& cycle) const;

    // The keys of the keynotes by name, held while a merge runs (candidates are checked again when
    // asked, so renamed entries only cost a look).
    class SourceNames;
    std::shared_ptr<SourceNames> sourceNames_;
    bool reserving_ = false;
};

// The add-on's deleted-records database: a DeletedDatabase that closing the project empties, whose empty
// copies (the store's reading copies, filtered and import copies) are of its own class.
class DeletedKeynotesDatabase : public kestrova::DeletedDatabase {
public:
    DeletedKeynotesDatabase() = default;
    DeletedKeynotesDatabase(const DeletedKeynotesDatabase& other) = default;

    kestrova::Package* clone() const override { return new DeletedKeynotesDatabase(*this); }
    kestrova::Package* cloneCleared() const override { return new DeletedKeynotesDatabase(); }
    bool isKeptOnReset() const override { return false; }
};

// The project's keynote database; null when the project has none.
KeynoteDatabase* findProjectKeynotes();
// The project's deleted-records database; null when the project has none.
kestrova::DeletedDatabase* findProjectDeletedRecords();

} // namespace keynotes
