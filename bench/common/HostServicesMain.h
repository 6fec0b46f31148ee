#pragma once
// The main of a benchmark program whose framework code asks the host: the stand-in's memory manager
// and Unicode services (String's buffers and case mapping) are the host's for the whole run.
#include "Src/Environment/HostServices.h"
#include "standin/MemoryAndUnicode.h"

#include <benchmark/benchmark.h>

inline int runWithHostServices(int argc, char** argv) {
    standin::BasicServices host;
    kestrova::setHostServices(host.table());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kestrova::setHostServices(nullptr);
    return 0;
}
