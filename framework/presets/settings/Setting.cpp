/*
 * Supplies the defaults that concrete settings fall back on: assign carries a value over as text,
 * and the boolean calls go through the 32-bit integer calls. It also converts doubles to integers
 * within limits.
 */
#include "presets/settings/Setting.h"

#include <cmath>
#include <limits>

namespace kestrova {

Setting& Setting::assign(const Setting& other) {
    if (&other != this) {
        String text;
        other.getText(text);
        setText(text);
    }
    return *this;
}

void Setting::getBool(bool& out) const {
    std::int32_t value = 0;
    getInt32(value);
    out = value != 0;
}

void Setting::setBool(const bool& value) {
    setInt32(value ? 1 : 0);
}

namespace {
template <class T> T truncated(double value) {
    // NaN fails both limit tests below and would otherwise reach the cast.
    if (std::isnan(value))
        return 0;
    // Both limits are exact doubles for 32 bits; for 64 bits the upper one rounds up to 2^63.
    constexpr double low = double(std::numeric_limits<T>::min());
    constexpr double high = double(std::numeric_limits<T>::max());
    // The limits are tested before the cast, because casting a double outside the integer's range
    // is undefined.
    if (value <= low)
        return std::numeric_limits<T>::min();
    if (value >= high)
        return std::numeric_limits<T>::max();
    return T(value);
}
} // namespace

std::int32_t truncateToInt32(double value) {
    return truncated<std::int32_t>(value);
}

std::int64_t truncateToInt64(double value) {
    return truncated<std::int64_t>(value);
}

} // namespace kestrova
