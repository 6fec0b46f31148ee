#pragma once
// Schedule: a keynote schedule, an object whose library part descends from the add-on's built-in
// schedule base part (FILE 131). The add-on writes the keynote rows into the part's array parameters
// and the part's script lays them out; everything else is the object's.
#include "elements/Object.h"

#include <cstdint>

namespace keynotes {

class Schedule : public kestrova::Object {
public:
    // Which keynotes a schedule lists: all of the database, all placed in the project, those visible in
    // any layout, those visible in the target layout, or a list chosen for the schedule.
    enum Criteria : int { all, project, allLayouts, singleLayout, custom };

    // The part new schedules are placed from, and the resource number of the built-in base part.
    static constexpr const char* kPartName = "Kestrova Keynote Schedule";
    static constexpr std::int16_t kBasePart = 131;

    // A new schedule, not placed yet, on the part named kPartName of the project's library.
    Schedule();
    Schedule(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);
    Schedule(const Schedule& other);
    ~Schedule() override;

    Schedule* clone() const override { return new Schedule(*this); }

    // The creator of object elements: a Schedule when the element's part descends from the base part,
    // else null (the next creator makes an ordinary object). Null without the project's library.
    static kestrova::Element* create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);
};

} // namespace keynotes
