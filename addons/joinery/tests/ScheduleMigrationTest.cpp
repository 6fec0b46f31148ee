// Projects of older releases: opening one asks for the migration, which runs from the host's event loop
// as one undo step over the worksheets' page-layout data, then over the project block.
#include "LegacyFixture.h"
#include "data/JoineryEvents.h"
#include "tools/ScheduleMigrationHandler.h"

#include "Src/Environment/Event.h"
#include "libraryparts/ParameterList.h"

#include <algorithm>

namespace joinerytest {
namespace {

using standin::PartParameter;

// The count-and-character constructor is needed: built from the literal "\0\0\0\0", the string
// would stop at the first zero byte and be empty. The same four bytes serve as the expected result
// of a migration and as planted input for a layout that was read before.
const std::string kMarker(4, '\0');

// The guids below are filled by plantOlderProject() alone; tests that plant just a project block
// must not use them.
class ScheduleMigrationTest : public LegacyProjectTest {
protected:
    // WS1 "Doors Level 1" (S-01) and WS2 "Windows" (S-02), each with a page-layout object of binary
    // schedule data (WS1's version 3 'MM', WS2's version 2 'WW'), WS1 with three schedule items; the
    // project block (version 2 'WW') holds "Block schedule".
    void plantOlderProject() {
        ws1_ = addWorksheet(1, "Doors Level 1", "S-01");
        ws2_ = addWorksheet(2, "Windows", "S-02");
        // The code "old" and the name "WS1" inside the data differ on purpose from the worksheet's
        // "S-01" and "Doors Level 1". The test expects the worksheet's values, so a schedule that
        // took its name or code from the binary data would be noticed.
        LegacyBody doors;
        doors.code = "old";
        doors.dimensions = 0x1 | 0x2;
        doors.masterIndex = kA3Index;
        // 0x9F is u-umlaut in Mac Roman and 0xFC is the same letter in Windows-1252. Each id is
        // stored with the matching platform sign, so both must come out as the UTF-8 bytes C3 BC;
        // reading one with the other's code page would break that check.
        doors.id = "<SW>T\x9F";
        LegacyBody windows;
        windows.dimensions = 0x8;
        // The test expects a top margin of 17 for this body, which equals 6 + 8 + 3, the two gaps
        // and the offset. Changing one of these numbers means revisiting that expectation.
        windows.gaps[0] = 6;
        windows.gaps[1] = 8;
        windows.offset = 3;
        // The expected master for index 99 is kItemA1, whereas the doors' kA3Index must lead to
        // kItemA3.
        windows.masterIndex = 99;
        windows.id = "<SW>T\xFC";
        // The version is passed twice, to the writer that lays out the body and to the user data
        // that announces it, and the byte order has to suit the platform sign. Keep these in step
        // or the bytes no longer fit their description.
        layout1_ =
            addObject(ws1_, pageLayoutPart_, {}, userData(pageData("WS1", doors, 3, true), 3, hostapi::PlatformMacNew));
        layout2_ = addObject(ws2_, pageLayoutPart_, {},
                             userData(pageData("WS2", windows, 2, false), 2, hostapi::PlatformWindows));
        const auto item = [&](std::vector<PartParameter> parameters) {
            return addObject(ws1_, itemPart_, std::move(parameters), userData("old schedule data", 2, 0x4D4D));
        };
        // Three cases of the name change: a name ending in 20 without a version_number becomes
        // "Kestrova Casement 21", the same ending with version_number 2 stays, and a name without
        // the number stays. The test addresses them by index, so the order matters.
        items_ = {item({PartParameter::text("kestWiDoName", "Kestrova Casement 20")}),
                  item({PartParameter::text("kestWiDoName", "Kestrova Pivot 20"),
                        PartParameter::number("version_number", hostapi::paramtypeid::Integer, 2)}),
                  item({PartParameter::text("kestWiDoName", "Kestrova Door A")})};
        // This block is a decoy: if it were read as well, the test would find three records
        // instead of two.
        setLegacyBlock(legacyBlock({{"Block schedule", LegacyBody()}}, 2, false), 2, hostapi::PlatformWindows);
    }
    static std::string pageData(const std::string& name, const LegacyBody& body, int version, bool bigEndian) {
        LegacyWriter w(bigEndian);
        w.text(name);
        body.write(w, version);
        return w.bytes();
    }
    static std::string text(const hostapi::Guid& guid, const char* name) {
        for (const PartParameter& p : *elements().parameters(guid))
            if (p.name == name)
                return p.texts.empty() ? std::string() : p.texts[0];
        return "<none>";
    }
    std::vector<std::string> undoNames() const {
        std::vector<std::string> names;
        for (const standin::UndoStep& step : host_->undoSteps())
            names.push_back(step.name);
        return names;
    }
    static ScheduleMigrationHandler& handler() { return *joineryAddon()->getMigrationHandler(); }

    hostapi::Guid ws1_, ws2_, layout1_, layout2_;
    std::vector<hostapi::Guid> items_;
};

TEST_F(ScheduleMigrationTest, TheWorksheetsPageLayoutsBecomeSchedulesInOneUndoStep) {
    plantOlderProject();
    host_->openProject("/tmp/ruzevuv-older.pln");
    // Asked for inside the open, run later.
    EXPECT_EQ(host_->pendingTaskCount(), 1u);
    EXPECT_TRUE(host_->undoSteps().empty());
    // Drops what the open itself logged, so that the search below sees calls of the deferred run
    // only.
    host_->log().clear();
    host_->runPendingTasks();
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Migrate Schedules"});
    // The last worksheet first: the first worksheet made current is WS2.
    std::string first;
    for (const standin::LogEntry& e : host_->log().entries())
        if (e.service == "CDAT" && e.args.find("kind 12") != std::string::npos) {
            first = e.args;
            break;
        }
    // Without a matching log entry, first stays empty and this fails too.
    EXPECT_NE(first.find(hostapi::guidToText(ws2_)), std::string::npos) << first;

    // The worksheets yielded schedules, so the project block is not read.
    ASSERT_EQ(records().size(), 2u);
    const auto doors = named("Doors Level 1");
    const auto windows = named("Windows");
    ASSERT_NE(doors, nullptr);
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(utf8(doors->code), "S-01");
    EXPECT_EQ(utf8(windows->code), "S-02");
    EXPECT_EQ(doors->worksheetID, Guid(worksheetItem(1)));
    EXPECT_EQ(windows->worksheetID, Guid(worksheetItem(2)));
    EXPECT_EQ(doors->topMargin, 0.0);
    EXPECT_EQ(doors->horizontalGap, 20.0);
    EXPECT_EQ(doors->verticalGap, 10.0);
    EXPECT_EQ(doors->masterID, Guid(kItemA3));
    EXPECT_EQ(windows->topMargin, 17.0);
    EXPECT_EQ(windows->horizontalGap, 5.0);
    EXPECT_EQ(windows->verticalGap, 5.0);
    EXPECT_EQ(windows->masterID, Guid(kItemA1));
    EXPECT_EQ(utf8(doors->id), "<SW>T\xC3\xBC");
    EXPECT_EQ(utf8(windows->id), "<SW>T\xC3\xBC");

    // What was read is marked with the empty 4-byte block.
    std::vector<hostapi::Guid> marked = {layout1_, layout2_};
    // Items whose name stays unchanged are included: they are marked just like the renamed one.
    marked.insert(marked.end(), items_.begin(), items_.end());
    for (const hostapi::Guid& guid : marked) {
        hostapi::UserData data;
        ASSERT_EQ(elements().getUserData(guid, data), hostapi::err::NoError);
        EXPECT_EQ(std::string(data.data.begin(), data.data.end()), kMarker);
        EXPECT_EQ(data.flags, 12u);
        EXPECT_EQ(data.dataVersion, 1);
        EXPECT_EQ(data.platformSign, 0);
    }
    EXPECT_EQ(text(items_[0], "kestWiDoName"), "Kestrova Casement 21");
    EXPECT_EQ(text(items_[1], "kestWiDoName"), "Kestrova Pivot 20");
    EXPECT_EQ(text(items_[2], "kestWiDoName"), "Kestrova Door A");

    // Saved as XML, the project opens without a migration and keeps its zero margins.
    host_->saveProject();
    // rfind with position 0 can match only at the start, so this tests that the block begins with
    // '<'.
    EXPECT_EQ(block().rfind('<', 0), 0u);
    host_->openProject("/tmp/ruzevuv-older.pln");
    EXPECT_EQ(host_->pendingTaskCount(), 0u);
    // Still the one step of the first run; the second open added none.
    EXPECT_EQ(undoNames().size(), 1u);
    ASSERT_NE(named("Doors Level 1"), nullptr);
    EXPECT_EQ(named("Doors Level 1")->topMargin, 0.0);
}

// Without worksheet schedules the project block is read, into an empty database.
TEST_F(ScheduleMigrationTest, TheProjectBlockIsReadWhenNoWorksheetYieldsASchedule) {
    LegacyBody north, south;
    north.code = "N";
    south.code = "S";
    const std::string block = legacyBlock({{"North", north}, {"South", south}}, 2, true);
    // Version 1 uses the same bytes as version 2 and differs only in the stored number, so its
    // empty result comes from the version and not from the content.
    struct Case {
        const char* what;
        std::optional<std::string> bytes;
        std::int32_t version;
        bool markedLayout;
        std::vector<std::string> names;
    } cases[] = {
        {"version 2", block, 2, false, {"North", "South"}},
        {"version 1", block, 1, false, {}},
        {"no data", std::nullopt, 0, false, {}},
        {"page layouts read before", std::nullopt, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_->closeProject();
        // Each case expects exactly one step, so those of the previous case must go first.
        host_->model().undoSteps.clear();
        if (c.bytes)
            setLegacyBlock(*c.bytes, c.version, hostapi::PlatformMacNew);
        else
            setBlock(std::nullopt);
        if (c.markedLayout) {
            const hostapi::Guid sheet = addWorksheet(9, "Marked", "M");
            // Version 1, sign 0 and flags 12 are the state the first test finds after a migration.
            // Such a layout yields no schedule, and this case has no block to fall back on.
            addObject(sheet, pageLayoutPart_, {}, userData(kMarker, 1, 0, 12));
        }
        host_->openProject("/tmp/ruzevuv-block.pln");
        host_->runPendingTasks();
        // The undo step is expected even in the cases that produce no schedule.
        EXPECT_EQ(undoNames(), std::vector<std::string>{"Migrate Schedules"});
        std::vector<std::string> names;
        for (const auto& record : records())
            names.push_back(utf8(record->getRecordName()));
        // Sorted so that the check does not depend on the order of the records.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names);
        // The kept block is released after the run, also when its version gave no records.
        EXPECT_TRUE(joineryAddon()->getLegacyBlock().isEmpty());
    }
}

TEST_F(ScheduleMigrationTest, AfterAnotherProjectTheMigrationStartsFromAnEmptyDatabase) {
    setBlock(std::string("<scheduleDatabase><records><schedule key=\"00000001-0000-0000-0000-000000000000\" "
                         "edit=\"2024-01-01T00:00:00Z\"><name>A</name></schedule><schedule "
                         "key=\"00000002-0000-0000-0000-000000000000\" edit=\"2024-01-01T00:00:00Z\"><name>B</name>"
                         "</schedule></records></scheduleDatabase>"));
    host_->openProject("/tmp/ruzevuv-current.pln");
    // Makes sure A and B were really loaded; otherwise the final count of one would prove nothing
    // about emptying the database.
    ASSERT_EQ(records().size(), 2u);
    host_->closeProject();
    setLegacyBlock(legacyBlock({{"North", LegacyBody()}}, 2, true), 2, hostapi::PlatformMacNew);
    host_->openProject("/tmp/ruzevuv-block.pln");
    host_->runPendingTasks();
    ASSERT_EQ(records().size(), 1u);
    EXPECT_NE(named("North"), nullptr);
}

// The command migrates only what the handler asked for.
TEST_F(ScheduleMigrationTest, TheCommandActsOnlyWhileAMigrationIsPending) {
    setLegacyBlock(legacyBlock({{"North", LegacyBody()}}, 2, true), 2, hostapi::PlatformMacNew);
    // A project closed before its task runs is not migrated.
    host_->openProject("/tmp/ruzevuv-block.pln");
    EXPECT_TRUE(handler().isPending());
    host_->closeProject();
    EXPECT_FALSE(handler().isPending());
    // The close has already withdrawn the request, so whatever is still queued must run without
    // effect.
    host_->runPendingTasks();
    EXPECT_TRUE(host_->undoSteps().empty());

    // Another caller of 'MJSE' with nothing pending changes nothing.
    setBlock(std::string("<scheduleDatabase/>"));
    host_->openProject("/tmp/ruzevuv-current.pln");
    hostapi::ParamList* params = host_->newParamList();
    // A call with nothing pending still reports 0, so the result alone does not tell whether a
    // migration took place.
    EXPECT_EQ(host_->callCommand(addon_->moduleId(), kind::Migrate, 1, params, nullptr), 0);
    host_->freeParamList(params);
    EXPECT_TRUE(host_->undoSteps().empty());
    EXPECT_TRUE(records().empty());

    // A refused deferred call: the request is consumed, nothing is queued and the block stays kept.
    host_->closeProject();
    setLegacyBlock(legacyBlock({{"North", LegacyBody()}}, 2, true), 2, hostapi::PlatformMacNew);
    // Armed before the open, because the deferred call is made while the project opens.
    host_->injector().failOnce("commands", "callCommandFromEventLoop", hostapi::err::General);
    host_->openProject("/tmp/ruzevuv-block.pln");
    EXPECT_EQ(handler().getLastResult(), std::uint32_t(hostapi::err::General));
    EXPECT_FALSE(handler().isPending());
    EXPECT_EQ(host_->pendingTaskCount(), 0u);
    EXPECT_FALSE(joineryAddon()->getLegacyBlock().isEmpty());
    // After the refusal, a new request event must still be accepted by the handler.
    Event request(EventType(kCategory, kind::RequestMigration));
    EXPECT_TRUE(handler().handleEvent(request));
}

} // namespace
} // namespace joinerytest
