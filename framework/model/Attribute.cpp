#include "model/Attribute.h"

#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/String.h"
#include "model/AttributeDatabase.h"
#include "model/Pen.h"

namespace kestrova {

Attribute::CreatorTable* Attribute::creators = nullptr;
Attribute::CreatorTable* Attribute::proxyCreators = nullptr;

// The wrappers of each attribute type register here as they are built.
void Attribute::setUpCreators() {
    if (!creators)
        creators = new CreatorTable;
    (*creators)[Pen::TypeCode] = [](std::int16_t index) -> Attribute* {
        return new Pen(AttributeLink(index, Pen::TypeCode));
    };
    Specification::registerAttributeCreators();
}

void Attribute::releaseCreators() {
    delete creators;
    creators = nullptr;
    delete proxyCreators;
    proxyCreators = nullptr;
    Specification::releaseCreators();
}

Attribute::Attribute(const AttributeLink& other, std::uint8_t typeCode) {
    link.index = other.index;
    link.specification = other.specification;
    link.type = typeCode;
}

Attribute::Attribute(const Attribute& other) : link() {
    link = other.link;
}

Attribute& Attribute::operator=(const Attribute& other) {
    if (this != &other)
        link = other.link;
    return *this;
}

bool Attribute::isValid() const {
    return getRecord().header.index != 0 && link.isValid();
}

std::uint16_t Attribute::getFlags() const {
    return getRecord().header.flags;
}

String Attribute::getName() const {
    return String(getRecord().header.name.c_str());
}

MemoryBlock* Attribute::loadData(std::int32_t*, std::int32_t*) const {
    // The stand-in keeps no add-on data with attributes yet: no data, outputs untouched.
    return nullptr;
}

void Attribute::setLink(const AttributeLink& other) {
    link.index = other.index;
    link.specification = other.specification;
    link.type = other.type;
    link.type = getType();
}

void Attribute::reset() {
    link.index = AttributeIndex();
    link.specification = nullptr;
}

void Attribute::setFlags(std::uint16_t flags) {
    editRecord().header.flags = flags;
}

void Attribute::setName(const String& name) {
    editRecord().header.name = limitedName(name);
}

} // namespace kestrova
