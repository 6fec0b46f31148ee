#pragma once
// AttributeLink: the value that names one host attribute (type, index and the attribute database
// that owns it); it survives between host calls.
#include <cstdint>

#include "hostapi/Attributes.h"

namespace kestrova {

class Specification;
class String;

// A host attribute index and a flag byte that travels with it.
struct AttributeIndex {
    std::int16_t index = 0;
    std::uint8_t flag = 0;

    AttributeIndex() = default;
    AttributeIndex(std::int16_t index, std::uint8_t flag = 0) : index(index), flag(flag) {}
    // The low 16 bits are the index, the third byte the flag.
    static AttributeIndex fromInt(std::int32_t value) {
        return AttributeIndex(std::int16_t(value & 0xFFFF), std::uint8_t((value >> 16) & 0xFF));
    }
};

// The decimal text of the 16-bit index read as unsigned (65535 for -1).
String toString(const AttributeIndex& index);

class AttributeLink {
public:
    AttributeLink() = default;
    // Without an attribute database, a link with an index takes the current project's.
    AttributeLink(std::int16_t index, std::uint8_t type, Specification* specification = nullptr);
    AttributeLink(const AttributeIndex& index, std::uint8_t type, Specification* specification = nullptr);
    AttributeLink(const hostapi::AttributeRecord& record, Specification* specification);
    // Looks the name up in the host; the index stays 0 when it is not found.
    AttributeLink(const String& name, std::uint8_t type, Specification* specification = nullptr);
    AttributeLink(const AttributeLink&) = default;
    AttributeLink& operator=(const AttributeLink& other);
    virtual ~AttributeLink() = default;
    virtual AttributeLink* clone() const { return new AttributeLink(*this); }

    bool operator==(const AttributeLink& other) const;
    bool operator!=(const AttributeLink& other) const { return !(*this == other); }
    bool isValid() const { return type != 0 && index.index != 0; }
    void makeHeader(hostapi::AttributeHeader& header) const;
    void setFromHeader(const hostapi::AttributeHeader& header);
    void setTypeAndIndex(const hostapi::AttributeHeader& header);

    AttributeIndex index;
    Specification* specification = nullptr;
    std::uint8_t type = 0;

private:
    void takeCurrentSpecification();
};

} // namespace kestrova
