#pragma once
// The stand-in's attribute tables (pens so far): attributes by type and 1-based index, set by tests.
#include <map>
#include <vector>

#include "hostapi/Attributes.h"

namespace standin {

class AttributeTable : public hostapi::AttributeServices {
public:
    AttributeTable();

    hostapi::Result getAttribute(hostapi::AttributeRecord& record) override;
    hostapi::Result getAttributeCount(std::uint8_t typeID, std::int16_t& count) override;
    hostapi::Result searchAttribute(hostapi::AttributeHeader& header) override;

    // Sets (or adds) the attribute at record.header.index of its type; index 0 appends. Gives the index.
    std::int16_t setAttribute(hostapi::AttributeRecord record);
    // A pen at an index with a colour (0..1) and a width in millimetres.
    std::int16_t setPen(std::int16_t index, double red, double green, double blue, double width);
    // The default table: pens 1 to 8, black, 0.1 mm upwards.
    void reset();

private:
    std::map<std::uint8_t, std::vector<hostapi::AttributeRecord>> tables_; // entry i is index i + 1
};

} // namespace standin
