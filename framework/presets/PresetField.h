#pragma once
// Preset fields: the named values of a preset record. A field is an XML array of values (one or more
// typed settings) with an ignored flag; an ignored field neither ships its values nor touches parameters.
// PresetFieldType<S, T> is the field of one setting class S holding plain values of type T, its values
// kept contiguously by value. PresetFieldProxy binds a field to its tag while a record is read.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "Src/Environment/Guid.h"
#include "Src/Environment/NumberText.h"
#include "Src/Environment/String.h"
#include "libraryparts/Parameter.h"
#include "presets/settings/Settings.h"
#include "shipping/XMLProxies.h"

namespace kestrova {

class PresetField : public XMLArray {
public:
    PresetField() = default;
    PresetField(const PresetField& other)
        : Shipping(other), XMLShipping(other), XMLArray(other), ignored_(other.ignored_) {}
    PresetField& operator=(const PresetField&) = delete;

    // "ignored" gives the proxy of the ignored flag; null for any other tag (the typed fields add "value").
    Shipping* makeItem(const String& tag, const String& prefix) override;
    virtual PresetField* clone() const = 0;
    // Writes the values into row of the parameter; true when anything changed.
    virtual bool applyToParameter(Parameter& parameter, std::uint64_t row) const = 0;
    virtual std::uint64_t getValueCount() const = 0;
    // A new setting holding a copy of the value (the caller owns it); null when out of range.
    virtual Setting* getValue(std::uint64_t index) const = 0;
    // Replaces the values by those of row of the parameter.
    virtual void readFromParameter(Parameter& parameter, std::uint64_t row) = 0;
    virtual void resize(std::uint64_t count) = 0;
    // Assigns the value at index from the setting, growing the field to index + 1 values when needed.
    virtual void setValue(const Setting& setting, std::uint64_t index) = 0;

    bool isIgnored() const { return ignored_; }
    void setIgnored(bool ignored) { ignored_ = ignored; }
    // Same ignored flag and equal values (each value's setting equality).
    bool hasSameValues(const PresetField& other) const;

    // The shipping clear step, before the field's element is read: the ignored flag goes.
    void clear() override { ignored_ = false; }
    // The shipping reset step: every value goes.
    void reset() override { resize(0); }
    const char* getName() const override { return "field"; }

protected:
    static constexpr const char* kIgnoredTag = "ignored";
    static constexpr const char* kValueTag = "value";

    bool ignored_ = false;
};

// What a field's values are as plain values, and how one value travels as text: reals in fixed point
// with six decimals, angles (held in radians) the same in degrees, integers in decimal, booleans, texts and
// identifiers as their setting's text. Reading goes through the setting's own text rule; an angle text is
// read as degrees.
namespace presetvalue {

inline constexpr double kDegreesPerRadian = 57.29577951308232;
inline constexpr double kRadiansPerDegree = 0.017453292519943295;

template <class S, class T> inline S make(const T& value) {
    return S(value);
}
template <> inline IDSetting make<IDSetting, Guid>(const Guid& value) {
    return IDSetting(value, false);
}

template <class T> inline bool equal(const T& a, const T& b) {
    return a == b;
}
template <> inline bool equal<String>(const String& a, const String& b) {
    return a.compare(b) == 0;
}

template <class S, class T> bool writeText(const S& setting, String& out) {
    if constexpr (std::is_same_v<S, AngleSetting>) {
        shippingtext::appendFixed(out, setting.getValue() * kDegreesPerRadian, 6);
    } else if constexpr (std::is_same_v<S, RealSetting>) {
        shippingtext::appendFixed(out, setting.getValue(), 6);
    } else if constexpr (std::is_same_v<S, Int32Setting>) {
        // Plain decimal: the setting's own text is the host's integer format.
        ShippingText<T>::write(setting.getValue(), out);
    } else {
        String text;
        setting.getText(text);
        out.append(text);
    }
    return true;
}

template <class S, class T> bool readText(const String& text, S& setting) {
    if constexpr (std::is_same_v<S, AngleSetting>)
        setting.setReal(parseDouble(text).value * kRadiansPerDegree);
    else
        setting.setText(text);
    return true;
}

} // namespace presetvalue

template <class S, class T> class PresetFieldType : public PresetField {
public:
    using Value = T;
    using SettingType = S;

    // The transient proxy that ships one value as the text of a "value" element.
    class Unit : public XMLUnit, public EmptyTextTaker, public ProxyMemory {
    public:
        explicit Unit(S* value) : XMLUnit(false), value_(value) {}
        bool getText(String& out) override { return presetvalue::writeText<S, T>(*value_, out); }
        void clear() override {}
        bool setText(const String& text) override { return presetvalue::readText<S, T>(text, *value_); }
        const char* getName() const override { return kValueTag; }

    private:
        S* value_;
    };

    PresetFieldType() = default;
    // count copies of the value.
    PresetFieldType(const T& value, std::uint64_t count)
        : values_(std::size_t(count), presetvalue::make<S, T>(value)) {}
    // count empty values, each then assigned from the setting (the text field's constructor).
    PresetFieldType(const StringSetting& setting, std::uint64_t count) requires std::is_same_v<S, StringSetting>
        : values_(std::size_t(count)) {
        for (S& value : values_)
            value.assign(setting);
    }
    PresetFieldType(const PresetFieldType& other) = default;

    // "value" appends a default value and gives the unit on it.
    Shipping* makeItem(const String& tag, const String& prefix) override {
        if (tag == kValueTag) {
            values_.emplace_back();
            return new Unit(&values_.back());
        }
        return PresetField::makeItem(tag, prefix);
    }
    PresetFieldType* clone() const override { return new PresetFieldType(*this); }

    bool applyToParameter(Parameter& parameter, std::uint64_t row) const override {
        if (ignored_)
            return false;
        bool changed = false;
        const std::uint64_t count = values_.size();
        if (parameter.isArray() && parameter.getDim2() < count) {
            parameter.setDim2(count);
            changed = true;
        }
        for (std::uint64_t i = 0; i < count; ++i) {
            // A single value takes value 0 into row 0 only.
            if (!parameter.isArray() && (i != 0 || row != 0))
                break;
            const std::unique_ptr<Setting> current(parameter.makeSetting(row, i));
            if (current && values_[std::size_t(i)].isEqual(*current))
                continue;
            parameter.setValue(values_[std::size_t(i)], row, i);
            changed = true;
        }
        return changed;
    }

    std::uint64_t getValueCount() const override { return values_.size(); }

    Setting* getValue(std::uint64_t index) const override {
        return index < values_.size() ? values_[std::size_t(index)].clone() : nullptr;
    }

    void readFromParameter(Parameter& parameter, std::uint64_t row) override {
        if (ignored_)
            return;
        values_.clear();
        for (std::uint64_t i = 0; i < parameter.getDim2(); ++i) {
            const std::unique_ptr<Setting> cell(parameter.makeSetting(row, i));
            if (!cell)
                continue;
            values_.emplace_back();
            values_.back().assign(*cell);
        }
    }

    void resize(std::uint64_t count) override { values_.resize(std::size_t(count)); }

    void setValue(const Setting& setting, std::uint64_t index) override {
        if (index >= values_.size())
            resize(index + 1);
        values_[std::size_t(index)].assign(setting);
    }

    // The value as its plain type; the type's empty value (null Guid, empty text, 0) when out of range.
    virtual T getTypedValue(std::uint64_t index) const {
        return index < values_.size() ? T(values_[std::size_t(index)].getValue()) : T{};
    }
    // The first equal value's index; 4294967295 when there is none.
    virtual std::uint64_t indexOf(const T& value) const {
        for (std::size_t i = 0; i < values_.size(); ++i) {
            if (presetvalue::equal<T>(values_[i].getValue(), value))
                return i;
        }
        return kNotFound;
    }
    virtual void setTypedValue(const T& value, std::uint64_t index) {
        if (index >= values_.size())
            resize(index + 1);
        values_[std::size_t(index)] = presetvalue::make<S, T>(value);
    }
    virtual void removeValue(std::uint64_t index) {
        if (index < values_.size())
            values_.erase(values_.begin() + std::ptrdiff_t(index));
    }

    std::uint64_t getCount() const override { return ignored_ ? 1 : 1 + values_.size(); }
    Shipping* makeMember(std::uint64_t index, bool) override {
        if (index == 0) {
            auto* proxy = new XMLTypeProxy<bool>(&ignored_, kIgnoredTag, true);
            proxy->setEnabled(ignored_);
            return proxy;
        }
        if (ignored_ || index > values_.size())
            return nullptr;
        return new Unit(&values_[std::size_t(index - 1)]);
    }

    const std::vector<S>& getValues() const { return values_; }

    static constexpr std::uint64_t kNotFound = 4294967295u;

private:
    std::vector<S> values_;
};

using IDField = PresetFieldType<IDSetting, Guid>;
using StringField = PresetFieldType<StringSetting, String>;
using Int32Field = PresetFieldType<Int32Setting, std::int32_t>;
using RealField = PresetFieldType<RealSetting, double>;
using AngleField = PresetFieldType<AngleSetting, double>;
using BooleanField = PresetFieldType<BooleanSetting, bool>;

extern template class PresetFieldType<IDSetting, Guid>;
extern template class PresetFieldType<StringSetting, String>;
extern template class PresetFieldType<Int32Setting, std::int32_t>;
extern template class PresetFieldType<RealSetting, double>;
extern template class PresetFieldType<AngleSetting, double>;
extern template class PresetFieldType<BooleanSetting, bool>;

// Binds a field to its tag while the field's element is read. Existing values are read into in place;
// "value" elements past them append; when the element ends, values left over from before are dropped.
class PresetFieldProxy : public XMLArrayProxy {
public:
    PresetFieldProxy(PresetField* field, const char* tag) : XMLArrayProxy(field, tag), field_(field) {}

    Shipping* makeItem(const String& tag, const String& prefix) override;
    // Resizes the field to the values read (when any was read into an existing one).
    bool validate() override { return resizeField(); }
    bool resizeField();

    PresetField* getField() const { return field_; }
    std::int64_t getRunningCount() const { return running_; }

private:
    PresetField* field_;
    std::int64_t running_ = 1; // the next existing value's member index; -1 once values are appended
};

} // namespace kestrova
