// Vurovuza loaded from the build's add-ons folder by the stand-in host, as the host loads it.
#include <gtest/gtest.h>

#include "standin/Host.h"

namespace {

TEST(KeynotesAddon, LoadsFromTheAddonsFolderWithItsNameAndVersion) {
    standin::Host host;
    std::vector<standin::LoadedAddon*> loaded;
    for (auto* a : host.loadFolder(KESTROVA_ADDON_DIR))
        if (a->name() == "keynotes")
            loaded.push_back(a);
    ASSERT_EQ(loaded.size(), 1u);
    standin::LoadedAddon& k = *loaded[0];
    host.startUp(k);
    EXPECT_EQ(k.checkAnswer(), 2);
    EXPECT_EQ(k.environmentName(), "Kestrova Vurovuza");
    const std::string description = k.environmentDescription();
    EXPECT_EQ(description.rfind("Version 6.06 (build 89)\n", 0), 0u) << description;
    EXPECT_NE(description.find("Vurovuza maintains a set of project notes"), std::string::npos);
    EXPECT_EQ(k.registrationCount(), 1); // Vurovuza registers with the host
    EXPECT_TRUE(k.hasProjectHandler());
    EXPECT_TRUE(k.hasModuleId());
    EXPECT_EQ(host.freeData(k), 0);
}

TEST(KeynotesAddon, ReportsAnInternalErrorWithItsOwnText) {
    standin::Host host;
    standin::LoadedAddon& k = host.load(std::string(KESTROVA_ADDON_DIR) + "/keynotes.so");
    host.checkEnvironment(k);
    host.injector().throwOnce("addon", "keepLoaded", "keynotes");
    EXPECT_EQ(host.registerInterface(k), 0);
    ASSERT_EQ(host.alerts().size(), 1u);
    EXPECT_EQ(host.alerts()[0].title, "Error");
    EXPECT_EQ(host.alerts()[0].largeText.rfind("An internal error has occurred in the Vurovuza add-on.", 0), 0u);
}

} // namespace
