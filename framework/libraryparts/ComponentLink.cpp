#include "libraryparts/ComponentLink.h"

#include <cstring>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "libraryparts/LibPartFields.h"
#include "libraryparts/Library.h"

namespace kestrova {

namespace {

Library* orHostLibrary(Library* library, std::int32_t index) {
    return library || index == 0 ? library : Host::instance().getLibrary();
}

} // namespace

bool FamilyGuid::isSubtypeOf(const FamilyGuid& family) const {
    char own[hostapi::FamilyIdBytes], ancestor[hostapi::FamilyIdBytes];
    libpart::writeFamily(*this, own);
    libpart::writeFamily(family, ancestor);
    return host::goodies(hostapi::code::LibraryPartSubtype, own, ancestor) == hostapi::err::NoError;
}

int FamilyGuid::compare(const FamilyGuid& other) const {
    char a[hostapi::FamilyIdBytes], b[hostapi::FamilyIdBytes];
    libpart::writeFamily(*this, a);
    libpart::writeFamily(other, b);
    switch (host::goodies(hostapi::code::CompareFamilies, a, b)) {
    case hostapi::err::NoError:
        return 1;
    case hostapi::err::FamilyDifferent:
        return 0;
    case hostapi::err::FamilyDescendant:
        return 2;
    default:
        return 4;
    }
}

ComponentLink::ComponentLink(const hostapi::LibPart& record, Library* library)
    : type(record.typeID), index(record.index), library(orHostLibrary(library, record.index)) {}

[[gnu::hot]] ComponentLink::ComponentLink(std::int32_t index, std::int32_t type, Library* library)
    : type(type), index(index), library(orHostLibrary(library, index)) {}

ComponentLink::ComponentLink(const String& name, std::int32_t type, Library* library)
    : type(type), library(library ? library : Host::instance().getLibrary()) {
    if (!this->library)
        return;
    std::int32_t found = type;
    index = this->library->findByName(name, found);
    if (found != 0)
        this->type = found;
}

ComponentLink::ComponentLink(const FamilyGuid& family, std::int32_t type, Library* library)
    : type(type), library(library ? library : Host::instance().getLibrary()) {
    if (!this->library)
        return;
    std::int32_t found = type;
    index = this->library->findByGuid(family, found);
    if (found != 0)
        this->type = found;
}

void ComponentLink::initialise(const hostapi::LibPart& record) {
    type = record.typeID;
    index = record.index;
    library = nullptr;
}

} // namespace kestrova
