#pragma once
// City: the host's city attribute (type 7): two angles in whole minutes and a third value, with the
// angles cached in degrees. A city whose host record is missing becomes a new, unsaved city.
#include "model/RecordAttribute.h"

namespace kestrova {

class City : public TypedRecordAttribute<7, City> {
public:
    City() : TypedRecordAttribute() {}
    explicit City(const AttributeLink& link) : TypedRecordAttribute(link) {}
    City(const hostapi::AttributeRecord& record, const AttributeLink& link) : TypedRecordAttribute(record, link) {
        recordTaken();
    }
    City(const City&) = default;
    City& operator=(const City&) = default;

    double getAngle1() const {
        getRecord();
        return angle1;
    }
    double getAngle2() const {
        getRecord();
        return angle2;
    }
    // Degrees into the cache, trunc(degrees * 60) into the record.
    void setAngle1(double degrees);
    void setAngle2(double degrees);
    std::int16_t getValue3() const { return getRecord().city.value3; }
    void setValue3(std::int16_t value) { editRecord().city.value3 = value; }

protected:
    bool unlinksWhenBlank() const override { return true; }
    void recordTaken() override;

private:
    double angle1 = 0.0;
    double angle2 = 0.0;
};

} // namespace kestrova
