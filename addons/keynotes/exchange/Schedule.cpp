#include "exchange/Schedule.h"

#include "Src/Environment/Host.h"
#include "libraryparts/Library.h"

#include <memory>

namespace keynotes {

Schedule::Schedule() : Object(kPartName, nullptr) {}

Schedule::Schedule(const hostapi::ElementRecord& record, const kestrova::ElementLink& link) : Object(record, link) {}

Schedule::Schedule(const Schedule& other) = default;

Schedule::~Schedule() = default;

kestrova::Element* Schedule::create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link) {
    if (record.header.typeID != TypeCode)
        return nullptr;
    kestrova::Library* library = kestrova::Host::instance().getLibrary();
    if (!library)
        return nullptr;
    auto schedule = std::make_unique<Schedule>(record, link);
    const kestrova::FamilyGuid family = schedule->getFamilyGuid();
    if (family.isEmpty() || !family.isSubtypeOf(library->getFamilyGuid(kBasePart)))
        return nullptr;
    return schedule.release();
}

} // namespace keynotes
