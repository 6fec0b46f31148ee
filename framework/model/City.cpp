#include "model/City.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {
std::int16_t minutes(double degrees) {
    const double m = std::trunc(degrees * 60.0);
    return std::int16_t(m == m ? std::clamp(m, -32768.0, 32767.0) : 0.0);
}
} // namespace

void City::recordTaken() {
    angle1 = record_ ? record_->city.angle1 / 60.0 : 0.0;
    angle2 = record_ ? record_->city.angle2 / 60.0 : 0.0;
}

void City::setAngle1(double degrees) {
    hostapi::AttributeRecord& record = editRecord();
    angle1 = degrees;
    record.city.angle1 = minutes(degrees);
}

void City::setAngle2(double degrees) {
    hostapi::AttributeRecord& record = editRecord();
    angle2 = degrees;
    record.city.angle2 = minutes(degrees);
}

} // namespace kestrova
