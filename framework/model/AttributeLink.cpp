#include "model/AttributeLink.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "Src/Environment/String.h"
#include "model/AttributeDatabase.h"

namespace kestrova {

String toString(const AttributeIndex& index) {
    return toString(static_cast<unsigned short>(index.index));
}

AttributeLink::AttributeLink(std::int16_t index, std::uint8_t type, Specification* specification)
    : index(index), specification(specification), type(type) {
    takeCurrentSpecification();
}

AttributeLink::AttributeLink(const AttributeIndex& index, std::uint8_t type, Specification* specification)
    : index(index), specification(specification), type(type) {
    takeCurrentSpecification();
}

AttributeLink::AttributeLink(const hostapi::AttributeRecord& record, Specification* specification)
    : index(record.header.index), specification(specification), type(record.header.typeID) {
    takeCurrentSpecification();
}

AttributeLink::AttributeLink(const String& name, std::uint8_t type, Specification* specification)
    : specification(specification), type(type) {
    hostapi::AttributeHeader header;
    header.typeID = type;
    header.name = limitedName(name);
    if (hostapi::AttributeServices* services = host::attributes())
        if (services->searchAttribute(header) == hostapi::err::NoError)
            index = AttributeIndex(header.index);
    takeCurrentSpecification();
}

void AttributeLink::takeCurrentSpecification() {
    if (!specification && index.index != 0)
        specification = Host::instance().getSpecification();
}

AttributeLink& AttributeLink::operator=(const AttributeLink& other) {
    if (this != &other) {
        index = other.index;
        type = other.type;
        specification = other.specification;
    }
    return *this;
}

bool AttributeLink::operator==(const AttributeLink& other) const {
    return index.index == other.index.index && type == other.type && specification == other.specification;
}

void AttributeLink::makeHeader(hostapi::AttributeHeader& header) const {
    header = hostapi::AttributeHeader{};
    header.typeID = type;
    header.index = index.index;
}

void AttributeLink::setFromHeader(const hostapi::AttributeHeader& header) {
    type = header.typeID;
    index = AttributeIndex(header.index);
    specification = nullptr;
}

void AttributeLink::setTypeAndIndex(const hostapi::AttributeHeader& header) {
    type = header.typeID;
    index = AttributeIndex(header.index);
}

} // namespace kestrova
