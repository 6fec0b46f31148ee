#include "standin/AttributeTable.h"

namespace standin {

using hostapi::Result;
namespace err = hostapi::err;

AttributeTable::AttributeTable() {
    reset();
}

void AttributeTable::reset() {
    tables_.clear();
    for (std::int16_t i = 1; i <= 8; ++i)
        setPen(i, 0.0, 0.0, 0.0, 0.1 * i);
}

Result AttributeTable::getAttribute(hostapi::AttributeRecord& record) {
    auto it = tables_.find(record.header.typeID);
    const int index = record.header.index;
    if (it == tables_.end() || index < 1 || index > int(it->second.size()))
        return err::General;
    const hostapi::AttributeRecord& stored = it->second[std::size_t(index - 1)];
    if (stored.header.index == 0) // a deleted entry
        return err::General;
    record = stored;
    return err::NoError;
}

Result AttributeTable::getAttributeCount(std::uint8_t typeID, std::int16_t& count) {
    auto it = tables_.find(typeID);
    count = it == tables_.end() ? 0 : std::int16_t(it->second.size());
    return err::NoError;
}

Result AttributeTable::searchAttribute(hostapi::AttributeHeader& header) {
    auto it = tables_.find(header.typeID);
    if (it != tables_.end())
        for (const hostapi::AttributeRecord& r : it->second)
            if (r.header.index != 0 && r.header.name == header.name) {
                header = r.header;
                return err::NoError;
            }
    return err::General;
}

std::int16_t AttributeTable::setAttribute(hostapi::AttributeRecord record) {
    std::vector<hostapi::AttributeRecord>& table = tables_[record.header.typeID];
    if (record.header.index <= 0)
        record.header.index = std::int16_t(table.size() + 1);
    while (int(table.size()) < record.header.index)
        table.push_back(hostapi::AttributeRecord{}); // gaps read as missing
    table[std::size_t(record.header.index - 1)] = record;
    return record.header.index;
}

std::int16_t AttributeTable::setPen(std::int16_t index, double red, double green, double blue, double width) {
    hostapi::AttributeRecord record;
    record.header.typeID = 1;
    record.header.index = index;
    record.header.name = "Pen " + std::to_string(index);
    record.pen.red = red;
    record.pen.green = green;
    record.pen.blue = blue;
    record.pen.width = width;
    return setAttribute(record);
}

} // namespace standin
