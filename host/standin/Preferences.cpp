#include "standin/Preferences.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace standin {

hostapi::Result UnitPreferences::answer(hostapi::PreferencesRequest& request) const {
    switch (request.kind) {
    case hostapi::prefkind::WorkingUnits:
        request.lengthUnit = lengthUnit;
        return 0;
    case hostapi::prefkind::CalculationUnits:
        request.areaUnit = areaUnit;
        return 0;
    case hostapi::prefkind::Dimensions:
        request.volumeUnit = volumeUnit;
        return 0;
    case hostapi::prefkind::Kind5:
        std::copy(std::begin(values5), std::end(values5), std::begin(request.values5));
        return 0;
    default:
        return hostapi::err::General;
    }
}

void UnitPreferences::install(Dispatcher& dispatcher) {
    dispatcher.add(hostapi::Family::Environment, hostapi::code::Preferences, [this](Request& r) {
        auto* request = static_cast<hostapi::PreferencesRequest*>(r.p1);
        if (!request)
            return hostapi::err::General;
        r.args += "kind " + std::to_string(request->kind);
        return answer(*request);
    });
}

} // namespace standin
