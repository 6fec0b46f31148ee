#include <gtest/gtest.h>

#include <memory>

#include "EnvironmentFixture.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/System.h"

namespace kestrova::testing {
namespace {

using SystemTest = EnvironmentTest;

TEST_F(SystemTest, FoldersUnderTheTestRoot) {
    areas().system.setFolderRoot(root());
    std::unique_ptr<Directory> user(System::getUserAppDataFolder());
    std::unique_ptr<Directory> common(System::getCommonAppDataFolder());
    ASSERT_TRUE(user && common);
    EXPECT_EQ(bytes(user->getPath()), root() + "home/.local/share/");
    EXPECT_EQ(bytes(common->getPath()), root() + "usr/local/share/");
    areas().inputOutput.setSpecialLocation(6, root() + "tmp");
    std::unique_ptr<Directory> temp(System::getIOSpecialFolder6());
    ASSERT_TRUE(temp);
    EXPECT_EQ(bytes(temp->getPath()), root() + "tmp/");
    EXPECT_FALSE(temp->isValid()); // named by the host, not made
    std::unique_ptr<Directory> home(System::getIOSpecialFolder17());
    EXPECT_EQ(home == nullptr, std::getenv("HOME") == nullptr);
    EXPECT_EQ(System::getHostSpecialFolder6(), nullptr); // no host answers 'GSPF' here
}

TEST_F(SystemTest, ShellOpenLaunchesWithoutAShellAndGivesTheRealResult) {
    EXPECT_TRUE(System::shellOpen(String("https://example.org/help")));
    EXPECT_TRUE(System::shellOpen(String("/opt/update/installer"), String("\"--silent; rm -rf /\"")));
    const auto& launches = areas().system.launches();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0], (std::vector<std::string>{"xdg-open", "https://example.org/help"}));
    EXPECT_EQ(launches[1], (std::vector<std::string>{"/opt/update/installer", "--silent; rm -rf /"}));
    areas().system.setLaunchResult(hostapi::ioerr::NotFound);
    EXPECT_FALSE(System::shellOpen(String("/missing")));

    areas().system.setExecuteLaunches(true);
    EXPECT_TRUE(System::shellOpen(String("true"), String("ignored")));
    EXPECT_FALSE(System::shellOpen(String("/nonexistent/program"), String("x")));
}

TEST_F(SystemTest, KeyState) {
    EXPECT_FALSE(System::isKeyDown(3));
    areas().system.setKeyDown(32, true);
    EXPECT_TRUE(System::isKeyDown(1));
    areas().system.setKeyDown(32, false);
    EXPECT_FALSE(System::isKeyDown(1));
    areas().system.setKeyDown(18, true);
    areas().system.setKeyDown(18, false);
    EXPECT_TRUE(System::isKeyDown(2)); // pressed since the last query
    EXPECT_FALSE(System::isKeyDown(2));
}

TEST_F(SystemTest, RegistryValues) {
    String value("unchanged");
    EXPECT_FALSE(System::getRegistryString(String("Kestrova"), String("Update"), String("Path"), value, true, 0));
    EXPECT_EQ(bytes(value), "unchanged");
    EXPECT_TRUE(
        System::setRegistryString(String("Kestrova"), String("Update"), String("Path"), String("/opt/k"), false, 0));
    EXPECT_FALSE(System::getRegistryString(String("Kestrova"), String("Update"), String("Path"), value, true, 0));
    EXPECT_FALSE(System::getRegistryString(String("Kestrova"), String("Update"), String("Path"), value, false, 1));
    EXPECT_TRUE(System::getRegistryString(String("Kestrova"), String("Update"), String("Path"), value, false, 7));
    EXPECT_EQ(bytes(value), "/opt/k");
    const auto& store = areas().system.registry();
    EXPECT_EQ(store.count({false, 0, "SOFTWARE\\Kestrova\\Update", "Path"}), 1u);
    EXPECT_EQ(System::getPlatformSign(), 0x5757);
}

} // namespace
} // namespace kestrova::testing
