// A profile part rebuilt from its kind's current template: it keeps its file, values and polygon and
// takes the template's parameters and version; a part that cannot be stored is reported and kept.
#include "TimberFixture.h"

#include "timber/ProfileScript.h"
#include "timber/ProfileUpgrade.h"

#include "geometry/CadPoint.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vazideviztest {
namespace {

class ProfileUpgrade : public TimberTest {
protected:
    void SetUp() override {
        TimberTest::SetUp();
        // Test name and process id keep tests that run at the same time out of each other's files.
        root_ = "/tmp/kestrova-profile-upgrade-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid());
        // A process id can come round again, so leftovers of an earlier run are cleared before the
        // folders are made.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ + "/parts");
        std::filesystem::create_directories(root_ + "/locked");
        // Both directories are created alike on disk; the true flag is what marks the second one
        // as refusing a store, not file permissions.
        host_->library().folders() = {{root_ + "/parts", false}, {root_ + "/locked", true}};
    }
    void TearDown() override {
        TimberTest::TearDown();
        std::filesystem::remove_all(root_);
    }

    // An older profile part with its polygon block in the master script, in a folder of the fixture.
    std::int32_t oldPart(const std::string& folder, int version, const std::string& block) {
        const std::string location = root_ + "/" + folder + "/Beam.gsm";
        // The file only has to exist; its parameters and script come from the description given to
        // addPart.
        std::ofstream(location) << "part";
        // The line "x = 1" stands before the start marker on purpose: it is script outside the
        // polygon block, which a rebuild must not carry over. The doubled backslashes keep each \n
        // as two characters inside the quoted section text, because a real line break ends a line
        // of the description.
        const std::int32_t index =
            addPart("Beam", "parameter: length length value 2.5\n"
                            "parameter: profWide length value 0.3\n"
                            "parameter: morvia_version integer value " +
                                std::to_string(version) + "\nsection: 1DSC \"x = 1\\n!MORVIA_PROFILE_START" + block +
                                "!MORVIA_PROFILE_END\\n\"\n");
        host_->library().part(index)->location = location;
        host_->library().part(index)->fileName = "Beam.gsm";
        return index;
    }
    // The result is null when the library answers with a source that is not an ObjectSource.
    static std::unique_ptr<ObjectSource> sourceOf(std::int32_t index) {
        Library* library = Host::instance().getLibrary();
        return std::unique_ptr<ObjectSource>(
            dynamic_cast<ObjectSource*>(library->getSource(ComponentLink(index, hostapi::libtype::Object, library))));
    }
    // Null means the part has no such parameter, which the tests use to tell an old part from a
    // rebuilt one: "ID" is not among those oldPart writes.
    const standin::PartParameter* parameter(std::int32_t index, const std::string& name) {
        for (const standin::PartParameter& p : host_->library().part(index)->parameters)
            if (p.name == name)
                return &p;
        return nullptr;
    }
    // The text ends at the first zero byte, or at the end of the section if there is none; a part
    // without this section gives an empty string.
    std::string master(std::int32_t index) {
        const standin::PartSection* s = host_->library().part(index)->section(hostapi::fourCC("1DSC"));
        return s ? std::string(s->bytes.begin(), std::find(s->bytes.begin(), s->bytes.end(), 0)) : std::string();
    }

    std::string root_;
};

// The rows after the first have no indentation, while the rebuilt script is expected to have three
// tabs before them, so a match shows that the block was written anew and not copied as text.
const std::string Square =
    "\\n\\t\\tnHoles = 0\\n\\t\\tput 4\\n\\t\\tput 0, 0, 0, 0,\\n1, 0, 0, 0,\\n1, 1, 0, 0,\\n0, 1, "
    "0, 0\\n";

TEST_F(ProfileUpgrade, APartIsRebuiltInPlaceFromItsTemplateKeepingItsValuesAndPolygon) {
    const std::int32_t beam = oldPart("parts", 3, Square);
    std::unique_ptr<ObjectSource> source = sourceOf(beam);
    const std::int32_t parts = host_->library().count();
    CadPoint offset;
    ASSERT_TRUE(rebuildProfilePart(source, String("Beam"), SectionProfile, 2, offset));
    // Stored into the part's own file, it takes the old part's place.
    ASSERT_EQ(host_->library().count(), parts);
    const std::int32_t rebuilt = source->getIndex();
    EXPECT_EQ(rebuilt, beam);
    EXPECT_EQ(host_->library().part(rebuilt)->location, root_ + "/parts/Beam.gsm");
    ASSERT_NE(parameter(rebuilt, "ID"), nullptr);
    EXPECT_EQ(parameter(rebuilt, "ID")->texts.at(0), "EXTR-001");
    // 2.5 is the value oldPart wrote, so it shows the old value surviving the change of
    // parameters.
    EXPECT_EQ(parameter(rebuilt, "length")->value(), 2.5);
    EXPECT_EQ(parameter(rebuilt, "morvia_version")->value(), 3);
    EXPECT_EQ(parameter(rebuilt, "timberName")->texts.at(0), "Beam");
    // The two flags go through the part's parameter exchange after the store, for its placed timbers.
    std::vector<std::string> changed;
    for (const standin::ExchangeStep& step : host_->library().exchange())
        if (step.code == "CHGP")
            changed.push_back(step.name);
    // Comparing whole vectors checks the order of the two flags as well as their names.
    EXPECT_EQ(changed, (std::vector<std::string>{"changeVersion", "runCalculations"}));
    EXPECT_NE(master(rebuilt).find("\t\tput 4\n\t\tput 0, 0, 0, 0,\n\t\t\t1, 0, 0, 0,\n"), std::string::npos)
        << master(rebuilt);
    EXPECT_EQ(master(rebuilt).find("x = 1"), std::string::npos);
    EXPECT_TRUE(host_->alerts().empty());
}

TEST_F(ProfileUpgrade, AnOpenLatheOutlineEndingOnTheAxisComesBackClosed) {
    // The three points (0, 0), (1, 0.5) and (2, 0) start and end on the axis. The block goes in
    // with nHoles = -1 and has to come back with nHoles = 0.
    const std::int32_t beam = oldPart("parts", 1,
                                      "\\n\\t\\tnHoles = -1\\n\\t\\tput 3\\n\\t\\tput 0, 0, 0, 0,\\n1, 0.5, 0, 0,\\n2, "
                                      "0, 0, 0\\n");
    std::unique_ptr<ObjectSource> source = sourceOf(beam);
    CadPoint offset;
    ASSERT_TRUE(rebuildProfilePart(source, String("Beam"), LatheProfile, 1, offset));
    EXPECT_NE(master(source->getIndex()).find("nHoles = 0\n"), std::string::npos) << master(source->getIndex());
}

TEST_F(ProfileUpgrade, ARefusedStoreIsReportedAndTheCallerKeepsItsPart) {
    const std::int32_t beam = oldPart("locked", 3, Square);
    std::unique_ptr<ObjectSource> source = sourceOf(beam);
    // The address is kept so that a source swapped for another one would be noticed, even if it
    // stood for the same part.
    const ObjectSource* before = source.get();
    CadPoint offset;
    EXPECT_FALSE(rebuildProfilePart(source, String("Beam"), SectionProfile, 3, offset));
    EXPECT_EQ(source.get(), before);
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].largeText, addon_->resourceString(32524, 11));
    // The library's entry must be untouched too: a template parameter here would mean the part was
    // changed before the store was refused.
    EXPECT_EQ(parameter(beam, "ID"), nullptr);
}

} // namespace
} // namespace vazideviztest
