#pragma once
// Guid: the host's 128-bit identifier, with its text form (36 upper-case hexadecimal digits in the groups
// 8-4-4-4-12, no braces); a text that is no Guid reads as the null Guid.
#include "Src/Environment/String.h"
#include "hostapi/Guid.h"

namespace kestrova {

class Guid {
public:
    Guid() = default;
    Guid(const hostapi::Guid& record) : record_(record) {}
    explicit Guid(const String& text) { setText(text); }

    static void getText(const Guid& guid, String& out);
    String toText() const;
    void setText(const String& text);
    // A new Guid from the host; the null Guid without a host.
    static Guid generate();

    bool isNull() const { return record_.isNull(); }
    const hostapi::Guid& getRecord() const { return record_; }
    bool operator==(const Guid& other) const { return record_ == other.record_; }
    bool operator!=(const Guid& other) const { return !(record_ == other.record_); }
    bool operator<(const Guid& other) const { return record_ < other.record_; }

private:
    hostapi::Guid record_;
};

} // namespace kestrova
