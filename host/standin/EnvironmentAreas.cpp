/*
 * Holds the one process-wide set of areas and points a service table's slots at its members. Hosts
 * in one process share it, so the logger and injector one host sets see calls from the others too
 * until resetEnvironmentAreas drops them. Logging and injection both pass through when no function
 * is set.
 */
#include "standin/EnvironmentAreas.h"

namespace standin {

EnvironmentAreas& environmentAreas() {
    static EnvironmentAreas areas;
    return areas;
}

hostapi::Result logEnvironmentCall(const std::string& area, const std::string& service, const std::string& args,
                                   hostapi::Result answer) {
    if (environmentAreas().logger)
        environmentAreas().logger(area, service, args, answer);
    return answer;
}

hostapi::Result injectedEnvironmentFailure(const std::string& area, const std::string& service) {
    return environmentAreas().injector ? environmentAreas().injector(area, service) : 0;
}

void installEnvironmentAreas(hostapi::ServiceTable& table) {
    EnvironmentAreas& a = environmentAreas();
    table.inputOutput = &a.inputOutput;
    table.charConversion = &a.charConversion;
    table.numberFormats = &a.numberFormats;
    table.fileDialogs = &a.fileDialogs;
    table.system = &a.system;
}

void resetEnvironmentAreas() {
    EnvironmentAreas& a = environmentAreas();
    // Areas are cleared in place, so the addresses already entered in service tables keep pointing
    // at live objects.
    a.inputOutput.reset();
    a.fileDialogs.reset();
    a.system.reset();
    a.unitPreferences = UnitPreferences();
    a.logger = nullptr;
    a.injector = nullptr;
}

void installEnvironmentRequests(Dispatcher& dispatcher) {
    environmentAreas().unitPreferences.install(dispatcher);
    environmentAreas().fileDialogs.install(dispatcher);
}

} // namespace standin
