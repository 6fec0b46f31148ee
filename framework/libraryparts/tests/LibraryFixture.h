#pragma once
// A stand-in host holding the fixture library, with a bare add-on whose service table is the
// framework's host, the project's library and the framework's source creators; every host block must
// be given back by the end of each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "model/Project.h"
#include "standin/LibraryFixtures.h"
#include "standin/Memory.h"
#include "standin/TestAddon.h"

namespace kestrova::testing {

inline hostapi::Result installLibraryHost(hostapi::ServiceTable* t) {
    setHostServices(t);
    return 0;
}

inline std::string str(const String& s) {
    return std::string(s.getText(), std::size_t(s.getByteLength()));
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Library::installProjectHooks();
        Library::registerFrameworkSourceCreators();
        Host::instance().releaseProject();
        standin::loadBareAddon(host, "bare", resources.module(), &installLibraryHost);
        standin::addFixtureLibrary(host.library());
        library = Host::instance().getLibrary();
        ASSERT_NE(library, nullptr);
    }
    void TearDown() override {
        Host::instance().releaseProject();
        Library::releaseSourceCreators();
        Project::hooks() = Project::Hooks{};
        EXPECT_EQ(host.memory().liveBlocks(), 0) << "host blocks left allocated";
        setHostServices(nullptr);
    }

    std::size_t requests(const char* code) { return host.log().count("request", code); }
    // The request codes logged since the mark, in order.
    std::vector<std::string> codesSince(std::size_t mark) {
        std::vector<std::string> out;
        const auto& entries = host.log().entries();
        for (std::size_t i = mark; i < entries.size(); ++i)
            if (entries[i].area == "request")
                out.push_back(entries[i].service);
        return out;
    }
    std::size_t mark() { return host.log().entries().size(); }
    std::unique_ptr<ComponentSource> source(std::int32_t index) {
        return std::unique_ptr<ComponentSource>(library->getSource(ComponentLink(index, 1, library)));
    }

    standin::Host host;
    standin::ResourceBuilder resources;
    Library* library = nullptr;
};

} // namespace kestrova::testing
