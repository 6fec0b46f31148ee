/*
 * Carries out the conversions, comparisons and assignment of the number settings. Assignment
 * copies the value directly when the source is of the same class or derived from it, and otherwise
 * goes through Setting::assign, which hands the source's text to the virtual setText. The integer
 * and real settings make a date by way of a temporary TimeSetting, so the rules for that stay in
 * one class. Comparisons need a matching class: against any other, both isEqual and isLess answer
 * false.
 */
#include "presets/settings/NumberSettings.h"

#include <cmath>

#include "Src/Environment/NumberText.h"
#include "hostapi/NumberFormats.h"
#include "presets/settings/TimeSetting.h"

namespace kestrova {

namespace {
// Differences up to this count as equal, so 1.0 and 1.00005 match while 1.0 and 1.001 do not.
constexpr double RealTolerance = 1e-4;
// Tighter than RealTolerance: 0.00005 equals 0 for RealSetting::isEqual, yet isEmpty answers false
// for it.
constexpr double ZeroTolerance = 1e-5;

// The date of a TimeSetting given a value through one of its setters.
template <class Set> DateTime dateThrough(Set set) {
    TimeSetting time;
    set(time);
    return time.getValue();
}
} // namespace

// BooleanSetting

Setting& BooleanSetting::assign(const Setting& other) {
    if (auto* b = dynamic_cast<const BooleanSetting*>(&other))
        value_ = b->value_;
    else
        Setting::assign(other);
    return *this;
}

void BooleanSetting::getTime(DateTime& out) const {
    out = DateTime();
    if (value_) {
        // The clock is read at each call, so the same true value gives another date tomorrow;
        // setTime reads any date but the empty one back as true.
        out.setToNow();
        out.clearTime();
    }
}

bool BooleanSetting::isEqual(const Setting& other) const {
    auto* b = dynamic_cast<const BooleanSetting*>(&other);
    return b && b->value_ == value_;
}

bool BooleanSetting::isLess(const Setting& other) const {
    auto* b = dynamic_cast<const BooleanSetting*>(&other);
    return b && !value_ && b->value_;
}

void BooleanSetting::setTime(const DateTime& value) {
    value_ = !(value == DateTime());
}

void BooleanSetting::setReal(double value) {
    value_ = std::fabs(value) > ZeroTolerance;
}

void BooleanSetting::setText(const String& value) {
    if (value.isEmpty() || value.toLower() == "false") {
        value_ = false;
        return;
    }
    const ParseResult<double> number = parseDouble(value);
    // Text that is no number counts as true: "yes" fails to parse and gives true, while "0.000001"
    // parses to within the tolerance and gives false.
    value_ = !(number.valid && std::fabs(number.value) <= ZeroTolerance);
}

// Int32Setting

Setting& Int32Setting::assign(const Setting& other) {
    // The cast also matches a MenuSetting, whose number is then copied and its text ignored.
    if (auto* i = dynamic_cast<const Int32Setting*>(&other)) {
        if (i != this)
            value_ = i->value_;
    } else {
        Setting::assign(other);
    }
    return *this;
}

void Int32Setting::getTime(DateTime& out) const {
    out = dateThrough([this](TimeSetting& t) { t.setInt32(value_); });
}

void Int32Setting::getText(String& out) const {
    out = formatLong(value_, hostapi::numberformat::General);
}

bool Int32Setting::isEqual(const Setting& other) const {
    auto* i = dynamic_cast<const Int32Setting*>(&other);
    return i && i->value_ == value_;
}

bool Int32Setting::isLess(const Setting& other) const {
    auto* i = dynamic_cast<const Int32Setting*>(&other);
    return i && value_ < i->value_;
}

void Int32Setting::setTime(const DateTime& value) {
    value_ = TimeSetting(value).int32Value();
}

void Int32Setting::setText(const String& value) {
    value_ = parseInt(value).value;
}

// Int64Setting

Setting& Int64Setting::assign(const Setting& other) {
    if (auto* i = dynamic_cast<const Int64Setting*>(&other))
        value_ = i->value_;
    else
        Setting::assign(other);
    return *this;
}

void Int64Setting::getTime(DateTime& out) const {
    out = dateThrough([this](TimeSetting& t) { t.setInt32(std::int32_t(std::uint32_t(std::uint64_t(value_)))); });
}

void Int64Setting::getText(String& out) const {
    out = toString((long long)value_);
}

bool Int64Setting::isEqual(const Setting& other) const {
    auto* i = dynamic_cast<const Int64Setting*>(&other);
    return i && i->value_ == value_;
}

bool Int64Setting::isLess(const Setting& other) const {
    auto* i = dynamic_cast<const Int64Setting*>(&other);
    return i && value_ < i->value_;
}

void Int64Setting::setText(const String& value) {
    value_ = parseLongLong(value).value;
}

// RealSetting and LengthSetting

Setting& RealSetting::assign(const Setting& other) {
    // LengthSetting and AngleSetting match as well, so an angle of pi/2 arrives as about 1.5708
    // radians instead of through its text in degrees.
    if (auto* r = dynamic_cast<const RealSetting*>(&other))
        value_ = r->value_;
    else
        Setting::assign(other);
    return *this;
}

void RealSetting::getTime(DateTime& out) const {
    out = dateThrough([this](TimeSetting& t) { t.setReal(value_); });
}

void RealSetting::getText(String& out) const {
    out = formatDouble(value_, hostapi::numberformat::Real);
}

bool RealSetting::isEqual(const Setting& other) const {
    auto* r = dynamic_cast<const RealSetting*>(&other);
    return r && std::fabs(r->value_ - value_) <= RealTolerance;
}

bool RealSetting::isLess(const Setting& other) const {
    auto* r = dynamic_cast<const RealSetting*>(&other);
    // Uses the same tolerance as isEqual, so numbers that count as equal are not less than each
    // other: 1.0 and 1.00005 are less in neither direction.
    return r && r->value_ - value_ > RealTolerance;
}

bool RealSetting::isEmpty() const {
    return std::fabs(value_) <= ZeroTolerance;
}

void RealSetting::setText(const String& value) {
    value_ = parseDouble(value).value;
}

void LengthSetting::getText(String& out) const {
    out = formatDouble(value_, hostapi::numberformat::Length);
}

// The inherited assign calls this override for a source that is no RealSetting, so that source's
// text is read as a length.
void LengthSetting::setText(const String& value) {
    value_ = parseFormattedDouble(value, hostapi::numberformat::Length).value;
}

} // namespace kestrova
