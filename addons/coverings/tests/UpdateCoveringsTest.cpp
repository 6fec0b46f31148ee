// The update of coverings after their hosts changed, through the stand-in host with its modeller on:
// "Update Vozidoziz..." over a table of selections, each one undo step; the editor's series; and "Repair
// Vozidoziz..." of a wall covering.
#include "tools/UpdateCoverings.h"
#include "CoveringsFixture.h"
#include "data/WallCovering.h"

#include "elements/ElementSelection.h"
#include "libraryparts/TypedParameters.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"
#include "presets/settings/Setting.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/InputArea.h"
#include "standin/LibraryParts.h"
#include "standin/Modeller.h"

#include <memory>
#include <vector>

namespace coveringstest {

namespace {

class UpdateCoveringsTest : public CoveringsTest {
protected:
    void SetUp() override {
        CoveringsTest::SetUp();
        standin::setModellerOn(*host_, true);
        standin::elementAreas().attributes.setLayer(1, "Layer", 0);
        host_->model().project.toolDefault(Object::TypeCode, fourCC("CWCV")).record.header.layer = 1;
        host_->model().toolSettingsScript = [](const hostapi::ToolBoxItem&) {
            standin::elementAreas().dialogs.script(
                standin::DialogScript{32605, {}, {standin::DialogAction{standin::DialogAction::Kind::Ok}}});
            return true;
        };
        // A wall from (0, 0) to (5, 0) with a door, covered on its right side by the wall tool.
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Wall;
        r.header.layer = 1;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.wall.begin = {0, 0};
        r.wall.end = {5, 0};
        r.wall.thickness = 0.2;
        r.wall.referenceOffset = 0.1;
        r.wall.height = 3;
        r.wall.junctionPriority = 5 * 100 + 4200;
        wall = db().addElement(r);
        hostapi::ElementRecord d;
        d.header.typeID = hostapi::elemtype::Door;
        d.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        d.opening.owner = wall;
        d.opening.objLoc = 2.5;
        d.opening.width = 0.9;
        d.opening.height = 2.1;
        door = db().addElement(d);
        ASSERT_TRUE(db().userSelects({wall}));
        host_->input().queue({standin::InputStep::click(2.5, -1)});
        host_->chooseMenuItem("Wall Vozidoziz...");
        const std::vector<std::unique_ptr<WallCovering>> made = coverings();
        ASSERT_EQ(made.size(), 1u);
        covering = made[0]->getLinkGuid().getRecord();
        steps = host_->undoSteps().size();
    }
    static standin::ElementDatabase& db() { return standin::elementAreas().elements; }
    static std::vector<std::unique_ptr<WallCovering>> coverings() {
        Plan& plan = *Host::instance().getPlan();
        ElementSelection<Element> all;
        all.offerAll(plan, Drawing::Filter(0, element_id(Object::TypeCode), false, false, false));
        std::vector<std::unique_ptr<WallCovering>> found;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (auto* w = dynamic_cast<WallCovering*>(all.at(i)))
                found.emplace_back(w->clone());
        return found;
    }
    std::unique_ptr<WallCovering> theCovering() const {
        Plan& plan = *Host::instance().getPlan();
        std::unique_ptr<Element> e(plan.getElement(ElementLink(Guid(covering), &plan)));
        return std::unique_ptr<WallCovering>(dynamic_cast<WallCovering*>(e.release()));
    }
    static double length(WallCovering& c) {
        auto* p = dynamic_cast<LengthParameter*>(c.findParameter(String("ac_wall_length")));
        return p ? p->getValue(0, 0) : -1.0;
    }
    static bool refSide(WallCovering& c) {
        auto* p = dynamic_cast<BooleanParameter*>(c.findParameter(String("ac_refside")));
        return p && !p->getValues().empty() && p->getValues().front();
    }

    hostapi::Guid wall, door, covering;
    std::size_t steps = 0;
};

// The wall grows to 6 long; each selection refreshes its covering in one undo step "Update Vozidoziz".
TEST_F(UpdateCoveringsTest, TheSelectionsHostsAreRefreshed) {
    const struct {
        const char* what;
        std::vector<hostapi::Guid> selection;
    } cases[] = {
        {"a door", {door}},
        {"a covering", {covering}},
        {"the wall and its door", {wall, door}},
    };
    std::vector<std::size_t> copies;
    double end = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        end += 1;
        db().stored(wall)->wall.end = {end, 0};
        ASSERT_TRUE(db().userSelects(c.selection));
        host_->log().clear();
        host_->chooseMenuItem("Update Vozidoziz...");
        ASSERT_EQ(host_->undoSteps().size(), ++steps);
        EXPECT_EQ(host_->undoSteps().back().name, "Update Vozidoziz");
        const std::unique_ptr<WallCovering> refreshed = theCovering();
        ASSERT_TRUE(refreshed);
        EXPECT_NEAR(length(*refreshed), end, 1e-9);
        EXPECT_TRUE(refSide(*refreshed));
        EXPECT_EQ(coverings().size(), 1u);
        copies.push_back(host_->log().count("elements", "createElement"));
        std::vector<hostapi::Neighbour> after;
        db().getSelection(after);
        ASSERT_EQ(after.size(), c.selection.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].guid, c.selection[i]);
    }
    EXPECT_GT(copies[0], 0u);
    // The wall and its door together refresh the wall once: as many temporary copies as the door alone.
    EXPECT_EQ(copies[2], copies[0]);
}

TEST_F(UpdateCoveringsTest, AnEmptySelectionDoesNothing) {
    ASSERT_TRUE(db().userSelects({}));
    host_->chooseMenuItem("Update Vozidoziz...");
    EXPECT_EQ(host_->undoSteps().size(), steps);
}

// A mirrored covering comes back unmirrored, on the other face, with ac_refside inverted.
TEST_F(UpdateCoveringsTest, AMirroredCoveringIsUnmirrored) {
    ASSERT_NEAR(theCovering()->getPosition().y, -0.1, 1e-9);
    db().stored(covering)->object.flags[3] = 1;
    ASSERT_TRUE(db().userSelects({wall}));
    host_->chooseMenuItem("Update Vozidoziz...");
    const std::unique_ptr<WallCovering> refreshed = theCovering();
    ASSERT_TRUE(refreshed);
    EXPECT_FALSE(refreshed->isMirrored());
    EXPECT_FALSE(refSide(*refreshed));
    EXPECT_NEAR(refreshed->getPosition().y, 0.1, 1e-9);
}

// The covering editor follows what the user does to the hosts, one series each.
TEST_F(UpdateCoveringsTest, TheEditorFollowsMovedChangedAndDeletedHosts) {
    auto x = [this] { return theCovering()->getPosition().x; };
    ASSERT_NEAR(x(), 0.0, 1e-9);
    {
        SCOPED_TRACE("the wall dragged alone");
        ASSERT_TRUE(db().userSelects({wall}));
        db().dragElements({wall}, 1, 0);
        EXPECT_NEAR(x(), 1.0, 1e-9);
        std::vector<hostapi::Neighbour> selection;
        db().getSelection(selection);
        ASSERT_EQ(selection.size(), 1u);
        EXPECT_EQ(selection[0].guid, wall);
    }
    {
        SCOPED_TRACE("the wall dragged with its covering");
        db().dragElements({wall, covering}, 1, 0);
        EXPECT_NEAR(x(), 2.0, 1e-9);
    }
    {
        SCOPED_TRACE("the covering dragged alone returns to its wall");
        db().dragElements({covering}, 0, 3);
        EXPECT_NEAR(x(), 2.0, 1e-9);
        EXPECT_NEAR(theCovering()->getPosition().y, -0.1, 1e-9);
    }
    for (const std::uint32_t kind : {hostapi::fourCC("STRE"), hostapi::fourCC("VSTR")}) {
        SCOPED_TRACE("a stretch rebuilds and does not move");
        const double end = db().stored(wall)->wall.end.x + 1;
        db().stored(wall)->wall.end.x = end;
        db().stretchElements({wall}, 0, 0, kind, {});
        EXPECT_NEAR(x(), 2.0, 1e-9);
        EXPECT_NEAR(length(*theCovering()), end - 2.0, 1e-9);
    }
    {
        SCOPED_TRACE("a door's settings changed");
        const double end = db().stored(wall)->wall.end.x + 1;
        db().stored(wall)->wall.end.x = end;
        standin::NotificationItem item;
        item.code = hostapi::elemnotify::Changed;
        item.header = db().stored(door)->header;
        db().raiseSeries({item});
        EXPECT_NEAR(length(*theCovering()), end - 2.0, 1e-9);
    }
}

// What another add-on that observes elements hears: each series, as the Guids of its items.
std::vector<std::vector<hostapi::Guid>> heard;
hostapi::Result listener(const hostapi::ElementNotification& n) {
    if (n.code == -1)
        heard.emplace_back();
    else if (n.code != -2 && !heard.empty())
        heard.back().push_back(n.header.guid);
    return 0;
}

// The covering moved inside the drag's notification: that write is made outside an undo step and reaches
// another add-on afterwards as a series of its own, never the editor that made it.
TEST_F(UpdateCoveringsTest, TheEditorsWritesFollowTheSeriesToOtherAddOnsOnly) {
    static const int other = 0;
    db().setCaller(&other);
    ASSERT_EQ(db().installElementObserver(&listener), hostapi::err::NoError);
    db().setCaller(nullptr);
    heard.clear();
    host_->log().clear();
    db().dragElements({wall}, 1, 0);
    ASSERT_NEAR(theCovering()->getPosition().x, 1.0, 1e-9);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::vector<hostapi::Guid>{wall});
    EXPECT_EQ(heard[1], std::vector<hostapi::Guid>{covering});
    std::size_t writes = 0, delivered = 0;
    for (const auto& e : host_->log().entries()) {
        if (e.area == "elements" && e.service == "editElements" && e.addon == "coverings") {
            ++writes;
            EXPECT_EQ(e.undoStep, "");
        }
        delivered += e.area == "callback" && e.service == "element" && e.addon == "coverings" ? 1 : 0;
    }
    EXPECT_EQ(writes, 1u);
    EXPECT_EQ(delivered, 3u) << "the editor heard more than the drag's series (-1, the wall, -2)";
    standin::forgetElementHandlers(&other);
}

// Deleting a covered wall deletes its coverings in one request, except one the user may not edit.
TEST_F(UpdateCoveringsTest, ADeletedWallTakesItsCoveringsAlong) {
    host_->log().clear();
    ASSERT_EQ(db().deleteElements({wall}), hostapi::err::NoError);
    EXPECT_TRUE(coverings().empty());
    EXPECT_EQ(host_->log().count("elements", "deleteElements"), 1u);
}

// A series that deletes one wall and moves the covered one processes only the deletion.
TEST_F(UpdateCoveringsTest, ASeriesWithADeletionMovesNothing) {
    hostapi::ElementRecord other = *db().stored(wall);
    other.header.guid = {};
    other.wall.begin = {20, 0};
    other.wall.end = {25, 0};
    const hostapi::Guid bare = db().addElement(other);
    standin::NotificationItem gone, drag;
    gone.code = hostapi::elemnotify::Deleted;
    gone.header = db().stored(bare)->header;
    drag.code = hostapi::elemnotify::Edited;
    drag.header = db().stored(wall)->header;
    drag.edit = hostapi::EditRecord{};
    drag.edit->typeID = hostapi::fourCC("DRAG");
    drag.edit->displacement = {1, 0};
    db().setObserveAll(true);
    db().raiseSeries({gone, drag});
    db().setObserveAll(false);
    EXPECT_NEAR(theCovering()->getPosition().x, 0.0, 1e-9);
}

TEST_F(UpdateCoveringsTest, AReservedCoveringOfADeletedWallStays) {
    host_->model().project.teamwork = true;
    db().stored(covering)->header.teamworkOwner = 99;
    host_->log().clear();
    ASSERT_EQ(db().deleteElements({wall}), hostapi::err::NoError);
    EXPECT_NE(theCovering(), nullptr);
    EXPECT_EQ(host_->log().count("elements", "deleteElements"), 0u);
}

// "Repair Vozidoziz..." with the wall covering selected: a new element with the old parameters, the
// wall's floor-plan display, the old link flags (the wall's link to it 0), observed and selected, in one
// undo step "Update Styles".
TEST_F(UpdateCoveringsTest, TheRepairRecreatesTheSelectedCovering) {
    db().parameters(covering)->push_back(
        standin::PartParameter::number("floorPlanDisplay", hostapi::paramtypeid::Integer, 0));
    db().stored(wall)->wall.floorPlanDisplay = 3;
    Plan& plan = *Host::instance().getPlan();
    auto read = [&plan](const hostapi::Guid& guid) {
        return std::unique_ptr<Element>(plan.getElement(ElementLink(Guid(guid), &plan)));
    };
    ASSERT_TRUE(read(covering)->relateTo(*read(wall), 6));
    const std::unique_ptr<WallCovering> before = theCovering();
    ASSERT_TRUE(db().userSelects({covering}));
    host_->chooseMenuItem("Repair Vozidoziz...");
    ASSERT_EQ(host_->undoSteps().size(), steps + 1);
    EXPECT_EQ(host_->undoSteps().back().name, "Update Styles");
    EXPECT_TRUE(host_->alerts().empty());
    EXPECT_EQ(theCovering(), nullptr);
    const std::vector<std::unique_ptr<WallCovering>> now = coverings();
    ASSERT_EQ(now.size(), 1u);
    WallCovering& repaired = *now[0];
    const hostapi::Guid made = repaired.getLinkGuid().getRecord();
    EXPECT_NE(made, covering);
    for (const char* name : {"ac_wall_length", "ac_wall_poly", "ac_angles", "ac_refside"})
        EXPECT_TRUE(repaired.findParameter(String(name))->isEqual(*before->findParameter(String(name)))) << name;
    std::unique_ptr<Setting> display(repaired.findParameter(String("floorPlanDisplay"))->makeSetting(0, 0));
    std::int32_t shown = 0;
    ASSERT_TRUE(display);
    display->getInt32(shown);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(read(made)->getRelationFlags(*read(wall)), 6u);
    EXPECT_EQ(read(wall)->getRelationFlags(*read(made)), 0u);
    EXPECT_TRUE(db().isObserved(made));
    std::vector<hostapi::Neighbour> selection;
    db().getSelection(selection);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].guid, made);
}

// Nothing selected: the question is asked; the second button changes nothing and makes no undo step,
// the first repairs every covering of the plan.
TEST_F(UpdateCoveringsTest, TheRepairOfEveryCoveringAsksFirst) {
    // An object of another family is not a covering: it is left alone.
    standin::StoredPart part;
    std::string error;
    ASSERT_TRUE(
        standin::LibraryParts::readPartText("name: Chair\ntype: object\nfamily: {11111111-2222-3333-4444-555555555555}-"
                                            "{00000000-0000-0000-0000-000000000000}\nparameter: A length value 1\n",
                                            part, error))
        << error;
    hostapi::ElementRecord chair;
    chair.header.typeID = Object::TypeCode;
    chair.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    chair.object.libraryPartIndex = host_->library().addPart(part);
    const hostapi::Guid other = db().addElement(chair);
    ASSERT_TRUE(db().userSelects({}));
    host_->queueAlertAnswer(2);
    host_->chooseMenuItem("Repair Vozidoziz...");
    ASSERT_EQ(host_->alerts().size(), 1u);
    EXPECT_EQ(host_->alerts()[0].largeText, "Would you like to repair all the coverings in this project now?");
    EXPECT_EQ(host_->undoSteps().size(), steps);
    EXPECT_NE(theCovering(), nullptr);

    host_->queueAlertAnswer(1);
    host_->log().clear();
    host_->chooseMenuItem("Repair Vozidoziz...");
    EXPECT_EQ(host_->alerts().size(), 2u);
    EXPECT_EQ(host_->undoSteps().size(), steps + 1);
    EXPECT_EQ(theCovering(), nullptr);
    const std::vector<std::unique_ptr<WallCovering>> now = coverings();
    ASSERT_EQ(now.size(), 1u);
    ElementLinkList related;
    now[0]->getRelatedElements(related);
    ASSERT_EQ(related.size(), 1u);
    EXPECT_EQ(related.front()->getGuid().getRecord(), wall);
    EXPECT_NE(db().stored(other), nullptr);
    EXPECT_EQ(host_->log().count("elements", "deleteElements"), 1u);
}

// When the host refuses to create the covering again, the old one stays, linked to its wall as before.
TEST_F(UpdateCoveringsTest, ARefusedRecreationKeepsTheOldCovering) {
    ASSERT_TRUE(db().userSelects({covering}));
    host_->injector().failOnce("elements", "createElement");
    host_->chooseMenuItem("Repair Vozidoziz...");
    const std::unique_ptr<WallCovering> kept = theCovering();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(coverings().size(), 1u);
    ElementLinkList related;
    kept->getRelatedElements(related);
    ASSERT_EQ(related.size(), 1u);
    EXPECT_EQ(related.front()->getGuid().getRecord(), wall);
    Plan& plan = *Host::instance().getPlan();
    std::unique_ptr<Element> host(plan.getElement(ElementLink(Guid(wall), &plan)));
    ElementLinkList ofWall;
    host->getRelatedElements(ofWall);
    EXPECT_TRUE(ofWall.contains(kept->getLink()));
}

} // namespace
} // namespace coveringstest
