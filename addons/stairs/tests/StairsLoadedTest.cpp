// Ziduva loaded from the build's add-ons folder by the stand-in host, as the host loads it.
#include <gtest/gtest.h>

#include "standin/Host.h"

#include <string>

namespace {

// Works on the built stairs.so and not on classes linked into the test. load() comes first, then
// startUp(), and only then are the menu, the tools and the library parts looked at.
TEST(StairsAddon, LoadsFromTheAddonsFolder) {
    standin::Host host;
    standin::LoadedAddon& z = host.load(std::string(KESTROVA_ADDON_DIR) + "/stairs.so");
    host.startUp(z);
    EXPECT_EQ(z.environmentName(), "Kestrova Ziduva");
    EXPECT_EQ(z.environmentDescription().rfind("Version 7.03 (build 69)\nAn add-on to provide highly customisable "
                                               "Stair objects\r\n",
                                               0),
              0u);
    // Asserted before at(), which would throw for a menu that is not there.
    ASSERT_EQ(z.menus().count(32500), 1u);
    EXPECT_EQ(z.menus().at(32500).items.size(), 4u);
    ASSERT_EQ(z.tools().size(), 2u);
    EXPECT_EQ(z.tools()[0].templateFileId, 132);
    EXPECT_EQ(z.tools()[1].templateFileId, 133);
    EXPECT_EQ(host.library().count(), 2);
    host.openProject("/tmp/ziduva-loaded.pln");
    EXPECT_EQ(host.chooseMenuItem("Ziduva Help"), 0);
}

} // namespace
