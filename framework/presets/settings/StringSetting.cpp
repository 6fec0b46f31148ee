/*
 * Converts a stored text to numbers and dates at each request, and turns incoming values into
 * text. Dates go through a temporary TimeSetting in both directions. MenuSetting holds the number
 * of an Int32Setting beside the text, and its clear resets both parts.
 */
#include "presets/settings/StringSetting.h"

#include "Src/Environment/NumberText.h"
#include "presets/settings/TimeSetting.h"

namespace kestrova {

void StringSetting::getInt64(std::int64_t& out) const {
    out = parseLongLong(value_).value;
}

void StringSetting::getTime(DateTime& out) const {
    TimeSetting time;
    time.setText(value_);
    out = time.getValue();
}

void StringSetting::getInt32(std::int32_t& out) const {
    out = parseInt(value_).value;
}

void StringSetting::getReal(double& out) const {
    out = parseDouble(value_).value;
}

bool StringSetting::isEqual(const Setting& other) const {
    auto* s = dynamic_cast<const StringSetting*>(&other);
    // A text "5" is not equal to a plain Int32Setting of 5, since the other setting must be a
    // StringSetting too.
    return s && s->value_ == value_;
}

bool StringSetting::isLess(const Setting& other) const {
    auto* s = dynamic_cast<const StringSetting*>(&other);
    return s && value_ < s->value_;
}

void StringSetting::setInt64(const std::int64_t& value) {
    value_ = toString((long long)value);
}

void StringSetting::setTime(const DateTime& value) {
    TimeSetting(value).getText(value_);
}

void StringSetting::setInt32(const std::int32_t& value) {
    value_ = toString(int(value));
}

void StringSetting::setReal(double value) {
    value_ = toString(value);
}

Setting& MenuSetting::assign(const Setting& other) {
    if (&other == this)
        return *this;
    // Another MenuSetting matches here too, so its number comes over along with its text.
    if (auto* i = dynamic_cast<const Int32Setting*>(&other))
        Int32Setting::value_ = i->getValue();
    other.getText(StringSetting::value_);
    return *this;
}

void MenuSetting::clear() {
    StringSetting::clear();
    Int32Setting::clear();
}

} // namespace kestrova
