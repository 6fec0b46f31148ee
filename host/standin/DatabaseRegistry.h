#pragma once
// The stand-in's registry of the project's databases (views): every database with its information
// record, the layouts' information and custom data, the floor plan's storeys, the current database
// and the database of the front window (two separate states). Plain data the project file reads and
// writes; the request codes of hostapi/Databases.h serve it (standin/DatabaseRequests.cpp).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hostapi/Databases.h"

namespace standin {

struct StoreyEntry {
    std::int16_t index = 0;
    std::int16_t number = 0;
    double level = 0.0;
    std::string name; // UTF-8
    std::uint8_t flag = 0;
};

// A layout's information as kept: the record without its custom-data pointer, and the custom data.
struct LayoutSheet {
    hostapi::LayoutInfo info;
    std::vector<std::pair<std::string, std::string>> customData;
};

struct DatabaseEntry {
    hostapi::DatabaseInfo info;
    LayoutSheet layout; // kinds 5 and 9
};

// A database named by kind and Guid (the Guid is null for the floor plan and the 3D model).
struct DatabaseRef {
    std::int32_t kind = hostapi::dbkind::FloorPlan;
    hostapi::Guid guid;
    bool operator==(const DatabaseRef&) const = default;
};

class DatabaseRegistry {
public:
    // The floor plan and the 3D model, the plan current and in front, no storeys.
    DatabaseRegistry();

    // Kinds 1 and 4 by kind alone; the others by Guid, and by kind unless kind is 0 (kinds 5 and 9
    // name layouts and master layouts alike).
    DatabaseEntry* find(std::int32_t kind, const hostapi::Guid& guid);
    const DatabaseEntry* find(std::int32_t kind, const hostapi::Guid& guid) const;
    // Adds a database (replacing one with the same kind and Guid); gives the stored entry.
    DatabaseEntry& add(const hostapi::DatabaseInfo& info);
    bool remove(std::int32_t kind, const hostapi::Guid& guid);
    // The Guids of a kind in ascending Guid order.
    std::vector<hostapi::Guid> guidsOf(std::int32_t kind) const;
    // Whether a layout or worksheet uses the master layout.
    bool isMasterInUse(const hostapi::Guid& master) const;
    // Brings the database's window to the front, which makes it current as well (a switch); null when
    // the project has no such database (nothing changes).
    const DatabaseEntry* bringToFront(std::int32_t kind, const hostapi::Guid& guid);

    static bool isPlanKind(std::int32_t kind) {
        return kind == hostapi::dbkind::FloorPlan || kind == hostapi::dbkind::Model3D;
    }
    // The storey records 'GSTO' hands out: one per storey, then one with the level above the top.
    std::vector<hostapi::StoreyRecord> storeyRecords() const;

    std::vector<DatabaseEntry> entries;
    DatabaseRef current;
    DatabaseRef window;
    int currentChanges = 0;           // successful switches of the current database
    std::vector<StoreyEntry> storeys; // in ascending level
    double topLevel = 0.0;            // the level above the top storey
    std::int16_t currentStorey = 0;
};

// UTF-8 to and from a 0-terminated UTF-16 field of n units (cut after whole characters).
std::string utf16FieldToUtf8(const std::uint16_t* field, std::size_t units);
void utf8ToUtf16Field(const std::string& text, std::uint16_t* field, std::size_t units);
template <std::size_t N> std::string fieldText(const std::uint16_t (&field)[N]) {
    return utf16FieldToUtf8(field, N);
}
template <std::size_t N> void setFieldText(std::uint16_t (&field)[N], const std::string& text) {
    utf8ToUtf16Field(text, field, N);
}

} // namespace standin
