// The library configuration read again from its file on library changes, with its version and platform
// warnings, and the starter presets of an empty project database, from files of a test folder.
#include "PresetConfiguration.h"

#include "Src/Environment/DataFile.h"

#include <filesystem>
#include <fstream>

using namespace presetstest;

namespace {

class LibrarySetUp : public PresetTest {
protected:
    void SetUp() override {
        PresetTest::SetUp();
        folder_ = std::filesystem::temp_directory_path() / ("kestrova-presets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        PresetTest::TearDown();
    }
    // Writes the file and gives it a modification time of its own (seconds after 2020).
    std::string write(const std::string& name, const std::string& content, int second) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << content;
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::hours(24 * 365) + std::chrono::seconds(second));
        return path.string();
    }
    static std::string configuration(const char* version, int host) {
        std::string c = kConfiguration;
        c.replace(c.find("addonVersion=\"6.06\""), 19, std::string("addonVersion=\"") + version + "\"");
        c.replace(c.find("version=\"21\""), 12, "version=\"" + std::to_string(host) + "\"");
        return c;
    }
    bool reload(const std::string& path) {
        DataFile file(String(path.c_str()), hostapi::openmode::Read, false);
        return library_.reloadFrom(file, *addon());
    }

    std::filesystem::path folder_;
    KestrovaLibrary library_;
};

TEST_F(LibrarySetUp, ConfigurationIsReadOncePerFileTimeAndWarnsOnce) {
    const struct {
        const char* version;
        int host;
        const char* warning;
    } cases[] = {
        {"6.06", 21, ""},
        {"6.05", 21,
         "The loaded library for \"Kestrova Test\" is the wrong version. The library version is 6.05, but the add-on "
         "version is 6.06. Please check your loaded libraries or reinstall Kestrova Test"},
        {"6.06", 22,
         "The loaded library for \"Kestrova Test\" is not for this platform. The library is for ArchiCAD 22, but "
         "ArchiCAD 21 was expected. Please check your loaded libraries or reinstall Kestrova Test"},
        {"6.05", 22,
         "The loaded library for \"Kestrova Test\" is the wrong version. The library version is 6.05, but the add-on "
         "version is 6.06. Please check your loaded libraries or reinstall Kestrova Test"},
    };
    int second = 0;
    for (const auto& c : cases) {
        const std::size_t alerts = host_->alerts().size();
        const std::string path = write("Configuration.xml", configuration(c.version, c.host), ++second);
        EXPECT_TRUE(reload(path)) << c.version << " " << c.host;
        EXPECT_EQ(library_.getPresets().size(), 2u);
        if (*c.warning) {
            ASSERT_EQ(host_->alerts().size(), alerts + 1) << c.version << " " << c.host;
            EXPECT_EQ(host_->alerts().back().title, "Warning");
            EXPECT_EQ(host_->alerts().back().largeText + host_->alerts().back().smallText, c.warning);
        } else {
            EXPECT_EQ(host_->alerts().size(), alerts);
        }
        // The same file time again: the file is not read, and no warning comes twice.
        EXPECT_FALSE(reload(path));
        EXPECT_EQ(host_->alerts().size(), alerts + (*c.warning ? 1 : 0));
    }
    // A file that does not parse warns nothing and is read again at the next change.
    const std::string broken = write("Configuration.xml", "<kestrovaLibrary version=\"1\"><platform", ++second);
    const std::size_t alerts = host_->alerts().size();
    EXPECT_FALSE(reload(broken));
    EXPECT_FALSE(reload(broken));
    EXPECT_EQ(host_->alerts().size(), alerts);
    EXPECT_TRUE(reload(write("Configuration.xml", configuration("6.06", 21), second)));
}

TEST_F(LibrarySetUp, StarterPresetsFillOnlyAnEmptyDatabase) {
    const std::string styles = "<kestrovaPresets><presetDatabase><records><testWall key=\"" + keyText('1') +
                               "\"><name>Ash</name></testWall><testDoor key=\"" + keyText('2') +
                               "\"><name>Oak</name></testDoor></records></presetDatabase></kestrovaPresets>";
    const std::string path = write("Starter.xml", styles, 1);
    {
        DataFile file(String(path.c_str()), hostapi::openmode::Read, false);
        EXPECT_TRUE(db()->loadStarterPresetsFrom(file));
    }
    EXPECT_EQ(db()->size(), 2u);
    EXPECT_EQ(nameAt(keyOf('1')), "Ash");
    db()->removeRecord(keyOf('1'));
    DataFile again(String(path.c_str()), hostapi::openmode::Read, false);
    EXPECT_FALSE(db()->loadStarterPresetsFrom(again));
    EXPECT_EQ(db()->size(), 1u);
}

} // namespace
