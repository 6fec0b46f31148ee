// Vurovuza loaded from the build's add-ons folder by the stand-in host, as the host loads it.
#include <gtest/gtest.h>

#include "Src/Environment/tests/CommaLocale.h"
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
    // Its menu of nineteen items with their prompts, and its own migration command.
    ASSERT_EQ(k.menus().count(32500), 1u);
    EXPECT_EQ(k.menus().at(32500).promptResId, 32510);
    EXPECT_EQ(k.menus().at(32500).items.size(), 19u);
    EXPECT_NE(k.menus().at(32500).handler, nullptr);
    const auto command = k.commands().find({hostapi::fourCC("MJSE"), 1});
    ASSERT_NE(command, k.commands().end());
    EXPECT_NE(command->second.handler, nullptr);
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

// The project module data of Vurovuza: the block of its add-on preferences.
const char kPrefs606[] = "<addonPrefs><version>6.06</version></addonPrefs>";

standin::LoadedAddon& startKeynotes(standin::Host& host) {
    standin::LoadedAddon& k = host.load(std::string(KESTROVA_ADDON_DIR) + "/keynotes.so");
    host.startUp(k);
    return k;
}

std::tuple<std::int32_t, std::int32_t, std::string> blockKey(const standin::LoadedAddon& k) {
    return {k.moduleId().developerId, k.moduleId().localId, ""};
}

std::string savedBlock(standin::Host& host, const standin::LoadedAddon& k) {
    const auto& data = host.model().project.moduleData;
    auto it = data.find(blockKey(k));
    return it == data.end() ? std::string("[none]") : std::string(it->second.bytes.begin(), it->second.bytes.end());
}

// The add-on preferences that begin the saved block (the keynote packages follow them).
std::string savedPrefs(standin::Host& host, const standin::LoadedAddon& k) {
    const std::string block = savedBlock(host, k);
    const auto end = block.find("</addonPrefs>");
    return end == std::string::npos ? block : block.substr(0, end + 13);
}

void stampProject(standin::Host& host, const standin::LoadedAddon& k, const std::string& text) {
    standin::ModuleBlock block{1, 0x5757, {}};
    block.bytes.assign(text.begin(), text.end());
    host.model().project.moduleData[blockKey(k)] = block;
}

TEST(KeynotesAddon, StoresItsAddonPrefsInTheProject) {
    standin::Host host;
    standin::LoadedAddon& k = startKeynotes(host);
    host.openProject("/tmp/keynotes-new.pln");
    host.saveProject();
    EXPECT_EQ(savedPrefs(host, k), kPrefs606);
    EXPECT_TRUE(host.alerts().empty());
}

TEST(KeynotesAddon, AProjectFromANewerVersionGivesTheAlert) {
    standin::Host host;
    standin::LoadedAddon& k = startKeynotes(host);
    stampProject(host, k, "<addonPrefs><version>6.07</version></addonPrefs>");
    host.openProject("/tmp/keynotes-newer.pln");
    ASSERT_EQ(host.alerts().size(), 1u);
    EXPECT_EQ(host.alerts()[0].title, "Error");
    EXPECT_EQ(host.alerts()[0].largeText,
              "WARNING: You are using an older version of the Kestrova Vurovuza add-on (6.06) than this project "
              "(6.07). Close the project without saving or sending any changes, and update the add-on before "
              "proceeding. Failure to do so might cause significant data loss!");
    host.saveProject(); // the newer stamp stays
    EXPECT_EQ(savedPrefs(host, k), "<addonPrefs><version>6.07</version></addonPrefs>");

    // An older project is stamped silently.
    stampProject(host, k, "<addonPrefs><version>6.05</version></addonPrefs>");
    host.openProject("/tmp/keynotes-older.pln");
    host.saveProject();
    EXPECT_EQ(host.alerts().size(), 1u);
    EXPECT_EQ(savedPrefs(host, k), kPrefs606);
}

// In a host process whose locale writes numbers with a decimal comma, the version and its stamp keep
// their point: a project stamped 6.06 opens without the alert and is stamped 6.06 again.
TEST(KeynotesAddon, VersionTextsIgnoreACommaLocale) {
    kestrova::testing::CommaLocale comma;
    ASSERT_TRUE(comma.active());
    standin::Host host;
    standin::LoadedAddon& k = startKeynotes(host);
    EXPECT_EQ(k.environmentDescription().rfind("Version 6.06 (build 89)\n", 0), 0u);
    stampProject(host, k, kPrefs606);
    host.openProject("/tmp/keynotes-comma.pln");
    EXPECT_TRUE(host.alerts().empty());
    host.saveProject();
    EXPECT_EQ(savedPrefs(host, k), kPrefs606);
}

} // namespace
