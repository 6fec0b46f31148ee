#pragma once
// ScheduleDatabase: the project's schedules, the package 'TBSD' ("scheduleDatabase", one "schedule"
// element per record under "records"). DeletedScheduleDatabase is the add-on's 'DLDB'. Both are
// emptied when a project closes, so a new project starts without the last one's schedules. The two
// drawing filters find the page-layout object and the schedule items on a worksheet.
#include "data/Schedule.h"

#include "hostapi/Codes.h"
#include "model/Drawing.h"
#include "presets/DeletedDatabase.h"
#include "presets/UserDatabase.h"

#include <memory>
#include <utility>

namespace kestrova {
class DataFile;
class EditManager;
class LegacyBinaryIn;
class MemoryBlock;
} // namespace kestrova

namespace joinery {

class ScheduleDatabase : public kestrova::UserDatabase<Schedule, ScheduleDatabase> {
public:
    static constexpr std::uint32_t kPackageCode = hostapi::fourCC("TBSD");

    ScheduleDatabase() = default;
    ScheduleDatabase(const ScheduleDatabase& other) : Shipping(other), XMLShipping(other), UserDatabase(other) {}

    std::uint32_t getCode() const override { return kPackageCode; }
    const char* getName() const override { return "scheduleDatabase"; }
    bool isKeptOnReset() const override { return false; }
    // A duplicate (a source key naming a schedule) gets a worksheet of its own when it is next built.
    Guid insertRecord(const Guid& sourceKey, const String& name, const Guid& key) override;
    // Root "Tamberlo"; with copyFirst the view is over a full copy that the collection owns.
    void exportRecords(kestrova::UserDatabaseCollection& collection, bool copyFirst,
                       const FilterList& filters) override;

    // The first schedule in key order whose worksheet is the drawing; an empty pair when none.
    Pair findByWorksheet(const kestrova::Drawing& drawing) const;
    // Removes the schedules that the project's 'DLDB' keeps purged.
    void sweepDeleted();

    // The older binary form. A name, then a new schedule of that name with its body of the version read
    // into it: the record, or empty when the name or the body fails (a record whose body failed stays
    // with what was read).
    RecordPtr readLegacySchedule(kestrova::LegacyBinaryIn& in, int version);
    // The project block: below version 2 it holds no schedules; then a number, a count and that many
    // schedules, read until the first that fails. True when every schedule was read.
    bool readLegacyBlock(kestrova::MemoryBlock& block, int version, int byteOrderMode);
    // A schedule file: the header whose fourth character is the version (at most 3), the byte-order
    // text ("WW" or "mm" little-endian, "MM" big-endian), then one schedule. A file refused by its header
    // adds nothing; true when its schedule was read whole.
    bool importLegacyFile(kestrova::DataFile& file);
};

// The schedule items already placed on a worksheet of an older release: a "kestWiDoName" that ends in a
// number (on an item without "version_number") has every occurrence of that number replaced by "21", and
// every item's older schedule data is replaced by the empty 4-byte block.
void updateLegacyScheduleItems(kestrova::Drawing& worksheet, kestrova::EditManager& edits);
// The value of "kestWiDoName" after that rule; the value itself when it does not end in a digit.
String renumberLegacyName(const String& value);
// Writes the empty 4-byte block that marks migrated element data (flags 12, version 1, platform 0).
bool markLegacyDataRead(kestrova::Drawing& drawing, const kestrova::ElementLink& link);

// The add-on's deleted-records database: a DeletedDatabase that closing the project empties, whose
// empty copies are of its own class.
class DeletedScheduleDatabase : public kestrova::DeletedDatabase {
public:
    DeletedScheduleDatabase() = default;
    DeletedScheduleDatabase(const DeletedScheduleDatabase& other) = default;

    kestrova::Package* clone() const override { return new DeletedScheduleDatabase(*this); }
    kestrova::Package* cloneCleared() const override { return new DeletedScheduleDatabase(); }
    bool isKeptOnReset() const override { return false; }
};

// A library-part object of the page-layout part "kest_TBPageLayout".
class PageLayoutFilter : public kestrova::Drawing::Filter {
public:
    PageLayoutFilter();
    PageLayoutFilter* clone() const override { return new PageLayoutFilter(*this); }
    bool accept(const kestrova::Element& element) const override;

    static constexpr const char* kPartName = "kest_TBPageLayout";
};

// A library-part object whose part descends from the schedule family.
class ScheduleItemFilter : public kestrova::Drawing::Filter {
public:
    ScheduleItemFilter();
    ScheduleItemFilter* clone() const override { return new ScheduleItemFilter(*this); }
    bool accept(const kestrova::Element& element) const override;

    static constexpr const char* kFamily =
        "{2EF0023B-5E18-4C99-967B-DFF9B10025D3}-{00000000-0000-0000-0000-000000000000}";
};

// The project's packages; null when the project has none (or one of another class).
ScheduleDatabase* findProjectSchedules();
kestrova::DeletedDatabase* findProjectDeletedSchedules();

} // namespace joinery
