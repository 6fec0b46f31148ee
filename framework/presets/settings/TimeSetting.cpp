/*
 * Keeps a date in a setting and converts it to and from whole seconds and day/month/year text. The
 * numeric setters meet in fromSeconds, while setText builds the date from its three parts after
 * checking each. Comparisons and assign look at the other setting's class first: only another
 * TimeSetting compares by value or is copied whole, time of day included.
 */
#include "presets/settings/TimeSetting.h"

#include <cstdio>

#include "Src/Environment/NumberText.h"

namespace kestrova {

namespace {
DateTime fromSeconds(std::int32_t seconds) {
    DateTime date;
    date.setFromSeconds(seconds);
    return date;
}
} // namespace

Setting& TimeSetting::assign(const Setting& other) {
    if (auto* t = dynamic_cast<const TimeSetting*>(&other))
        value_ = t->value_;
    else
        Setting::assign(other);
    return *this;
}

void TimeSetting::getInt32(std::int32_t& out) const {
    // Keeps the low 32 bits rather than clamping: 4294967301 seconds (2^32 + 5) gives 5.
    out = std::int32_t(std::uint32_t(std::uint64_t(value_.toSeconds())));
}

void TimeSetting::getText(String& out) const {
    out.clear();
    if (value_.getYear() > 9999)
        return;
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%2d/%2d/%4d", value_.getDay(), value_.getMonth(), value_.getYear());
    out.assign(text, n);
}

bool TimeSetting::isEqual(const Setting& other) const {
    auto* t = dynamic_cast<const TimeSetting*>(&other);
    return t && t->value_ == value_;
}

bool TimeSetting::isLess(const Setting& other) const {
    auto* t = dynamic_cast<const TimeSetting*>(&other);
    return t && value_ < t->value_;
}

void TimeSetting::setInt64(const std::int64_t& value) {
    value_ = fromSeconds(std::int32_t(std::uint32_t(std::uint64_t(value))));
}

void TimeSetting::setInt32(const std::int32_t& value) {
    value_ = fromSeconds(value);
}

void TimeSetting::setReal(double value) {
    value_ = fromSeconds(truncateToInt32(value));
}

void TimeSetting::setText(const String& value) {
    // Cleared first, so each early return below leaves the empty date.
    value_ = DateTime();
    const int first = value.findChar('/');
    // Catches both a missing slash and one with no day before it.
    if (first <= 0)
        return;
    const int day = parseInt(value.getSubstring(0, unsigned(first))).value;
    if (day < 1 || day > 31)
        return;
    const int second = value.findChar('/', unsigned(first) + 1);
    if (second < 0)
        return;
    // In "5/3/2017" the slashes are at 1 and 3, so one character is read from position 2.
    const int month = parseInt(value.getSubstring(unsigned(first) + 1, unsigned(second - first - 1))).value;
    if (month < 1 || month > 12)
        return;
    const int year = parseInt(value.getSubstring(unsigned(second) + 1, String::npos)).value;
    // A day the month does not have (31 February) is no date either.
    if (year < 1900 || year > 9999 || day > daysInMonth(year, month))
        return;
    value_.set(year, month, day, 0, 0, 0);
}

} // namespace kestrova
