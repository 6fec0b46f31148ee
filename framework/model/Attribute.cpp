/*
 * Gives the typed attribute classes their common behaviour, built on the link and on the record
 * that each derived class supplies. Name and flags are read through getRecord and changed through
 * editRecord, so a setter touches only the held record until Specification::storeAttribute passes
 * it to the host. loadData goes to the host directly instead.
 */
#include "model/Attribute.h"

#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/String.h"
#include "model/AttributeDatabase.h"

namespace kestrova {

void Attribute::setUpCreators() {
    Specification::registerAttributeCreators();
}

void Attribute::releaseCreators() {
    Specification::unregisterAttributeCreators();
}

void freeRecordCopy(hostapi::AttributeRecord* record) {
    if (!record)
        return;
    // The texture location goes first, while the record that points to it can still be read.
    delete record->surface.textureFile;
    delete record;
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

MemoryBlock* Attribute::loadData(std::int32_t* version, std::int32_t* platform) const {
    if (!isValid())
        return nullptr;
    hostapi::AttributeServices* services = host::attributes();
    hostapi::AttributeHeader header;
    link.makeHeader(header);
    hostapi::AttributeUserData data;
    // Missing services count as a general error and so take the refusal path below.
    const hostapi::Result result = services ? services->getUserData(header, data) : hostapi::err::General;
    if (result != hostapi::err::NoError && result != hostapi::err::NoData) {
        if (version)
            *version = 0;
        if (platform)
            *platform = 0;
        return nullptr;
    }
    auto* block = new MemoryBlock;
    block->adopt(data.dataHandle);
    if (version)
        *version = data.dataVersion;
    if (platform)
        *platform = data.platformSign == 0x4D4D ? 1 : 2; // 'MM'
    return block;
}

void Attribute::setLink(const AttributeLink& other) {
    link.index = other.index;
    link.specification = other.specification;
    link.type = other.type;
    // The object's own kind replaces the type just copied: a link of type 3 set on an attribute
    // whose getType gives 1 ends with type 1.
    link.type = getType();
}

// The type stays, so the object keeps its kind while it no longer names a database.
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
