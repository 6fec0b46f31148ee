// "Redimension Schedule Item" through the stand-in: a schedule's worksheet with three schedule objects of
// a part generated over the schedule family, each dimensioned by the stand-in's schedule-object behaviour
// (overall, shape and sash: three dimensions each).
#include "data/ScheduleDimensions.h"
#include "data/ScheduleObject.h"

#include "JoineryFixture.h"
#include "elements/Dimension.h"
#include "elements/DrawingIterator.h"
#include "elements/Object.h"
#include "model/EditManager.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabase.h"

#include <map>
#include <vector>

namespace joinerytest {

// The fixture sets up two schedules: the worksheet of "Door Schedule" gets three dimensioned
// objects, the one of "Window Schedule" stays empty. The tests take a snapshot with
// dimensionsByObject(), run the command with redimension() and compare. sheet_ is borrowed from
// the schedule, so it has to be fetched again once the add-on has renewed its drawings.
class RedimensionTest : public JoineryTest {
protected:
    void SetUp() override {
        JoineryTest::SetUp();
        host_->model().project.navigator.addMap(1, "Project", hostapi::Guid{0x7001, 0});
        addWorksheet(1, "Door Schedule", "DS1");
        addWorksheet(2, "Window Schedule", "WS1");
        host_->openProject("/tmp/ruzevuv-redimension.pln");
        // The test works through the framework as the add-on does, inside a host callback: the notifications
        // of its writes, which the door and window watchers observe, then keep the project's drawings.
        joineryAddon()->enterHostCallback(true);

        using standin::PartParameter;
        namespace type = hostapi::paramtypeid;
        // The part of the family itself has kScheduleFamily as its own id. Its size of 2 x 3
        // agrees with the parameters A and B and with the boxes handed to dimensionScheduleItem()
        // below.
        standin::StoredPart source;
        source.documentName = "Schedule Object";
        source.ownId = kScheduleFamily;
        source.behaviour = "scheduleObject";
        source.a = 2;
        source.b = 3;
        source.parameters = {PartParameter::number("A", type::Length, 2),
                             PartParameter::number("B", type::Length, 3),
                             PartParameter::grid("kestShowDims", type::Boolean, 4, 1, {0, 0, 0, 0}),
                             PartParameter::number("updateAll", type::Integer, 0),
                             PartParameter::grid("kestDimensions", type::Integer, 1, 7, {0, 0, 0, 0, 0, 0, 0}),
                             PartParameter::grid("kestDimensionHotspots", type::Length, 1, 2, {0, 0}),
                             PartParameter::number("kestSillHeight", type::Length, 0.9)};
        host_->library().addPart(source);
        // The copy keeps size and parameters but is tied to the family through parentId instead of
        // ownId, so the objects placed below have to be recognised by their part's parent.
        standin::StoredPart generated = source;
        generated.documentName = "Door_Schedule";
        generated.behaviour.clear();
        generated.ownId = "{00000000-0000-0000-0000-000000000000}-{00000000-0000-0000-0000-000000000000}";
        generated.parentId = kScheduleFamily;
        host_->library().addPart(generated);

        ScheduleDatabase& schedules = *findProjectSchedules();
        for (const char* name : {"Door Schedule", "Window Schedule"}) {
            const Guid key = schedules.insertRecord(Guid(), String(name), Guid());
            schedule_[name] = schedules.findRecord(key, false);
        }
        // A schedule names its worksheet by the navigator's Guid (0x4E00, n), not by the database
        // Guid (0x3025, n) which addWorksheet() gives to the same sheet.
        schedule_["Door Schedule"]->worksheetID = Guid(hostapi::Guid{0x4E00, 1});
        schedule_["Window Schedule"]->worksheetID = Guid(hostapi::Guid{0x4E00, 2});
        sheet_ = schedule_["Door Schedule"]->getWorksheet();
        ASSERT_NE(sheet_, nullptr);
        EditManager edits(false, false);
        // The objects are 2 wide and 5 apart, so their boxes span x = 0 to 2, 5 to 7 and 10 to 12
        // and do not touch.
        for (double x : {0.0, 5.0, 10.0}) {
            auto object = std::make_shared<Object>(String("Door_Schedule"), Host::instance().getLibrary());
            object->setPosition(CadPoint(x, 0, 0));
            ASSERT_TRUE(sheet_->storeElement(*object, true, true));
            ScheduleItem item(object, Cube(x, 0, 0, x + 2, 3, 0), String());
            dimensionScheduleItem(item, *schedule_["Door Schedule"], *sheet_, edits);
            // The order of placing is the index the tests use: objects_[1] is the middle object at
            // x = 5.
            objects_.push_back(object->getLinkGuid());
        }
    }
    void TearDown() override {
        joineryAddon()->leaveHostCallback();
        // The schedules are released before the base class takes down the host they were made in.
        schedule_.clear();
        JoineryTest::TearDown();
    }

    // Registers one worksheet in two places that must agree: the element registry knows it by its
    // database Guid, and the navigator maps its own Guid to that one. Both Guids share n, which
    // must therefore differ between worksheets.
    void addWorksheet(std::uint64_t n, const std::string& name, const std::string& id) {
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::Worksheet;
        info.databaseGuid = hostapi::Guid{0x3025, n};
        standin::setFieldText(info.text1, name);
        standin::setFieldText(info.text2, name);
        standin::setFieldText(info.text3, id);
        standin::elementAreas().elements.registry().add(info);
        host_->model().project.navigator.worksheetAdded(hostapi::Guid{0x4E00, n}, info.databaseGuid, name, id);
    }

    // The worksheet's dimensions by the object their first point is tied to: each one's Guid and line.
    struct Made {
        Guid guid;
        CadPoint line;
    };
    // Groups by the element at a dimension's first point, so an object without dimensions has no
    // entry and the map's size counts the dimensioned objects. Dimensions without points are left
    // out, as they have no element to be filed under.
    std::map<Guid, std::vector<Made>> dimensionsByObject() {
        std::map<Guid, std::vector<Made>> out;
        const Drawing::Filter filter(element_id(std::uint8_t(hostapi::elemtype::Dimension)), false, false, false);
        for (auto it = sheet_->makeIterator(filter, false); Element* e = it.get(); it.advance(true))
            if (auto* d = dynamic_cast<LinearDimension*>(e); d && d->getPointCount() > 0)
                out[d->getPoint(0)->getElementLink().getGuid()].push_back({d->getLinkGuid(), d->getPosition()});
        // Within a group the dimensions stand in the iterator's order. The tests compare two
        // snapshots index by index and so rely on new dimensions coming in the same order as the
        // old.
        return out;
    }

    // Runs the command as the menu does: prepared, then one transaction.
    bool redimension() {
        // When prepare() refuses, the && keeps the transaction from running, so a refusal and a
        // failed run both give false.
        RedimensionScheduleTransaction transaction;
        return transaction.prepare() && Host::instance().runTransaction(transaction);
    }

    std::map<std::string, std::shared_ptr<Schedule>> schedule_;
    Worksheet* sheet_ = nullptr;
    std::vector<Guid> objects_;
};

TEST_F(RedimensionTest, TheSelectedObjectsGetNewDimensionsInOneStepAndTheOthersKeepTheirs) {
    const auto before = dimensionsByObject();
    ASSERT_EQ(before.size(), 3u);
    // An extent unlike the bounds of the objects, so that the comparison at the end can tell a
    // kept zoom from one fitted to the contents.
    const Cube zoom(-1, -2, 0, 30, 20, 0);
    ASSERT_TRUE(sheet_->zoomTo(zoom));
    ASSERT_TRUE(Host::instance().activateDatabase(sheet_));
    standin::ElementDatabase& db = standin::elementAreas().elements;
    // The first and the last object are selected, which leaves an unselected one between them.
    ASSERT_TRUE(db.userSelects({objects_[0].getRecord(), objects_[2].getRecord()}));
    // The selection's notification renewed the add-on's drawings.
    sheet_ = schedule_["Door Schedule"]->getWorksheet();
    // Setting up and selecting may have asked for views already; cleared here, the counts below
    // belong to the command.
    db.viewRequests.clear();
    const std::size_t steps = host_->undoSteps().size();

    EXPECT_TRUE(redimension());

    ASSERT_EQ(host_->undoSteps().size(), steps + 1);
    EXPECT_EQ(host_->undoSteps().back().name, "Redimension Item");
    const auto& progress = standin::elementAreas().dialogs.progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().title, "Redimension Schedule");
    // The phase is 9 steps long although the two selected objects have only six dimensions between
    // them.
    EXPECT_EQ(progress.back().phaseNames,
              (std::vector<std::pair<std::string, std::int32_t>>{{"Updating Dimensions…", 9}}));
    const auto after = dimensionsByObject();
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& was = before.at(objects_[i]);
        const auto& now = after.at(objects_[i]);
        ASSERT_EQ(now.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            // The Guids must be equal exactly for i == 1: the middle object keeps its dimensions,
            // while the other two get new ones. The next check wants the same line position in
            // both cases, so a replaced dimension stands where the old one stood.
            EXPECT_EQ(now[k].guid == was[k].guid, i == 1) << k;
            EXPECT_EQ(now[k].line, was[k].line) << k;
        }
    }
    // Reading a request that was not made gives 0 through the map's operator[], so a missing
    // rebuild fails here as a wrong count.
    EXPECT_EQ(db.viewRequests[hostapi::code::Rebuild], 1);
    EXPECT_GE(db.viewRequests[hostapi::code::RebuildDatabase], 1);
    const std::unique_ptr<Cube> back(sheet_->getExtent(false));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, zoom);
    EXPECT_TRUE(host_->alerts().empty());
}

// Without a selection every schedule object of the worksheet is redimensioned; objects of other parts
// are passed over.
TEST_F(RedimensionTest, WithoutASelectionEveryScheduleObjectIsRedimensioned) {
    // Placed at x = 20, clear of the fixture's objects, and not passed to dimensionScheduleItem()
    // as they were.
    Object other(String("Schedule Object"), Host::instance().getLibrary());
    other.setPosition(CadPoint(20, 0, 0));
    ASSERT_TRUE(sheet_->storeElement(other, true, true));
    const auto before = dimensionsByObject();
    ASSERT_TRUE(Host::instance().activateDatabase(sheet_));
    ASSERT_TRUE(sheet_->clearSelection());
    EXPECT_TRUE(redimension());
    const auto after = dimensionsByObject();
    // The source part is of the schedule family itself: its object is redimensioned too.
    ASSERT_EQ(after.size(), 4u);
    // The Guids alone tell that the command has worked, since a new dimension may lie exactly
    // where the old one did.
    for (const Guid& object : objects_)
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_FALSE(after.at(object)[k].guid == before.at(object)[k].guid);
}

// Where the command cannot work it says why and changes nothing.
TEST_F(RedimensionTest, OnAnotherDrawingOrAWorksheetWithoutObjectsItTellsWhy) {
    // The drawing comes from a function because the cases change the schedule when they are
    // reached, not when the table is built.
    struct Case {
        const char* name;
        std::function<Drawing*()> current;
        std::int16_t kind;
        const char* message;
    };
    const Case cases[] = {
        {"the plan", [] { return static_cast<Drawing*>(Host::instance().getPlan()); }, -1,
         "This tool can only update worksheets created by the Tamberlo tool"},
        {"a worksheet of no schedule",
         [this] {
             // Clearing the id cuts the tie between schedule and worksheet. The sheet itself
             // remains and is found directly by its navigator Guid.
             schedule_["Window Schedule"]->worksheetID = Guid();
             return static_cast<Drawing*>(findWorksheet(Guid(hostapi::Guid{0x4E00, 2})));
         },
         -1, "This tool can only update worksheets created by the Tamberlo tool"},
        {"a schedule's worksheet without objects",
         [this] {
             // Restores the id the case before has cleared; without it the schedule would have no
             // worksheet to return.
             schedule_["Window Schedule"]->worksheetID = Guid(hostapi::Guid{0x4E00, 2});
             return static_cast<Drawing*>(schedule_["Window Schedule"]->getWorksheet());
         },
         -2, "No doors or windows could be found in this worksheet. Try updating the schedule instead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing* drawing = c.current();
        ASSERT_NE(drawing, nullptr);
        ASSERT_TRUE(Host::instance().activateDatabase(drawing));
        // Counted after the drawing is activated, so that the differences below come from the
        // command alone.
        const std::size_t steps = host_->undoSteps().size();
        const std::size_t alerts = host_->alerts().size();
        EXPECT_FALSE(redimension());
        EXPECT_EQ(host_->undoSteps().size(), steps);
        ASSERT_EQ(host_->alerts().size(), alerts + 1);
        EXPECT_EQ(host_->alerts().back().kind, c.kind);
        // The kind decides the title: -1 goes with "Error" and -2 with "Warning".
        EXPECT_EQ(host_->alerts().back().title, c.kind == -1 ? "Error" : "Warning");
        EXPECT_EQ(host_->alerts().back().largeText, c.message);
    }
}

} // namespace joinerytest
