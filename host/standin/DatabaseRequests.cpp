// The request handlers of the project's databases: the current database and the front window, the
// Guid lists by kind, creating and deleting layouts and worksheets, the database information, the
// storeys and the layout information. They serve the element database's registry.
#include <cstring>
#include <string>

#include "hostapi/Databases.h"
#include "hostapi/Guid.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/Memory.h"

namespace standin {
namespace {

using hostapi::Family;
using hostapi::Result;
namespace err = hostapi::err;
namespace code = hostapi::code;
namespace dbkind = hostapi::dbkind;

// The registry belongs to the element database; it is fetched anew at each use instead of being
// kept by the handlers.
DatabaseRegistry& views() {
    return elementAreas().elements.registry();
}

// Gives "kind 5" for a null Guid, and the Guid's text after it otherwise.
std::string refText(std::int32_t kind, const hostapi::Guid& guid) {
    std::string text = "kind " + std::to_string(kind);
    if (!guid.isNull())
        text += " " + hostapi::guidToText(guid);
    return text;
}

// The database a record names (kind 0 with a Guid: any kind), or null.
DatabaseEntry* named(Request& r) {
    // Null means either that no record was passed or that it names no database. The handlers tell
    // the two apart by r.p1: null p1 becomes BadParameter, anything else General.
    auto* info = static_cast<hostapi::DatabaseInfo*>(r.p1);
    if (!info)
        return nullptr;
    // Building the text costs string work, so it is done only for requests that are logged.
    if (r.logged)
        r.args = refText(info->kind, info->databaseGuid);
    if (info->kind == 0 && info->databaseGuid.isNull())
        return nullptr;
    return views().find(info->kind, info->databaseGuid);
}

// Answers with the full record of the database a reference names. The reference holds just kind
// and Guid, so the entry is looked up on each request and later changes to its texts are seen. If
// the lookup fails, the caller's record stays untouched.
Result answerRef(Request& r, const DatabaseRef& ref) {
    auto* info = static_cast<hostapi::DatabaseInfo*>(r.p1);
    if (!info)
        return err::BadParameter;
    const DatabaseEntry* entry = views().find(ref.kind, ref.guid);
    if (!entry)
        return err::General;
    *info = entry->info;
    if (r.logged) // asked at every step that needs the current database
        r.args = refText(info->kind, info->databaseGuid);
    return err::NoError;
}

// The texts come from the caller and may lack a terminator. Forcing unit 255 to 0 limits each one
// to 255 units.
void terminateTexts(hostapi::DatabaseInfo& info) {
    info.text1[255] = info.text2[255] = info.text3[255] = 0;
}

// A new layout takes its master's paper and margins; its name is the database name.
void startLayoutSheet(DatabaseEntry& entry, const DatabaseEntry* master) {
    // Copies the whole sheet, including the master's custom data and name; the lines below
    // therefore drop the custom data and replace the name.
    if (master)
        entry.layout = master->layout;
    entry.layout.customData.clear();
    const std::string name = fieldText(entry.info.text1);
    // The zero fill comes first and the copy stops one byte short of the field, so the name stays
    // terminated even when it is cut.
    std::memset(entry.layout.info.name, 0, sizeof entry.layout.info.name);
    std::memcpy(entry.layout.info.name, name.data(), std::min(name.size(), sizeof entry.layout.info.name - 1));
}

} // namespace

// Registers the handlers for the databases, storeys and layouts. They reach the registry through
// views(), and those that need memory blocks, new Guids or the navigator also keep a reference to
// the host, which must outlive them. Blocks and handles allocated for an answer are passed to the
// caller; no handler keeps a pointer to them.
void installDatabaseRequests(Host& host) {
    Dispatcher& d = host.dispatcher();

    d.add(Family::Database, code::CurrentDatabase, [](Request& r) { return answerRef(r, views().current); });
    d.add(Family::Database, code::WindowDatabase, [](Request& r) { return answerRef(r, views().window); });
    d.add(Family::Database, code::ChangeCurrentDatabase, [](Request& r) -> Result {
        DatabaseEntry* entry = named(r);
        if (!entry)
            return r.p1 ? err::General : err::BadParameter;
        // Moves only the current database; the front window stays where it is, which is how the
        // two can differ. The kind stored is the entry's own, so a request with kind 0 still
        // leaves a definite kind behind.
        views().current = DatabaseRef{entry->info.kind, entry->info.databaseGuid};
        ++views().currentChanges;
        return err::NoError;
    });
    // The window switch brings the database's window to the front, which makes it current too.
    d.add(Family::Automation, code::ChangeWindow, [](Request& r) -> Result {
        const DatabaseEntry* entry = named(r);
        if (!entry)
            return r.p1 ? err::General : err::BadParameter;
        // The entry's own kind and Guid are passed on, so the second lookup in bringToFront finds
        // a database whatever kind the caller named.
        views().bringToFront(entry->info.kind, entry->info.databaseGuid);
        return err::NoError;
    });

    d.add(Family::Database, code::NewDatabase, [&host](Request& r) -> Result {
        auto* info = static_cast<hostapi::DatabaseInfo*>(r.p1);
        if (!info)
            return err::BadParameter;
        // Written before the checks, so a refused request still shows what was asked for.
        r.args = "kind " + std::to_string(info->kind) + " \"" + fieldText(info->text1) + "\"";
        // No database is created while a notification of the host or of the element database is
        // running. This is tested before the kind, so even an unsuitable kind gets Refused then.
        if (host.insideNotification() || elementAreas().elements.insideNotification())
            return err::Refused;
        if (info->kind != dbkind::Layout && info->kind != dbkind::Worksheet)
            return err::BadParameter;
        const DatabaseEntry* master = nullptr;
        // A layout may be made without a master by passing a null Guid. A Guid that leads to no
        // entry is an error, and it is found before anything is added.
        if (info->kind == dbkind::Layout && !info->masterGuid.isNull()) {
            master = views().find(dbkind::MasterLayout, info->masterGuid);
            if (!master)
                return err::BadParameter;
        }
        // Works on a copy, so the caller's record stays as passed until the new Guid is written
        // into it after success.
        hostapi::DatabaseInfo made = *info;
        // A worksheet has no master, so a Guid left in the caller's record is dropped instead of
        // being stored.
        if (made.kind != dbkind::Layout)
            made.masterGuid = hostapi::Guid{};
        // Whatever Guid the caller passed is replaced by a newly generated one, so add() appends
        // an entry and does not replace an existing one.
        made.databaseGuid = host.guids().next();
        terminateTexts(made);
        // The sheet must be copied before add(): master points into the registry's vector, and
        // appending may move the entries, after which the pointer would be invalid.
        const LayoutSheet masterSheet = master ? master->layout : LayoutSheet{};
        DatabaseEntry& entry = views().add(made);
        if (made.kind == dbkind::Layout) {
            // startLayoutSheet expects an entry, so the saved sheet is wrapped in a temporary one.
            // Without a master it gets null and the new layout keeps its default sheet.
            DatabaseEntry from;
            from.layout = masterSheet;
            startLayoutSheet(entry, master ? &from : nullptr);
        }
        info->databaseGuid = made.databaseGuid;
        // A new layout gets its one entry in the navigator's layout book.
        if (made.kind == dbkind::Layout)
            host.model().project.navigator.layoutAdded(host.guids().next(), made.databaseGuid, fieldText(made.text1));
        // A new worksheet gets its one entry in the project map.
        if (made.kind == dbkind::Worksheet)
            host.model().project.navigator.worksheetAdded(host.guids().next(), made.databaseGuid, fieldText(made.text2),
                                                          fieldText(made.text3));
        r.args += " -> " + hostapi::guidToText(made.databaseGuid);
        return err::NoError;
    });
    d.add(Family::Database, code::DeleteDatabase, [&host](Request& r) -> Result {
        auto* info = static_cast<hostapi::DatabaseInfo*>(r.p1);
        if (!info)
            return err::BadParameter;
        r.args = refText(info->kind, info->databaseGuid);
        // A master layout that layouts still use stays.
        const DatabaseEntry* entry = views().find(info->kind, info->databaseGuid);
        // The stored kind decides here, so a master layout named by the plain layout kind is
        // protected as well. An unknown database passes this test and is refused by remove().
        if (entry && entry->info.kind == dbkind::MasterLayout && views().isMasterInUse(info->databaseGuid))
            return err::General;
        // Taken before the removal, because entry points into the vector and must not be read
        // afterwards.
        const hostapi::Guid removed = entry ? entry->info.databaseGuid : hostapi::Guid{};
        // Also refuses the floor plan, the 3D model and kind 0, which remove() does not delete.
        if (!views().remove(info->kind, info->databaseGuid))
            return err::General;
        host.model().project.navigator.layoutRemoved(removed);
        return err::NoError;
    });

    // The Guid lists: a host pointer block of Guids in ascending order; null when the kind has none.
    struct ListCode {
        std::uint32_t code;
        std::int32_t kind;
    };
    for (ListCode list :
         {ListCode{code::DetailList, dbkind::Detail}, ListCode{code::Document3DList, dbkind::Document3D},
          ListCode{code::ElevationList, dbkind::Elevation},
          ListCode{code::InteriorElevationList, dbkind::InteriorElevation}, ListCode{code::LayoutList, dbkind::Layout},
          ListCode{code::MasterLayoutList, dbkind::MasterLayout}, ListCode{code::SectionList, dbkind::Section},
          ListCode{code::WorksheetList, dbkind::Worksheet}}) {
        // One handler body serves all the lists. The kind is captured by value because the loop
        // variable is gone by the time a request arrives.
        d.add(Family::Database, list.code, [&host, kind = list.kind](Request& r) -> Result {
            auto* out = static_cast<hostapi::Guid**>(r.p1);
            if (!out)
                return err::BadParameter;
            const std::vector<hostapi::Guid> guids = views().guidsOf(kind);
            r.args = std::to_string(guids.size()) + " databases";
            *out = nullptr;
            // An empty list is a success with a null pointer, so callers have to test the pointer
            // before reading it. The pointer was cleared above, so a failed allocation leaves null
            // as well.
            if (guids.empty())
                return err::NoError;
            // The block carries no count of its own; its byte size is the number of Guids times
            // the size of one.
            char* block = host.memory().allocatePtr(std::int64_t(guids.size() * sizeof(hostapi::Guid)));
            if (!block)
                return hostapi::memerr::NotEnoughMemory;
            std::memcpy(block, guids.data(), guids.size() * sizeof(hostapi::Guid));
            *out = reinterpret_cast<hostapi::Guid*>(block);
            return err::NoError;
        });
    }

    d.add(Family::Database, code::GetDatabaseInfo, [](Request& r) -> Result {
        DatabaseEntry* entry = named(r);
        if (!entry)
            return r.p1 ? err::General : err::BadParameter;
        *static_cast<hostapi::DatabaseInfo*>(r.p1) = entry->info;
        return err::NoError;
    });
    // An older numeric reference: the database whose kind and old index match.
    d.add(Family::Database, code::DatabaseOfOldId, [](Request& r) -> Result {
        // The kind is a 16-bit value here, unlike the 32-bit kind in the database record, so the
        // two must not be read through the same pointer type.
        const auto* kind = static_cast<const std::int16_t*>(r.p1);
        const auto* index = static_cast<const std::int32_t*>(r.p2);
        auto* out = static_cast<hostapi::Guid*>(r.p3);
        if (!kind || !index || !out)
            return err::BadParameter;
        r.args = "kind " + std::to_string(*kind) + " index " + std::to_string(*index);
        // The first match in registry order wins. Entries with a null Guid, such as the floor
        // plan, are passed over, since there would be nothing to hand back.
        for (const DatabaseEntry& entry : views().entries)
            if (entry.info.kind == *kind && entry.info.index == *index && !entry.info.databaseGuid.isNull()) {
                *out = entry.info.databaseGuid;
                return err::NoError;
            }
        return err::General;
    });
    d.add(Family::Database, code::ModifyDatabaseInfo, [&host](Request& r) -> Result {
        DatabaseEntry* entry = named(r);
        if (!entry)
            return r.p1 ? err::General : err::BadParameter;
        const auto& info = *static_cast<const hostapi::DatabaseInfo*>(r.p1);
        // Checked before any text is copied, so an unknown master leaves the database entirely
        // unchanged. A null master Guid is allowed and detaches the layout from its master.
        if (entry->info.kind == dbkind::Layout && !info.masterGuid.isNull() &&
            !views().find(dbkind::MasterLayout, info.masterGuid))
            return err::BadParameter;
        // Only the three texts, and for a layout the master, are taken over. Kind, Guid and index
        // stay as stored, whatever the caller's record says, because references and lookups depend
        // on them.
        std::memcpy(entry->info.text1, info.text1, sizeof info.text1);
        std::memcpy(entry->info.text2, info.text2, sizeof info.text2);
        std::memcpy(entry->info.text3, info.text3, sizeof info.text3);
        terminateTexts(entry->info);
        if (entry->info.kind == dbkind::Layout)
            entry->info.masterGuid = info.masterGuid;
        // The navigator keeps its own copy of a worksheet's texts, given at creation from the same
        // two fields, so it has to be told of the change.
        if (entry->info.kind == dbkind::Worksheet)
            host.model().project.navigator.worksheetRenamed(entry->info.databaseGuid, fieldText(entry->info.text2),
                                                            fieldText(entry->info.text3));
        return err::NoError;
    });

    d.add(Family::Environment, code::GetStoreys, [&host](Request& r) -> Result {
        auto* info = static_cast<hostapi::StoreyInfo*>(r.p1);
        if (!info)
            return err::BadParameter;
        const DatabaseRegistry& v = views();
        *info = hostapi::StoreyInfo{};
        // Storeys are kept in ascending level, so the first and last entries give the index range.
        // Without storeys both indexes keep the defaults of the cleared record.
        if (!v.storeys.empty()) {
            info->firstIndex = v.storeys.front().index;
            info->lastIndex = v.storeys.back().index;
        }
        info->currentIndex = v.currentStorey;
        r.args = std::to_string(v.storeys.size()) + " storeys";
        // p2 is not a pointer here but a set of flag bits carried in the pointer parameter; it
        // must never be dereferenced. Without the flag only the index range and the current storey
        // are answered.
        if (!(reinterpret_cast<std::uintptr_t>(r.p2) & hostapi::storeyinfo::WithRecords))
            return err::NoError;
        // Holds one record more than there are storeys: three storeys give four records, the last
        // one carrying the level above the top.
        const std::vector<hostapi::StoreyRecord> records = v.storeyRecords();
        const std::int64_t bytes = std::int64_t(records.size() * sizeof(hostapi::StoreyRecord));
        // A handle is a pointer to the block's pointer, hence the copy goes to *handle while the
        // caller receives the handle itself. It is stored in the answer only once the records are
        // in place.
        char** handle = host.memory().allocateHandle(bytes);
        if (!handle)
            return hostapi::memerr::NotEnoughMemory;
        std::memcpy(*handle, records.data(), std::size_t(bytes));
        info->records = handle;
        return err::NoError;
    });
    d.add(Family::Environment, code::ChangeStorey, [](Request& r) -> Result {
        auto* command = static_cast<hostapi::StoreyCommand*>(r.p1);
        if (!command)
            return err::BadParameter;
        r.args = "command " + std::to_string(command->command) + " storey " + std::to_string(command->index);
        DatabaseRegistry& v = views();
        // Command 0, going to a storey, is the one command served; others are refused before the
        // storeys are searched.
        if (command->command != 0)
            return err::BadParameter;
        // The index must belong to an existing storey. It is the storey's own index, not a
        // position in the list, so it may be negative; if none matches, the current storey stays.
        for (const StoreyEntry& s : v.storeys)
            if (s.index == command->index) {
                v.currentStorey = s.index;
                return err::NoError;
            }
        return err::BadParameter;
    });

    auto layoutOf = [](Request& r) -> DatabaseEntry* {
        auto* guid = static_cast<const hostapi::Guid*>(r.p2);
        // p1 is not used here, but testing it lets both layout handlers read their record without
        // a further check.
        if (!r.p1 || !guid)
            return nullptr;
        r.args = hostapi::guidToText(*guid);
        // Kind 0 looks among all kinds by Guid alone; the line below then turns away anything that
        // is not a layout or a master layout.
        DatabaseEntry* entry = views().find(0, *guid);
        return entry && (entry->info.kind == dbkind::Layout || entry->info.kind == dbkind::MasterLayout) ? entry
                                                                                                         : nullptr;
    };
    d.add(Family::Environment, code::GetLayoutInfo, [&host, layoutOf](Request& r) -> Result {
        DatabaseEntry* entry = layoutOf(r);
        // With both pointers given, null can only mean that the Guid names no layout, which is
        // General; a missing pointer is BadParameter.
        if (!entry)
            return r.p1 && r.p2 ? err::General : err::BadParameter;
        auto* info = static_cast<hostapi::LayoutInfo*>(r.p1);
        *info = entry->layout.info;
        // Cleared first, so a layout without custom data, or a failed allocation, leaves the
        // caller with null here.
        info->customData = nullptr;
        const auto& custom = entry->layout.customData;
        if (!custom.empty()) {
            char* block = host.memory().allocatePtr(std::int64_t(custom.size() * sizeof(hostapi::LayoutCustomData)));
            if (!block)
                return hostapi::memerr::NotEnoughMemory;
            auto* table = reinterpret_cast<hostapi::LayoutCustomData*>(block);
            for (std::size_t i = 0; i < custom.size(); ++i) {
                // The blank record supplies the final 0 byte: strncpy copies at most one byte less
                // than the field and adds no terminator to a text that fills it.
                table[i] = hostapi::LayoutCustomData{};
                std::strncpy(table[i].name, custom[i].first.c_str(), sizeof table[i].name - 1);
                std::strncpy(table[i].value, custom[i].second.c_str(), sizeof table[i].value - 1);
            }
            info->customData = table;
        }
        return err::NoError;
    });
    d.add(Family::Environment, code::ChangeLayoutInfo, [layoutOf](Request& r) -> Result {
        DatabaseEntry* entry = layoutOf(r);
        if (!entry)
            return r.p1 && r.p2 ? err::General : err::BadParameter;
        hostapi::LayoutInfo info = *static_cast<const hostapi::LayoutInfo*>(r.p1);
        // The pointer belongs to the caller's memory and must not be kept. The custom data stored
        // with the layout is a separate list, which this request leaves as it is.
        info.customData = nullptr;
        // Must come before the name is turned into a string below, which reads up to the first 0.
        info.name[sizeof info.name - 1] = 0;
        info.text1[255] = info.text2[255] = 0;
        entry->layout.info = info;
        r.args += " \"" + std::string(info.name) + "\"";
        return err::NoError;
    });

    d.add(Family::Goodies, code::SelectionCodeToType, [](Request& r) -> Result {
        auto* selectionCode = static_cast<const std::int32_t*>(r.p1);
        auto* type = static_cast<std::int16_t*>(r.p2);
        if (!selectionCode || !type)
            return err::BadParameter;
        r.args = "code " + std::to_string(*selectionCode);
        // The element database writes the type through the reference and its result is passed on
        // unchanged, so an unknown code is judged there.
        return elementAreas().elements.convertSelectionCode(*selectionCode, *type);
    });
}

} // namespace standin
