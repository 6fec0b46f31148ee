#include "model/AttributeDatabase.h"

#include "Src/Environment/Host.h"

#include <map>
#include <memory>

#include "Src/Environment/HostServices.h"
#include "Src/Environment/String.h"
#include "model/Attribute.h"
#include "model/Pen.h"

namespace kestrova {
namespace {

using CreatorTable = std::multimap<std::uint8_t, Specification::Creator>;
CreatorTable* gMainCreators = nullptr;
CreatorTable* gExtraCreators = nullptr;

Attribute* runCreators(const CreatorTable* table, const hostapi::AttributeRecord& record, const AttributeLink& link) {
    if (!table)
        return nullptr;
    auto range = table->equal_range(record.header.typeID);
    for (auto it = range.first; it != range.second; ++it)
        if (Attribute* made = it->second(record, link))
            return made;
    return nullptr;
}

} // namespace

namespace host {
hostapi::AttributeServices* attributes() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->attributes : nullptr;
}
} // namespace host

std::string limitedName(const String& name) {
    std::string text = name.getText();
    if (text.size() <= 255)
        return text;
    std::size_t end = 255;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end; // do not cut a character
    return text.substr(0, end);
}

Specification* Specification::ofCurrentProject() {
    return Host::instance().getSpecification();
}

void Specification::registerAttributeCreators() {
    if (!gMainCreators)
        gMainCreators = new CreatorTable;
    gMainCreators->emplace(Pen::TypeCode, &Pen::create);
}

void Specification::releaseCreators() {
    delete gMainCreators;
    gMainCreators = nullptr;
    delete gExtraCreators;
    gExtraCreators = nullptr;
}

void Specification::registerCreator(std::uint8_t type, Creator creator) {
    if (!gExtraCreators)
        gExtraCreators = new CreatorTable;
    gExtraCreators->emplace(type, creator);
}

Attribute* Specification::makeAttribute(const AttributeLink& link) {
    AttributeIndex index = link.index;
    if (link.type == 0)
        return nullptr;
    if (link.type == 5 && index.index < 0)
        index.index = std::int16_t(-index.index);
    if (index.index <= 0)
        return nullptr;
    hostapi::AttributeServices* services = host::attributes();
    if (!services)
        return nullptr;
    hostapi::AttributeRecord record;
    record.header.typeID = link.type;
    record.header.index = index.index;
    if (services->getAttribute(record) != hostapi::err::NoError)
        return nullptr;
    AttributeLink ownLink(index, link.type, this);
    if (!gMainCreators)
        registerAttributeCreators(); // the framework's kinds are always known
    if (Attribute* made = runCreators(gExtraCreators, record, ownLink))
        return made;
    return runCreators(gMainCreators, record, ownLink);
}

AttributeIndex Specification::getCount(std::uint8_t type) {
    hostapi::AttributeServices* services = host::attributes();
    if (!services)
        return AttributeIndex();
    if (type != 0) {
        std::int16_t count = 0;
        services->getAttributeCount(type, count);
        return AttributeIndex(count);
    }
    int total = 0;
    for (std::uint8_t t = 1; t <= 18; ++t) {
        std::int16_t count = 0;
        services->getAttributeCount(t, count);
        total += count;
    }
    return AttributeIndex(std::int16_t(total));
}

} // namespace kestrova
