#pragma once
// The linear dimensions around a schedule object. The schedule says which kinds to show; the object's
// parameter script answers with one row of "kestDimensions" per dimension line and the hotspots it
// measures in "kestDimensionHotspots"; each line becomes a dimension in the schedule's style, offset from
// the object by the schedule's offset and spacing. The redimension command replaces the dimensions of a
// schedule worksheet's objects without rebuilding the schedule.
#include "data/Collation.h"

#include "model/Drawing.h"
#include "presets/Transaction.h"

#include <memory>

namespace kestrova {
class EditManager;
class Project;
class Worksheet;
} // namespace kestrova

namespace joinery {

// Runs the object's script for the dimensions the schedule shows, writes one dimension per answered line
// into the worksheet and grows the item's bounds by them. Nothing when the object cannot be edited or its
// parameters are missing.
void dimensionScheduleItem(ScheduleItem& item, const Schedule& schedule, kestrova::Drawing& worksheet,
                           kestrova::EditManager& edits);

// The linear dimensions with a point tied to one element.
class TargetDimension : public kestrova::Drawing::Filter {
public:
    explicit TargetDimension(const kestrova::ElementLink& link);
    TargetDimension(const TargetDimension&) = default;
    TargetDimension* clone() const override { return new TargetDimension(*this); }
    bool accept(const kestrova::Element& element) const override;

private:
    kestrova::ElementLink link_;
};

class ScheduleDatabase;

// "Redimension Schedule Item": the dimensions of the current schedule worksheet's objects (the selected
// ones when the worksheet has a selection) deleted and made afresh, as one undo step.
class RedimensionScheduleTransaction : public kestrova::Transaction {
public:
    RedimensionScheduleTransaction();

    // Finds the schedule of the current worksheet and the objects to redimension; false, after telling the
    // user why, when the current drawing is no schedule's worksheet or holds no such object.
    bool prepare();
    std::int32_t run() override;
    // Rebuilds the current drawing's database after a successful run.
    void finish(bool success) override;

    kestrova::Drawing* currentDrawing = nullptr;
    kestrova::Worksheet* worksheet = nullptr;
    ScheduleDatabase* scheduleDatabase = nullptr;
    std::shared_ptr<Schedule> schedule;
    kestrova::Drawing::iterator objects;
};

} // namespace joinery
