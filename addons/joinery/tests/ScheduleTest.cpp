// The schedule record: its members as written and read back, the dimension style and the text styles,
// the default master layout, the setters and the worksheet of a schedule.
#include "data/Schedule.h"
#include "JoineryFixture.h"
#include "data/ScheduleDatabase.h"

#include "model/Navigator.h"
#include "standin/NavigatorTree.h"

#include <fstream>
#include <sstream>

namespace joinerytest {
namespace {

// A master layout has two identifiers: that of its database and that of its navigator item.
// Schedules hold the item's, so the tests compare masterID with kItemA to kItemC and use the
// database ones to register and remove layouts.
constexpr hostapi::Guid kMasterA{0x3A57, 1}, kMasterB{0x3A57, 2}, kMasterC{0x3A57, 3};
constexpr hostapi::Guid kItemA{0x4000, 1}, kItemB{0x4000, 2}, kItemC{0x4000, 3};
constexpr hostapi::Guid kProjectRoot{0x7001, 0}, kBookRoot{0x7004, 0};
// A fixed key keeps the written text the same on each run, as the comparison with the golden file
// needs, and lets a test find the record again after reopening the project.
const char kKey[] = "00000001-0000-0000-0000-000000000000";

// Reads in binary mode so that line ends are compared as stored. A file that cannot be opened
// gives an empty text, which then fails the comparison.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The element of a package in a saved block.
std::string elementOf(const std::string& block, const std::string& tag) {
    // Finds the first opening tag without attributes and the first closing tag. The closing tag is
    // tag.size() + 3 characters long, so for "<a>x</a>" the positions are 0 and 4 and the length
    // is 4 + 1 + 3 = 8. The result is empty when either tag is missing.
    const std::size_t at = block.find("<" + tag + ">");
    const std::size_t end = block.find("</" + tag + ">");
    return at == std::string::npos || end == std::string::npos ? std::string()
                                                               : block.substr(at, end - at + tag.size() + 3);
}

// Fonts (Arial among them), pens, layers 1 to 8 (3 and 7 hidden), a plan whose current storey has index
// 2, and a navigator with two master layouts in its layout book.
class ScheduleTest : public JoineryTest {
protected:
    // Attributes, storeys and layouts are put in place first and the project is opened last, so
    // that it knows them when a test makes its first schedule.
    void SetUp() override {
        JoineryTest::SetUp();
        standin::AttributeTable& attributes = standin::elementAreas().attributes;
        // Arial stands second, so a style that simply took the first font would not give the name
        // the tests expect.
        for (const char* font : {"Helvetica", "Arial", "Times"}) {
            hostapi::AttributeRecord record;
            record.header = {hostapi::attrtype::Font, 0, 0, font};
            attributes.setAttribute(record);
        }
        for (std::int16_t pen = 1; pen <= 10; ++pen)
            attributes.setPen(pen, 0, 0, 0, 0.1);
        // With 3 and 7 hidden, the visible layers are 1, 2, 4, 5, 6 and 8, the set that
        // storeVisibleLayers must give.
        for (std::int16_t layer = 1; layer <= 8; ++layer)
            attributes.setLayer(layer, "Layer " + std::to_string(layer),
                                layer == 3 || layer == 7 ? hostapi::layerflag::Hidden : 0);
        standin::DatabaseRegistry& views = standin::elementAreas().elements.registry();
        views.storeys = {{0, 0, 0.0, "Ground", 0}, {1, 1, 3.0, "First", 0}, {2, 2, 6.0, "Second", 0}};
        // The current storey is neither the first nor index 0, so a new schedule's storey index of
        // 2 cannot be a plain default.
        views.currentStorey = 2;
        addMaster(kMasterA, kItemA, "A3");
        addMaster(kMasterB, kItemB, "A1");
        standin::NavigatorTree& tree = host_->model().project.navigator;
        tree.addMap(1, "Project", kProjectRoot);
        host_->openProject("/tmp/ruzevuv-schedule.pln");
    }
    // Registers the layout twice, as a database and as a navigator item, joined by dbGuid.
    // Removing a layout therefore takes two steps as well. A project that is already open learns
    // of a new layout when it is opened again.
    void addMaster(hostapi::Guid database, hostapi::Guid item, const std::string& name) {
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::MasterLayout;
        info.databaseGuid = database;
        standin::setFieldText(info.text1, name);
        standin::elementAreas().elements.registry().add(info);
        standin::NavigatorTree& tree = host_->model().project.navigator;
        // The layout book is created with the first master layout, and later calls add to the same
        // root.
        if (!tree.findMap(4))
            tree.addMap(4, "Layouts", kBookRoot);
        hostapi::NavigatorItem r;
        standin::setNavigatorText(r.name, name);
        r.guid = item;
        r.itemType = 15;
        r.dbKind = hostapi::dbkind::MasterLayout;
        r.dbGuid = database;
        tree.addItem(kBookRoot, r);
    }
    // The project's schedule database written out.
    std::string savedSchedules() {
        // The block is brought up to date by saving, so the project must be saved before the
        // element is cut out of it.
        host_->saveProject();
        return elementOf(block(), "scheduleDatabase");
    }
    // The schedule read from a 'TBSD' element holding one record with these members.
    std::shared_ptr<Schedule> readSchedule(const std::string& members) {
        // Replaces the project's whole block and opens the project again, which is what reads it.
        // The record carries kKey, by which it is looked up. The result is null when the block was
        // not accepted.
        setBlock(std::string("<scheduleDatabase><records><schedule key=\"") + kKey +
                 "\" edit=\"2024-01-01T00:00:00Z\"><name>S</name>" + members +
                 "</schedule></records></scheduleDatabase>");
        host_->openProject("/tmp/ruzevuv-schedule.pln");
        return findProjectSchedules()->findRecord(Guid(String(kKey)), false);
    }
    // The reference points into the open project's database. After openProject the tests look the
    // record up again by kKey and no longer use this one.
    static Schedule& insert(const char* name = "Door Schedule") {
        ScheduleDatabase& db = *findProjectSchedules();
        return *db.findRecord(db.insertRecord(Guid(), String(name), Guid(String(kKey))), false);
    }
};

TEST_F(ScheduleTest, ADefaultRecordAsWrittenAndReadBack) {
    Schedule& schedule = insert();
    EXPECT_EQ(schedule.masterID, Guid(kItemB)); // the later master layout
    EXPECT_EQ(schedule.storeyID.index, 2);
    const std::string written = savedSchedules();
    // The whole element is compared, so a changed member order, number format or default fails
    // here even if it would still read back.
    EXPECT_EQ(written, readFile(std::string(JOINERY_TEST_DIR) + "/golden/default-schedule.xml"));
    // "<cut" has no closing bracket, so a tag that merely begins that way counts too. The others
    // must match as complete tags.
    for (const char* absent : {"<cut", "<code>", "<id>", "<worksheetID>", "<labelOffset>", "<isDemolished>",
                               "<isExisting>", "<isNew>", "<isShowPhase>"})
        EXPECT_EQ(written.find(absent), std::string::npos) << absent;

    setBlock(block());
    host_->openProject("/tmp/ruzevuv-schedule.pln");
    const auto read = findProjectSchedules()->findRecord(Guid(String(kKey)), false);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getRecordName(), "Door Schedule");
    EXPECT_EQ(read->idStyle.font.getName(), "Arial");
    EXPECT_EQ(read->idStyle.size, 2.5);
    EXPECT_EQ(read->idStyle.pen.getIndex().index, 5);
    EXPECT_EQ(read->masterID, Guid(kItemB));
    // Saving again after the read catches members that the separate checks above do not name.
    EXPECT_EQ(savedSchedules(), written); // every member reads back as it was
}

TEST_F(ScheduleTest, WriteConditionsAndTheMendedMargins) {
    Schedule& schedule = insert();
    // True is the default and is left out when written, so false is the value that has to appear,
    // as 0.
    schedule.isDemolished = false;
    // The defaults are 20 for this margin and 40 for the gap. A zero must be written and read as a
    // real value, not taken for a missing one.
    schedule.topMargin = 0;
    schedule.horizontalGap = 0;
    // Given out of order and with a duplicate: 7, 3, 3 is stored as the set 3, 7 and written in
    // that order.
    schedule.visibleLayer = {7, 3, 3};
    const std::string written = savedSchedules();
    // The closing tag is part of the searched text, which shows that isDemolished is the last
    // member written and that the flags still at their defaults were left out.
    EXPECT_NE(written.find("<isIncludeCategory>1</isIncludeCategory><isDemolished>0</isDemolished></schedule>"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("<visibleLayer><layer>3</layer><layer>7</layer></visibleLayer>"), std::string::npos);
    EXPECT_NE(written.find("<topMargin>0</topMargin>"), std::string::npos);
    setBlock(block());
    host_->openProject("/tmp/ruzevuv-schedule.pln");
    const auto read = findProjectSchedules()->findRecord(Guid(String(kKey)), false);
    EXPECT_FALSE(read->isDemolished);
    EXPECT_EQ(read->topMargin, 0);
    EXPECT_EQ(read->horizontalGap, 0);
    EXPECT_EQ(read->visibleLayer, (Schedule::LayerSet{3, 7}));

    // Members that are not met keep their defaults.
    const auto bare = readSchedule("");
    EXPECT_TRUE(bare->isDemolished);
    EXPECT_EQ(bare->topMargin, 20);
    EXPECT_EQ(bare->horizontalGap, 40);
}

// Texts become numbers on reading: "radial" gives 4, "slash75" gives 17 and a bold flag of 1 gives
// face 1. A font the project lacks falls back to Arial. The storey 65535 is a 16-bit -1 (65535 -
// 65536) and must be written as 65535 again.
TEST_F(ScheduleTest, TheDimensionAndTextStylesAsRead) {
    const auto read = readSchedule("<dimension><textAlignment>radial</textAlignment><markerType>slash75</markerType>"
                                   "</dimension><idStyle><font>NoSuchFont</font><size>3</size><pen>7</pen>"
                                   "<isBold>1</isBold></idStyle><storeyID>65535</storeyID>");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->dimension.getTextAlignment(), 4);
    EXPECT_EQ(read->dimension.getMarkerType(), 17);
    EXPECT_EQ(read->idStyle.font.getName(), "Arial");
    EXPECT_EQ(read->idStyle.size, 3);
    EXPECT_EQ(read->idStyle.pen.getIndex().index, 7);
    EXPECT_EQ(read->idStyle.face, 1);
    EXPECT_EQ(read->storeyID.index, -1);
    const std::string written = savedSchedules();
    EXPECT_NE(written.find("<textAlignment>radial</textAlignment>"), std::string::npos) << written;
    EXPECT_NE(written.find("<markerType>slash75</markerType>"), std::string::npos);
    EXPECT_NE(written.find("<storeyID>65535</storeyID>"), std::string::npos);

    // A name that is none fails the read of the record, so of the project's block: nothing is taken,
    // and the user is told.
    const auto before = host_->alerts().size();
    // The alerts are counted as a difference, so earlier ones do not matter and exactly one new
    // alert is required.
    EXPECT_EQ(readSchedule("<dimension><textAlignment>sideways</textAlignment></dimension>"), nullptr);
    EXPECT_EQ(host_->alerts().size(), before + 1);
}

TEST_F(ScheduleTest, TheDefaultMasterLayoutIsHeldWhileItExists) {
    // With two layouts the later one is chosen. Adding a third does not change the choice, so it
    // is remembered and not worked out afresh for each schedule.
    EXPECT_EQ(Schedule().masterID, Guid(kItemB));
    addMaster(kMasterC, kItemC, "A0");
    host_->openProject("/tmp/ruzevuv-schedule.pln"); // the project knows the third one
    EXPECT_EQ(Schedule().masterID, Guid(kItemB));
    // Both the database and its navigator item have to go before the layout counts as gone. Of the
    // remaining A and C, the later one is then taken.
    standin::elementAreas().elements.registry().remove(hostapi::dbkind::MasterLayout, kMasterB);
    host_->model().project.navigator.removeItem(kItemB);
    host_->openProject("/tmp/ruzevuv-schedule.pln");
    EXPECT_EQ(Schedule().masterID, Guid(kItemC));
}

TEST_F(ScheduleTest, SettersTouchTheRecordOnAChange) {
    Schedule schedule;
    schedule.setWorksheetID(Guid(kItemA));
    const DateTime stamped = schedule.getEditTime();
    // Without moving the clock, a needless touch would leave the same time and go unnoticed.
    host_->clock().advance(1000000);
    schedule.setWorksheetID(Guid(kItemA));
    EXPECT_FALSE(stamped < schedule.getEditTime());
    schedule.setWorksheetID(Guid(kItemB));
    EXPECT_TRUE(stamped < schedule.getEditTime());

    host_->clock().advance(1000000);
    const DateTime before = schedule.getEditTime();
    // Takes the layers visible at this moment into the record. The set differs from that of a new
    // schedule, so the edit time must move on.
    schedule.storeVisibleLayers();
    EXPECT_EQ(schedule.visibleLayer, (Schedule::LayerSet{1, 2, 4, 5, 6, 8}));
    EXPECT_TRUE(before < schedule.getEditTime());
}

// The text is built piece by piece: "<CO>12" gives "Contains 12 ", "<OR>14" gives "Or 14 ", "<AN>"
// starts a new line with "And ", and "<NS>D" gives "Does Not Start With D ". Each piece ends in a
// space, which explains the one at the end. The flag puts "Type Code + " in front, but an empty
// filter stays empty even when it is set.
TEST_F(ScheduleTest, TheFilterText) {
    const ScheduleFilter filter{String("<CO>12<OR>14<AN><NS>D")};
    EXPECT_EQ(elementIDFilterText(filter, true),
              "Type Code + Element ID Contains 12 Or 14 \nAnd Does Not Start With D ");
    EXPECT_EQ(elementIDFilterText(filter, false), "Element ID Contains 12 Or 14 \nAnd Does Not Start With D ");
    EXPECT_EQ(elementIDFilterText(ScheduleFilter(), true), "");
}

} // namespace
} // namespace joinerytest
