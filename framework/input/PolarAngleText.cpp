/*
 * Takes radians from the inherited getReal and wraps them in the polar setting.
 */
#include "input/PolarAngleText.h"

#include "input/PolarAngleSetting.h"

namespace kestrova {

Setting* PolarAngleText::getValue(std::int16_t, std::int16_t) const {
    return new PolarAngleSetting(getReal());
}

} // namespace kestrova
