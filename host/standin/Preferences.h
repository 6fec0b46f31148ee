#pragma once
// The stand-in's answer to 'GPRF': the unit preferences that tests set.
#include "hostapi/Preferences.h"
#include "standin/Dispatcher.h"

namespace standin {

struct UnitPreferences {
    std::int32_t lengthUnit = 0;
    std::int16_t areaUnit = 1;
    std::int32_t volumeUnit = 0;
    std::int32_t values5[4] = {};

    hostapi::Result answer(hostapi::PreferencesRequest& request) const;
    // Registers 'GPRF' (environment family) in a dispatcher, answering from these preferences.
    void install(Dispatcher& dispatcher);
};

} // namespace standin
