/*
 * Turns the convenience calls into FailureRule records and decides at each checked call which
 * rule, if one, fires. Rules are kept in the order added, and their counters move on with each
 * matching call, so asking is itself a change of state.
 */
#include "standin/FailureInjector.h"

namespace standin {

void FailureInjector::failOnce(const std::string& area, const std::string& service, hostapi::Result answer,
                               const std::string& addon) {
    failNth(area, service, 1, answer, addon);
}

void FailureInjector::failNth(const std::string& area, const std::string& service, int nth, hostapi::Result answer,
                              const std::string& addon) {
    FailureRule r;
    r.area = area;
    r.service = service;
    r.addon = addon;
    r.nth = nth;
    r.answer = answer;
    add(r);
}

void FailureInjector::failAlways(const std::string& area, const std::string& service, hostapi::Result answer,
                                 const std::string& addon) {
    FailureRule r;
    r.area = area;
    r.service = service;
    r.addon = addon;
    r.always = true;
    r.answer = answer;
    add(r);
}

void FailureInjector::throwOnce(const std::string& area, const std::string& service, const std::string& addon) {
    FailureRule r;
    r.area = area;
    r.service = service;
    r.addon = addon;
    r.action = FailAction::Throw;
    add(r);
}

[[gnu::hot]] std::optional<FailureRule> FailureInjector::check(const std::string& area, const std::string& service,
                                                               const std::string& addon) {
    std::optional<FailureRule> fired;
    for (auto& r : rules_) {
        if (r.spent || (!r.area.empty() && r.area != area) || r.service != service ||
            (!r.addon.empty() && r.addon != addon))
            continue;
        ++r.seen;
        // With nth 3 a plain rule fires when seen reaches 3 and is then spent; an always rule
        // fires at 3, 4, 5 and on.
        const bool fires = r.always ? r.seen >= r.nth : r.seen == r.nth;
        if (!r.always && r.seen >= r.nth)
            r.spent = true;
        // The loop goes on after a hit, so later matching rules are counted too. Two failOnce
        // rules for one service are both spent by a single call.
        if (fires && !fired)
            fired = r;
    }
    return fired;
}

} // namespace standin
