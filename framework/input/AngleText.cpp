/*
 * Converts between the radians callers use and the degrees the base field holds, so 90 in the
 * field reads as about 1.5708.
 */
#include "input/AngleText.h"

#include "presets/settings/AngleSetting.h"

namespace kestrova {

Setting* AngleText::getValue(std::int16_t, std::int16_t) const {
    return new AngleSetting(getReal());
}

double AngleText::getReal() const {
    return RealText::getReal() * RadiansPerDegree;
}

void AngleText::setReal(double radians) {
    RealText::setReal(radians * DegreesPerRadian);
}

} // namespace kestrova
