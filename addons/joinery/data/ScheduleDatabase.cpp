/*
 * Finds the project's schedule and deleted-record packages and adds to the base database what
 * schedules need: duplicating, exporting, searching by worksheet and purging. Both package lookups
 * go through one helper and a dynamic_cast, so a missing project, a missing package and a package
 * of another class all come back as null. The two filters start from an element filter for
 * library-part objects and narrow it by part name or by family.
 */
#include "data/ScheduleDatabase.h"

#include "Src/Environment/Host.h"
#include "elements/Object.h"
#include "model/Project.h"

namespace joinery {

using namespace kestrova;

namespace {

Package* findProjectPackage(std::uint32_t code) {
    Project* project = Host::instance().getProject();
    return project ? project->findPackage(code) : nullptr;
}

// Mutable access to a part's name and family: the element classes read them from the host on demand.
Object* objectOf(const Element& element) {
    // Null for an element that is not a library-part object, which both filters treat as a
    // refusal.
    return dynamic_cast<Object*>(const_cast<Element*>(&element));
}

} // namespace

Guid ScheduleDatabase::insertRecord(const Guid& sourceKey, const String& name, const Guid& key) {
    const Guid made = UserDatabase::insertRecord(sourceKey, name, key);
    // A valid source key means a duplicate. Were it to keep the source's worksheet ID, two records
    // would name one worksheet and findByWorksheet would answer with whichever comes first.
    if (sourceKey.isValid() && made.isValid())
        if (const RecordPtr record = findRecord(made, false))
            record->setWorksheetID(Guid());
    return made;
}

void ScheduleDatabase::exportRecords(UserDatabaseCollection& collection, bool copyFirst, const FilterList& filters) {
    attachView(collection, copyFirst, filters, "Tamberlo");
}

ScheduleDatabase::Pair ScheduleDatabase::findByWorksheet(const Drawing& drawing) const {
    const Guid wanted = drawing.getLink().getGuid();
    for (const auto& [key, record] : *this) {
        if (!record)
            continue;
        // Worksheets are compared by GUID, not by address; a record that has no worksheet yet is
        // passed over.
        if (const Worksheet* worksheet = record->getWorksheet(); worksheet && worksheet->getLink().getGuid() == wanted)
            return Pair(key, record);
    }
    return Pair();
}

void ScheduleDatabase::sweepDeleted() {
    if (DeletedDatabase* deleted = findProjectDeletedSchedules())
        deleted->sweepRecords(*this);
}

PageLayoutFilter::PageLayoutFilter() : Filter(element_id(Object::TypeCode), false, false, false) {}

bool PageLayoutFilter::accept(const Element& element) const {
    Object* object = objectOf(element);
    return object && object->getPartName() == kPartName;
}

ScheduleItemFilter::ScheduleItemFilter() : Filter(element_id(Object::TypeCode), false, false, false) {}

bool ScheduleItemFilter::accept(const Element& element) const {
    Object* object = objectOf(element);
    // A subtype test, so parts derived from the schedule family pass as well, unlike the exact
    // name match above.
    return object && object->getFamilyGuid().isSubtypeOf(FamilyGuid(String(kFamily)));
}

ScheduleDatabase* findProjectSchedules() {
    return dynamic_cast<ScheduleDatabase*>(findProjectPackage(ScheduleDatabase::kPackageCode));
}

DeletedDatabase* findProjectDeletedSchedules() {
    return dynamic_cast<DeletedDatabase*>(findProjectPackage(DeletedDatabase::kPackageCode));
}

} // namespace joinery
