/*
 * Keeps a navigator tree in two structures: `maps`, the ordered list of roots, and `entries`,
 * which holds the nodes by Guid. A node names both its parent and its children by Guid, so a
 * change of place has to update both ends of the link. addMap must come first for layoutAdded and
 * worksheetAdded, which find their root through findMap and do nothing without it. Those two and
 * layoutRemoved build on addItem and removeItem and add a line to `edits`; the basic operations
 * leave `edits` alone.
 */
#include "standin/NavigatorTree.h"

#include <algorithm>
#include <cstring>

#include "hostapi/Databases.h"
#include "hostapi/Guid.h"

namespace standin {

void setNavigatorText(char (&field)[256], const std::string& text) {
    // One byte is kept for the terminator. A longer text is cut back while the first dropped byte
    // is a UTF-8 continuation byte: 254 ASCII letters and a two-byte character make 256 bytes, so
    // n starts at 255, on the character's second byte, and ends at 254.
    std::size_t n = std::min(text.size(), sizeof field - 1);
    while (n > 0 && n < text.size() && (std::uint8_t(text[n]) & 0xC0) == 0x80)
        --n;
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), n);
}

std::string navigatorText(const char (&field)[256]) {
    // The bounded length keeps the read inside a field that has no 0 byte; such a field gives all
    // 256 characters.
    return std::string(field, strnlen(field, sizeof field));
}

hostapi::Guid NavigatorTree::addMap(std::int32_t mapId, const std::string& name, const hostapi::Guid& rootGuid,
                                    const hostapi::Guid& setGuid) {
    hostapi::NavigatorSet set;
    setNavigatorText(set.name, name);
    set.setGuid = setGuid;
    set.rootGuid = rootGuid;
    set.mapId = mapId;
    // A publisher set goes to the end and any other map before the first publisher set. Maps
    // sharing an id thus keep the order they were added in, which is what findMap's index counts.
    auto at = maps.end();
    if (mapId != hostapi::navmap::PublisherSets)
        at = std::find_if(maps.begin(), maps.end(),
                          [](const hostapi::NavigatorSet& s) { return s.mapId == hostapi::navmap::PublisherSets; });
    maps.insert(at, set);
    NavigatorEntry root;
    setNavigatorText(root.item.name, name);
    root.item.guid = rootGuid;
    root.item.mapId = mapId;
    entries[rootGuid] = root;
    return rootGuid;
}

NavigatorEntry& NavigatorTree::addItem(const hostapi::Guid& parent, const hostapi::NavigatorItem& item) {
    NavigatorEntry entry;
    entry.item = item;
    entry.parent = parent;
    // With an unknown parent the entry is still stored, but it keeps the map id it came with and
    // stands in no child list.
    if (NavigatorEntry* p = find(parent)) {
        entry.item.mapId = p->item.mapId;
        p->children.push_back(item.guid);
    }
    NavigatorEntry& stored = entries[item.guid];
    stored = entry;
    return stored;
}

bool NavigatorTree::removeItem(const hostapi::Guid& guid) {
    NavigatorEntry* entry = find(guid);
    if (!entry)
        return false;
    // Only the top entry needs unlinking, because the child lists below it go with their entries.
    if (NavigatorEntry* p = find(entry->parent))
        std::erase(p->children, guid);
    // Descendants through a list of pending entries, so that a deep tree needs no deep call stack.
    std::vector<hostapi::Guid> pending{guid};
    while (!pending.empty()) {
        const hostapi::Guid next = pending.back();
        pending.pop_back();
        const auto it = entries.find(next);
        if (it == entries.end())
            continue;
        // The children are copied out before the erase, which destroys the list they are in.
        pending.insert(pending.end(), it->second.children.begin(), it->second.children.end());
        entries.erase(it);
    }
    return true;
}

bool NavigatorTree::isWithin(const hostapi::Guid& guid, const hostapi::Guid& ancestor) const {
    // Every step climbs one entry; more steps than entries means the parents loop.
    std::size_t steps = 0;
    for (auto it = entries.find(guid); it != entries.end() && steps <= entries.size();
         it = entries.find(it->second.parent), ++steps) {
        if (it->first == ancestor)
            return true;
        if (it->second.parent.isNull())
            break;
    }
    return false;
}

bool NavigatorTree::place(const hostapi::Guid& guid, const hostapi::Guid& parent, const hostapi::Guid* previous) {
    NavigatorEntry* entry = find(guid);
    NavigatorEntry* to = find(parent);
    if (!entry || !to || isWithin(parent, guid))
        return false; // unknown, or under itself or one of its own descendants
    // Checked before anything changes, so that a failed call leaves both child lists as they were.
    if (previous && std::find(to->children.begin(), to->children.end(), *previous) == to->children.end())
        return false;
    if (previous && *previous == guid)
        return true; // after itself: it stays where it is
    if (NavigatorEntry* from = find(entry->parent))
        std::erase(from->children, guid);
    entry->parent = parent;
    // The position is looked up only after the erase, which may have shifted this same list. With
    // children A, B, C, placing A after C leaves B, C and then gives B, C, A.
    auto at = to->children.begin();
    if (previous)
        at = std::find(to->children.begin(), to->children.end(), *previous) + 1;
    to->children.insert(at, guid);
    return true;
}

NavigatorEntry* NavigatorTree::find(const hostapi::Guid& guid) {
    auto it = entries.find(guid);
    return it == entries.end() ? nullptr : &it->second;
}

const hostapi::NavigatorSet* NavigatorTree::findMap(std::int32_t mapId, std::int32_t index) const {
    // The index drops only on a set with the right id: index 1 skips the first match and returns
    // the second. The result points into `maps`, so a later addMap can invalidate it.
    for (const hostapi::NavigatorSet& set : maps)
        if (set.mapId == mapId && index-- == 0)
            return &set;
    return nullptr;
}

int NavigatorTree::publisherSetCount() const {
    return int(std::count_if(maps.begin(), maps.end(),
                             [](const hostapi::NavigatorSet& s) { return s.mapId == hostapi::navmap::PublisherSets; }));
}

const hostapi::NavigatorSet* NavigatorTree::findSet(const hostapi::Guid& setGuid) const {
    for (const hostapi::NavigatorSet& set : maps)
        if (set.mapId == hostapi::navmap::PublisherSets && (set.setGuid == setGuid || set.rootGuid == setGuid))
            return &set;
    return nullptr;
}

void NavigatorTree::layoutAdded(const hostapi::Guid& entry, const hostapi::Guid& database, const std::string& name) {
    const hostapi::NavigatorSet* book = findMap(hostapi::navmap::LayoutBook);
    if (!book)
        return;
    hostapi::NavigatorItem item;
    setNavigatorText(item.name, name);
    item.guid = entry;
    item.dbKind = 5;
    item.dbGuid = database;
    item.itemType = 14;
    addItem(book->rootGuid, item);
    edits.push_back("layout " + hostapi::guidToText(item.guid));
}

void NavigatorTree::worksheetAdded(const hostapi::Guid& entry, const hostapi::Guid& database, const std::string& name,
                                   const std::string& id) {
    const hostapi::NavigatorSet* map = findMap(hostapi::navmap::ProjectMap);
    if (!map)
        return;
    hostapi::NavigatorItem item;
    setNavigatorText(item.name, name);
    setNavigatorText(item.id, id);
    item.guid = entry;
    item.dbKind = hostapi::dbkind::Worksheet;
    item.dbGuid = database;
    item.itemType = 22;
    addItem(map->rootGuid, item);
    edits.push_back("worksheet " + hostapi::guidToText(item.guid));
}

void NavigatorTree::worksheetRenamed(const hostapi::Guid& database, const std::string& name, const std::string& id) {
    // Several entries may show one worksheet, so the loop goes on after a match.
    for (auto& [guid, entry] : entries)
        if (entry.item.itemType == 22 && entry.item.dbGuid == database) {
            setNavigatorText(entry.item.name, name);
            setNavigatorText(entry.item.id, id);
        }
}

void NavigatorTree::layoutRemoved(const hostapi::Guid& database) {
    // The Guids are collected first because removeItem erases from `entries`, which would
    // invalidate the iterator of a loop over it.
    std::vector<hostapi::Guid> gone;
    for (const auto& [guid, entry] : entries)
        if (entry.item.mapId == hostapi::navmap::LayoutBook && entry.item.itemType == 14 &&
            entry.item.dbGuid == database)
            gone.push_back(guid);
    for (const hostapi::Guid& guid : gone) {
        removeItem(guid);
        edits.push_back("unlayout " + hostapi::guidToText(guid));
    }
}

} // namespace standin
