// Zone categories through the stand-in host: the code and stamp name in their UTF-16 fields, the
// colour, the stamp part and its default parameters, and the parameters stored with the category.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AttributeFixture.h"
#include "elements/AttributeMemoStore.h"
#include "libraryparts/Library.h"
#include "libraryparts/Parameter.h"
#include "model/ZoneCategory.h"
#include "standin/LibraryFixtures.h"

using namespace kestrova;

namespace {

// Returns a copy, so the result outlives a temporary String and compares by content.
std::string text(const String& s) {
    return std::string(s.getText());
}

// Hooks and source creators are installed before the base fixture sets up, and the part is added
// after it, when the host's library is used. TearDown goes the other way round, so the base
// fixture is taken down while the hooks are still in place.
class ZoneCategories : public kestrova::testing::AttributeFixture {
protected:
    void SetUp() override {
        Library::installProjectHooks();
        Library::registerFrameworkSourceCreators();
        AttributeFixture::SetUp();
        standin::StoredPart part;
        part.type = hostapi::libtype::ZoneStamp;
        part.documentName = "Zone Stamp";
        part.fileName = "Zone Stamp.gsm";
        // One text and one length parameter; the tests below rely on the name roomName and on the
        // count of two.
        part.parameters = {standin::PartParameter::text("roomName", "Office"),
                           standin::PartParameter::number("A", hostapi::paramtypeid::Length, 1.0)};
        stampIndex = host.library().addPart(std::move(part));
    }
    void TearDown() override {
        AttributeFixture::TearDown();
        Library::releaseSourceCreators();
        Project::hooks() = Project::Hooks{};
    }
    std::int32_t stampIndex = 0;
};

TEST_F(ZoneCategories, CodeAndStampNameKeepTheirFieldSizes) {
    ZoneCategory category;
    category.setCode(String("ABCDEFGHIJKLMNOPQRST"));
    // Twenty letters are cut to seven without an error, and the stamp name below is cut to fifteen
    // characters, so longer names that differ only at the end become the same.
    EXPECT_EQ(text(category.getCode()), "ABCDEFG");
    category.setStampName(String("A stamp name longer than fifteen"));
    EXPECT_EQ(text(category.getStampName()), "A stamp name lo");
    EXPECT_FALSE(category.getStamp().isValid()); // no such part
    category.setColourCode(0x336699);
    EXPECT_EQ(category.getColourCode(), 0x336699);
}

TEST_F(ZoneCategories, StampNameLinksTheStampAndTakesItsDefaults) {
    ZoneCategory category;
    // Setting the name does three things at once: it looks the part up in the library, links it,
    // and takes over its parameters. No separate load call is needed.
    category.setStampName(String("Zone Stamp"));
    EXPECT_EQ(category.getStamp().type, hostapi::libtype::ZoneStamp);
    EXPECT_EQ(category.getStamp().index, stampIndex);
    const Parameter* name = category.findParameter(String("roomName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(category.getParameterCount(), 2u);
    // The caller owns the returned block and has to release it with freeDefinitions; the pointer
    // from findParameter is not released here.
    hostapi::AttributeDefinitions* defaults = category.makeStampDefaults();
    ASSERT_NE(defaults, nullptr);
    EXPECT_NE(defaults->parameters, nullptr);
    freeDefinitions(defaults);
}

TEST_F(ZoneCategories, StoredCategoryReadsItsStampAndParametersBack) {
    ZoneCategory category;
    category.setName(String("Offices"));
    category.setCode(String("OF"));
    category.setStampName(String("Zone Stamp"));
    ASSERT_TRUE(spec().storeAttribute(category));
    const AttributeLink stored = category.getLink();
    ASSERT_TRUE(stored.isValid());

    // The second object is made from the link alone, so whatever it returns must have come from
    // the stored attribute and not from the category above.
    std::unique_ptr<Attribute> made(spec().makeAttribute(stored));
    auto* again = dynamic_cast<ZoneCategory*>(made.get());
    ASSERT_NE(again, nullptr); // the creator of type 9
    EXPECT_EQ(text(again->getCode()), "OF");
    EXPECT_EQ(text(again->getStampName()), "Zone Stamp");
    EXPECT_EQ(again->getStamp().index, stampIndex); // rebuilt on load
    EXPECT_NE(again->findParameter(String("roomName")), nullptr);
    // This block also belongs to the caller. The null check must stop the test, because the next
    // line reads through the pointer.
    hostapi::AttributeDefinitions* memo = again->getRecordMemo();
    ASSERT_NE(memo, nullptr);
    EXPECT_NE(memo->parameters, nullptr);
    freeDefinitions(memo);
}

TEST_F(ZoneCategories, WithoutALibraryThereIsNoStamp) {
    // The hooks are emptied before the project is released, so a project made afterwards cannot
    // pick them up.
    Project::hooks() = Project::Hooks{};
    Host::instance().releaseProject();
    ZoneCategory category;
    category.setStampName(String("Zone Stamp"));
    EXPECT_FALSE(category.getStamp().isValid());
    // With no stamp the result is null rather than an empty block, so there is nothing to free.
    EXPECT_EQ(category.makeStampDefaults(), nullptr);
    EXPECT_EQ(category.getParameterCount(), 0u);
}

} // namespace
