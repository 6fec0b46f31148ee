#pragma once
// The framework's interactive input as a bare add-on meets it in the stand-in host: the host plays
// the user's steps from its input script and records the requests and the rubber lines.
#include <gtest/gtest.h>

#include <vector>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "model/Project.h"
#include "standin/Host.h"
#include "standin/TestAddon.h"

namespace kestrova::testing {

inline hostapi::Result installInputServices(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resources.strings(32700, standin::frameworkTexts());
        standin::loadBareAddon(host, "bare", resources.module(), &installInputServices);
    }
    void TearDown() override {
        delete static_cast<Project*>(Host::instance().project);
        Host::instance().project = nullptr;
        setHostServices(nullptr);
    }

    standin::InputArea& input() { return host.input(); }
    std::vector<hostapi::RubberLineRecord> lines() {
        std::vector<hostapi::RubberLineRecord> out;
        for (const auto& entry : host.input().rubberLines())
            out.push_back(entry.line);
        return out;
    }

    standin::ResourceBuilder resources;
    standin::Host host;
};

} // namespace kestrova::testing
