#pragma once
// The stand-in's file, conversion, number-format, file-dialog and system areas: one set per process,
// entered into a service table by installEnvironmentAreas and cleared by resetEnvironmentAreas.
#include <functional>
#include <string>

#include "hostapi/ServiceTable.h"
#include "standin/CharConversion.h"
#include "standin/FileDialogs.h"
#include "standin/InputOutput.h"
#include "standin/NumberFormats.h"
#include "standin/Preferences.h"
#include "standin/System.h"

namespace standin {

struct EnvironmentAreas {
    // Receives every call worth a line in the host's call log (area, service, readable arguments, answer);
    // the stand-in host points it at its log. Reads and writes of file data are not logged.
    std::function<void(const std::string&, const std::string&, const std::string&, hostapi::Result)> logger;
    // Answers the code of a failure injected into (area, service), 0 when none fires; the stand-in host
    // points it at its failure injector.
    std::function<hostapi::Result(const std::string&, const std::string&)> injector;
    InputOutput inputOutput;
    CharConversion charConversion;
    NumberFormats numberFormats;
    FileDialogs fileDialogs;
    System system;
    UnitPreferences unitPreferences; // the answer to 'GPRF'
};

EnvironmentAreas& environmentAreas();
// Hands one call to the logger, when there is one; gives the answer back.
hostapi::Result logEnvironmentCall(const std::string& area, const std::string& service, const std::string& args,
                                   hostapi::Result answer);
// The injected failure of (area, service), 0 when none fires or no injector is set.
hostapi::Result injectedEnvironmentFailure(const std::string& area, const std::string& service);
void installEnvironmentAreas(hostapi::ServiceTable& table);
void resetEnvironmentAreas();
// Registers the requests these areas answer ('GPRF', 'SLPD') in a dispatcher.
void installEnvironmentRequests(Dispatcher& dispatcher);

} // namespace standin
