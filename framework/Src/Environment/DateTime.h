#pragma once
// A moment: a calendar date and time of day packed into two 32-bit words, plus the UTC offset (minutes)
// of the clock it came from. Compared as UTC instants; seconds are 64-bit, so every year from 1400 to
// 9999 compares and subtracts correctly.
#include <cstdint>

#include "hostapi/System.h"

namespace kestrova {

class DateTime {
public:
    explicit DateTime(bool now = false);
    explicit DateTime(const hostapi::TimeRecord& record);

    void setFromRecord(const hostapi::TimeRecord& record);
    void toRecord(hostapi::TimeRecord& record) const;
    // Fields cut to their bit widths; the weekday bits stay, microsecond and offset become 0.
    void set(int year, int month, int day, int hour, int minute, int second);
    void setToNow();
    void setFromSeconds(std::int64_t seconds);
    std::int64_t toSeconds() const;
    void clearTime();
    void clearDate();
    void addDays(int days);
    void splitOffset(int& hours, int& minutes) const;

    bool operator==(const DateTime& other) const;
    bool operator!=(const DateTime& other) const { return !(*this == other); }
    bool operator<(const DateTime& other) const;
    bool operator<=(const DateTime& other) const;
    bool operator>(const DateTime& other) const;
    bool operator>=(const DateTime& other) const;

    static double secondsBetween(const DateTime& a, const DateTime& b);
    static double minutesBetween(const DateTime& a, const DateTime& b);
    static double hoursBetween(const DateTime& a, const DateTime& b);
    static double daysBetween(const DateTime& a, const DateTime& b);

    int getYear() const { return int(date_ & 0x7FFF); }
    int getMonth() const { return int((date_ >> 15) & 0xF); }
    int getWeekday() const { return int((date_ >> 19) & 0x7); }
    int getDay() const { return int((date_ >> 22) & 0x1F); }
    int getHour() const { return int((date_ >> 27) & 0x1F); }
    int getMinute() const { return int(time_ & 0x3F); }
    int getSecond() const { return int((time_ >> 6) & 0x3F); }
    int getMicrosecond() const { return int(time_ >> 12); }
    int getOffset() const { return offset_; }
    void setOffset(int minutes) { offset_ = std::int16_t(minutes); }
    void setMicrosecond(int microsecond);
    std::uint32_t getDateWord() const { return date_; }
    std::uint32_t getTimeWord() const { return time_; }

private:
    void setFields(int year, int month, int weekday, int day, int hour, int minute, int second, int microsecond);

    std::uint32_t date_ = 0x408000;
    std::uint32_t time_ = 0;
    std::int16_t offset_ = 0;
};

// The days of a month (1 to 12) of a year in the Gregorian calendar, leap years counted.
int daysInMonth(int year, int month);
// Minutes of local time ahead of UTC now (the host clock, the C library's time zone).
int getUtcOffsetMinutes();
// The host clock in microseconds since 1970-01-01 00:00:00 UTC (the system clock without a host).
std::int64_t hostNowMicroseconds();

} // namespace kestrova
