#pragma once
// The records of the project's databases (views) as the request codes pass them: the database
// information record (hostapi::DatabaseInfo of hostapi/Elements.h), the storey information and
// storey command, and the layout information. Codes: hostapi/Requests.h.
//
// Host pointer blocks and handles in these records come from the host's memory manager
// (hostapi/Memory.h); the caller frees them.
#include <cstdint>

#include "hostapi/Codes.h"
#include "hostapi/Elements.h"

namespace hostapi {

// Database kinds.
namespace dbkind {
constexpr std::int32_t None = 0;
constexpr std::int32_t FloorPlan = 1;
constexpr std::int32_t Section = 2;
constexpr std::int32_t Detail = 3;
constexpr std::int32_t Model3D = 4;
constexpr std::int32_t Layout = 5;
constexpr std::int32_t MasterLayout = 9;
constexpr std::int32_t Elevation = 10;
constexpr std::int32_t InteriorElevation = 11;
constexpr std::int32_t Worksheet = 12;
constexpr std::int32_t Document3D = 13;
} // namespace dbkind

// One storey as 'GSTO' hands it out.
struct StoreyRecord {
    std::int16_t index = 0;       // the storey index
    std::int16_t number = 0;      // the number shown to the user
    double level = 0.0;           // base level
    std::uint16_t name[256] = {}; // UTF-16, 0-terminated
    std::uint8_t flag = 0;        // set: the storey is marked (the framework's flag is false)
};

// 'GSTO' with p2 = storeyinfo::WithRecords: the current storey and a handle of StoreyRecord. The
// handle holds one record more than there are storeys: the last carries only the level above the top
// storey. Without the flag no handle is made.
namespace storeyinfo {
constexpr std::uintptr_t WithRecords = 0x10000000;
} // namespace storeyinfo
struct StoreyInfo {
    std::int16_t firstIndex = 0;
    std::int16_t lastIndex = 0;
    std::int16_t currentIndex = 0;
    char** records = nullptr; // handle of StoreyRecord; the caller frees it
};

// 'CSTO': command 0 makes the storey with the index current.
struct StoreyCommand {
    std::int32_t command = 0;
    std::int16_t index = 0;
    std::uint8_t flag = 0;
};

// One entry of a layout's custom data (named texts).
struct LayoutCustomData {
    char name[64] = {};   // UTF-8, 0-terminated
    char value[256] = {}; // UTF-8, 0-terminated
};

// 'GLAY' and 'CLAY': a layout's (or master layout's) information. The paper size and margins are in
// millimetres.
struct LayoutInfo {
    double width = 0.0;
    double height = 0.0;
    double leftMargin = 0.0;
    double topMargin = 0.0;
    double rightMargin = 0.0;
    double bottomMargin = 0.0;
    char name[256] = {};          // UTF-8, 0-terminated
    bool nameFlag = false;        // the layout shows its own name
    bool customNumbering = false; // the three values after the name flag pass through unchanged
    bool includeInNumbering = true;
    std::int32_t numberingStart = 0;
    std::uint16_t text1[256] = {}; // UTF-16, 0-terminated
    std::uint16_t text2[256] = {};
    bool showMasterBelow = false; // the two trailing flags pass through unchanged
    bool locked = false;
    // 'GLAY': a host pointer block of LayoutCustomData (null when none); freed with the record.
    // 'CLAY' leaves the stored custom data as it is.
    LayoutCustomData* customData = nullptr;
};

} // namespace hostapi
