#pragma once
// The stand-in's one ordered log: every request, host service, callback, notification, undo step and
// alert, with its readable arguments, its answer, the notification depth and the current undo step.
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/Codes.h"

namespace standin {

struct LogEntry {
    std::uint64_t sequence = 0;
    std::string area;    // "request", "addon", "menus", "commands", "callback", "undo", "alerts", ...
    std::string service; // a four-character code ("PROJ") or a service name ("registerMenu")
    std::string addon;   // the add-on that called or was called; empty for the host itself
    std::string args;
    hostapi::Result answer = 0;
    int depth = 0;        // callbacks in progress when the entry was made
    std::string undoStep; // name of the undo step running, if any
};

class CallLog {
public:
    void add(LogEntry entry);
    const std::vector<LogEntry>& entries() const { return entries_; }
    // Entries of an area (and service, and add-on, when not empty), in order.
    std::vector<LogEntry> find(const std::string& area, const std::string& service = {},
                               const std::string& addon = {}) const;
    std::size_t count(const std::string& area, const std::string& service = {}, const std::string& addon = {}) const;
    // Completes an entry made before its call ran (its answer and any arguments learnt meanwhile).
    void complete(std::size_t index, const std::string& args, hostapi::Result answer);
    void clear() { entries_.clear(); }
    std::string dump() const; // one line per entry, for failure messages
    // Off, nothing is recorded (benchmarks switch it off, so that they time the add-on and not the log).
    void setEnabled(bool enabled) {
        enabled_ = enabled;
        note();
    }
    bool isEnabled() const { return enabled_; }
    // Keeps the bit of *flags set while the log records, so that the host's quiet road tests one byte
    // for the log and the failure injector together.
    void watch(std::uint8_t* flags, std::uint8_t bit) {
        flags_ = flags;
        bit_ = bit;
        note();
    }

private:
    void note() {
        if (flags_)
            *flags_ = enabled_ ? std::uint8_t(*flags_ | bit_) : std::uint8_t(*flags_ & ~bit_);
    }

    std::vector<LogEntry> entries_;
    bool enabled_ = true;
    std::uint64_t next_ = 1;
    std::uint8_t* flags_ = nullptr;
    std::uint8_t bit_ = 0;
};

std::string fourCCText(std::uint32_t code); // 'PROJ' -> "PROJ" (non-printable bytes as '?')

} // namespace standin
