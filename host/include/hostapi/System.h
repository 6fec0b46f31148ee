#pragma once
// System services: well-known folders, a key-value registry, launching a document's program, key state
// and the host's clock as a time record.
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/Codes.h"

namespace hostapi {

namespace sysfolder {
constexpr int UserAppData = 1;   // per-user application data (XDG data home)
constexpr int CommonAppData = 2; // application data shared by all users
constexpr int Programs = 3;      // installed programs (/opt)
} // namespace sysfolder

// The host's time record: year to millisecond.
struct TimeRecord {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t weekday = 0; // 0 = Sunday
    std::int16_t day = 0;
    std::int16_t hour = 0;
    std::int16_t minute = 0;
    std::int16_t second = 0;
    std::int16_t millisecond = 0;
};

namespace timeflag {
constexpr int Universal = 1; // the record in UTC
constexpr int Local = 2;     // the record in local time
} // namespace timeflag

class SystemServices {
public:
    virtual ~SystemServices() = default;
    virtual Result getSpecialFolder(int which, std::string& folderPath) = 0; // path ends with "/"
    // Registry: keyPath like "SOFTWARE\\Company\\Product"; view 0 (64-bit), 1 (32-bit), other (default).
    virtual Result setRegistryString(bool perUser, int view, const std::string& keyPath, const std::string& name,
                                     const std::string& value) = 0;
    virtual Result getRegistryString(bool perUser, int view, const std::string& keyPath, const std::string& name,
                                     std::string& value) = 0;
    // Starts a program by argument vector (no shell); 0 when it started.
    virtual Result launch(const std::vector<std::string>& arguments) = 0;
    // Down now, or pressed since the last query (virtual-key codes: 8 backspace, 32 space, 18 alt).
    virtual bool isKeyDown(int virtualKey) = 0;
    // time 0 is now (the host clock); otherwise seconds since 1970-01-01 UTC.
    virtual Result getTimeRecord(std::int64_t time, int flags, TimeRecord& record) = 0;
    // The host clock: microseconds since 1970-01-01 00:00:00 UTC.
    virtual std::int64_t nowMicroseconds() = 0;
};

} // namespace hostapi
