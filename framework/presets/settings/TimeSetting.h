#pragma once
// TimeSetting (kind 6): a DateTime; as a number, its seconds since 1970-01-01 00:00 UTC. Its text is
// the date as " d/ m/yyyy" (day and month padded to two characters, the year to four), which setText
// reads back.
#include "presets/settings/Setting.h"

namespace kestrova {

class TimeSetting : public virtual Setting {
public:
    TimeSetting() = default;
    explicit TimeSetting(const DateTime& value) : value_(value) {}

    Setting* clone() const override { return copyOf(*this); }
    Setting& assign(const Setting& other) override;
    void getInt64(std::int64_t& out) const override { out = value_.toSeconds(); }
    void getTime(DateTime& out) const override { out = value_; }
    void getInt32(std::int32_t& out) const override;
    void getReal(double& out) const override { out = double(value_.toSeconds()); }
    void getText(String& out) const override; // empty when the year needs more than four digits
    bool isEqual(const Setting& other) const override;
    bool isLess(const Setting& other) const override;
    bool isEmpty() const override { return value_ == DateTime(); }
    int getKind() const override { return Time; }
    void clear() override { value_ = DateTime(); }
    void setInt64(const std::int64_t& value) override; // seconds, low 32 bits
    void setTime(const DateTime& value) override { value_ = value; }
    void setInt32(const std::int32_t& value) override;
    void setReal(double value) override;
    // Day/month/year with month 1 to 12, year 1900 to 9999 and a day the month has (leap years
    // counted); anything else leaves the empty date.
    void setText(const String& value) override;
    virtual const DateTime& getValue() const { return value_; }

protected:
    DateTime value_;
};

} // namespace kestrova
