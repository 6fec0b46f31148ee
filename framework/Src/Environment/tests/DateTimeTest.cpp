/*
 * Checks a date value that packs its fields into a date word and a time word and carries an offset
 * from UTC in minutes. Conversions to seconds and comparisons take the offset off first, so values
 * from different zones compare by their moment. Tests of the current time fix the host clock, and
 * the zone where it matters, before they read it.
 */
#include <gtest/gtest.h>

#include "EnvironmentFixture.h"
#include "Src/Environment/DateTime.h"
#include "Src/Environment/System.h"

namespace kestrova::testing {
namespace {

using DateTimeTest = EnvironmentTest;

// The host clock counts microseconds.
constexpr std::int64_t kSecond = 1000000;

TEST_F(DateTimeTest, EmptyValueAndSetCutsFieldsToTheirWidths) {
    DateTime empty;
    EXPECT_EQ(empty.getDateWord(), 0x408000u);
    EXPECT_EQ(empty.getTimeWord(), 0u);
    EXPECT_EQ(empty.toSeconds(), 0);

    DateTime d;
    // The month has four bits, so 17 is cut to 17 - 16 = 1. The 13 below fits and is kept, but
    // makes no valid date, which gives 0 seconds.
    d.set(2024, 17, 1, 0, 0, 0);
    EXPECT_EQ(d.getMonth(), 1);
    d.set(2024, 13, 1, 0, 0, 0);
    EXPECT_EQ(d.getMonth(), 13);
    EXPECT_EQ(d.toSeconds(), 0);
}

TEST_F(DateTimeTest, SecondsAreSixtyFourBitBeyond2038AndBefore1901) {
    DateTime a, b, old;
    a.set(2040, 6, 1, 12, 0, 0);
    b.set(2030, 6, 1, 12, 0, 0);
    old.set(1850, 1, 1, 0, 0, 0);
    EXPECT_GT(a.toSeconds(), std::int64_t(INT32_MAX));
    EXPECT_LT(old.toSeconds(), std::int64_t(INT32_MIN));
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(a > b);
    EXPECT_TRUE(old < b);
    EXPECT_DOUBLE_EQ(DateTime::daysBetween(a, b), 3653.0); // three leap days
    // The distance has no sign, so the order of the arguments does not matter.
    EXPECT_DOUBLE_EQ(DateTime::secondsBetween(b, a), DateTime::secondsBetween(a, b));

    DateTime round;
    round.setFromSeconds(a.toSeconds());
    EXPECT_EQ(round.getYear(), 2040);
    // The fields take the seconds as they stand and the local offset is added beside them; with an
    // offset of 60 minutes toSeconds gives 3600 less.
    EXPECT_EQ(round.toSeconds(), a.toSeconds() - round.getOffset() * 60);
}

TEST_F(DateTimeTest, NowFollowsTheHostClockAndTheZone) {
    FixedZone zone("Pacific/Auckland");                      // UTC+12:00 in June
    areas().system.setClock((1717243200LL) * kSecond + 250); // 2024-06-01 12:00:00.000250 UTC
    DateTime now(true);
    EXPECT_EQ(now.getOffset(), 720);
    EXPECT_EQ(now.getYear(), 2024);
    // 12:00 UTC plus 720 minutes is midnight of the next day.
    EXPECT_EQ(now.getDay(), 2);
    EXPECT_EQ(now.getHour(), 0);
    EXPECT_EQ(now.getMicrosecond(), 250);
    EXPECT_EQ(now.toSeconds(), 1717243200LL);
    int hours = 0, minutes = 0;
    now.splitOffset(hours, minutes);
    EXPECT_EQ(hours, 12);
    EXPECT_EQ(minutes, 0);

    DateTime viaRecord;
    System::getHostTime(viaRecord);
    EXPECT_EQ(viaRecord.getHour(), 0);
    EXPECT_EQ(viaRecord.getOffset(), 720);
    EXPECT_EQ(viaRecord.toSeconds(), 1717243200LL);
}

TEST_F(DateTimeTest, OffsetSplitsTowardZeroAndComparisonsUseUtc) {
    DateTime d;
    d.setOffset(-90);
    int hours = 0, minutes = 0;
    d.splitOffset(hours, minutes);
    EXPECT_EQ(hours, -1);
    // -90 minutes split into -1 hour and 30 minutes; only the hours carry the sign.
    EXPECT_EQ(minutes, 30);

    DateTime local, utc;
    local.set(2024, 3, 1, 13, 0, 0);
    local.setOffset(60);
    utc.set(2024, 3, 1, 12, 0, 0);
    EXPECT_TRUE(local == utc);
    utc.setMicrosecond(1);
    EXPECT_TRUE(local < utc);
    EXPECT_FALSE(local == utc);
    EXPECT_TRUE(local <= utc);
    EXPECT_TRUE(utc >= local);
}

TEST_F(DateTimeTest, AddDaysKeepsTheWeekdayBitsAndRefusesInvalidDates) {
    DateTime d;
    d.set(2023, 12, 31, 8, 0, 0);
    const int weekday = d.getWeekday();
    d.addDays(1);
    EXPECT_EQ(d.getYear(), 2024);
    EXPECT_EQ(d.getMonth(), 1);
    EXPECT_EQ(d.getDay(), 1);
    // The stored weekday is not worked out anew, so it no longer follows the date after addDays.
    EXPECT_EQ(d.getWeekday(), weekday);

    DateTime bad;
    bad.set(2024, 2, 30, 0, 0, 0);
    const auto word = bad.getDateWord();
    bad.addDays(1);
    // 30 February is no valid date, and addDays leaves it unchanged.
    EXPECT_EQ(bad.getDateWord(), word);
}

TEST_F(DateTimeTest, RecordRoundTripAndClearing) {
    // The weekday (3) stands before the day (16) in the record.
    hostapi::TimeRecord r{2031, 7, 3, 16, 9, 45, 30, 123};
    DateTime d(r);
    hostapi::TimeRecord back;
    d.toRecord(back);
    EXPECT_EQ(back.year, 2031);
    EXPECT_EQ(back.weekday, 3);
    EXPECT_EQ(back.millisecond, 123);
    EXPECT_EQ(d.getMicrosecond(), 123000);
    d.clearTime();
    EXPECT_EQ(d.getHour(), 0);
    EXPECT_EQ(d.getTimeWord(), 0u);
    EXPECT_EQ(d.getDay(), 16);
    DateTime e(r);
    e.clearDate();
    EXPECT_EQ(e.getYear(), 0);
    EXPECT_EQ(e.getHour(), 9);
    EXPECT_EQ(e.getMinute(), 45);
}

} // namespace
} // namespace kestrova::testing
