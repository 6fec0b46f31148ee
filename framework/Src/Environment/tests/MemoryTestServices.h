#pragma once
// A fixture that installs the stand-in's memory and Unicode services as the framework's host for one test and
// checks at the end that every block and handle the test made was given back.
#include "Src/Environment/HostServices.h"
#include "standin/MemoryAndUnicode.h"

#include <gtest/gtest.h>

namespace kestrova::fixtures {

class HostMemoryTest : public ::testing::Test {
protected:
    HostMemoryTest() : previous_(hostServices()) { setHostServices(services_.table()); }
    ~HostMemoryTest() override {
        EXPECT_EQ(services_.memory().liveBlocks(), 0) << "blocks or handles left allocated";
        setHostServices(previous_);
    }

    standin::Memory& memory() { return services_.memory(); }

private:
    standin::BasicServices services_;
    hostapi::ServiceTable* previous_;
};

} // namespace kestrova::fixtures
