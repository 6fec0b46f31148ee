/*
 * Answers the host's questions to the operating system: standard folders, registry strings,
 * launching programs, key states and the time. Registry strings, keys and launches are kept in
 * members, so a test can prepare and inspect them, and reset() puts those members back to their
 * defaults. Real folders are still created, programs run only when execution is switched on, and
 * the system clock is used until a fixed one is set.
 */
#include "standin/System.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "hostapi/InputOutput.h"
#include "standin/EnvironmentAreas.h"

// POSIX leaves this declaration to the program; it is passed on so that a launched program
// inherits the environment.
extern char** environ;

namespace standin {

namespace {

int registryView(int view) {
    return view == 1 ? 1 : 0;
} // the default view of a 64-bit process is 64-bit

// An empty path becomes "/", and a path that already ends in a slash is unchanged.
std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

} // namespace

// With a test root set, the environment variables are ignored and the folder lies below that root.
// The result ends in a slash, and it stays empty on failure because it is cleared first.
hostapi::Result System::getSpecialFolder(int which, std::string& folderPath) {
    folderPath.clear();
    std::string path;
    if (which == hostapi::sysfolder::UserAppData) {
        if (!root_.empty())
            path = withSlash(root_) + "home/.local/share";
        else if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
            path = data;
        else if (const char* home = std::getenv("HOME"); home && *home)
            path = std::string(home) + "/.local/share";
    } else if (which == hostapi::sysfolder::CommonAppData) {
        if (!root_.empty())
            path = withSlash(root_) + "usr/local/share";
        else if (const char* dirs = std::getenv("XDG_DATA_DIRS"); dirs && *dirs) {
            std::string all = dirs;
            // The variable holds a colon-separated list and its first entry is used: "/a:/b" gives
            // "/a". Without a colon, find returns npos and the whole text is taken.
            path = all.substr(0, all.find(':'));
        } else
            path = "/usr/local/share";
    } else if (which == hostapi::sysfolder::Programs) {
        path = root_.empty() ? std::string("/opt") : withSlash(root_) + "opt";
    }
    // Reached by an unknown folder number, or when neither variable gives a user folder.
    if (path.empty())
        return hostapi::ioerr::NotFound;
    // The folders exist on a real system; under a test root they are made on first use.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The error code is tested rather than the return value, which is false for a folder that
    // already exists.
    if (ec)
        return hostapi::ioerr::AccessDenied;
    folderPath = withSlash(path);
    return 0;
}

hostapi::Result System::setRegistryString(bool perUser, int view, const std::string& keyPath, const std::string& name,
                                          const std::string& value) {
    if (keyPath.empty())
        return hostapi::err::General;
    // The key includes the per-user flag and the view, so the same path and name can hold a
    // separate value for each combination. Setting it again replaces the value.
    registry_[{perUser, registryView(view), keyPath, name}] = value;
    return logEnvironmentCall("system", "setRegistryString", keyPath + " " + name, 0);
}

hostapi::Result System::getRegistryString(bool perUser, int view, const std::string& keyPath, const std::string& name,
                                          std::string& value) {
    auto it = registry_.find({perUser, registryView(view), keyPath, name});
    if (it == registry_.end())
        return logEnvironmentCall("system", "getRegistryString", keyPath + " " + name, hostapi::ioerr::NotFound);
    // Written only when the entry is found; otherwise the caller's string keeps its content.
    value = it->second;
    return logEnvironmentCall("system", "getRegistryString", keyPath + " " + name, 0);
}

hostapi::Result System::launch(const std::vector<std::string>& arguments) {
    std::string line;
    // The quoted line is for the log; the program itself receives the separate arguments.
    for (const std::string& a : arguments)
        line += (line.empty() ? "" : " ") + ("\"" + a + "\"");
    return logEnvironmentCall("system", "launch", line, start(arguments));
}

hostapi::Result System::start(const std::vector<std::string>& arguments) {
    // Recorded before the checks, so an empty launch, or one that is not executed, can still be
    // inspected.
    launches_.push_back(arguments);
    if (arguments.empty())
        return hostapi::err::General;
    if (!execute_)
        return launchResult_;
    std::vector<char*> argv;
    // The array borrows the strings' own buffers, which is enough because the arguments outlive
    // the call.
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return hostapi::ioerr::NotFound;
    int status = 0;
    // Blocks until the program ends. A nonzero exit code or an end by signal counts as failure.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return hostapi::err::General;
    return 0;
}

void System::setKeyDown(int virtualKey, bool down) {
    if (down) {
        down_.insert(virtualKey);
        // Remembered apart from the held keys, so a key pressed and released between two queries
        // is still reported once.
        pressed_.insert(virtualKey);
    } else
        down_.erase(virtualKey);
}

std::int32_t System::modifiers() const {
    std::int32_t bits = 0;
    if (down_.count(0x11))
        bits |= 1;
    if (down_.count(0x12))
        bits |= 2;
    if (down_.count(0x10))
        bits |= 4;
    return bits;
}

// Asking uses up the remembered press: after down and up, the first call returns true and the
// second false, while a key still held keeps returning true.
bool System::isKeyDown(int virtualKey) {
    bool result = down_.count(virtualKey) > 0 || pressed_.count(virtualKey) > 0;
    pressed_.erase(virtualKey);
    return result;
}

void System::setClock(std::int64_t microseconds) {
    clock_ = [microseconds] { return microseconds; };
}

std::int64_t System::nowMicroseconds() {
    if (clock_)
        return clock_();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

hostapi::Result System::getTimeRecord(std::int64_t time, int flags, hostapi::TimeRecord& record) {
    record = {};
    // Conversions of a given time (not the clock's) can be made to fail through the injector.
    if (time != 0) {
        if (const hostapi::Result injected = injectedEnvironmentFailure("system", "getTimeRecord"))
            return logEnvironmentCall("system", "getTimeRecord", std::to_string(time), injected);
    }
    // Time 0 stands for the current time; other values are seconds since the epoch.
    std::int64_t micro = time == 0 ? nowMicroseconds() : time * 1000000;
    // Rounds down for times before the epoch too, so the fraction is not negative: -1500000
    // microseconds become -2 seconds and a fraction of 500000, which is 500 milliseconds.
    std::int64_t seconds = micro >= 0 ? micro / 1000000 : -((-micro + 999999) / 1000000);
    std::int64_t fraction = micro - seconds * 1000000;
    std::time_t t = std::time_t(seconds);
    std::tm parts{};
    bool ok = (flags & hostapi::timeflag::Local) ? localtime_r(&t, &parts) != nullptr : gmtime_r(&t, &parts) != nullptr;
    // The year goes into a 16-bit field, so years outside 1 to 32767 are refused, and the record
    // stays zeroed.
    if (!ok || parts.tm_year + 1900 < 1 || parts.tm_year + 1900 > 32767)
        return hostapi::err::General;
    record.year = std::int16_t(parts.tm_year + 1900);
    record.month = std::int16_t(parts.tm_mon + 1);
    record.weekday = std::int16_t(parts.tm_wday);
    record.day = std::int16_t(parts.tm_mday);
    record.hour = std::int16_t(parts.tm_hour);
    record.minute = std::int16_t(parts.tm_min);
    record.second = std::int16_t(parts.tm_sec);
    record.millisecond = std::int16_t(fraction / 1000);
    return 0;
}

void System::reset() {
    root_.clear();
    launchResult_ = 0;
    execute_ = false;
    launches_.clear();
    down_.clear();
    pressed_.clear();
    // Without a fixed clock, nowMicroseconds() goes back to the system's time.
    clock_ = nullptr;
    registry_.clear();
    scrollBarWidth_ = 17;
}

} // namespace standin
