// The request handlers of the project navigator: maps and publisher sets, children, parents and
// entries by Guid, the search by database, saved views and their settings, new and changed entries,
// placing an entry, layout subsets, opening an entry and publishing. They serve the project model's
// NavigatorTree; 'GOVW' and 'PUBL' are recorded, never run.
#include <cstring>
#include <functional>
#include <string>

#include "hostapi/Guid.h"
#include "hostapi/Navigator.h"
#include "hostapi/Requests.h"
#include "standin/DatabaseRegistry.h"
#include "standin/Host.h"
#include "standin/Memory.h"

namespace standin {
namespace {

using hostapi::Family;
using hostapi::Result;
namespace err = hostapi::err;
namespace code = hostapi::code;

std::string text(const hostapi::Guid& g) {
    return hostapi::guidToText(g);
}

// A handle of item records; null for none.
Result answerItems(Host& host, const std::vector<hostapi::NavigatorItem>& items, void* out) {
    // The caller passes the address of its handle variable as an untyped pointer. That variable is
    // set to null before anything else can fail, so it never keeps a stale handle after an error.
    auto* holder = static_cast<char***>(out);
    if (!holder)
        return err::BadParameter;
    *holder = nullptr;
    // An empty answer is a success: the caller gets NoError with a null handle and has to test the
    // handle before using it.
    if (items.empty())
        return err::NoError;
    // The block holds the records back to back with no count beside them, so its size is exactly
    // the number of items times the record size.
    char** handle = host.memory().allocateHandle(std::int64_t(items.size() * sizeof(hostapi::NavigatorItem)));
    if (!handle)
        return hostapi::memerr::NotEnoughMemory;
    // A handle points to the pointer to its block, hence the single dereference for the copy
    // target.
    std::memcpy(*handle, items.data(), items.size() * sizeof(hostapi::NavigatorItem));
    *holder = handle;
    return err::NoError;
}

// Replaces all settings of the entry with those of the view record; nothing of the earlier
// settings is merged in. The layer states are copied out of the caller's handle, which is neither
// kept nor freed here.
void storeSettings(Host& host, NavigatorEntry& entry, const hostapi::NavigatorView& view) {
    NavigatorViewSettings& s = entry.settings;
    s.ownLayers = view.ownLayers;
    s.layerCombination = navigatorText(view.layerCombination);
    s.layerStatuses.clear();
    // A null handle means no layer states, and the list stays empty after the clear above.
    if (view.layerStatuses) {
        // The number of states follows from the handle's size alone, so the handle must hold
        // nothing but whole records; a remainder smaller than one record is dropped by the
        // division.
        const auto n = std::size_t(host.memory().getHandleSize(view.layerStatuses)) / sizeof(hostapi::LayerStateRecord);
        const auto* first = reinterpret_cast<const hostapi::LayerStateRecord*>(*view.layerStatuses);
        s.layerStatuses.assign(first, first + n);
    }
    s.matrix = view.matrix;
    s.renovationFilter = view.renovationFilter;
    s.value = view.value;
    s.valueSet = view.valueSet;
    // From here on the NavigatorView request answers for this entry; without the flag it returns
    // an error.
    entry.hasSettings = true;
}

// The entry of the same name and id in the map, for a record without a Guid.
NavigatorEntry* sameNameAndId(NavigatorTree& tree, const hostapi::NavigatorItem& item) {
    // Entries with a null parent, the roots, are passed over, so a root can't be changed by name.
    // The map must match as well as name and id. With duplicates the first in the container's
    // order wins.
    for (auto& [guid, entry] : tree.entries)
        if (!entry.parent.isNull() && entry.item.mapId == item.mapId &&
            navigatorText(entry.item.name) == navigatorText(item.name) &&
            navigatorText(entry.item.id) == navigatorText(item.id))
            return &entry;
    return nullptr;
}

} // namespace

// Registers one handler per family and code. The parameters p1 to p3 arrive untyped, and each
// handler casts them to the types its request defines. Where r.args is set before the lookup, a
// request that fails there still shows what was asked for.
void installNavigatorRequests(Host& host) {
    Dispatcher& d = host.dispatcher();
    // Fetches the tree anew at each use instead of holding a reference from installation time, so
    // the handlers follow whatever project the host's model holds when the request comes.
    auto tree = [&host]() -> NavigatorTree& { return host.model().project.navigator; };

    // The set record is both question and answer: its mapId is read, then the whole record is
    // overwritten with the one found. If none is found it stays as the caller filled it.
    d.add(Family::Environment, code::NavigatorSet, [tree](Request& r) -> Result {
        auto* set = static_cast<hostapi::NavigatorSet*>(r.p1);
        if (!set)
            return err::BadParameter;
        // The index is optional and counts as 0 when p2 is null.
        const std::int32_t index = r.p2 ? *static_cast<const std::int32_t*>(r.p2) : 0;
        r.args = "map " + std::to_string(set->mapId) + " index " + std::to_string(index);
        const hostapi::NavigatorSet* found = tree().findMap(set->mapId, index);
        if (!found)
            return err::General;
        *set = *found;
        return err::NoError;
    });
    d.add(Family::Environment, code::NavigatorSetCount, [tree](Request& r) -> Result {
        auto* count = static_cast<std::int32_t*>(r.p1);
        if (!count)
            return err::BadParameter;
        *count = tree().publisherSetCount();
        r.args = std::to_string(*count);
        return err::NoError;
    });
    d.add(Family::Environment, code::NavigatorChildren, [&host, tree](Request& r) -> Result {
        const auto* item = static_cast<const hostapi::NavigatorItem*>(r.p1);
        if (!item)
            return err::BadParameter;
        r.args = text(item->guid);
        const NavigatorEntry* entry = tree().find(item->guid);
        // An unknown entry is an error and leaves the caller's handle variable untouched, whereas
        // a known entry without children succeeds with a null handle.
        if (!entry)
            return err::General;
        std::vector<hostapi::NavigatorItem> items;
        for (const hostapi::Guid& child : entry->children)
            items.push_back(tree().find(child)->item);
        return answerItems(host, items, r.p2);
    });
    // The record of an entry's parent, or of the entry itself.
    const auto answerRecord = [tree](Request& r, bool parentOf) -> Result {
        const auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* out = static_cast<hostapi::NavigatorItem*>(r.p2);
        if (!guid || !out)
            return err::BadParameter;
        r.args = text(*guid);
        const NavigatorEntry* entry = tree().find(*guid);
        // For the parent request the first lookup only yields the parent's Guid, and a second one
        // fetches the record. If either finds nothing, the shared check below answers with an
        // error.
        if (entry && parentOf)
            entry = tree().find(entry->parent);
        if (!entry)
            return err::General;
        *out = entry->item;
        return err::NoError;
    };
    d.add(Family::Environment, code::NavigatorParent, [answerRecord](Request& r) { return answerRecord(r, true); });
    d.add(Family::Environment, code::NavigatorItem, [answerRecord](Request& r) { return answerRecord(r, false); });
    // The entries of a map that show a database (a floor plan entry: also its storey).
    d.add(Family::Environment, code::SearchNavigatorItem, [&host, tree](Request& r) -> Result {
        const auto* search = static_cast<const hostapi::NavigatorSearch*>(r.p1);
        if (!search)
            return err::BadParameter;
        r.args = "map " + std::to_string(search->mapId) + " kind " + std::to_string(search->dbKind) + " floor " +
                 std::to_string(search->floorNumber);
        std::vector<hostapi::NavigatorItem> items;
        // Pre-order from each root of the map, so the answer comes in tree order.
        std::function<void(const hostapi::Guid&)> walk = [&](const hostapi::Guid& g) {
            const NavigatorEntry* e = tree().find(g);
            if (!e)
                return;
            const hostapi::NavigatorItem& it = e->item;
            // Roots are never answered. Kind 1 is compared by floor number and not by database
            // Guid, kind 4 matches on the kind alone, and other kinds need the same database Guid.
            // A search for kind 1, floor 2 thus gives the entries of kind 1 whose floorNumber is
            // 2.
            if (!e->parent.isNull() && it.dbKind == search->dbKind &&
                (search->dbKind == 1 ? it.floorNumber == search->floorNumber
                                     : search->dbKind == 4 || it.dbGuid == search->dbGuid))
                items.push_back(it);
            for (const hostapi::Guid& c : e->children)
                walk(c);
        };
        // Several sets can carry the same map id, so each one with that id is walked and the
        // matches go into one answer.
        for (const hostapi::NavigatorSet& set : tree().maps)
            if (set.mapId == search->mapId)
                walk(set.rootGuid);
        return answerItems(host, items, r.p2);
    });
    d.add(Family::Environment, code::NavigatorView, [&host, tree](Request& r) -> Result {
        const auto* item = static_cast<const hostapi::NavigatorItem*>(r.p1);
        auto* view = static_cast<hostapi::NavigatorView*>(r.p2);
        if (!item || !view)
            return err::BadParameter;
        r.args = text(item->guid);
        const NavigatorEntry* entry = tree().find(item->guid);
        // An entry made without settings, such as a folder, has no view to answer with.
        if (!entry || !entry->hasSettings)
            return err::General;
        const NavigatorViewSettings& s = entry->settings;
        *view = hostapi::NavigatorView{};
        view->ownLayers = s.ownLayers;
        setNavigatorText(view->layerCombination, s.layerCombination);
        // The caller gets a newly allocated handle with a copy of the states, so changing it
        // doesn't alter the entry. With no states, the field keeps the default of the fresh
        // record.
        if (!s.layerStatuses.empty()) {
            const auto bytes = std::int64_t(s.layerStatuses.size() * sizeof(hostapi::LayerStateRecord));
            view->layerStatuses = host.memory().allocateHandle(bytes);
            if (!view->layerStatuses)
                return hostapi::memerr::NotEnoughMemory;
            std::memcpy(*view->layerStatuses, s.layerStatuses.data(), std::size_t(bytes));
        }
        view->matrix = s.matrix;
        view->renovationFilter = s.renovationFilter;
        view->value = s.value;
        view->valueSet = s.valueSet;
        return err::NoError;
    });
    // A new entry: a view (with settings) or a folder (with parent Guids) of the view map.
    d.add(Family::Environment, code::NewNavigatorItem, [&host, tree](Request& r) -> Result {
        // The record is read for the new entry and then overwritten with the entry as the tree
        // holds it, which is how the caller learns the new Guid.
        auto* item = static_cast<hostapi::NavigatorItem*>(r.p1);
        if (!item)
            return err::BadParameter;
        r.args = "\"" + navigatorText(item->name) + "\"";
        // Only the first of the parent Guids is used. A null pointer or a null first Guid puts the
        // entry under the root of the view map.
        const auto* parents = static_cast<const hostapi::Guid*>(r.p3);
        hostapi::Guid parent = parents ? parents[0] : hostapi::Guid{};
        if (parent.isNull()) {
            const hostapi::NavigatorSet* map = tree().findMap(hostapi::navmap::ViewMap);
            if (!map)
                return err::General;
            parent = map->rootGuid;
        }
        // Checked before a Guid is drawn and the entry added, so a failed request changes nothing
        // in the tree.
        if (!tree().find(parent))
            return err::General;
        hostapi::NavigatorItem made = *item;
        // Whatever Guid the caller's record held is replaced in the copy, so a record read from an
        // existing entry can serve as a template.
        made.guid = host.guids().next();
        NavigatorEntry& entry = tree().addItem(parent, made);
        if (r.p2)
            storeSettings(host, entry, *static_cast<const hostapi::NavigatorView*>(r.p2));
        *item = entry.item;
        tree().edits.push_back("NHNV " + text(made.guid));
        r.args += " -> " + text(made.guid);
        return err::NoError;
    });
    // Changes an entry's record (and settings when given). A record without a Guid changes the entry
    // of the same name and id, or makes a new entry under the view map's root.
    d.add(Family::Environment, code::ChangeNavigatorItem, [&host, tree](Request& r) -> Result {
        auto* item = static_cast<hostapi::NavigatorItem*>(r.p1);
        if (!item)
            return err::BadParameter;
        r.args = text(item->guid);
        // Name and id are consulted only for a null Guid. A Guid that is set but unknown ends in
        // an error below and never makes a new entry.
        NavigatorEntry* entry = item->guid.isNull() ? sameNameAndId(tree(), *item) : tree().find(item->guid);
        if (!entry && item->guid.isNull()) {
            const hostapi::NavigatorSet* map = tree().findMap(hostapi::navmap::ViewMap);
            if (!map)
                return err::General;
            hostapi::NavigatorItem made = *item;
            made.guid = host.guids().next();
            entry = &tree().addItem(map->rootGuid, made);
        }
        if (!entry)
            return err::General;
        // The whole record is about to be overwritten, so the two fields that tie the entry to its
        // place are saved and put back. The caller can change the name or id, but not the Guid or
        // the map.
        const hostapi::Guid guid = entry->item.guid;
        const std::int32_t mapId = entry->item.mapId;
        entry->item = *item;
        entry->item.guid = guid;
        entry->item.mapId = mapId;
        // Without a view record the entry keeps the settings it had.
        if (r.p2)
            storeSettings(host, *entry, *static_cast<const hostapi::NavigatorView*>(r.p2));
        *item = entry->item;
        tree().edits.push_back("CHNV " + text(guid));
        return err::NoError;
    });
    d.add(Family::Environment, code::MoveNavigatorItem, [tree](Request& r) -> Result {
        const auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        const auto* parent = static_cast<const hostapi::Guid*>(r.p2);
        // The previous sibling is optional, and its null pointer is handed on to place() as it is.
        const auto* previous = static_cast<const hostapi::Guid*>(r.p3);
        if (!guid || !parent)
            return err::BadParameter;
        r.args = text(*guid) + " under " + text(*parent) + (previous ? " after " + text(*previous) : "");
        // The edit is logged only after place() has succeeded, so the list of edits holds no
        // refused moves.
        if (!tree().place(*guid, *parent, previous))
            return err::General;
        tree().edits.push_back("SNIP " + r.args);
        return err::NoError;
    });
    d.add(Family::Database, code::SubsetDefinition, [](Request& r) -> Result {
        auto* subset = static_cast<hostapi::SubSet*>(r.p1);
        if (!subset)
            return err::BadParameter;
        *subset = hostapi::SubSet{};
        // The answer is a default record apart from the start number; the tree isn't consulted.
        subset->startAt = 1;
        return err::NoError;
    });
    // A new layout subset, appended as the last child of the parent.
    d.add(Family::Database, code::CreateSubset, [&host, tree](Request& r) -> Result {
        const auto* subset = static_cast<const hostapi::SubSet*>(r.p1);
        const auto* parent = static_cast<const hostapi::Guid*>(r.p2);
        if (!subset || !parent)
            return err::BadParameter;
        const std::string name = fieldText(subset->name);
        r.args = "\"" + name + "\" under " + text(*parent);
        const NavigatorEntry* to = tree().find(*parent);
        // The parent must exist and belong to the layout book; an entry of another map is refused.
        if (!to || to->item.mapId != hostapi::navmap::LayoutBook)
            return err::General;
        hostapi::NavigatorItem made;
        // Only the name is taken over from the subset record; its other fields don't reach the
        // entry.
        setNavigatorText(made.name, name);
        made.guid = host.guids().next();
        made.itemType = 18;
        tree().addItem(*parent, made);
        // The new Guid isn't handed back through the parameters; the edit line is where it can be
        // read.
        tree().edits.push_back("CRSS " + text(made.guid));
        return err::NoError;
    });
    d.add(Family::Automation, code::OpenNavigatorView, [](Request& r) -> Result {
        const auto* guidText = static_cast<const char*>(r.p1);
        if (!guidText)
            return err::BadParameter;
        // The text is noted without a lookup, so a Guid that no entry has also gets NoError.
        r.args = guidText;
        return err::NoError;
    });
    d.add(Family::Automation, code::Publish, [tree](Request& r) -> Result {
        const auto* record = static_cast<const hostapi::PublishRecord*>(r.p1);
        const auto* items = static_cast<const hostapi::GuidArray*>(r.p2);
        if (!record || !items)
            return err::BadParameter;
        // Builds one line of the set's Guid, then " to " and the path if a location is given, then
        // each item's Guid. With no items the line ends after the set or the path.
        std::string line = text(record->setGuid);
        if (record->location)
            line += " to " + record->location->path;
        for (std::int32_t i = 0; i < items->count; ++i)
            line += " " + text(items->items[i]);
        r.args = line;
        // Only the set must be known; the items aren't looked up. For an unknown set the line
        // remains in r.args but isn't added to the published list.
        if (!tree().findSet(record->setGuid))
            return err::General;
        tree().published.push_back(line);
        return err::NoError;
    });
}

} // namespace standin
