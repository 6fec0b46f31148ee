/*
 * Turns an angle into text and back through the host's angle format; both directions ask the
 * virtual getNumberFormat, so an override changes the two together.
 */
#include "presets/settings/AngleSetting.h"

#include "Src/Environment/NumberText.h"
#include "hostapi/NumberFormats.h"

namespace kestrova {

short AngleSetting::getNumberFormat() const {
    return hostapi::numberformat::Angle;
}

void AngleSetting::getText(String& out) const {
    out = formatDouble(value_, getNumberFormat());
}

void AngleSetting::setText(const String& value) {
    const ParseResult<double> parsed = parseFormattedDouble(value, getNumberFormat());
    value_ = parsed.valid ? parsed.value : 0.0;
}

} // namespace kestrova
