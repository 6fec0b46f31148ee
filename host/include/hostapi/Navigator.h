#pragma once
// The host's project navigator: its maps (project map 1, view map 2, the current user's views 3,
// layout book 4, publisher sets 5), the item records of its entries, the view settings of saved
// views, layout subsets and the publish request. Texts are UTF-8 in 256-byte fields.
#include <cstdint>

#include "hostapi/Attributes.h"
#include "hostapi/Codes.h"
#include "hostapi/Elements.h"
#include "hostapi/GeometryRecords.h"

namespace hostapi {

namespace navmap {
constexpr std::int32_t ProjectMap = 1;
constexpr std::int32_t ViewMap = 2;
constexpr std::int32_t MyViewMap = 3;
constexpr std::int32_t LayoutBook = 4;
constexpr std::int32_t PublisherSets = 5;
} // namespace navmap

// One navigator entry.
struct NavigatorItem {
    char name[256] = {};
    char id[256] = {};
    Guid guid;
    Guid sourceGuid;         // the entry a view was made from
    std::int32_t dbKind = 0; // database information
    Guid dbGuid;
    std::int16_t floorNumber = 0;
    std::int32_t mapId = 0;
    std::int32_t itemType = 0;
    bool customName = false;
    bool customId = false;
};

// One map (or publisher set): its name, the set's own Guid and the Guid of the map's root entry.
struct NavigatorSet {
    char name[256] = {};
    Guid setGuid;
    Guid rootGuid;
    std::int32_t mapId = 0;
};

// The search for the entries that show a database ('SNVI').
struct NavigatorSearch {
    std::int32_t itemType = 0;
    std::int32_t mapId = 0;
    std::int32_t dbKind = 0;
    Guid dbGuid;
    std::int16_t floorNumber = 0;
};

// The view settings of a saved view. layerStatuses is a handle of LayerStateRecord owned by the
// record's holder (freed with it).
struct NavigatorView {
    bool ownLayers = false;
    char layerCombination[256] = {};
    char** layerStatuses = nullptr;
    TransformMatrix matrix;
    Guid renovationFilter;
    std::int32_t value = 0;
    bool valueSet = false;
};

// A layout subset's settings (name in UTF-16, at most 63 units and a 0).
struct SubSet {
    std::uint16_t name[64] = {};
    bool addOwnPrefix = false;
    std::int32_t numberingStyle = 0;
    std::int32_t startAt = 0;
};

// The publish request: the set and, when given, a destination folder.
struct PublishRecord {
    Guid setGuid;
    FileLocation* location = nullptr;
};
struct GuidArray {
    const Guid* items = nullptr;
    std::int32_t count = 0;
};

// The request codes (hostapi/Requests.h) and what they pass:
// 'GNSE' p1 NavigatorSet* (in: mapId; out), p2 const int32_t* set index (publisher sets) or null;
// 'GNSN' p1 int32_t* (out: publisher set count);
// 'GNCI' p1 NavigatorItem* (in: guid), p2 char*** (out: a handle of NavigatorItem, null for none);
// 'GNPI' / 'GNIT' p1 const Guid*, p2 NavigatorItem* (out: the parent / the entry);
// 'SNVI' p1 NavigatorSearch*, p2 char*** (out: a handle of NavigatorItem);
// 'GNVI' p1 NavigatorItem*, p2 NavigatorView* (out; its handle belongs to the caller);
// 'NHNV' p1 NavigatorItem* (in/out), p2 NavigatorView* or null, p3 Guid[2] (the parent, null) or null;
// 'CHNV' p1 NavigatorItem* (in/out), p2 NavigatorView* or null;
// 'SNIP' p1 const Guid* entry, p2 const Guid* parent, p3 const Guid* previous sibling or null;
// 'CRSS' (database) p1 SubSet*, p2 Guid* parent; 'GSSD' (database) p1 SubSet* (out: the defaults);
// 'GOVW' (automation) p1 const char* Guid text; 'PUBL' (automation) p1 PublishRecord*, p2 GuidArray*, p3 0.

} // namespace hostapi
