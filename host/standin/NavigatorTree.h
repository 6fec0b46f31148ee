#pragma once
// The stand-in's project navigator: the maps (project map, view map, the current user's view map,
// layout book) and the publisher sets, each with a root entry, and the entries under them in their
// stored order. Saved views keep their view settings. Plain data set by tests; the navigator request
// codes of hostapi/Navigator.h serve it (standin/NavigatorRequests.cpp), and every tree edit is
// recorded in `edits`.
#include <map>
#include <string>
#include <vector>

#include "hostapi/Navigator.h"

namespace standin {

struct NavigatorViewSettings {
    bool ownLayers = false;
    std::string layerCombination;
    std::vector<hostapi::LayerStateRecord> layerStatuses;
    hostapi::TransformMatrix matrix;
    hostapi::Guid renovationFilter;
    std::int32_t value = 0;
    bool valueSet = false;
};

struct NavigatorEntry {
    hostapi::NavigatorItem item;
    hostapi::Guid parent; // null for a map's root
    std::vector<hostapi::Guid> children;
    bool hasSettings = false;
    NavigatorViewSettings settings;
};

class NavigatorTree {
public:
    // A map (ids 1 to 4) or a publisher set (5, appended after the others); gives the root's Guid.
    hostapi::Guid addMap(std::int32_t mapId, const std::string& name, const hostapi::Guid& rootGuid,
                         const hostapi::Guid& setGuid = {});
    // An entry appended under parent; its map id is the parent's. Gives the stored entry.
    NavigatorEntry& addItem(const hostapi::Guid& parent, const hostapi::NavigatorItem& item);
    bool removeItem(const hostapi::Guid& guid); // with its descendants
    // Moves an entry under parent, after previous (first child when null); false for unknown Guids and
    // for a parent that is the entry itself or one of its descendants (the tree is then unchanged).
    bool place(const hostapi::Guid& guid, const hostapi::Guid& parent, const hostapi::Guid* previous);

    NavigatorEntry* find(const hostapi::Guid& guid);
    // guid is ancestor or lies under it.
    bool isWithin(const hostapi::Guid& guid, const hostapi::Guid& ancestor) const;
    const hostapi::NavigatorSet* findMap(std::int32_t mapId, std::int32_t index = 0) const;
    int publisherSetCount() const;
    const hostapi::NavigatorSet* findSet(const hostapi::Guid& setGuid) const;

    // A layout made or deleted in the project: one layout-book entry (type 14) under the book's root.
    void layoutAdded(const hostapi::Guid& entry, const hostapi::Guid& database, const std::string& name);
    void layoutRemoved(const hostapi::Guid& database);
    // A worksheet made in the project: one project-map entry (type 22) under the map's root, its name and
    // id the worksheet's; a worksheet's texts changed: its entries follow them.
    void worksheetAdded(const hostapi::Guid& entry, const hostapi::Guid& database, const std::string& name,
                        const std::string& id);
    void worksheetRenamed(const hostapi::Guid& database, const std::string& name, const std::string& id);

    std::vector<hostapi::NavigatorSet> maps; // in host order, publisher sets last
    std::map<hostapi::Guid, NavigatorEntry> entries;
    std::vector<std::string> edits;     // "NHNV <guid>", "SNIP <guid> under <guid>", ...
    std::vector<std::string> published; // one line per 'PUBL': the set, then the item Guids
};

// Copies a UTF-8 text into a 256-byte field, cut at a character boundary and 0-terminated.
void setNavigatorText(char (&field)[256], const std::string& text);
std::string navigatorText(const char (&field)[256]);

} // namespace standin
