// Zadovirev loaded from the build's add-ons folder by the stand-in host, as the host loads it: alone,
// beside the keynote add-on, and for a second life after its data was freed.
#include <gtest/gtest.h>

#include "standin/Host.h"

#include <string>

namespace {

// lives: how many times the library was started (the host counts the registrations of every life).
void expectStarted(standin::LoadedAddon& z, int lives) {
    EXPECT_EQ(z.environmentName(), "Kestrova Zadovirev");
    EXPECT_EQ(z.environmentDescription(),
              "Version 3.03 (build 116)\nAn add-on to provide essential 3D tools for ArchiCAD");
    EXPECT_EQ(z.registrationCount(), lives);
    EXPECT_GE(z.keepLoadedCount(), lives);
    ASSERT_EQ(z.menus().count(32500), 1u);
    EXPECT_EQ(z.menus().at(32500).promptResId, 32510);
    EXPECT_EQ(z.menus().at(32500).items.size(), 27u);
    ASSERT_EQ(z.tools().size(), 3u);
    EXPECT_EQ(z.tools()[1].templateFileId, 132);
    EXPECT_EQ(z.tools()[1].descriptionId, 133);
    EXPECT_TRUE(z.hasToolChangeHandler());
    EXPECT_EQ(z.defaultsFilters().size(), 5u);
}

TEST(VazidevizAddon, LoadsAloneAndBesideTheKeynoteAddon) {
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside);
        standin::Host host;
        standin::LoadedAddon& z = host.load(std::string(KESTROVA_ADDON_DIR) + "/vazideviz.so");
        standin::LoadedAddon* k = beside ? &host.load(std::string(KESTROVA_ADDON_DIR) + "/keynotes.so") : nullptr;
        host.startUp(z);
        if (k)
            host.startUp(*k);
        expectStarted(z, 1);
        EXPECT_EQ(z.resourceString(32528, 1), "Zadovirev");
        host.openProject("/tmp/zadovirev-loaded.pln");
        EXPECT_EQ(host.chooseMenuItem("Zadovirev Help"), 0);
        // New Profile without a selected shape asks for one.
        EXPECT_EQ(host.chooseMenuItem(z, 32500, 1), 0);
        host.pickTool(6, 0x504F4C45); // 'POLE'
        ASSERT_EQ(host.alerts().size(), 1u);
        EXPECT_EQ(host.alerts()[0].largeText, z.resourceString(32524, 5));
        host.saveProject();

        // A second life does it all again, once.
        EXPECT_EQ(host.freeData(z), 0);
        EXPECT_TRUE(z.tools().empty());
        host.startUp(z);
        expectStarted(z, 2);
    }
}

TEST(VazidevizAddon, ReportsAnInternalErrorWithItsOwnText) {
    standin::Host host;
    standin::LoadedAddon& z = host.load(std::string(KESTROVA_ADDON_DIR) + "/vazideviz.so");
    host.checkEnvironment(z);
    host.injector().throwOnce("addon", "keepLoaded", "vazideviz");
    EXPECT_EQ(host.registerInterface(z), 0);
    ASSERT_EQ(host.alerts().size(), 1u);
    EXPECT_EQ(host.alerts()[0].title, "");
    EXPECT_EQ(host.alerts()[0].largeText, z.resourceString(32528, 7));
}

} // namespace
