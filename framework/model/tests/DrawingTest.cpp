// Drawings over the stand-in's element database: the current drawing, switching, the selection and
// moving elements with a transformation.
#include <gtest/gtest.h>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "geometry/CadPoint.h"
#include "model/Drawing.h"
#include "model/Model.h"
#include "model/Project.h"
#include "model/Transformation.h"
#include "standin/ElementDatabase.h"
#include "standin/MemoryAndUnicode.h"

using namespace kestrova;

namespace {

// Runs a project over an element database that holds one extra drawing, a section of kind 2. Each
// test gets new services, a new database and a new project.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table is copied so that its elements entry can be replaced. The host receives a
        // pointer to it, so the copy is a member that lasts until TearDown.
        table = *basics.table();
        table.elements = &db;
        setHostServices(&table);
        section.kind = 2;
        section.databaseGuid = hostapi::Guid{9, 9};
        db.addDatabase(section);
    }
    void TearDown() override {
        // The project goes first, while the services it may call are still installed. The pointer
        // is then cleared so that the next test does not meet a deleted project.
        delete static_cast<Project*>(Host::instance().project);
        Host::instance().project = nullptr;
        setHostServices(nullptr);
    }
    standin::BasicServices basics;
    hostapi::ServiceTable table;
    standin::ElementDatabase db;
    hostapi::DatabaseInfo section;
};

} // namespace

TEST_F(DrawingTest, CurrentDrawingFollowsTheHostAndActivationSwitchesIt) {
    Project* project = Host::instance().getProject();
    Drawing* plan = project->getCurrentDrawing();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->getKind(), 1);
    EXPECT_EQ(plan, project->getPlan());
    Drawing* cut = project->getDrawing(DrawingLink(section));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getTypeName(), String("Section"));
    EXPECT_EQ(project->getDrawing(DrawingLink(section)), cut); // one per database
    EXPECT_EQ(project->getModel()->getKind(), 4);
    // A section is found by its Guid, so kind 2 with a null Guid names no drawing.
    EXPECT_EQ(project->getDrawing(DrawingLink(2, Guid())), nullptr);

    ASSERT_TRUE(project->activateDrawing(cut));
    EXPECT_EQ(db.currentDatabase().kind, 2);
    EXPECT_EQ(project->getCurrentDrawing(), cut);
    const int switches = db.databaseChanges();
    EXPECT_TRUE(project->activateDrawing(cut)); // already current: no request
    EXPECT_EQ(db.databaseChanges(), switches);
    hostapi::DatabaseInfo missing;
    missing.kind = 5;
    missing.databaseGuid = hostapi::Guid{1, 1};
    // This drawing was not added to the database. The switch fails and the section stays current.
    EXPECT_FALSE(project->activateDrawing(project->getDrawing(DrawingLink(missing))));
    EXPECT_EQ(db.currentDatabase().kind, 2);
}

TEST_F(DrawingTest, SelectionAndMovingWithATransformation) {
    hostapi::ElementRecord wall;
    wall.header.typeID = 1;
    wall.wall.end = {4, 0};
    const hostapi::Guid g = db.addElement(wall);
    Project* project = Host::instance().getProject();
    Drawing* plan = project->getPlan();
    // Nothing selected is reported as a null pointer, not as an empty list, so callers have to
    // test for it.
    EXPECT_EQ(plan->getSelection(), nullptr);
    db.selectElements({hostapi::Neighbour{1, g, 1, 0}}, true);
    ElementLinkList* selection = plan->getSelection();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->size(), 1u);
    EXPECT_EQ((*selection)[0]->getTypeID().elementType, 1);
    EXPECT_EQ((*selection)[0]->getGuid().getRecord(), g);

    // Moves the wall itself: its Guid stays, and its end goes from (4, 0) by (1, 2) to (5, 2).
    ASSERT_TRUE(plan->copyWithTransformation(*selection, MoveTransform(CadPoint(1, 2, 0), CadPoint())));
    hostapi::ElementRecord moved;
    moved.header.guid = g;
    db.getElement(moved);
    EXPECT_EQ(moved.wall.end.x, 5);
    EXPECT_EQ(moved.wall.end.y, 2);
    // The argument true asks for a copy, so the original stays and the database then lists two
    // walls.
    Transformation copy(Transformation::Drag, true, CadPoint());
    copy.editRecord().end = {0, 10, 0};
    ASSERT_TRUE(plan->copyWithTransformation(*selection, copy));
    std::vector<hostapi::Guid> walls;
    db.listElements(1, walls);
    EXPECT_EQ(walls.size(), 2u);
}
