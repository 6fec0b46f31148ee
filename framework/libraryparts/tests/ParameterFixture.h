#pragma once
// A stand-in host with a bare add-on whose service table is the framework's host, for the parameter
// tests; every host block must be given back by the end of each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "libraryparts/ParameterList.h"
#include "standin/Memory.h"
#include "standin/TestAddon.h"

namespace kestrova::testing {

inline hostapi::Result installHost(hostapi::ServiceTable* t) {
    setHostServices(t);
    return 0;
}

class ParameterTest : public ::testing::Test {
protected:
    void SetUp() override { standin::loadBareAddon(host, "bare", resources.module(), &installHost); }
    void TearDown() override {
        EXPECT_EQ(host.memory().liveBlocks(), 0) << "host blocks left allocated";
        EXPECT_EQ(host.liveParamLists(), 0u);
        Host::instance().resetCaches();
        setHostServices(nullptr);
    }

    standin::Host host;
    standin::ResourceBuilder resources;
};

inline std::string text(const String& s) {
    return std::string(s.getText(), std::size_t(s.getByteLength()));
}

// The values of a real parameter row by row.
inline std::vector<double> cells(const ParameterForm<double>& p) {
    return p.getValues();
}

} // namespace kestrova::testing
