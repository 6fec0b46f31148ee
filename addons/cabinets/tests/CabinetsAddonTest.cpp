// Dazavudu in the test process and loaded from the add-ons folder: its identity, its two tools in order,
// the cabinet tool's registration and built-in part, and its help entry.
#include "CabinetsAddon.h"
#include "CabinetsMenu.h"
#include "input/ToolSubscriber.h"

#include "standin/EnvironmentAreas.h"
#include "standin/ProductTest.h"

#include <cstring>
#include <string>
#include <typeinfo>

namespace cabinetstest {

using namespace kestrova;
using cabinets::CabinetsAddon;
using cabinets::CabinetsMenu;

// Passes the product and folder names to the shared fixture, which provides addon_, host_ and
// product() to the tests.
class CabinetsTest : public standin::ProductTest<CabinetsAddon> {
protected:
    CabinetsTest() : ProductTest("dazavudu", "cabinets") {}
};

// Shared by the in-process and the loaded-library tests, so both are held to the same identity. It
// returns void because the ASSERT macros need that; a failed ASSERT leaves only this function, and
// the calling test carries on.
void expectIdentity(standin::LoadedAddon& a) {
    EXPECT_EQ(a.environmentName(), "Kestrova Dazavudu");
    // Comparing rfind from position 0 with 0 checks the beginning only, so text after the first
    // two lines may vary.
    EXPECT_EQ(a.environmentDescription().rfind(
                  "Version 7.03 (build 48)\nAn add-on to provide highly customisable cabinet objects\r\n", 0),
              0u)
        << a.environmentDescription();
    // The cabinet tool with its nine values (the register flag is given negated).
    ASSERT_EQ(a.tools().size(), 1u);
    const hostapi::ToolRegistration& r = a.tools()[0];
    EXPECT_EQ(standin::fourCCText(r.subtype), "CABT");
    EXPECT_EQ(r.nameListId, 32411);
    EXPECT_EQ(r.smallIconId, 32602);
    EXPECT_EQ(r.largeIconId, 32603);
    EXPECT_EQ(r.templateFileId, 132);
    EXPECT_EQ(r.descriptionId, 132);
    // The add-on passes true for this flag, and the registration holds its negation.
    EXPECT_FALSE(r.registerFlag);
    EXPECT_EQ(r.toolboxGroup, 0);
    EXPECT_EQ(r.toolFlags, 1919);
    EXPECT_EQ(a.stringList(32411).size(), 7u);
    ASSERT_EQ(a.menus().count(32500), 1u);
    EXPECT_EQ(a.menus().at(32500).promptResId, 32510);
    EXPECT_EQ(a.menus().at(32500).items.size(), 1u);
}

TEST_F(CabinetsTest, StartsWithTheMenuAndTheCabinetTool) {
    expectIdentity(*addon_);
    const auto& tools = product()->getTools();
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_NE(dynamic_cast<CabinetsMenu*>(tools.front()), nullptr);
    auto* tool = dynamic_cast<ToolSubscriber*>(tools.back());
    ASSERT_NE(tool, nullptr);
    // The cast above would also accept a derived class; comparing typeid demands exactly
    // ToolSubscriber.
    EXPECT_EQ(typeid(*tool), typeid(ToolSubscriber));
    // One registration each shows that initialise subscribed every tool, and none twice.
    for (Subscriber* s : tools)
        EXPECT_EQ(standin::registrationsOf(*product(), s), 1u);
    EXPECT_TRUE(addon_->hasToolChangeHandler());
    ASSERT_EQ(addon_->defaultsFilters().size(), 1u);
    ASSERT_TRUE(addon_->defaultsFilters()[0]);
    EXPECT_EQ(standin::fourCCText(addon_->defaultsFilters()[0]->subtype), "CABT");
}

// The built-in part: FLDR 128 lists it, it joins the library named by ACP0 132, its two scripts begin
// with a byte-order mark and a line feed, and the cabinet tool's defaults are on it.
TEST_F(CabinetsTest, TheCabinetPartJoinsTheLibrary) {
    std::uint32_t size = 0;
    const auto* folder = static_cast<const unsigned char*>(addon_->findResource(fourCC("FLDR"), 128, &size));
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(size, 532u);
    // The bytes are joined low byte first. The value 528 is the resource's 532 bytes less the four
    // that hold this number.
    EXPECT_EQ(folder[0] | folder[1] << 8 | folder[2] << 16 | folder[3] << 24, 528);
    EXPECT_EQ(folder[4] | folder[5] << 8, 1);
    // Offsets 530 and 531 are the last two bytes of the resource, and they hold the part number
    // the cabinet tool uses.
    EXPECT_EQ(folder[530] | folder[531] << 8, 132);

    ASSERT_EQ(host_->library().count(), 1);
    const standin::StoredPart& part = *host_->library().part(1);
    EXPECT_EQ(part.fileName, "Kestrova Dazavudu.gsm");
    EXPECT_EQ(part.documentName, "Kestrova Cabinet");
    EXPECT_EQ(part.location, "/built-in/cabinets/Kestrova Dazavudu.gsm");
    const struct {
        const char* code;
        std::string text;
    } scripts[] = {{"3DSC", "\xEF\xBB\xBF\nblock a,b,zzyzx"}, {"2DSC", "\xEF\xBB\xBF\nrect2 0,0,a,b"}};
    for (const auto& s : scripts) {
        // Five zeroed bytes with four copied in leave a terminating zero after the code.
        char code[5] = {};
        std::memcpy(code, s.code, 4);
        const standin::PartSection* section = part.section(fourCC(code));
        ASSERT_NE(section, nullptr) << s.code;
        // The stored section includes a trailing zero byte, which the expected text must add
        // explicitly.
        EXPECT_EQ(std::string(section->bytes.begin(), section->bytes.end()), s.text + '\0') << s.code;
    }
    const standin::ToolDefault* d = host_->model().project.findToolDefault(6, fourCC("CABT"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->record.object.libraryPartIndex, 1);
}

TEST_F(CabinetsTest, TheHelpEntryOpensTheHelpPageAndAnswersFalse) {
    // Held by reference, so its size grows as the events below are handled.
    const auto& launches = standin::environmentAreas().system.launches();
    CabinetsMenu& menu = *dynamic_cast<CabinetsMenu*>(product()->getTools().front());
    // Each row is list, item and expected launches. Only item 1 of list 32500 opens the page: item
    // 2 is not the help item, and list 32501 belongs to another menu. All three answer false.
    for (const auto& [list, item, launched] : {std::tuple{32500, 1, 1u}, {32500, 2, 0u}, {32501, 1, 0u}}) {
        const std::size_t before = launches.size();
        MenuEvent event(list, item);
        EXPECT_FALSE(menu.handleEvent(event)) << list << " " << item;
        ASSERT_EQ(launches.size(), before + launched);
    }
    // The two later events launched nothing, so the last launch is still the one from the first
    // row.
    EXPECT_EQ(launches.back(), (std::vector<std::string>{"xdg-open", CabinetsMenu::kHelpAddress}));
    EXPECT_EQ(host_->chooseMenuItem("Dazavudu Help"), 0);
    EXPECT_TRUE(host_->alerts().empty());
}

// Runs the shared library through start, free and start again in one host. The second identity
// check still expects a single tool and menu 32500, and the library must still hold one part, so a
// second life must not pile up registrations.
TEST(CabinetsLoaded, StartsFromTheAddonsFolderForTwoLives) {
    standin::Host host;
    standin::LoadedAddon& a = host.load(std::string(KESTROVA_ADDON_DIR) + "/cabinets.so");
    host.startUp(a);
    expectIdentity(a);
    EXPECT_EQ(host.freeData(a), 0);
    host.startUp(a);
    expectIdentity(a);
    EXPECT_EQ(host.library().count(), 1);
}

} // namespace cabinetstest
