/*
 * Converts between packed fields, the host's time records, second counts and the current clock.
 * Readings of "now" come through hostNowMicroseconds, which prefers the host's clock, and Boost
 * shifts them to local time. Equality, ordering and differences rest on toSeconds, which takes
 * offset_ off the fields and answers 0 where they form no valid date. The hour shares date_ with
 * the calendar fields, so code that clears or moves one part has to mask around the others.
 */
#include "Src/Environment/DateTime.h"

#include <boost/date_time/c_local_time_adjustor.hpp>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "Src/Environment/HostServices.h"

namespace kestrova {

namespace pt = boost::posix_time;
namespace gr = boost::gregorian;
using LocalAdjustor = boost::date_time::c_local_adjustor<pt::ptime>;

namespace {

const pt::ptime& epoch() {
    static const pt::ptime e(gr::date(1970, 1, 1));
    return e;
}

pt::ptime utcFromMicroseconds(std::int64_t micro) {
    return epoch() + pt::microseconds(micro);
}

} // namespace

std::int64_t hostNowMicroseconds() {
    if (hostapi::ServiceTable* services = hostServices(); services && services->system)
        return services->system->nowMicroseconds();
    return (pt::microsec_clock::universal_time() - epoch()).total_microseconds();
}

int getUtcOffsetMinutes() {
    std::int64_t micro = hostNowMicroseconds();
    // Rounds down, so a time before 1970 lands in the second that contains it: -1 microsecond
    // becomes -((1 + 999999) / 1000000) = -1, where plain division would give 0.
    std::time_t now = std::time_t(micro >= 0 ? micro / 1000000 : -((-micro + 999999) / 1000000));
    std::tm parts{};
    if (!gmtime_r(&now, &parts))
        throw std::runtime_error("could not convert calendar time to UTC time");
    pt::ptime utc = pt::from_time_t(now);
    pt::ptime local = LocalAdjustor::utc_to_local(utc);
    // Negative where local time is behind UTC: 12600 seconds behind gives -210.
    return int((local - utc).total_seconds() / 60);
}

// Without now the member defaults stand: 0x408000 is year 0, month 1, day 1, for which toSeconds
// gives 0.
DateTime::DateTime(bool now) {
    if (now)
        setToNow();
}

DateTime::DateTime(const hostapi::TimeRecord& record) {
    setFromRecord(record);
}

void DateTime::setFields(int year, int month, int weekday, int day, int hour, int minute, int second, int microsecond) {
    // Year takes bits 0 to 14, month 15 to 18, weekday 19 to 21, day 22 to 26 and hour 27 to 31.
    // The masks keep an oversized value out of its neighbours but wrap it: minute 64 is stored as
    // 0.
    date_ = (std::uint32_t(year) & 0x7FFF) | (std::uint32_t(month) & 0xF) << 15 | (std::uint32_t(weekday) & 0x7) << 19 |
            (std::uint32_t(day) & 0x1F) << 22 | (std::uint32_t(hour) & 0x1F) << 27;
    // Twenty bits hold up to 1048575, enough for 999999 microseconds.
    time_ = (std::uint32_t(minute) & 0x3F) | (std::uint32_t(second) & 0x3F) << 6 |
            (std::uint32_t(microsecond) & 0xFFFFF) << 12;
}

void DateTime::setMicrosecond(int microsecond) {
    time_ = (time_ & 0xFFF) | (std::uint32_t(microsecond) & 0xFFFFF) << 12;
}

void DateTime::setFromRecord(const hostapi::TimeRecord& record) {
    setFields(record.year, record.month, record.weekday, record.day, record.hour, record.minute, record.second,
              record.millisecond * 1000);
    offset_ = std::int16_t(getUtcOffsetMinutes());
}

void DateTime::toRecord(hostapi::TimeRecord& record) const {
    record.year = std::int16_t(getYear());
    record.month = std::int16_t(getMonth());
    record.weekday = std::int16_t(getWeekday());
    record.day = std::int16_t(getDay());
    record.hour = std::int16_t(getHour());
    record.minute = std::int16_t(getMinute());
    record.second = std::int16_t(getSecond());
    // Cuts to whole milliseconds, so 1999 microseconds give 1. The offset is not passed on.
    record.millisecond = std::int16_t(getMicrosecond() / 1000);
}

void DateTime::set(int year, int month, int day, int hour, int minute, int second) {
    setFields(year, month, getWeekday(), day, hour, minute, second, 0);
    // With offset 0, toSeconds reads the fields as UTC.
    offset_ = 0;
}

void DateTime::setToNow() {
    pt::ptime utc = utcFromMicroseconds(hostNowMicroseconds());
    pt::ptime local = LocalAdjustor::utc_to_local(utc);
    gr::date d = local.date();
    pt::time_duration t = local.time_of_day();
    setFields(d.year(), d.month(), d.day_of_week(), d.day(), int(t.hours()), int(t.minutes()), int(t.seconds()),
              int(t.fractional_seconds() * 1000000 / pt::time_duration::ticks_per_second()));
    offset_ = std::int16_t(getUtcOffsetMinutes());
}

void DateTime::setFromSeconds(std::int64_t seconds) {
    // Nothing is written until the moment is known to be good, so a count that Boost rejects
    // leaves the object as it was.
    pt::ptime moment;
    try {
        moment = epoch() + pt::seconds(long(seconds));
    } catch (const std::exception&) {
        return;
    }
    if (moment.is_special())
        return;
    gr::date d = moment.date();
    pt::time_duration t = moment.time_of_day();
    setFields(d.year(), d.month(), d.day_of_week(), d.day(), int(t.hours()), int(t.minutes()), int(t.seconds()), 0);
    offset_ = std::int16_t(getUtcOffsetMinutes());
}

std::int64_t DateTime::toSeconds() const {
    int year = getYear();
    // A default object (year 0) ends here, and so does one whose date clearDate has zeroed.
    if (year < 1400 || year > 10000)
        return 0;
    try {
        const unsigned short month = (unsigned short)getMonth(), day = (unsigned short)getDay();
        // These constructors throw on impossible dates such as 31 February, and the catch below
        // turns that into 0.
        gr::date d{gr::greg_year((unsigned short)year), gr::greg_month(month), gr::greg_day(day)};
        pt::ptime local = pt::ptime(d) + pt::hours(getHour()) + pt::minutes(getMinute()) + pt::seconds(getSecond()) +
                          pt::microseconds(getMicrosecond());
        // 10:00 with offset 120 becomes 08:00 UTC.
        pt::ptime utc = local - pt::minutes(offset_);
        return (utc - epoch()).total_microseconds() / 1000000;
    } catch (const std::exception&) {
        return 0;
    }
}

void DateTime::clearTime() {
    // The hour sits in the top five bits of date_, so clearing time_ alone would leave it
    // standing.
    date_ &= 0x07FFFFFF; // year, month, weekday and day
    time_ = 0;
    offset_ = 0;
}

void DateTime::clearDate() {
    date_ &= (0x1Fu << 27) | (0x7u << 19); // hour and weekday
}

void DateTime::addDays(int days) {
    int year = getYear();
    if (year < 1400 || year > 10000)
        return;
    try {
        const unsigned short month = (unsigned short)getMonth(), day = (unsigned short)getDay();
        gr::date d{gr::greg_year((unsigned short)year), gr::greg_month(month), gr::greg_day(day)};
        d += gr::days(days);
        if (d.is_special())
            return;
        // Replaces the year, month and day bits only: 28 February 2024 plus 2 days gives 1 March
        // 2024.
        date_ = (date_ & ~(0x7FFFu | 0xFu << 15 | 0x1Fu << 22)) | (std::uint32_t(d.year()) & 0x7FFF) |
                (std::uint32_t(d.month()) & 0xF) << 15 | (std::uint32_t(d.day()) & 0x1F) << 22;
    } catch (const std::exception&) {
    }
}

void DateTime::splitOffset(int& hours, int& minutes) const {
    hours = offset_ / 60;
    // A magnitude without sign: -210 splits into hours -3 and minutes 210 - 180 = 30.
    minutes = std::abs(offset_) - std::abs(hours) * 60;
}

bool DateTime::operator==(const DateTime& other) const {
    // Instants are compared, not fields: 10:00 at offset 120 equals 08:00 at offset 0 on the same
    // day.
    return getMicrosecond() == other.getMicrosecond() && toSeconds() == other.toSeconds();
}

bool DateTime::operator<(const DateTime& other) const {
    std::int64_t a = toSeconds(), b = other.toSeconds();
    return a < b || (a == b && getMicrosecond() < other.getMicrosecond());
}

bool DateTime::operator<=(const DateTime& other) const {
    return *this < other || *this == other;
}
bool DateTime::operator>(const DateTime& other) const {
    return !(*this == other) && !(*this < other);
}
bool DateTime::operator>=(const DateTime& other) const {
    return *this == other || !(*this < other);
}

double DateTime::secondsBetween(const DateTime& a, const DateTime& b) {
    // Works on whole seconds, so two moments within the same second are 0 apart; the order of the
    // arguments does not matter.
    std::int64_t d = a.toSeconds() - b.toSeconds();
    return double(d < 0 ? -d : d);
}
double DateTime::minutesBetween(const DateTime& a, const DateTime& b) {
    return secondsBetween(a, b) / 60;
}
double DateTime::hoursBetween(const DateTime& a, const DateTime& b) {
    return secondsBetween(a, b) / 60 / 60;
}
double DateTime::daysBetween(const DateTime& a, const DateTime& b) {
    return secondsBetween(a, b) / 60 / 60 / 24;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    // month must lie in 1 to 12, since month - 1 indexes the table. February has 28 days in 1900
    // and 29 in 2000.
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace kestrova
