#pragma once
// StringSetting (kind 7): a text, read as a number or a date where one is asked for. MenuSetting:
// the value of a pop-up choice, both a StringSetting (the item's text) and an Int32Setting (its
// index); it reports kind 2 and compares by its text.
#include "presets/settings/NumberSettings.h"

namespace kestrova {

class StringSetting : public virtual Setting {
public:
    StringSetting() = default;
    explicit StringSetting(const String& value) : value_(value) {}

    Setting* clone() const override { return copyOf(*this); }
    void getInt64(std::int64_t& out) const override;
    void getTime(DateTime& out) const override; // the text read as day/month/year
    void getInt32(std::int32_t& out) const override;
    void getReal(double& out) const override;
    void getText(String& out) const override { out = value_; }
    bool isEqual(const Setting& other) const override;
    bool isLess(const Setting& other) const override;
    bool isEmpty() const override { return value_.isEmpty(); }
    int getKind() const override { return Text; }
    void clear() override { value_.clear(); }
    void setInt64(const std::int64_t& value) override;
    void setTime(const DateTime& value) override; // the text of a TimeSetting holding the date
    void setInt32(const std::int32_t& value) override;
    void setReal(double value) override; // six significant digits, general notation
    void setText(const String& value) override { value_ = value; }
    virtual const String& getValue() const { return value_; }

protected:
    String value_;
};

class MenuSetting : public StringSetting, public Int32Setting {
public:
    MenuSetting() = default;
    MenuSetting(std::int32_t index, const String& text) : StringSetting(text), Int32Setting(index) {}

    Setting* clone() const override { return copyOf(*this); }
    // From an Int32Setting (a MenuSetting too) the index takes its value; the text always takes the
    // other's text.
    Setting& assign(const Setting& other) override;
    void getInt64(std::int64_t& out) const override { Int32Setting::getInt64(out); }
    void getTime(DateTime& out) const override { StringSetting::getTime(out); }
    void getInt32(std::int32_t& out) const override { Int32Setting::getInt32(out); }
    void getReal(double& out) const override { Int32Setting::getReal(out); }
    void getText(String& out) const override { StringSetting::getText(out); }
    bool isEqual(const Setting& other) const override { return StringSetting::isEqual(other); }
    bool isLess(const Setting& other) const override { return StringSetting::isLess(other); }
    bool isEmpty() const override { return StringSetting::isEmpty(); }
    int getKind() const override { return Int32; }
    void clear() override;
    void setInt64(const std::int64_t& value) override { Int32Setting::setInt64(value); }
    void setTime(const DateTime& value) override { StringSetting::setTime(value); }
    void setInt32(const std::int32_t& value) override { Int32Setting::setInt32(value); }
    void setReal(double value) override { Int32Setting::setReal(value); }
    void setText(const String& value) override { StringSetting::setText(value); }

    std::int32_t getIndex() const { return Int32Setting::value_; }
    const String& getItemText() const { return StringSetting::value_; }
};

} // namespace kestrova
