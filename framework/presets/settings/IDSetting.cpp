/*
 * Converts an identifier between its value and two text forms, and compares it with other
 * settings. The length of a text decides how it is read, and the compact flag decides how the
 * value is written. Assignment goes through text, so setText must keep reading what getText
 * writes.
 */
#include "presets/settings/IDSetting.h"

#include <string>

#include "Src/Environment/HostRequests.h"

namespace kestrova {

IDSetting::IDSetting(const String& text, bool compact) {
    setText(text);
    // Set after the text, since setText clears the flag and then derives it from the length.
    compact_ = compact;
}

Setting& IDSetting::assign(const Setting& other) {
    if (&other == this)
        return *this;
    if (auto* id = dynamic_cast<const IDSetting*>(&other))
        compact_ = id->compact_;
    String text;
    other.getText(text);
    setText(text);
    return *this;
}

void IDSetting::getText(String& out) const {
    out.clear();
    if (!compact_) {
        value_.getText(out);
        return;
    }
    std::string text;
    hostapi::Guid record = value_.getRecord();
    if (host::goodies(hostapi::code::GuidToCompactText, &record, &text) == hostapi::err::NoError)
        out.assign(text.c_str(), int(text.size()));
}

bool IDSetting::isEqual(const Setting& other) const {
    // Comes first because two settings with one Guid but different flags give different texts.
    if (auto* id = dynamic_cast<const IDSetting*>(&other); id && id->value_ == value_)
        return true;
    String mine, theirs;
    getText(mine);
    other.getText(theirs);
    return mine.toUpper() == theirs.toUpper();
}

bool IDSetting::isLess(const Setting& other) const {
    auto* id = dynamic_cast<const IDSetting*>(&other);
    return id && value_ < id->value_;
}

void IDSetting::clear() {
    value_ = Guid();
    compact_ = false;
}

void IDSetting::setText(const String& value) {
    // Resetting first means that a text of another length, or a compact text the host refuses,
    // leaves the null Guid.
    clear();
    switch (value.getLength()) {
    case 22: {
        compact_ = true;
        const std::string text(value.getText(), std::size_t(value.getByteLength()));
        hostapi::Guid record;
        if (host::goodies(hostapi::code::CompactTextToGuid, const_cast<std::string*>(&text), &record) ==
            hostapi::err::NoError)
            value_ = Guid(record);
        break;
    }
    case 36:
        value_.setText(value);
        break;
    default:
        break;
    }
}

} // namespace kestrova
