// Vozidoziz loaded from the build's add-ons folder by the stand-in host, as the host loads it: alone and
// beside another add-on, and its internal-error report.
#include <gtest/gtest.h>

#include "standin/Host.h"

#include <string>

namespace {

TEST(CoveringsAddon, LoadsAloneAndBesideAnotherAddon) {
    // Each round builds a new host, so nothing registered in the first can satisfy the second.
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside);
        standin::Host host;
        standin::LoadedAddon& c = host.load(std::string(KESTROVA_ADDON_DIR) + "/coverings.so");
        // Both libraries are loaded before either is started; the pointer stays null in the round
        // without a neighbour.
        standin::LoadedAddon* k = beside ? &host.load(std::string(KESTROVA_ADDON_DIR) + "/keynotes.so") : nullptr;
        host.startUp(c);
        if (k)
            host.startUp(*k);
        EXPECT_EQ(c.environmentName(), "Kestrova Vozidoziz");
        EXPECT_EQ(c.environmentDescription(), "Version 4.05 (build 55)\n" + c.resourceString(32527, 2));
        EXPECT_EQ(c.tools().size(), 4u);
        ASSERT_EQ(c.menus().count(32500), 1u);
        EXPECT_EQ(c.menus().at(32500).items.size(), 13u);
        host.openProject("/tmp/vozidoziz-loaded.pln");
        EXPECT_EQ(host.chooseMenuItem("Vozidoziz Help"), 0);
        EXPECT_TRUE(host.alerts().empty());
    }
}

TEST(CoveringsAddon, ReportsAnInternalErrorWithItsOwnText) {
    standin::Host host;
    standin::LoadedAddon& c = host.load(std::string(KESTROVA_ADDON_DIR) + "/coverings.so");
    // The start-up steps are called one by one here, so that the fault can be armed between the
    // environment check and the registration.
    host.checkEnvironment(c);
    host.injector().throwOnce("addon", "keepLoaded", "coverings");
    // The answer is still 0 despite the exception: the failure shows up as the single alert.
    EXPECT_EQ(host.registerInterface(c), 0);
    ASSERT_EQ(host.alerts().size(), 1u);
    EXPECT_EQ(host.alerts()[0].largeText, c.resourceString(32527, 3));
    // Pins the wording itself, since the line above only compares the alert with whatever the
    // resource holds.
    EXPECT_EQ(host.alerts()[0].largeText.rfind("An internal error has ocurred in the Vozidoziz addon.", 0), 0u);
}

} // namespace
