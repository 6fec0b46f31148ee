/*
 * Defines settings that each hold one number or flag and answer the typed getters and setters of
 * Setting by conversion. Real input to the integer settings is truncated toward zero and limited
 * to the range, whereas a 64-bit integer put into 32 bits keeps its low bits. RealSetting is also
 * the base of LengthSetting, which replaces the texts, the kind and clone but keeps the
 * comparisons, so a length and a plain real compare as numbers.
 */
#pragma once
// The number settings: BooleanSetting (kind 1), Int32Setting (2), Int64Setting (3), RealSetting (4)
// and LengthSetting (5, a RealSetting holding a length). Reals compare within 1e-4; a real is empty,
// and reads as false, within 1e-5.
#include "presets/settings/Setting.h"

namespace kestrova {

// Integers go in by a zero test and come out as 1 or 0, so 7 stored through setInt32 reads back as
// 1.
class BooleanSetting : public virtual Setting {
public:
    explicit BooleanSetting(bool value = false) : value_(value) {}

    Setting* clone() const override { return copyOf(*this); }
    Setting& assign(const Setting& other) override;
    void getInt64(std::int64_t& out) const override { out = value_ ? 1 : 0; }
    void getTime(DateTime& out) const override; // today at 00:00 for true, the empty date for false
    void getInt32(std::int32_t& out) const override { out = value_ ? 1 : 0; }
    void getBool(bool& out) const override { out = value_; }
    void getReal(double& out) const override { out = value_ ? 1.0 : 0.0; }
    // BooleanSetting::setText reads both forms back: "1" parses to a number beyond the zero
    // tolerance, "0" to one within it.
    void getText(String& out) const override { out = value_ ? "1" : "0"; }
    bool isEqual(const Setting& other) const override;
    bool isLess(const Setting& other) const override;
    bool isEmpty() const override { return !value_; }
    int getKind() const override { return Boolean; }
    void clear() override { value_ = false; }
    void setInt64(const std::int64_t& value) override { value_ = value != 0; }
    void setTime(const DateTime& value) override;
    void setInt32(const std::int32_t& value) override { value_ = value != 0; }
    void setBool(const bool& value) override { value_ = value; }
    void setReal(double value) override;
    // False for "", any case of "false" and a number within 1e-5 of 0; true for any other text.
    void setText(const String& value) override;
    virtual bool getValue() const { return value_; }

protected:
    bool value_;
};

class Int32Setting : public virtual Setting {
public:
    explicit Int32Setting(std::int32_t value = 0) : value_(value) {}

    Setting* clone() const override { return copyOf(*this); }
    Setting& assign(const Setting& other) override;
    void getInt64(std::int64_t& out) const override { out = value_; }
    void getTime(DateTime& out) const override;
    void getInt32(std::int32_t& out) const override { out = value_; }
    void getReal(double& out) const override { out = value_; }
    void getText(String& out) const override; // the host's integer text (number format 8)
    bool isEqual(const Setting& other) const override;
    bool isLess(const Setting& other) const override;
    bool isEmpty() const override { return value_ == 0; }
    int getKind() const override { return Int32; }
    void clear() override { value_ = 0; }
    // Keeps the low 32 bits, with no limiting to the range: 4294967301 (2^32 + 5) becomes 5.
    void setInt64(const std::int64_t& value) override { value_ = std::int32_t(std::uint32_t(value)); }
    void setTime(const DateTime& value) override;
    void setInt32(const std::int32_t& value) override { value_ = value; }
    // Limits instead of wrapping: 3e9 becomes 2147483647, and -2.7 becomes -2.
    void setReal(double value) override { value_ = truncateToInt32(value); }
    void setText(const String& value) override; // the leading integer, 0 when there is none
    virtual std::int32_t getValue() const { return value_; }

protected:
    // MenuSetting::assign writes this field directly, so the number can change without a setter
    // running.
    std::int32_t value_;
};

class Int64Setting : public virtual Setting {
public:
    explicit Int64Setting(std::int64_t value = 0) : value_(value) {}

    Setting* clone() const override { return copyOf(*this); }
    Setting& assign(const Setting& other) override;
    void getInt64(std::int64_t& out) const override { out = value_; }
    void getTime(DateTime& out) const override;
    // Drops the high half: 4294967297 (2^32 + 1) reads as 1.
    void getInt32(std::int32_t& out) const override { out = std::int32_t(std::uint32_t(std::uint64_t(value_))); }
    // Above 2^53 the conversion can round: 9007199254740993 reads as 9007199254740992.
    void getReal(double& out) const override { out = double(value_); }
    void getText(String& out) const override;
    bool isEqual(const Setting& other) const override;
    bool isLess(const Setting& other) const override;
    bool isEmpty() const override { return value_ == 0; }
    int getKind() const override { return Int64; }
    void clear() override { value_ = 0; }
    void setInt64(const std::int64_t& value) override { value_ = value; }
    void setTime(const DateTime& value) override { value_ = value.toSeconds(); }
    void setInt32(const std::int32_t& value) override { value_ = value; }
    // Input of 2^63 or more is held at the largest 64-bit value, and NaN gives 0.
    void setReal(double value) override { value_ = truncateToInt64(value); }
    void setText(const String& value) override;
    virtual std::int64_t getValue() const { return value_; }

protected:
    std::int64_t value_;
};

// Base of the length and angle settings; assign and the comparisons accept either of them, as they
// test for RealSetting.
class RealSetting : public virtual Setting {
public:
    explicit RealSetting(double value = 0.0) : value_(value) {}

    Setting* clone() const override { return copyOf(*this); }
    Setting& assign(const Setting& other) override;
    // The fraction is lost toward zero, so 2.9 gives 2 and -2.9 gives -2.
    void getInt64(std::int64_t& out) const override { out = truncateToInt64(value_); }
    void getTime(DateTime& out) const override;
    void getInt32(std::int32_t& out) const override { out = truncateToInt32(value_); }
    void getReal(double& out) const override { out = value_; }
    void getText(String& out) const override; // the host's display text (number format 3)
    bool isEqual(const Setting& other) const override;
    bool isLess(const Setting& other) const override;
    bool isEmpty() const override;
    int getKind() const override { return Real; }
    void clear() override { value_ = 0.0; }
    void setInt64(const std::int64_t& value) override { value_ = double(value); }
    void setTime(const DateTime& value) override { value_ = double(value.toSeconds()); }
    void setInt32(const std::int32_t& value) override { value_ = value; }
    // Stored as given, without rounding; the tolerances act in isEqual, isLess and isEmpty.
    void setReal(double value) override { value_ = value; }
    void setText(const String& value) override; // read with a point as decimal separator; 0 when nothing reads
    virtual double getValue() const { return value_; }

protected:
    // Stays in the internal unit: radians in an AngleSetting, model units in a LengthSetting.
    // Their text methods leave the change of unit to the host's formats.
    double value_;
};

// A length in model units; its texts are the host's length texts (number format 6).
class LengthSetting : public RealSetting {
public:
    explicit LengthSetting(double value = 0.0) : RealSetting(value) {}

    // Needed although RealSetting has one: copyOf builds the static type of its argument, so the
    // inherited clone would yield a plain RealSetting.
    Setting* clone() const override { return copyOf(*this); }
    void getText(String& out) const override;
    int getKind() const override { return Length; }
    void setText(const String& value) override; // 0 when the host cannot read it
};

} // namespace kestrova
