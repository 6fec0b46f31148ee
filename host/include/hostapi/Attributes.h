#pragma once
// The host's attribute tables: attributes addressed by a type (1 pen, 2 layer, 3 line type, 4 fill,
// 5 composite, 6 surface material, 7 city, 8 layer combination, 9 zone category, 10 font, 11 profile,
// 17 building material; 1 to 18) and an index from 1 to the type's count.
#include <cstdint>
#include <string>

#include "hostapi/Codes.h"

namespace hostapi {

struct AttributeHeader {
    std::uint8_t typeID = 0;
    std::int16_t index = 0;
    std::uint16_t flags = 0;
    std::string name; // at most 255 bytes
};

struct PenRecord {
    double red = 0.0; // 0..1
    double green = 0.0;
    double blue = 0.0;
    double width = 0.0; // millimetres
    std::string description;
};

// One attribute: its header and the part of its kind (only the part of the header's type is meaningful).
struct AttributeRecord {
    AttributeHeader header;
    PenRecord pen;
};

class AttributeServices {
public:
    virtual ~AttributeServices() = default;
    // By record.header.typeID and record.header.index; General when there is no such attribute.
    virtual Result getAttribute(AttributeRecord& record) = 0;
    virtual Result getAttributeCount(std::uint8_t typeID, std::int16_t& count) = 0;
    // By type and name (header.typeID, header.name): the index into header.index.
    virtual Result searchAttribute(AttributeHeader& header) = 0;
};

} // namespace hostapi
