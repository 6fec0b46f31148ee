#pragma once
// The stand-in's system services, Linux counterparts of the host platform's: XDG folders under a
// configurable root, an in-memory registry, launches by argument vector (recorded, run only when asked),
// key state set by tests, and a clock that tests set.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "hostapi/System.h"

namespace standin {

class System : public hostapi::SystemServices {
public:
    hostapi::Result getSpecialFolder(int which, std::string& folderPath) override;
    hostapi::Result setRegistryString(bool perUser, int view, const std::string& keyPath, const std::string& name,
                                      const std::string& value) override;
    hostapi::Result getRegistryString(bool perUser, int view, const std::string& keyPath, const std::string& name,
                                      std::string& value) override;
    hostapi::Result launch(const std::vector<std::string>& arguments) override;
    bool isKeyDown(int virtualKey) override;
    hostapi::Result getTimeRecord(std::int64_t time, int flags, hostapi::TimeRecord& record) override;
    std::int64_t nowMicroseconds() override;

    // Test control.
    // Folders: with a root, user data is <root>/home/.local/share/ and common data <root>/usr/local/share/;
    // without one, $XDG_DATA_HOME (or $HOME/.local/share) and the first of $XDG_DATA_DIRS (or /usr/local/share).
    // Installed programs are <root>/opt/, without a root /opt/.
    void setFolderRoot(const std::string& root) { root_ = root; }
    // Launches: recorded; the answer is launchResult (0 by default) unless execution is switched on, in which
    // case the program is started without a shell and the answer says whether it started.
    void setLaunchResult(hostapi::Result result) { launchResult_ = result; }
    void setExecuteLaunches(bool execute) { execute_ = execute; }
    const std::vector<std::vector<std::string>>& launches() const { return launches_; }
    // Keys: down until released; a press is also reported once by the next query.
    void setKeyDown(int virtualKey, bool down);
    // The modifier bits of the keys held down: 1 control (command), 2 alt (option), 4 shift.
    std::int32_t modifiers() const;
    // The clock: a fixed time (microseconds since 1970 UTC) or a source; none means the system clock.
    void setClock(std::int64_t microseconds);
    void setClockSource(std::function<std::int64_t()> source) { clock_ = std::move(source); }
    void useSystemClock() { clock_ = nullptr; }
    // Registry inspection: (perUser, view, key path, name) -> value. Views other than 0 and 1 read as 0.
    using RegistryKey = std::tuple<bool, int, std::string, std::string>;
    const std::map<RegistryKey, std::string>& registry() const { return registry_; }
    // The width of a vertical scroll bar in pixels: 17 unless a test sets another.
    std::int32_t verticalScrollBarWidth() const { return scrollBarWidth_; }
    void setVerticalScrollBarWidth(std::int32_t width) { scrollBarWidth_ = width; }
    void reset();

private:
    hostapi::Result start(const std::vector<std::string>& arguments);

    std::string root_;
    hostapi::Result launchResult_ = 0;
    bool execute_ = false;
    std::vector<std::vector<std::string>> launches_;
    std::set<int> down_, pressed_;
    std::function<std::int64_t()> clock_;
    std::map<RegistryKey, std::string> registry_;
    std::int32_t scrollBarWidth_ = 17;
};

} // namespace standin
