/*
 * Gives tests a complete host made of test doubles. The constructor fills one service table, makes
 * it the current one and keeps the former; code under test then reaches the doubles through that
 * table, and raw requests go from DispatchRequests to its dispatcher. Files written by name land
 * under a fresh root folder, which the destructor deletes after putting the former table back. The
 * area state is reached through free functions and not owned by the fixture, so it is reset at
 * both ends.
 */
#pragma once
// A fixture with the stand-in's memory, Unicode, file, conversion, number-format, dialog and system areas
// installed as the framework's host, a request dispatcher for 'GPRF', a private temporary folder, and the
// time zone fixed. Checks at the end that every host block was given back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "Src/Environment/HostServices.h"
#include "Src/Environment/String.h"
#include "standin/Dispatcher.h"
#include "standin/EnvironmentAreas.h"
#include "standin/MemoryAndUnicode.h"

namespace kestrova::testing {

class DispatchRequests : public hostapi::RequestServices {
public:
    hostapi::Result request(hostapi::Family family, std::uint32_t code, void* p1, void* p2, void* p3) override {
        standin::Request r;
        r.family = family;
        r.code = code;
        r.p1 = p1, r.p2 = p2, r.p3 = p3;
        return dispatcher.dispatch(r);
    }
    standin::Dispatcher dispatcher;
};

// Sets TZ for the life of the object and restores it afterwards.
class FixedZone {
public:
    explicit FixedZone(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            old_ = old, hadOld_ = true;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~FixedZone() {
        if (hadOld_)
            ::setenv("TZ", old_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

class EnvironmentTest : public ::testing::Test {
protected:
    // Initializers run in member order, so previous_ holds the old table before the body replaces
    // it.
    EnvironmentTest() : previous_(hostServices()), zone_("UTC") {
        standin::resetEnvironmentAreas();
        standin::installEnvironmentAreas(*services_.table());
        standin::installEnvironmentRequests(requests_.dispatcher);
        services_.table()->requests = &requests_;
        setHostServices(services_.table());
        // mkdtemp writes the final name into its argument, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/kestrova-env-XXXXXX";
        root_ = ::mkdtemp(pattern);
        root_ += "/";
    }
    ~EnvironmentTest() override {
        setHostServices(previous_);
        // Members of a derived test are already destroyed here, so a String held by one does not
        // count as a leak.
        EXPECT_EQ(services_.memory().liveBlocks(), 0) << "blocks or handles left allocated";
        standin::resetEnvironmentAreas();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    standin::EnvironmentAreas& areas() { return standin::environmentAreas(); }
    standin::Memory& memory() { return services_.memory(); }
    const std::string& root() const { return root_; }
    // root_ ends in a slash, so the name is appended directly.
    String path(const std::string& name) const { return String((root_ + name).c_str()); }

    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(root_ + name).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are in the file on
        // return.
        std::ofstream(root_ + name, std::ios::binary) << bytes;
    }
    std::string readBytes(const std::string& name) const {
        std::ifstream in(root_ + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    standin::BasicServices services_;
    DispatchRequests requests_;
    hostapi::ServiceTable* previous_;
    FixedZone zone_;
    std::string root_;
};

// Copies by stored length, so a NUL inside the text does not cut it short.
inline std::string bytes(const String& s) {
    return std::string(s.getText(), size_t(s.getByteLength()));
}

} // namespace kestrova::testing
