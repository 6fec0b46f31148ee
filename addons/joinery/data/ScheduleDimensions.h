#pragma once
// The linear dimensions around a schedule object. The schedule says which kinds to show; the object's
// parameter script answers with one row of "kestDimensions" per dimension line and the hotspots it
// measures in "kestDimensionHotspots"; each line becomes a dimension in the schedule's style, offset from
// the object by the schedule's offset and spacing.
#include "data/Collation.h"

#include "model/Drawing.h"

namespace kestrova {
class EditManager;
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

} // namespace joinery
