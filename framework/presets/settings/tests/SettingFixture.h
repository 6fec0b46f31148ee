#pragma once
// The stand-in's memory, Unicode and number-format areas as the framework's host, with the requests
// the settings make ('AGIG', 'IGAG') in a dispatcher; checks that every host block was given back.
#include "Src/Environment/tests/EnvironmentFixture.h"
#include "standin/CompactGuid.h"

namespace kestrova::testing {

class SettingTest : public ::testing::Test {
protected:
    SettingTest() : previous_(hostServices()) {
        standin::resetEnvironmentAreas();
        standin::installEnvironmentAreas(*services_.table());
        standin::installCompactGuidRequests(requests_.dispatcher);
        services_.table()->requests = &requests_;
        setHostServices(services_.table());
    }
    ~SettingTest() override {
        setHostServices(previous_);
        EXPECT_EQ(services_.memory().liveBlocks(), 0) << "blocks or handles left allocated";
        standin::resetEnvironmentAreas();
    }

    standin::BasicServices services_;
    DispatchRequests requests_;
    hostapi::ServiceTable* previous_;
    FixedZone zone_{"UTC"};
};

} // namespace kestrova::testing
