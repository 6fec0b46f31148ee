// Ruzevuv loaded from the build's add-ons folder by the stand-in host, as the host loads it: alone,
// beside the keynote add-on, and for a second life after its data was freed.
#include <gtest/gtest.h>

#include "standin/Host.h"

#include <string>

namespace {

// lives: how many times the library was started (the host counts the registrations of every life).
void expectStarted(standin::LoadedAddon& j, int lives) {
    EXPECT_EQ(j.environmentName(), "Kestrova Tamberlo");
    const std::string description = j.environmentDescription();
    EXPECT_EQ(description.rfind("Version 6.05 (build 71)\n", 0), 0u) << description;
    const std::string second = j.resourceString(32527, 2);
    EXPECT_EQ(second.rfind("An add-on to provide highly configurable door and window objects coupled with scheduling "
                           "facilities\r\n",
                           0),
              0u);
    EXPECT_LE(second.size(), 255u);
    EXPECT_NE(description.find(second), std::string::npos);
    EXPECT_EQ(j.registrationCount(), lives); // once per life
    ASSERT_EQ(j.menus().count(32500), 1u);
    EXPECT_EQ(j.menus().at(32500).promptResId, 32510);
    EXPECT_EQ(j.menus().at(32500).items.size(), 11u);
    EXPECT_NE(j.menus().at(32500).handler, nullptr);
}

TEST(JoineryAddon, LoadsAloneAndBesideTheKeynoteAddon) {
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside);
        standin::Host host;
        standin::LoadedAddon& j = host.load(std::string(KESTROVA_ADDON_DIR) + "/joinery.so");
        standin::LoadedAddon* k = beside ? &host.load(std::string(KESTROVA_ADDON_DIR) + "/keynotes.so") : nullptr;
        host.startUp(j);
        if (k)
            host.startUp(*k);
        expectStarted(j, 1);
        host.openProject("/tmp/ruzevuv-loaded.pln");
        EXPECT_EQ(host.chooseMenuItem("Tamberlo Help"), 0);
        EXPECT_EQ(host.chooseMenuItem(j, 32500, 1), 0);
        EXPECT_TRUE(host.alerts().empty());
        host.saveProject();

        // A second life does it all again, once.
        EXPECT_EQ(host.freeData(j), 0);
        host.startUp(j);
        expectStarted(j, 2);
    }
}

TEST(JoineryAddon, ReportsAnInternalErrorWithItsOwnText) {
    standin::Host host;
    standin::LoadedAddon& j = host.load(std::string(KESTROVA_ADDON_DIR) + "/joinery.so");
    host.checkEnvironment(j);
    host.injector().throwOnce("addon", "keepLoaded", "joinery");
    EXPECT_EQ(host.registerInterface(j), 0);
    ASSERT_EQ(host.alerts().size(), 1u);
    EXPECT_EQ(host.alerts()[0].title, "Error");
    EXPECT_EQ(host.alerts()[0].largeText, j.resourceString(32527, 3));
    EXPECT_EQ(host.alerts()[0].largeText.rfind("An internal error has occurred in the Tamberlo add-on.", 0), 0u);
}

} // namespace
