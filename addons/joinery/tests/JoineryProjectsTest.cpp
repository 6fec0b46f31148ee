// Opening projects with Ruzevuv: current projects (XML data) are read and swept, older ones (any other
// data, or none) are kept for the migration of their schedules; the preference packages.
#include "JoineryFixture.h"
#include "data/JoineryEvents.h"
#include "data/JoineryPrefs.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace joinerytest {
namespace {

const char kDoorKey[] = "00000001-0000-0000-0000-000000000000";
const char kWindowKey[] = "00000002-0000-0000-0000-000000000000";

// The scale is the same for each schedule; the first test reads the 100 back.
std::string scheduleElement(const char* key, const char* name, const char* code) {
    return std::string("<schedule key=\"") + key + "\" edit=\"2024-01-01T00:00:00Z\"><name>" + name + "</name><code>" +
           code + "</code><scale>100</scale></schedule>";
}

// Two schedules, "Door Schedule" and "Window Schedule"; a 'DLDB' entry of 'TBSD' for the second, with
// its cut flag as given; "extracted" set.
std::string projectBlock(bool cut) {
    // The package elements follow each other without a common root. The deleted entry bears the
    // key of the window schedule, which ties the two together for the sweep. Its databaseID is
    // 'TBSD' taken as one number, 0x54425344 or 1413632836.
    return "<scheduleDatabase><records>" + scheduleElement(kDoorKey, "Door Schedule", "DS1") +
           scheduleElement(kWindowKey, "Window Schedule", "WS1") +
           "</records></scheduleDatabase><deletedDatabase><records><deletedRecord key=\"" + kWindowKey + "\"" +
           (cut ? " cut=\"1\"" : "") +
           " edit=\"2024-01-01T00:00:00Z\" databaseID=\"1413632836\"><name>Deleted</name></deletedRecord>"
           "</records></deletedDatabase><scheduleNotesPrefs><extracted>1</extracted></scheduleNotesPrefs>";
}

// Ahead of the migration handler, which consumes the request.
class Requests : public Subscriber {
public:
    Requests() { setPriority(1); }
    void getEventTypes(EventTypeList& types) override { types.emplace_back(kCategory, kind::RequestMigration); }
    // Returning false leaves the event unconsumed, so it goes on to the migration handler and
    // counting does not change what happens.
    bool handleEvent(Event&) override {
        ++count;
        return false;
    }
    int count = 0;
};

class JoineryProjectsTest : public JoineryTest {
protected:
    void SetUp() override {
        JoineryTest::SetUp();
        // The base set-up comes first, since it provides the add-on. The subscriber belongs to the
        // fixture, so it has to be taken back in TearDown before the fixture goes.
        joineryAddon()->subscribe(&requests_);
    }
    void TearDown() override {
        if (Host::instance().addon)
            Host::instance().addon->unsubscribe(&requests_);
        JoineryTest::TearDown();
    }
    // Needs an open project whose schedule database can be found.
    static ScheduleDatabase& schedules() { return *findProjectSchedules(); }
    static std::size_t scheduleCount() {
        // The database can hold entries with a null record. The comparison adds 1 for a real
        // record and 0 for such an entry.
        std::size_t n = 0;
        for (const auto& entry : schedules())
            n += entry.second != nullptr;
        return n;
    }
    static bool holds(const char* key) { return schedules().findRecord(Guid(String(key)), false) != nullptr; }
    static ScheduleNotesPrefs& notesPrefs() {
        return *dynamic_cast<ScheduleNotesPrefs*>(projectPackage(ScheduleNotesPrefs::kCode));
    }
    // A project without the package counts as one without entries.
    static std::size_t deletedCount() {
        const DeletedDatabase* deleted = findProjectDeletedSchedules();
        return deleted ? deleted->getDeletedRecords(ScheduleDatabase::kPackageCode)->size() : 0;
    }

    Requests requests_;
};

TEST_F(JoineryProjectsTest, AnXmlProjectIsReadAndSweptAfterAReceive) {
    setBlock(projectBlock(false));
    host_->openProject("/tmp/ruzevuv-xml.pln");
    // XML data are read as they are, so no migration is asked for.
    EXPECT_EQ(requests_.count, 0);
    ASSERT_EQ(scheduleCount(), 2u); // a plain open sweeps nothing
    const auto door = schedules().findRecord(Guid(String(kDoorKey)), false);
    EXPECT_EQ(door->getRecordName(), "Door Schedule");
    EXPECT_EQ(door->code, "DS1");
    EXPECT_EQ(door->scale, 100);
    EXPECT_TRUE(notesPrefs().extracted);

    // A team-work receive reads the packages again, then sweeps the purged schedule.
    host_->raiseProjectEvent(0x10000);
    // The door schedule has no deleted entry, so the sweep passes it over.
    EXPECT_TRUE(holds(kDoorKey));
    EXPECT_FALSE(holds(kWindowKey));

    // A module-data merge runs the same sweep.
    host_->openProject("/tmp/ruzevuv-xml.pln");
    // The sweep changed the records in memory and not the planted block, so opening the project
    // again brings the window schedule back and the merge has something to remove.
    ASSERT_TRUE(holds(kWindowKey));
    host_->mergeModuleData(*addon_, 1, nullptr, nullptr);
    EXPECT_FALSE(holds(kWindowKey));

    // An entry whose cut flag is set keeps its schedule.
    setBlock(projectBlock(true));
    host_->openProject("/tmp/ruzevuv-xml.pln");
    host_->raiseProjectEvent(0x10000);
    EXPECT_TRUE(holds(kWindowKey));
    EXPECT_EQ(requests_.count, 0);
}

TEST_F(JoineryProjectsTest, DataThatIsNotXmlIsKeptForTheMigration) {
    // Absent bytes mean that no block is stored, which is not the same as an empty one. Both lead
    // to one request, but the kept version is 1 for the empty block and 0 for none. The kept
    // platform is 2 for data from Windows and 1 for PlatformMacNew.
    struct Case {
        std::optional<std::string> bytes;
        std::uint16_t platform;
        std::int32_t keptPlatform;
    };
    const Case cases[] = {{std::string(), hostapi::PlatformWindows, 2},
                          {std::string("{\"schedules\": []}"), hostapi::PlatformMacNew, 1},
                          {std::nullopt, hostapi::PlatformWindows, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes ? *c.bytes : "no block");
        // The subscriber lives through the whole loop, so its count is set back for each case.
        requests_.count = 0;
        setBlock(c.bytes, c.platform);
        host_->openProject("/tmp/ruzevuv-older.pln");
        EXPECT_EQ(requests_.count, 1);
        EXPECT_EQ(scheduleCount(), 0u);
        const MemoryBlock& kept = joineryAddon()->getLegacyBlock();
        // The data pointer may be null for an empty block, and a string cannot be built from null,
        // so an empty text is used then.
        EXPECT_EQ(std::string(kept.getData() ? kept.getData() : "", std::size_t(kept.getSize())),
                  c.bytes ? *c.bytes : "");
        EXPECT_EQ(joineryAddon()->getLegacyPlatform(), c.keptPlatform);
        EXPECT_EQ(joineryAddon()->getLegacyVersion(), c.bytes ? 1 : 0);
    }
}

// Nothing of one project stays in the next: one without data after one with schedules, and a new project
// after a closed one.
TEST_F(JoineryProjectsTest, TheNextProjectStartsWithoutThePreviousOnesData) {
    setBlock(projectBlock(true));
    host_->openProject("/tmp/ruzevuv-a.pln");
    ASSERT_EQ(scheduleCount(), 2u);
    ASSERT_EQ(deletedCount(), 1u);
    ASSERT_TRUE(notesPrefs().extracted);
    // This change is in memory only and the flag is false by default, so finding it set in the
    // next project would mean that the package was carried over.
    dynamic_cast<DisplayPrefs*>(projectPackage(DisplayPrefs::kCode))->expanded[2] = true;

    // Without a block nothing is read that could cover old values, so whatever the first project
    // left behind would show.
    setBlock(std::nullopt);
    host_->openProject("/tmp/ruzevuv-b.pln");
    EXPECT_EQ(scheduleCount(), 0u);
    EXPECT_EQ(deletedCount(), 0u);
    EXPECT_FALSE(notesPrefs().extracted);
    EXPECT_FALSE(dynamic_cast<DisplayPrefs*>(projectPackage(DisplayPrefs::kCode))->expanded[2]);

    setBlock(projectBlock(true));
    host_->openProject("/tmp/ruzevuv-a.pln");
    ASSERT_EQ(scheduleCount(), 2u);
    // Here the project is closed before the next one, whereas above the second was opened straight
    // over the first.
    host_->closeProject();
    host_->newProject();
    EXPECT_EQ(scheduleCount(), 0u);
    EXPECT_EQ(deletedCount(), 0u);
}

// A new project has no older notes to migrate; a saved project opened keeps its stored flag.
TEST_F(JoineryProjectsTest, ANewProjectHasItsNotesMarkedMigrated) {
    host_->newProject();
    EXPECT_TRUE(notesPrefs().extracted);
    setBlock(std::nullopt);
    host_->openProject("/tmp/ruzevuv-saved.pln"); // saved without the flag
    EXPECT_FALSE(notesPrefs().extracted);
    // A further project event must not set the flag either, as that would mark notes as migrated
    // that are still to be.
    host_->raiseProjectEvent(3);
    EXPECT_FALSE(notesPrefs().extracted);
}

TEST_F(JoineryProjectsTest, TheProjectPreferencePackages) {
    // "extracted" is kept with the project.
    host_->openProject("/tmp/ruzevuv-prefs.pln");
    // The flag goes through a save and an open: block() gives what was saved, and setBlock plants
    // it for the project opened next.
    notesPrefs().extracted = true;
    host_->saveProject();
    const std::string saved = block();
    EXPECT_NE(saved.find("<scheduleNotesPrefs><extracted>1</extracted></scheduleNotesPrefs>"), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("<joineryPreferences/>"), std::string::npos) << saved;
    setBlock(saved);
    host_->openProject("/tmp/ruzevuv-prefs.pln");
    EXPECT_TRUE(notesPrefs().extracted);

    // The roll-down states are not read: any children leave the defaults.
    setBlock("<joineryPreferences><a>0</a><b>1</b></joineryPreferences>");
    host_->openProject("/tmp/ruzevuv-prefs.pln");
    const auto* display = dynamic_cast<DisplayPrefs*>(projectPackage(DisplayPrefs::kCode));
    ASSERT_NE(display, nullptr);
    // The array is copied to a vector so that its four flags are compared at once. By default only
    // the first is true.
    EXPECT_EQ(std::vector<bool>(std::begin(display->expanded), std::end(display->expanded)),
              (std::vector<bool>{true, false, false, false}));
}

// Sub-directories are searched and the first match is returned, or an empty path if there is none.
// A root that does not exist makes the iterator throw.
std::filesystem::path findFile(const std::filesystem::path& root, const std::string& name) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().filename() == name)
            return entry.path();
    return {};
}

// Binary mode keeps the line ends, so the text can be edited and written back with no other
// difference. A file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(JoineryProjectsTest, ThePalettePreferencesLiveInTheUserFile) {
    // The order matters: the file is looked for once the host has quit, edited while none runs,
    // and read again by the host that startHost makes.
    host_->quit();
    const std::filesystem::path file = findFile(root_, "com.kestrovagroup.kestrovatamberlo.xml");
    ASSERT_FALSE(file.empty());
    std::string text = readFile(file);
    const std::size_t at = text.find("<scheduleNotesPalettePrefs>");
    const std::size_t end = text.find("</scheduleNotesPalettePrefs>");
    ASSERT_NE(end, std::string::npos) << text;
    ASSERT_NE(text.find("<managedCollapsed>0</managedCollapsed>", at), std::string::npos) << text;
    // The range replaced stops before the closing tag, so the element stays whole.
    // managedCollapsed is no longer in it, and the palette must then have it as false.
    text.replace(at, end - at, "<scheduleNotesPalettePrefs><liveEdit>1</liveEdit><pinned>1</pinned>");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the host starts.
    std::ofstream(file, std::ios::binary) << text;

    startHost();
    const auto* palette = dynamic_cast<ScheduleNotesPalettePrefs*>(
        joineryAddon()->findPackageInContext(ScheduleNotesPalettePrefs::kCode, 1));
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->liveEdit);
    EXPECT_FALSE(palette->managedCollapsed);
}

} // namespace
} // namespace joinerytest
