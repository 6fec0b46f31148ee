/*
 * Keeps log entries in the order they were added and lets callers search, complete and print them.
 */
#include "standin/CallLog.h"

#include <sstream>

namespace standin {

void CallLog::add(LogEntry entry) {
    // A dropped entry uses up no number, so the sequence stays without gaps across a time when the
    // log was off.
    if (!enabled_)
        return;
    entry.sequence = next_++;
    entries_.push_back(std::move(entry));
}

// The area must be equal, while an empty service or add-on matches everything.
static bool matches(const LogEntry& e, const std::string& area, const std::string& service, const std::string& addon) {
    return e.area == area && (service.empty() || e.service == service) && (addon.empty() || e.addon == addon);
}

std::vector<LogEntry> CallLog::find(const std::string& area, const std::string& service,
                                    const std::string& addon) const {
    std::vector<LogEntry> out;
    for (const auto& e : entries_)
        if (matches(e, area, service, addon))
            out.push_back(e);
    return out;
}

std::size_t CallLog::count(const std::string& area, const std::string& service, const std::string& addon) const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        n += matches(e, area, service, addon) ? 1 : 0;
    return n;
}

// The index is the position in entries(), not the sequence number, which starts at 1 and is not
// reset by clear(). An index past the end is ignored.
[[gnu::hot]] void CallLog::complete(std::size_t index, const std::string& args, hostapi::Result answer) {
    if (index < entries_.size()) {
        entries_[index].args = args;
        entries_[index].answer = answer;
    }
}

std::string CallLog::dump() const {
    std::ostringstream out;
    for (const auto& e : entries_) {
        // Two spaces per level of depth show nested calls under the call they ran in.
        out << e.sequence << ' ' << std::string(std::size_t(e.depth) * 2, ' ') << e.area << '/' << e.service;
        if (!e.addon.empty())
            out << " [" << e.addon << ']';
        if (!e.args.empty())
            out << " (" << e.args << ')';
        out << " -> " << e.answer;
        if (!e.undoStep.empty())
            out << " in \"" << e.undoStep << '"';
        out << '\n';
    }
    return out.str();
}

// Reads the highest byte first: 0x50524F4A gives "PROJ".
std::string fourCCText(std::uint32_t code) {
    std::string s(4, '?');
    for (int i = 0; i < 4; ++i) {
        const char c = char((code >> (24 - 8 * i)) & 0xFF);
        s[std::size_t(i)] = (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

} // namespace standin
