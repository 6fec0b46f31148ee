// Riravozuzo loaded from the build's add-ons folder by the stand-in host, as the host loads it.
#include <gtest/gtest.h>

#include "standin/Host.h"

#include <string>

namespace {

TEST(ElectricalAddon, LoadsFromTheAddonsFolder) {
    standin::Host host;
    standin::LoadedAddon& r = host.load(std::string(KESTROVA_ADDON_DIR) + "/electrical.so");
    host.startUp(r);
    EXPECT_EQ(r.environmentName(), "Kestrova Riravozuzo");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: 0 means the description begins with the text, and anything after it is accepted.
    EXPECT_EQ(r.environmentDescription().rfind("Version 4.02 (build 26)\nAn add-on to provide electrical component "
                                               "objects, managing their placement and connections",
                                               0),
              0u)
        << r.environmentDescription();
    // Fatal on failure, because at(32500) below would throw if the menu were not registered.
    ASSERT_EQ(r.menus().count(32500), 1u);
    EXPECT_EQ(r.menus().at(32500).items.size(), 8u);
    // Also fatal, since indexing an empty list of tools would be undefined.
    ASSERT_EQ(r.tools().size(), 1u);
    EXPECT_EQ(r.tools()[0].templateFileId, 132);
    EXPECT_EQ(host.library().count(), 1);
    host.openProject("/tmp/riravozuzo-loaded.pln");
    EXPECT_EQ(host.chooseMenuItem("Riravozuzo Help"), 0);
}

} // namespace
