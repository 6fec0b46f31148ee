/*
 * Wraps the field's current number, with no conversion, in a newly allocated setting.
 */
#include "input/LengthText.h"

#include "presets/settings/NumberSettings.h"

namespace kestrova {

Setting* LengthText::getValue(std::int16_t, std::int16_t) const {
    return new LengthSetting(getReal());
}

} // namespace kestrova
