/*
 * Turns specification data fetched from the Masterspec add-on into keynotes and brings a keynote
 * database in line with it. Work arrives as events at handleEvent: exportEvent answers load,
 * import and synchronise requests while the project's availability flag is set, and update
 * requests go to updateKeynotes. Import and update publish load events of their own, which come
 * back to this handler and end in loadSpecifications. The answer is built top down, from
 * specification to work section, clause and keynote, in a separate database that is brought into
 * the target after the build succeeds. A KeyMap passed through an update's build puts items under
 * the keys they already have.
 */
#include "exchange/MasterDataHandler.h"

#include "data/KeynoteDatabase.h"
#include "data/KeynoteEvents.h"
#include "data/KeynotePrefs.h"
#include "exchange/ImportActionDialog.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/HostEvents.h"
#include "Src/Environment/Memory.h"
#include "Src/Environment/MemoryBlock.h"
#include "interface/Alert.h"
#include "interface/ItemReceiver.h"
#include "libraryparts/ParameterList.h"
#include "libraryparts/TypedParameters.h"
#include "shipping/PackageSupport.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <algorithm>
#include <new>

using namespace kestrova;

namespace keynotes {

namespace {

// Size of the block for the size answer: room for at most 49 digits and the NUL that
// parseAnswerSize requires.
constexpr int kSizeBlock = 50;

// A host pointer block freed when the holder goes.
struct PointerBlock {
    // Held as a plain pointer because resizePointer and freePointer take its address: a resize may
    // move the block, and the destructor frees whichever block is held at the end.
    char* data = nullptr;
    ~PointerBlock() { freePointer(&data); }
};

// The dynamic_cast yields null for a missing package or one of another type, so a project without
// these prefs counts as having no add-on.
bool isAvailable() {
    const auto* prefs = dynamic_cast<const MasterSpecPrefs*>(findProjectPackage(MasterSpecPrefs::kCode));
    return prefs && prefs->available;
}

void replyFlag(Event& event, bool flag) {
    event.reply(boost::shared_ptr<Message>(new ItemMessage(flag ? 1 : 0)));
}

// The parameters of a data request: "specificationId" for a valid Guid, then "getSize".
void dataRequest(ParameterList& params, const Guid& guid, int getSize) {
    // Leaving out "specificationId" is what asks for all specifications. A getSize of 1 asks for
    // the byte count and 0 for the data, so both requests of one load must pass the same guid.
    if (guid.isValid())
        params.addParameter(new StringParameter(String("specificationId"), guid.toString()));
    params.addParameter(new LongParameter(String("getSize"), getSize));
}

} // namespace

MasterspecModule masterspecModule() {
    hostapi::ModuleId id{};
    // When the lookup fails both ids are 0, and the callers use that pair as it is.
    if (!kestrova::Host::instance().getModuleId(id, 32501))
        return {};
    return {id.developerId, id.localId};
}

void checkMasterspecAvailability() {
    auto* prefs = dynamic_cast<MasterSpecPrefs*>(kestrova::findProjectPackage(MasterSpecPrefs::kCode));
    if (!prefs)
        return;
    const MasterspecModule module = masterspecModule();
    // The flag is set before the event below goes out, so a subscriber that reads it sees the new
    // value. The event is published even when the flag did not change.
    prefs->available =
        kestrova::Host::instance().isCommandAvailable(module.developerId, module.localId, kestrova::fourCC("MSGS"), 2);
    if (kestrova::Addon* addon = kestrova::Host::instance().addon) {
        kestrova::Event changed(kestrova::EventType(KeynoteDatabase::kPackageCode, 0));
        addon->publish(changed);
    }
}

// MasterSpecHandler

MasterSpecHandler::MasterSpecHandler()
    : EventExporter(EventType(kCategory, kind::Masterspec), masterspecModule().developerId, masterspecModule().localId,
                    2) {}

void MasterSpecHandler::getEventTypes(EventTypeList& types) {
    ProjectSubscriber::getEventTypes(types);
    EventExporter::getEventTypes(types);
    // The exporter base was given just the Masterspec type in the constructor, so the update type
    // has to be added here for handleEvent to receive it.
    types.emplace_back(kCategory, kind::UpdateMasterspec);
}

bool MasterSpecHandler::handleEvent(Event& event) {
    if (ProjectSubscriber::handleEvent(event) || exportEvent(event))
        return true;
    // Updates do not test the availability flag here. The load events that updateKeynotes
    // publishes come back through exportEvent, and with the flag off they get no reply, so an
    // update that has something to load fails.
    if (auto* update = dynamic_cast<UpdateMasterspecEvent*>(&event)) {
        if (update->database)
            replyFlag(event, updateKeynotes(*update->database, update->keys));
    }
    return false;
}

bool MasterSpecHandler::handleProjectEvent(ProjectEvent& event) {
    const std::int32_t code = event.getCode();
    if (code == 1 || code == 4 || code == 0x10000)
        checkMasterspecAvailability();
    return false;
}

bool MasterSpecHandler::registerInterface() {
    EventExporter::registerInterface();
    return true;
}

bool MasterSpecHandler::exportEvent(Event& event) {
    // With the flag off a request gets no reply at all, so a sender must treat an unfilled
    // receiver as failure.
    if (!isAvailable())
        return false;
    // The three request classes share one event type, so the class of the object is what tells
    // them apart.
    if (auto* load = dynamic_cast<LoadMasterspecSpecEvent*>(&event)) {
        // A failed load sends no reply, while a failed import or synchronise replies 0.
        if (std::shared_ptr<masterspec::SpecificationList> list = loadSpecifications(load->guid))
            event.reply(boost::shared_ptr<Message>(new masterspec::SpecificationMessage(std::move(list))));
    } else if (auto* import = dynamic_cast<ImportMasterspecEvent*>(&event)) {
        if (import->database)
            replyFlag(event, importSpecification(import->guid, *import->database));
    } else if (auto* synchronise = dynamic_cast<SynchroniseMasterspecEvent*>(&event)) {
        if (synchronise->list)
            replyFlag(event, synchroniseKeynotes(*synchronise->list));
    }
    return false;
}

std::int64_t MasterSpecHandler::parseAnswerSize(std::string_view block) {
    // The NUL has to lie within the first kSizeBlock bytes, so a block filled with digits to its
    // end is refused.
    const std::size_t end = block.substr(0, kSizeBlock).find('\0');
    if (end == std::string_view::npos || end == 0)
        return -1;
    std::int64_t count = 0;
    for (const char c : block.substr(0, end)) {
        if (c < '0' || c > '9')
            return -1;
        count = count * 10 + (c - '0');
        // Tested after each digit, so count is at most kMaxAnswerSize when it is multiplied and
        // cannot overflow however many digits follow. "1280" runs through 1, 12, 128 and 1280; "0"
        // and "000" end as 0 and give -1.
        if (count > kMaxAnswerSize)
            return -1;
    }
    return count > 0 ? count : -1;
}

std::shared_ptr<masterspec::SpecificationList> MasterSpecHandler::loadSpecifications(const Guid& guid) {
    try {
        PointerBlock block;
        block.data = allocatePointer(kSizeBlock);
        // Cleared so that a call that writes nothing leaves an empty string, which parseAnswerSize
        // turns into -1.
        clearMemory(block.data, kSizeBlock);
        ParameterList sizeRequest;
        dataRequest(sizeRequest, guid, 1);
        if (!send(sizeRequest, block.data, 0, true))
            return {};
        const std::int64_t count = parseAnswerSize(std::string_view(block.data, std::size_t(kSizeBlock)));
        if (count < 0)
            return {};
        // The count fits an int because parseAnswerSize caps it at kMaxAnswerSize. The data answer
        // goes into this same block, so the resize has to come before the second send.
        resizePointer(&block.data, int(count));
        ParameterList dataRequestList;
        dataRequest(dataRequestList, guid, 0);
        if (!send(dataRequestList, block.data, 0, true))
            return {};
        auto list = std::make_shared<masterspec::SpecificationList>();
        DataBufferIn in(block.data, int(count), 99);
        XMLReader reader(&in);
        if (!reader.read(list.get()) || !list->wasRead())
            return {};
        return list;
    } catch (const std::bad_alloc&) {
        // A block the memory manager refuses ends the load as any failed step does.
        return {};
    }
}

bool MasterSpecHandler::synchroniseKeynotes(const masterspec::KeynoteList& list) {
    MemoryBlock bytes;
    {
        // The inner scope ends the writer and the buffer before bytes is read, so nothing still
        // writes to it when its size and data are taken.
        DataBufferOut out(&bytes);
        XMLWriter writer(&out);
        if (!writer.write(const_cast<masterspec::KeynoteList*>(&list), false, false, false, false))
            return false;
        out.flush();
    }
    if (bytes.isEmpty())
        return false;
    try {
        PointerBlock block;
        // The XML goes out in the same block that brings the answer back: it is copied in before
        // send, and the first byte is read afterwards.
        block.data = allocatePointer(bytes.getSize());
        copyMemory(block.data, bytes.getData(), bytes.getSize());
        ParameterList params;
        params.addParameter(new StringParameter(String("synchronise"), String()));
        return send(params, block.data, 0, true) && block.data[0] == 'T';
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool MasterSpecHandler::importSpecification(const Guid& guid, KeynoteDatabase& database) {
    // A null Guid would ask for every specification, so it is refused here.
    if (!guid.isValid())
        return false;
    Addon* addon = Host::instance().addon;
    if (!addon)
        return false;
    masterspec::SpecificationReceiver receiver;
    LoadMasterspecSpecEvent load(guid, &receiver);
    // The receiver is read straight after publish, so the import depends on the load being
    // answered before publish returns.
    addon->publish(load);
    const std::shared_ptr<masterspec::SpecificationList>& list = receiver.getList();
    if (!list || list->specifications.empty())
        return false;
    // A database that already holds Masterspec keynotes asks whether the Masterspec project replaces one of
    // those there.
    TaggedIndex replaceKey;
    const auto existing = database.selectRecords(DatabaseSource::masterspec, TaggedIndex(), false);
    if (existing && !existing->empty()) {
        KeynoteList specifications(false);
        specifications.setDatabase(&database);
        for (const auto& [key, record] : *existing) {
            const TaggedIndex& specification = record ? record->getSpecificationId() : TaggedIndex();
            // Lists each specification once for the dialog: ten keynotes with the same
            // specification id give one entry. Keynotes without such an id add nothing.
            if (specification.isValid() &&
                std::none_of(specifications.begin(), specifications.end(),
                             [&](const TaggedIndex& known) { return known.getGuid() == specification.getGuid(); }))
                specifications.push_back(specification);
        }
        ImportActionDialog dialog(specifications);
        // Any result but 1 ends the import before the database is changed. If the chosen key is
        // not valid, the import merges instead of replacing.
        if (dialog.open() != 1)
            return false;
        replaceKey = dialog.getChosenKey();
    }
    // Built apart from the target, so a failure half way leaves the target as it was. Without a
    // map, keynotes are keyed by their own GUIDs, which is why the specGuid of the first
    // specification can serve as the new key below.
    KeynoteDatabase built;
    if (!addSpecification(built, *list, nullptr))
        return false;
    if (replaceKey.isValid())
        return replaceSpecification(database, built, replaceKey, TaggedIndex(list->specifications.front().specGuid));
    PackageList packages;
    database.merge(built, packages);
    database.removeEmptyEntries();
    return true;
}

// The map is optional, and import passes none. With a map from G2 to K1, G2 gives K1 and an
// unlisted G3 gives G3 itself.
TaggedIndex MasterSpecHandler::findMappedKey(const KeyMap* map, const Guid& guid) {
    if (map) {
        if (const auto found = map->find(guid); found != map->end())
            return found->second;
    }
    return TaggedIndex(guid);
}

std::shared_ptr<Keynote> MasterSpecHandler::insert(KeynoteDatabase& database, const Guid& guid, const String& name,
                                                   const String& title, const KeyMap* map) {
    // The test uses the GUID itself, not the mapped key. A keynote keyed by its own GUID therefore
    // cannot be inserted twice.
    if (database.findRecord(TaggedIndex(guid), false))
        return nullptr;
    const TaggedIndex key = database.insertRecord(TaggedIndex(), name, findMappedKey(map, guid));
    std::shared_ptr<Keynote> record = database.findRecord(key, false);
    if (!record)
        return nullptr;
    record->setSource(DatabaseSource::masterspec);
    record->setTitle(title);
    // Remembers the Masterspec GUID of a keynote that lives under another key. With G2 mapped to
    // K1, the record sits under K1 with replacement id G2, and the next updateKeynotes rebuilds
    // the same map entry from it.
    if (key.getGuid() != guid)
        record->setReplacementId(TaggedIndex(guid));
    return record;
}

// Reads the first specification of the list and ignores further ones. A failure can leave the
// database partly filled, so the callers pass a separate one and give it up on false.
bool MasterSpecHandler::addSpecification(KeynoteDatabase& database, const masterspec::SpecificationList& list,
                                         const KeyMap* map) {
    if (list.specifications.empty())
        return false;
    const masterspec::Specification& specification = list.specifications.front();
    // Each insertion looks for a name clash: the index of names, kept current by the insertions, spares a
    // walk over every entry per item. Nothing renames a keynote during the build.
    KeynoteDatabase::SourceNamesScope names(database);
    // The top keynote goes in first because addKeynote looks up its parent's record. It is given
    // neither a parent nor a specification id, and addKeynote relies on the missing id.
    std::shared_ptr<Keynote> record =
        insert(database, specification.specGuid, specification.keynoteName(), String(), map);
    if (!record)
        return false;
    record->setTitle(String());
    // Children receive this key as parent rather than the GUID, so under a mapped specification
    // they hang from the existing key.
    const TaggedIndex key = findMappedKey(map, specification.specGuid);
    if (specification.worksections) {
        for (const masterspec::Worksection& worksection : specification.worksections->items) {
            if (!addWorksection(database, key, worksection, map))
                return false;
        }
    }
    if (list.customKeynotes) {
        for (const masterspec::Keynote& keynote : list.customKeynotes->items) {
            if (!addKeynote(database, key, keynote, map))
                return false;
        }
    }
    return true;
}

bool MasterSpecHandler::addWorksection(KeynoteDatabase& database, const TaggedIndex& specification,
                                       const masterspec::Worksection& worksection, const KeyMap* map) {
    std::shared_ptr<Keynote> record =
        insert(database, worksection.worksectionGuid, worksection.keynoteName(), worksection.title, map);
    if (!record)
        return false;
    record->setParent(specification);
    // Clauses and their keynotes copy the specification id from their parent's record, so it has
    // to be set before addClause runs.
    record->setSpecificationId(specification);
    if (worksection.clauses) {
        const TaggedIndex key = findMappedKey(map, worksection.worksectionGuid);
        for (const masterspec::Clause& clause : worksection.clauses->items) {
            if (!addClause(database, key, clause, map))
                return false;
        }
    }
    return true;
}

bool MasterSpecHandler::addClause(KeynoteDatabase& database, const TaggedIndex& parent,
                                  const masterspec::Clause& clause, const KeyMap* map) {
    // The name and the specification id both come from the parent's record, so the work section
    // must already be in the database.
    const std::shared_ptr<Keynote> parentRecord = database.findRecord(parent, false);
    if (!parentRecord)
        return false;
    String name(parentRecord->getRecordName());
    // A work section named "0811" and clause number 3 give "0811 4.3".
    name.append(String(" 4."));
    String number;
    number.assignNumber(int(clause.clauseNumber));
    name.append(number);
    std::shared_ptr<Keynote> record = insert(database, clause.clauseGuid, name, clause.clauseTitle, map);
    if (!record)
        return false;
    record->setParent(parent);
    record->setSpecificationId(parentRecord->getSpecificationId());
    if (clause.keynotes) {
        const TaggedIndex key = findMappedKey(map, clause.clauseGuid);
        for (const masterspec::Keynote& keynote : clause.keynotes->items) {
            if (!addKeynote(database, key, keynote, map))
                return false;
        }
    }
    return true;
}

bool MasterSpecHandler::addKeynote(KeynoteDatabase& database, const TaggedIndex& parent,
                                   const masterspec::Keynote& keynote, const KeyMap* map) {
    const std::shared_ptr<Keynote> parentRecord = database.findRecord(parent, false);
    if (!parentRecord)
        return false;
    const bool custom = keynote.isCustom();
    String name;
    if (custom) {
        name = keynote.keynoteId;
    } else {
        // Under a clause named "0811 4.3", the keynoteId "2" gives "0811 4.3.2". A custom keynote
        // uses its id as the whole name.
        name = parentRecord->getRecordName();
        name.append(String("."));
        name.append(keynote.keynoteId);
    }
    std::shared_ptr<Keynote> record = insert(database, keynote.keynoteGuid, name, keynote.keynoteText, map);
    if (!record)
        return false;
    record->setParent(parent);
    // A parent without a specification id is the specification itself, so its key is used. Under a
    // clause, the clause's id is copied.
    const TaggedIndex& specification = parentRecord->getSpecificationId();
    record->setSpecificationId(specification.isNull() ? parent : specification);
    record->setMasterspecCustom(custom);
    record->setCut(keynote.isDeleted);
    // synchroniseCustomKeynotes compares the loaded record with the local one by age, so a custom
    // keynote needs the add-on's time and not the time of the build.
    if (custom)
        record->setEditTime(keynote.dateLastUpdated);
    return true;
}

// Pairs old and new keynotes by name and changes the database in place. Say O1 holds section O2
// "0811", and the new N1 holds N2 "0811" with clause N3 "0811 4.1". Then mapped is N1 to O1 and N2
// to O2, and added holds N3. O1 and O2 are updated, and a copy of N3 goes in with parent O2.
bool MasterSpecHandler::replaceSpecification(KeynoteDatabase& database, const KeynoteDatabase& built,
                                             const TaggedIndex& oldKey, const TaggedIndex& newKey) {
    if (!database.findRecord(oldKey, false))
        return false;
    const auto old = database.selectRecords(DatabaseSource::masterspec, oldKey, false);
    // New key to the old key it replaces.
    std::map<Guid, TaggedIndex> mapped{{newKey.getGuid(), oldKey}};
    std::vector<TaggedIndex> added;
    std::vector<TaggedIndex> dropped;
    const auto isAdded = [&](const TaggedIndex& key) {
        return std::find(added.begin(), added.end(), key) != added.end();
    };
    if (old) {
        for (const auto& [key, record] : *old) {
            // The top keynote is paired with newKey from the start, whatever its name, so the name
            // search leaves it out.
            if (key == oldKey || !record)
                continue;
            const TaggedIndex found = built.findNameClash(record->getRecordName(), TaggedIndex());
            if (found.isNull())
                dropped.push_back(key);
            else
                mapped[found.getGuid()] = key;
        }
    }
    // Has to follow the name search: a built keynote counts as new when no old one was paired with
    // it.
    for (const auto& [key, record] : built.getRecords()) {
        if (!mapped.count(key.getGuid()))
            added.push_back(key);
    }
    // The new parent of a kept or added keynote: mapped, else added, else fallback.
    const auto parentOf = [&](const TaggedIndex& parent, const TaggedIndex& fallback) {
        if (parent.isNull())
            return fallback;
        // Parents in built carry built keys, so a parent that was paired must be translated to the
        // key it has in the database.
        if (const auto found = mapped.find(parent.getGuid()); found != mapped.end())
            return found->second;
        return isAdded(parent) ? parent : fallback;
    };
    for (const auto& [newGuid, kept] : mapped) {
        const std::shared_ptr<Keynote> b = database.findRecord(kept, false);
        const std::shared_ptr<Keynote> c = built.findRecord(TaggedIndex(newGuid), false);
        // A pair can lack a record on one side: without a built record the kept key is dropped,
        // and without a kept record the built one is added.
        if (b && !c) {
            dropped.push_back(kept);
        } else if (!b && c) {
            if (!isAdded(TaggedIndex(newGuid)))
                added.push_back(TaggedIndex(newGuid));
        } else if (b && c) {
            b->setName(c->getRecordName());
            // The stored title, not its cased form: text case is a display setting.
            b->setTitle(c->getTitle());
            b->setReference(c->getReference());
            // Ties the kept key to the new GUID. updateKeynotes uses this id to request the
            // specification and to build its map.
            b->setReplacementId(TaggedIndex(newGuid));
            // A keynote marked deleted earlier becomes live again when its name occurs in the new
            // specification.
            b->setCut(false);
            b->setMasterspecCustom(c->getSource() == DatabaseSource::masterspec && c->isMasterspecCustom());
            b->setParent(parentOf(c->getParent(), TaggedIndex()));
        }
    }
    for (const TaggedIndex& key : dropped) {
        if (const std::shared_ptr<Keynote> record = database.findRecord(key, false))
            record->setCut(true);
    }
    for (const TaggedIndex& key : added) {
        const std::shared_ptr<Keynote> source = built.findRecord(key, false);
        if (!source)
            continue;
        // A clone, so that the changes below do not reach the record held by built.
        auto c = std::shared_ptr<Keynote>(source->clone());
        c->setSpecificationId(oldKey);
        c->setParent(parentOf(c->getParent(), oldKey));
        c->setReplacementId(TaggedIndex());
        c->setCut(false);
        database.mergeRecord(KeynoteDatabase::Pair(key, c));
    }
    return true;
}

masterspec::KeynoteList MasterSpecHandler::makeCustomKeynotes(const KeynoteDatabase::PairList& records,
                                                              const KeynoteDatabase& database) {
    masterspec::KeynoteList list(true);
    for (const auto& [key, record] : records) {
        if (!record)
            continue;
        masterspec::Keynote keynote(true);
        keynote.keynoteGuid = key.getGuid();
        if (!record->isRelocatedCustom())
            keynote.keynoteId = record->getRecordName();
        keynote.keynoteText = record->getTitle();
        keynote.isDeleted = record->isCut();
        keynote.specId = record->getSpecificationId().getGuid();
        const TaggedIndex& parent = record->getParent();
        // A parent equal to the specification means the keynote hangs directly under it, so no
        // clause or work section is set. Otherwise the parent is taken as the clause, and the
        // clause's own parent as the work section.
        if (!parent.isNull() && !(parent == record->getSpecificationId())) {
            keynote.clauseId = parent.getGuid();
            if (const std::shared_ptr<Keynote> clause = database.findRecord(parent, false))
                keynote.worksectionId = clause->getParent().getGuid();
        }
        list.items.push_back(std::move(keynote));
    }
    return list;
}

} // namespace keynotes

namespace keynotes {

namespace {

constexpr int kAlerts = 32524, kSynchroniseFailed = 15;

bool isCustomMasterspec(const Keynote& record) {
    return record.getSource() == DatabaseSource::masterspec && record.isMasterspecCustom();
}

// A specification keynote that is there to reload: live and at the top.
bool isLiveSpecification(const Keynote& record) {
    return record.getParent().isNull() && !record.isCut();
}

} // namespace

bool MasterSpecHandler::updateKeynotes(KeynoteDatabase& database, const KeynoteList& keys) {
    const auto all = database.selectRecords(DatabaseSource::masterspec, TaggedIndex(), false);
    KeyMap map;
    for (const auto& [key, record] : *all) {
        // A keynote under K1 with replacement id G2 gives the entry G2 to K1. One without a
        // replacement id needs no entry, since findMappedKey falls back to the GUID.
        if (record && record->getReplacementId().isValid())
            map[record->getReplacementId().getGuid()] = key;
    }
    KeynoteList specifications(false);
    const auto reloadAs = [&](const TaggedIndex& key, const Keynote& record) {
        // The add-on has to be asked by the GUID it uses now, which for a replaced specification
        // is the replacement id and not the key.
        specifications.push_back(record.getReplacementId().isValid() ? record.getReplacementId() : key);
    };
    if (keys.empty()) {
        for (const auto& [key, record] : *all) {
            if (record && isLiveSpecification(*record))
                reloadAs(key, *record);
        }
    } else {
        for (const TaggedIndex& key : keys) {
            // Listed keys that are missing, marked deleted or not at the top are passed over
            // without an error.
            if (const std::shared_ptr<Keynote> record = database.findRecord(key, false);
                record && isLiveSpecification(*record))
                reloadAs(key, *record);
        }
    }

    KeynoteDatabase built;
    // The steps that can return false all run before the first change to the database. Keep any
    // new step that can fail above the loop below.
    if (!reloadSpecifications(built, specifications, map) ||
        !synchroniseCustomKeynotes(database, built, specifications, map))
        return false;

    // Every Masterspec keynote but the custom ones starts deleted and older than anything reloaded, so
    // that the merge replaces those still in their specification and leaves the others deleted.
    for (const auto& [key, record] : *all) {
        if (!record || record->isMasterspecCustom())
            continue;
        record->setCut(true);
        record->setEditTime(DateTime());
        // built was keyed through the map, so the existing key finds the reloaded form. The mark
        // is carried over because the merge may put that record in place of this one.
        if (const std::shared_ptr<Keynote> reloaded = built.findRecord(key, false))
            reloaded->setMarked(record->isMarked() || reloaded->isMarked());
    }
    // Taken before the merge because reloaded keynotes bring no descriptions: none of the add
    // methods sets one.
    const std::map<TaggedIndex, String> descriptions = collectDescriptions(database);
    PackageList packages;
    database.merge(built, packages);
    restoreDescriptions(database, descriptions);
    database.removeEmptyEntries();
    // The Masterspec keynotes get the time of the update; keynotes of other sources keep theirs, so
    // that a later import of a newer file still wins over them.
    for (const auto& [key, record] : database.getRecords()) {
        // Custom keynotes are left out too. A fresh time would make them newer than the add-on's
        // copy, and the next update would send them again although nobody edited them.
        if (record && record->getSource() == DatabaseSource::masterspec && !record->isMasterspecCustom())
            record->touch();
    }
    return true;
}

bool MasterSpecHandler::reloadSpecifications(KeynoteDatabase& built, const KeynoteList& specifications,
                                             const KeyMap& map) {
    Addon* addon = Host::instance().addon;
    // All answers are collected before anything is built, so a specification that cannot be loaded
    // leaves built untouched.
    std::vector<std::shared_ptr<masterspec::SpecificationList>> answers;
    for (const TaggedIndex& key : specifications) {
        if (!addon)
            return false;
        masterspec::SpecificationReceiver receiver;
        // Goes through an event rather than a direct call to loadSpecifications, so the
        // availability test in exportEvent applies.
        LoadMasterspecSpecEvent load(key.getGuid(), &receiver);
        addon->publish(load);
        if (!receiver.getList() || receiver.getList()->specifications.empty())
            return false;
        answers.push_back(receiver.getList());
    }
    for (const auto& answer : answers) {
        if (!addSpecification(built, *answer, &map))
            return false;
    }
    return true;
}

bool MasterSpecHandler::synchroniseCustomKeynotes(const KeynoteDatabase& database, KeynoteDatabase& built,
                                                  const KeynoteList& specifications, const KeyMap& map) {
    std::vector<TaggedIndex> changed;
    for (const auto& [key, record] : database.getRecords()) {
        // Custom keynotes marked deleted are not skipped, since makeCustomKeynotes passes the
        // deleted state on to the add-on.
        if (!record || !isCustomMasterspec(*record))
            continue;
        const std::shared_ptr<Keynote> loaded = built.findRecord(key, false);
        // A keynote edited here at 10:00 whose loaded form dates from 9:00 is sent; with the times
        // swapped it is not, and the loaded form stands.
        if (!loaded || loaded->isOlderThan(*record))
            changed.push_back(key);
    }
    if (changed.empty())
        return true;
    if (sendCustomKeynotes(database, changed)) {
        // Emptied first because insert refuses a GUID that is already a key, which would make the
        // second build fail. The result of the second load is not compared with the database
        // again.
        built.reset();
        return reloadSpecifications(built, specifications, map);
    }
    // Shown when the send is refused; a reload that fails above returns false without this alert.
    ErrorAlert().show(Host::instance().getResourceString(kAlerts, kSynchroniseFailed));
    return false;
}

bool MasterSpecHandler::sendCustomKeynotes(const KeynoteDatabase& database, const std::vector<TaggedIndex>& keys) {
    KeynoteDatabase::PairList records;
    for (const TaggedIndex& key : keys) {
        if (std::shared_ptr<Keynote> record = database.findRecord(key, false))
            records.emplace_back(key, std::move(record));
    }
    const masterspec::KeynoteList list = makeCustomKeynotes(records, database);
    Addon* addon = Host::instance().addon;
    if (!addon)
        return false;
    ItemReceiver receiver;
    // The event holds a pointer to list and not a copy, so list has to stay alive until publish
    // returns.
    SynchroniseMasterspecEvent event(&list, &receiver);
    addon->publish(event);
    return receiver.value != 0;
}

std::map<TaggedIndex, String> MasterSpecHandler::collectDescriptions(const KeynoteDatabase& database) {
    // The stored texts, not their cased form: text case is a display setting.
    std::map<TaggedIndex, String> descriptions;
    for (const auto& [key, record] : database.getRecords()) {
        // Empty descriptions are left out, so restoring cannot overwrite a text with an empty one.
        if (record && !record->getDescription().isEmpty())
            descriptions.emplace(key, record->getDescription());
    }
    return descriptions;
}

void MasterSpecHandler::restoreDescriptions(KeynoteDatabase& database,
                                            const std::map<TaggedIndex, String>& descriptions) {
    for (const auto& [key, text] : descriptions) {
        if (const std::shared_ptr<Keynote> record = database.findRecord(key, false))
            record->setDescription(text);
    }
}

} // namespace keynotes
