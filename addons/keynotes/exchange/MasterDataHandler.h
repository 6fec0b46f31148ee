#pragma once
// MasterSpecHandler: exchanges specification data with the Masterspec add-on, the only code that calls
// it ('MSGS' version 2). It loads specifications for the link source dialog, imports one specification
// into a working copy of the keynote database as keynotes of source 1, sends custom keynotes back, and
// keeps the project's flag whether the Masterspec add-on is there.
#include "data/KeynoteEvents.h"
#include "exchange/masterdata/MasterDataRecords.h"

#include "Src/Environment/Commands/CommandSubscriber.h"
#include "Src/Environment/HostSubscribers.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

namespace keynotes {

// Asks for specifications: one (with its work sections) or, with the null Guid, all of them. The reply is
// a masterspec::SpecificationMessage; none when nothing was loaded.
class LoadMasterspecSpecEvent : public kestrova::Event {
public:
    LoadMasterspecSpecEvent(const kestrova::Guid& guid, kestrova::Receiver* receiver)
        : Event(kestrova::EventType(kCategory, kind::Masterspec), receiver), guid(guid) {}
    kestrova::Guid guid;
};

// Asks for a specification to be imported into the database (a working copy the sender owns). The
// reply is an ItemMessage with the success.
class ImportMasterspecEvent : public kestrova::Event {
public:
    ImportMasterspecEvent(const kestrova::Guid& guid, KeynoteDatabase* database, kestrova::Receiver* receiver)
        : Event(kestrova::EventType(kCategory, kind::Masterspec), receiver), guid(guid), database(database) {}
    kestrova::Guid guid;
    KeynoteDatabase* database; // not owned
};

// Asks for custom keynotes to be sent to the Masterspec add-on. The reply is an ItemMessage with the
// success.
class SynchroniseMasterspecEvent : public kestrova::Event {
public:
    SynchroniseMasterspecEvent(const masterspec::KeynoteList* list, kestrova::Receiver* receiver)
        : Event(kestrova::EventType(kCategory, kind::Masterspec), receiver), list(list) {}
    const masterspec::KeynoteList* list; // not owned
};

class MasterSpecHandler : public kestrova::ProjectSubscriber, public kestrova::EventExporter {
public:
    // Under which existing key the keynote of a Masterspec GUID lives.
    using KeyMap = std::map<kestrova::Guid, TaggedIndex>;

    // The largest answer taken from the Masterspec add-on (a SpecData of 20,000 keynotes is a few
    // megabytes).
    static constexpr std::int64_t kMaxAnswerSize = 268435456;

    MasterSpecHandler();

    // ('HOST','PRJT'), ('KNDE','MSGS') and ('KNDE','UMSE').
    void getEventTypes(kestrova::EventTypeList& types) override;
    // Routes project events and the three Masterspec requests; never consumes an event.
    bool handleEvent(kestrova::Event& event) override;
    // Project codes 1, 4 and 0x10000 refresh the availability flag; always false.
    bool handleProjectEvent(kestrova::ProjectEvent& event) override;
    // Answers load, import and synchronise events while 'MSSP' says the Masterspec add-on is there;
    // always false.
    bool exportEvent(kestrova::Event& event) override;
    // Declares the use of the Masterspec add-on's command; true whatever the host answers, since the add-on
    // may be missing.
    bool registerInterface() override;
    bool initialize() override { return ProjectSubscriber::initialize(); }

    // The byte count of a size answer: decimal digits only, ending at a NUL within the block, from 1 to
    // kMaxAnswerSize; -1 for anything else.
    static std::int64_t parseAnswerSize(std::string_view block);

    // One specification (with its work sections) or, for the null Guid, every specification; empty when a
    // call fails, the size answer is no count, or the data is no SpecData.
    std::shared_ptr<masterspec::SpecificationList> loadSpecifications(const kestrova::Guid& guid);
    // Imports the Masterspec entry of the Guid into the database; false leaves the database untouched.
    bool importSpecification(const kestrova::Guid& guid, KeynoteDatabase& database);
    // Sends the custom keynotes; true when the Masterspec add-on took them ('T' in the block's first byte).
    bool synchroniseKeynotes(const masterspec::KeynoteList& list);

    // The key mapped to the GUID, else the GUID's own key (no flags).
    static TaggedIndex findMappedKey(const KeyMap* map, const kestrova::Guid& guid);

    // The builders: keynotes of source 1 from the first specification of the list, nested by parent key.
    // Each fails (and the build stops) when an item's GUID is already a key of the database.
    bool addSpecification(KeynoteDatabase& database, const masterspec::SpecificationList& list, const KeyMap* map);
    bool addWorksection(KeynoteDatabase& database, const TaggedIndex& specification,
                        const masterspec::Worksection& worksection, const KeyMap* map);
    bool addClause(KeynoteDatabase& database, const TaggedIndex& parent, const masterspec::Clause& clause,
                   const KeyMap* map);
    bool addKeynote(KeynoteDatabase& database, const TaggedIndex& parent, const masterspec::Keynote& keynote,
                    const KeyMap* map);

    // Replaces the Masterspec entry under oldKey in the database with the one built in built (its
    // top keynote under newKey), keeping the keys of keynotes whose names occur again, so that
    // placed labels stay linked: those take the new name, stored title and reference and the new GUID as
    // replacement key; keynotes that left are marked deleted and kept; new ones join under oldKey. False
    // without changes when the database has no keynote under oldKey.
    bool replaceSpecification(KeynoteDatabase& database, const KeynoteDatabase& built, const TaggedIndex& oldKey,
                              const TaggedIndex& newKey);

    // Brings the Masterspec keynotes of the database in line with their specifications (those of the
    // listed specification keynotes; an empty list: every live one), keeping existing keynotes under
    // their keys. Custom keynotes added or edited since the last load are sent first, so that the
    // reloaded specifications hold them. False leaves the database unchanged.
    bool updateKeynotes(KeynoteDatabase& database, const KeynoteList& keys);
    // Loads each listed specification and builds it into built through the key map; false at the first
    // that cannot be loaded or built. An empty list succeeds without a call.
    bool reloadSpecifications(KeynoteDatabase& built, const KeynoteList& specifications, const KeyMap& map);
    // Sends the database's custom keynotes that built lacks or holds older, then reloads built; an
    // error alert and false when the Masterspec add-on refuses them.
    bool synchroniseCustomKeynotes(const KeynoteDatabase& database, KeynoteDatabase& built,
                                   const KeynoteList& specifications, const KeyMap& map);
    // Sends the custom keynotes of the keys; true when the Masterspec add-on took them.
    bool sendCustomKeynotes(const KeynoteDatabase& database, const std::vector<TaggedIndex>& keys);
    // The stored descriptions that are not empty, by key, and writing them back to the keynotes still
    // there.
    static std::map<TaggedIndex, String> collectDescriptions(const KeynoteDatabase& database);
    static void restoreDescriptions(KeynoteDatabase& database, const std::map<TaggedIndex, String>& descriptions);

    // The "Keynotes_Custom" form of custom keynote records, to be sent back: key, name (empty for a
    // relocated keynote), the stored title, the deleted status, the Masterspec entry's key and, for a keynote
    // below a clause, the clause (and its work section when the clause is in the database).
    static masterspec::KeynoteList makeCustomKeynotes(const KeynoteDatabase::PairList& records,
                                                      const KeynoteDatabase& database);

private:
    // The shared insertion step: the new keynote of source 1 with its name and title, or null.
    std::shared_ptr<Keynote> insert(KeynoteDatabase& database, const kestrova::Guid& guid, const String& name,
                                    const String& title, const KeyMap* map);
};

// The Masterspec add-on's module identity (MDID 32501 of this add-on): developer id and local id.
struct MasterspecModule {
    std::int32_t developerId = 0;
    std::int32_t localId = 0;
};
MasterspecModule masterspecModule();

// Sets the "available" flag of the project's 'MSSP' from the host's answer whether the Masterspec
// add-on serves 'MSGS' version 2, then publishes the keynote database's change event ('KNDB', 0).
// Without 'MSSP' nothing happens.
void checkMasterspecAvailability();

} // namespace keynotes
