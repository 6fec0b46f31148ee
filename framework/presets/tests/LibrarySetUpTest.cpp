// The library configuration read again from its file on library changes, with its version and platform
// warnings, and the starter presets of an empty project database, from files of a test folder.
#include "PresetConfiguration.h"

#include "Src/Environment/DataFile.h"
#include "libraryparts/Library.h"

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

// The same, driven as the host drives the add-on: project events over a library whose parts carry the
// configuration and starter-presets files, with the test folder as the selected library folder.
class ProjectLibrary : public LibrarySetUp {
protected:
    void SetUp() override {
        // As the entry layer's registerFrameworkFactories does.
        Library::installProjectHooks();
        Library::registerFrameworkSourceCreators();
        Addon::setLibrarySupport(&presetLibrarySupport());
        Host::instance().releaseProject(); // the next project gets its library
        LibrarySetUp::SetUp();
        ASSERT_NE(Host::instance().getLibrary(), nullptr);
        host_->library().folders() = {{folder_.string() + "/"}};
        host_->library().selectedFolder() = 0;
    }
    void TearDown() override {
        LibrarySetUp::TearDown();
        Host::instance().releaseProject(); // its library goes through the hooks that made it
        Addon::setLibrarySupport(nullptr);
        Library::releaseSourceCreators();
        Project::hooks() = Project::Hooks{};
        PresetAddon::usesBoth = true;
    }
    // A macro part whose file is written to the test folder.
    void addPart(const std::string& name, const std::string& content, int second = 1) {
        standin::StoredPart part;
        part.type = hostapi::libtype::Macro;
        part.documentName = name;
        part.fileName = name + ".xml";
        part.location = write(name + ".xml", content, second);
        host_->library().addPart(std::move(part));
    }
    static std::string starter(const char* name) {
        return "<kestrovaPresets><presetDatabase><records><testWall key=\"" + keyText('1') + "\"><name>" + name +
               "</name></testWall></records></presetDatabase></kestrovaPresets>";
    }
    bool exists(const char* name) const {
        return std::filesystem::exists(folder_ / "Kestrova" / "Interface Images" / name);
    }
};

TEST_F(ProjectLibrary, NewProjectTakesTheStarterPresetsOfTheHostLanguage) {
    const struct {
        const char* language;
        bool languagePart;
        const char* name; // "" when nothing is loaded
    } cases[] = {
        {"DEU", true, "Deutsch"},
        {"DEU", false, "International"}, // no part for the language: the "INT" part
        {"", true, "International"},     // no language from the host counts as "INT"
        {"FRA", false, ""},              // neither part exists without the "INT" one
    };
    for (const auto& c : cases) {
        host_->library().reset();
        if (c.languagePart)
            addPart("Kestrova Test Starter Presets-DEU", starter("Deutsch"));
        if (*c.name && std::string(c.name) == "International")
            addPart("Kestrova Test Starter Presets-INT", starter("International"));
        host_->model().language = c.language;
        host_->newProject();
        if (*c.name) {
            ASSERT_EQ(db()->size(), 1u) << c.language;
            EXPECT_EQ(nameAt(keyOf('1')), c.name);
        } else {
            EXPECT_EQ(db()->size(), 0u) << c.language;
        }
    }
    // A database that already holds records is not filled again by a later open.
    host_->library().reset();
    addPart("Kestrova Test Starter Presets-INT", starter("International"));
    host_->model().language = "INT";
    put<TestDoor>(keyOf('2'), "Oak");
    host_->raiseProjectEvent(1);
    EXPECT_EQ(db()->size(), 1u);
}

TEST_F(ProjectLibrary, LibraryChangeReadsTheConfigurationPartOncePerFile) {
    host_->raiseProjectEvent(0x200000); // no configuration part: nothing read, nothing shown
    KestrovaLibrary* library = addon()->getKestrovaLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->getPresets().size(), 0u);

    addPart("Kestrova Test Library Configuration", configuration("6.05", 21), 1);
    const std::size_t alerts = host_->alerts().size();
    host_->raiseProjectEvent(0x200000);
    host_->raiseProjectEvent(0x200000);
    EXPECT_EQ(library->getPresets().size(), 2u);
    ASSERT_EQ(host_->alerts().size(), alerts + 1);
    EXPECT_NE(host_->alerts().back().largeText.find("6.05"), std::string::npos);
    // The file changes: it is read again and warns again.
    write("Kestrova Test Library Configuration.xml", configuration("6.06", 22), 2);
    host_->raiseProjectEvent(0x200000);
    ASSERT_EQ(host_->alerts().size(), alerts + 2);
    EXPECT_NE((host_->alerts().back().largeText + host_->alerts().back().smallText).find("ArchiCAD 22"),
              std::string::npos);
}

TEST_F(ProjectLibrary, InterfaceImagesAreMadeAndRegisteredOnlyWhenMissing) {
    // A new project makes and registers all four in the selected folder, since the add-on uses presets and
    // zoom images (those made in the embedded library while the fixture started stay as they are).
    const std::int32_t before = host_->library().count();
    host_->newProject();
    const char* const all[] = {"Zoom_Window_0_nocache.bmp", "Zoom_Window_1_nocache.bmp", "Preset_Refresh_0_nocache.gdl",
                               "Preset_Refresh_1_nocache.gdl"};
    for (const char* name : all)
        EXPECT_TRUE(exists(name)) << name;
    const std::int32_t parts = host_->library().count();
    EXPECT_EQ(parts - before, 4);
    EXPECT_EQ(host_->library().part(before + 1)->type, hostapi::libtype::Picture);
    EXPECT_EQ(host_->library().part(before + 3)->type, hostapi::libtype::Macro);
    EXPECT_EQ(host_->library().part(before + 3)->callerValue, std::int32_t(hostapi::fourCC("GSAC")));
    host_->newProject();
    EXPECT_EQ(host_->library().count(), parts);

    // Zoom images only: the pictures alone.
    std::filesystem::remove_all(folder_ / "Kestrova");
    writeInterfaceImages(false, true);
    EXPECT_TRUE(exists(all[0]) && exists(all[1]));
    EXPECT_FALSE(exists(all[2]) || exists(all[3]));

    // An add-on that uses neither touches no folder.
    std::filesystem::remove_all(folder_ / "Kestrova");
    writeInterfaceImages(false, false);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Kestrova"));
}

} // namespace
