#pragma once
// One failure injector for every area: a rule matches a service (and optionally an add-on) and fires
// once, on the n-th matching call, or always; it answers a code, throws, or gives empty data.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostapi/Codes.h"

namespace standin {

enum class FailAction { Answer, Throw, Empty };

struct FailureRule {
    std::string area;    // as in the call log ("request", "addon", ...); empty matches any area
    std::string service; // as in the call log ("PROJ", "keepLoaded", ...)
    std::string addon;   // empty: any add-on
    int nth = 1;         // fires on the nth matching call ...
    bool always = false; // ... or on every call from the nth on
    FailAction action = FailAction::Answer;
    hostapi::Result answer = hostapi::err::General;
    int seen = 0;
    bool spent = false;
};

// What an injected Throw raises inside a host service.
struct InjectedFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FailureInjector {
public:
    void add(FailureRule rule) {
        rules_.push_back(std::move(rule));
        note();
    }
    void failOnce(const std::string& area, const std::string& service, hostapi::Result answer = hostapi::err::General,
                  const std::string& addon = {});
    void failNth(const std::string& area, const std::string& service, int nth,
                 hostapi::Result answer = hostapi::err::General, const std::string& addon = {});
    void failAlways(const std::string& area, const std::string& service, hostapi::Result answer = hostapi::err::General,
                    const std::string& addon = {});
    void throwOnce(const std::string& area, const std::string& service, const std::string& addon = {});
    void clear() {
        rules_.clear();
        note();
    }
    bool empty() const { return rules_.empty(); }
    // Keeps the bit of *flags set while a rule is held (spent ones too), as CallLog::watch does.
    void watch(std::uint8_t* flags, std::uint8_t bit) {
        flags_ = flags;
        bit_ = bit;
        note();
    }

    // Counts the call against every matching rule; the first rule that fires is given back.
    std::optional<FailureRule> check(const std::string& area, const std::string& service, const std::string& addon);

private:
    void note() {
        if (flags_)
            *flags_ = rules_.empty() ? std::uint8_t(*flags_ & ~bit_) : std::uint8_t(*flags_ | bit_);
    }

    std::vector<FailureRule> rules_;
    std::uint8_t* flags_ = nullptr;
    std::uint8_t bit_ = 0;
};

} // namespace standin
