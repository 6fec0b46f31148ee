/*
 * Compares preset fields value by value, and steers the "value" elements of a field being read
 * into its existing values first, then onto its end. running_ carries the position from one
 * makeItem call to the next, and resizeField trims by it afterwards.
 */
#include "presets/PresetField.h"

#include <memory>
#include <typeinfo>

namespace kestrova {

Shipping* PresetField::makeItem(const String& tag, const String&) {
    if (tag == kIgnoredTag)
        return new XMLTypeProxy<bool>(&ignored_, kIgnoredTag, true);
    return nullptr;
}

bool PresetField::hasSameValues(const PresetField& other) const {
    if (ignored_ != other.ignored_ || getValueCount() != other.getValueCount())
        return false;
    for (std::uint64_t i = 0; i < getValueCount(); ++i) {
        const std::unique_ptr<Setting> mine(getValue(i));
        const std::unique_ptr<Setting> theirs(other.getValue(i));
        if (!mine || !theirs)
            return false;
        // Through references typeid gives the settings' dynamic classes, so settings of different
        // classes differ whatever they hold.
        const Setting& a = *mine;
        const Setting& b = *theirs;
        if (typeid(a) != typeid(b) || !a.isEqual(b))
            return false;
    }
    return true;
}

template class PresetFieldType<IDSetting, Guid>;
template class PresetFieldType<StringSetting, String>;
template class PresetFieldType<Int32Setting, std::int32_t>;
template class PresetFieldType<RealSetting, double>;
template class PresetFieldType<AngleSetting, double>;
template class PresetFieldType<BooleanSetting, bool>;

Shipping* PresetFieldProxy::makeItem(const String& tag, const String& prefix) {
    if (tag != "value")
        return field_->makeItem(tag, prefix);
    if (running_ != -1 && std::uint64_t(running_) < field_->getCount()) {
        // getCount is 1 + the value count (1 when ignored): member running_ is value running_ - 1.
        Shipping* unit = field_->makeMember(std::uint64_t(running_), false);
        ++running_;
        return unit;
    }
    // From here on each "value" appends; -1 also keeps resizeField from cutting the appended
    // values.
    running_ = -1;
    return field_->makeItem(tag, prefix);
}

bool PresetFieldProxy::resizeField() {
    // With three old values and two read, running_ goes from 1 to 3 and resize(2) drops the third.
    // At 1 none was read, so the old values stay.
    if (running_ >= 2)
        field_->resize(std::uint64_t(running_ - 1));
    return true;
}

} // namespace kestrova
