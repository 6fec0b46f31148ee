// The project through the stand-in host: resolving links, the view lists, the current-database
// caches, creating and deleting layouts and worksheets, the plan's storeys, layouts and the texts.
#include <gtest/gtest.h>

#include <string>

#include "ProjectFixture.h"
#include "geometry/CadPoint.h"
#include "model/Transformation.h"

using namespace kestrova;

namespace {

class ProjectTest : public kestrova::testing::ProjectFixture {};

TEST_F(ProjectTest, GetDrawingResolvesEveryKind) {
    Project& p = project();
    // Each row is a link and the class name it should lead to. Rows with a null name cover kinds
    // without drawings and Guids that don't belong to the kind asked for.
    struct Case {
        std::int32_t kind;
        hostapi::Guid guid;
        const char* typeName; // null: no drawing
    };
    const Case cases[] = {
        {1, {}, "Floor Plan"},
        {4, {}, "3D Window"},
        {2, SectionA, "Section"},
        {2, SectionB, "Section"},
        {3, DetailGuid, "Detail"},
        {5, LayoutA, "Layout"},
        {9, MasterGuid, "Master Layout"},
        {5, MasterGuid, "Master Layout"}, // kinds 5 and 9 share the layout list
        {9, LayoutB, "Layout"},
        {10, ElevationGuid, "Elevation"},
        {11, InteriorGuid, "Interior Elevation"},
        {12, WorksheetGuid, "Worksheet"},
        {13, Document3DGuid, "3D Document"},
        {0, {}, nullptr},
        {6, SectionA, nullptr},
        {7, SectionA, nullptr},
        {8, SectionA, nullptr},
        {14, SectionA, nullptr},
        {2, DetailGuid, nullptr}, // a detail's Guid is no section
        {2, {}, nullptr},
    };
    for (const Case& c : cases) {
        Drawing* d = p.getDrawing(DrawingLink(c.kind, Guid(c.guid)));
        if (!c.typeName) {
            EXPECT_EQ(d, nullptr) << c.kind;
            continue;
        }
        // Ends the test here, because the lines below use the pointer.
        ASSERT_NE(d, nullptr) << c.kind;
        EXPECT_EQ(d->getTypeName(), String(c.typeName)) << c.kind;
        // The project has one plan and one 3D window and finds them by kind alone, so their rows
        // have no Guid to compare.
        if (c.kind != 1 && c.kind != 4) {
            EXPECT_EQ(d->getGuid().getRecord(), c.guid);
        }
    }
    EXPECT_EQ(p.getDrawing(DrawingLink(1, Guid())), p.getPlan());
    EXPECT_EQ(p.getDrawing(DrawingLink(4, Guid())), p.getModel());
    // One object per database, however it is reached.
    EXPECT_EQ(p.getDrawing(DrawingLink(9, Guid(MasterGuid))), p.getLayout(Guid(MasterGuid)));

    // The positional getters in Guid order; an index equal to the count gives null.
    ASSERT_EQ(p.getSectionCount(), 2);
    // SectionB was added second, but its Guid ends in 1 and SectionA's in 2, so it comes first.
    // Positions follow the Guids and not the order of creation.
    EXPECT_EQ(p.getSectionAt(0)->getGuid().getRecord(), SectionB);
    EXPECT_EQ(p.getSectionAt(1)->getGuid().getRecord(), SectionA);
    EXPECT_EQ(p.getSectionAt(2), nullptr);
    EXPECT_EQ(p.getSectionAt(-1), nullptr);
    // Two layouts and the master layout, which share one list.
    EXPECT_EQ(p.getLayoutCount(), 3);
    EXPECT_EQ(p.getLayoutAt(3), nullptr);
    EXPECT_EQ(p.getDetailCount(), 1);
    EXPECT_EQ(p.getDetailAt(1), nullptr);
    EXPECT_EQ(p.getElevationCount(), 1);
    EXPECT_EQ(p.getInteriorElevationCount(), 1);
    EXPECT_EQ(p.getDocument3DCount(), 1);
    EXPECT_EQ(p.getWorksheetCount(), 1);
    EXPECT_EQ(p.getWorksheetAt(1), nullptr);
    // The layout list takes two requests, one for layouts and one for master layouts. The lookups
    // above have all used the list built the first time.
    EXPECT_EQ(calls("GLDI"), 1u); // built once
    EXPECT_EQ(calls("GMDI"), 1u);
}

TEST_F(ProjectTest, AFailedListCallLeavesAnEmptyListUntilTheReset) {
    // Fails the first of the two passes that fill the layout list, so the master layout is the
    // only entry left. The incomplete list is kept like a good one: LayoutA stays unknown until
    // the reset.
    host.injector().failOnce("request", "GLDI");
    Project& p = project();
    EXPECT_EQ(p.getLayoutCount(), 1); // the master layouts' pass still ran
    EXPECT_EQ(p.getLayout(Guid(LayoutA)), nullptr);
    host.injector().failOnce("request", "GSDI");
    EXPECT_EQ(p.getSectionCount(), 0);
    EXPECT_EQ(p.getSectionCount(), 0); // not asked again
    EXPECT_EQ(calls("GSDI"), 1u);
    p.reset();
    EXPECT_EQ(p.getSectionCount(), 2);
    EXPECT_EQ(p.getLayoutCount(), 3);
}

TEST_F(ProjectTest, ActivationCachesTheCurrentAndTheWindowDrawing) {
    Project& p = project();
    Drawing* section = p.getSection(Guid(SectionA));
    Drawing* plan = p.getPlan();
    ASSERT_TRUE(p.activateDrawing(section));
    ASSERT_TRUE(p.activateDrawing(plan));
    ASSERT_TRUE(p.activateDrawing(plan));
    // Three activations lead to two requests: the third names the drawing that is already current
    // and succeeds without asking the host.
    EXPECT_EQ(calls("CDAT"), 2u);
    EXPECT_EQ(p.getCurrentDrawing(), plan);
    // A successful activation fills the cache itself, so reading the current drawing needs no
    // request.
    EXPECT_EQ(calls("GDAT"), 0u);

    // Activating another drawing clears the window cache too.
    EXPECT_EQ(p.getWindowDrawing(), plan);
    EXPECT_EQ(p.getWindowDrawing(), plan);
    EXPECT_EQ(calls("GWIN"), 1u);
    // The window drawing was cached by the two reads above. This switch clears it, so the next
    // read has to ask the host and GWIN goes from 1 to 2.
    ASSERT_TRUE(p.activateDrawing(section));
    p.getWindowDrawing();
    EXPECT_EQ(calls("GWIN"), 2u);

    // The window switch: 'CHWD', both caches cleared, only the window drawing remembered.
    Drawing* detail = p.getDetail(Guid(DetailGuid));
    ASSERT_TRUE(p.activateDatabase(detail));
    EXPECT_TRUE(p.activateDatabase(detail));
    EXPECT_EQ(calls("CHWD"), 1u);
    EXPECT_EQ(p.getWindowDrawing(), detail);
    // Still 2, since activateDatabase remembers the window drawing it has just set. It doesn't
    // remember the current drawing, which is why the next line costs a GDAT request.
    EXPECT_EQ(calls("GWIN"), 2u);
    EXPECT_EQ(p.getCurrentDrawing(), detail); // asked: the window switch made it current in the host
    EXPECT_EQ(calls("GDAT"), 1u);
    EXPECT_EQ(views().window.guid, DetailGuid);

    // A refused switch leaves both caches empty and the host where it was.
    host.injector().failOnce("request", "CDAT");
    EXPECT_FALSE(p.activateDrawing(section));
    EXPECT_EQ(views().current.guid, DetailGuid);
    EXPECT_EQ(p.getCurrentDrawing(), detail);
    EXPECT_FALSE(p.activateDrawing(nullptr));

    // A master layout is named with the layouts' kind and found by its Guid.
    Drawing* master = p.getLayout(Guid(MasterGuid));
    ASSERT_TRUE(p.activateDrawing(master));
    EXPECT_EQ(views().current.kind, hostapi::dbkind::MasterLayout);
}

TEST_F(ProjectTest, ASwitchMadeInTheHostIsSeenAfterTheReset) {
    Project& p = project();
    EXPECT_EQ(p.getCurrentDrawing(), p.getPlan());
    // Writes to the host's own state, so the project isn't told of the switch. It goes on giving
    // the plan until resetCaches, called on the Host object, clears the project's cache too.
    views().current = standin::DatabaseRef{hostapi::dbkind::Section, SectionB};
    EXPECT_EQ(p.getCurrentDrawing(), p.getPlan()); // the cache
    Host::instance().resetCaches();
    Drawing* now = p.getCurrentDrawing();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->getGuid().getRecord(), SectionB);
}

TEST_F(ProjectTest, CreateLayoutPassesAtMost127CharactersAndIsRefusedInATransaction) {
    Project& p = project();
    // 200 letters that run through the alphabet, so a text cut at the wrong place or taken from
    // the wrong offset would differ from the expected first 127.
    std::string name;
    for (int i = 0; i < 200; ++i)
        name += char('a' + i % 26);
    const DrawingLink master(9, Guid(MasterGuid));
    Layout* made = p.createLayout(String(name.c_str()), master, String("Sheet 7"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(calls("NDAT"), 1u);
    const standin::DatabaseEntry* stored = views().find(5, made->getGuid().getRecord());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(standin::fieldText(stored->info.text1), name.substr(0, 127));
    EXPECT_EQ(stored->info.masterGuid, MasterGuid);
    // The third argument becomes the name in the layout's sheet record and sets its name flag. The
    // first one goes to the database's first text.
    EXPECT_EQ(std::string(stored->layout.info.name), "Sheet 7");
    EXPECT_TRUE(stored->layout.info.nameFlag);
    // The new layout is in the project's list without a reset, as the same object that was
    // returned: three entries before, four now.
    EXPECT_EQ(p.getLayout(made->getGuid()), made);
    EXPECT_EQ(p.getLayoutCount(), 4);
    EXPECT_EQ(made->getMasterLayout(), master);
    EXPECT_EQ(made->getMasterLayout().kind, 9);

    // A counter above zero stands for an open transaction. Both create functions then return null
    // before they send a request, so the NDAT count stays at 1.
    Host::instance().transactionCounter = 1;
    EXPECT_EQ(p.createLayout(String("Later"), master, String()), nullptr);
    EXPECT_EQ(p.createWorksheet(String("Later"), String("W2")), nullptr);
    EXPECT_EQ(calls("NDAT"), 1u);
    Host::instance().transactionCounter = 0;

    Worksheet* sheet = p.createWorksheet(String("Details"), String("W-02"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(p.getWorksheetCount(), 2);
    EXPECT_EQ(sheet->getText1(), String("Details"));
    EXPECT_EQ(sheet->getText2(), String("W-02"));

    host.injector().failOnce("request", "NDAT");
    EXPECT_EQ(p.createLayout(String("x"), master, String()), nullptr);
    // A creation the host refuses leaves the list as it was.
    EXPECT_EQ(p.getLayoutCount(), 4);
}

TEST_F(ProjectTest, DeleteLayoutRemovesItFromTheListAtOnce) {
    Project& p = project();
    // Neither a section's Guid nor an unknown one is in the layout list, so both are refused
    // without a request to the host.
    EXPECT_FALSE(p.deleteLayout(Guid(SectionA)));
    EXPECT_FALSE(p.deleteLayout(Guid(hostapi::Guid{7, 7})));
    EXPECT_EQ(calls("DDAT"), 0u);

    Layout* layout = p.getLayout(Guid(LayoutA));
    ASSERT_NE(layout, nullptr);
    // Makes the layout current first, so that its deletion also has to clear the project's cached
    // current drawing.
    ASSERT_TRUE(p.activateDrawing(layout));
    ASSERT_TRUE(p.deleteLayout(Guid(LayoutA)));
    EXPECT_EQ(calls("DDAT"), 1u);
    EXPECT_EQ(p.getLayoutCount(), 2);
    EXPECT_EQ(p.getLayout(Guid(LayoutA)), nullptr);
    EXPECT_EQ(p.getDrawing(DrawingLink(5, Guid(LayoutA))), nullptr);
    // These two lines compare addresses alone. The pointer may still be used afterwards because
    // the object lives on outside the list, until the reset.
    EXPECT_NE(p.getLayoutAt(0), layout);
    EXPECT_NE(p.getLayoutAt(1), layout);
    EXPECT_EQ(layout->getTypeName(), String("Layout")); // the object itself stays until the reset
    EXPECT_EQ(views().find(5, LayoutA), nullptr);
    EXPECT_EQ(p.getCurrentDrawing(), p.getPlan()); // the host went back to the plan

    // A master layout in use stays.
    EXPECT_FALSE(p.deleteLayout(Guid(MasterGuid)));
    EXPECT_EQ(p.getLayoutCount(), 2);
}

TEST_F(ProjectTest, PlanStoreysAndTheirTitle) {
    Plan* plan = Host::instance().getPlan();
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->getStoreyCount(), 3);
    EXPECT_EQ(plan->getFirstStoreyIndex(), 0);
    EXPECT_EQ(plan->getLastStoreyIndex(), 2);
    // A storey's height is the distance to the next level: 3 - 0, 6 - 3 and, for the top one, 9.5
    // - 6.
    const double heights[] = {3.0, 3.0, 3.5};
    for (std::int16_t i = 0; i < 3; ++i) {
        Storey* s = plan->getStorey(i);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getNumber(), i + 1);
        EXPECT_NEAR(s->getLevel(), 3.0 * i, 1e-12);
        EXPECT_NEAR(s->getHeight(), heights[i], 1e-12);
        EXPECT_EQ(s->getPlan(), plan);
        EXPECT_TRUE(s->getFlag());
    }
    EXPECT_EQ(plan->getStorey(3), nullptr);
    // Numbers are one above the indexes here, so number 3 is the storey at index 2. Mixing up the
    // two would give the wrong storey without an error.
    EXPECT_EQ(plan->findStoreyByNumber(3), plan->getStorey(2));
    EXPECT_EQ(plan->findStorey(String("Ground")), plan->getStorey(1));
    EXPECT_EQ(plan->findStorey(String("Cellar")), nullptr);
    // The plan's second text is built from the current storey: its number, a hyphen and its name.
    // Index 1 has number 2, which gives "2-Ground".
    EXPECT_EQ(plan->getText2(), String("2-Ground"));
    EXPECT_EQ(plan->getLink().storey.index, 1);

    // setCurrentStorey asks the host; the plan follows after its list is reloaded.
    ASSERT_TRUE(plan->setCurrentStorey(*plan->getStorey(2), true));
    EXPECT_EQ(calls("CSTO"), 1u);
    EXPECT_EQ(views().currentStorey, 2);
    // The host has moved on to index 2, but the plan still answers from the list it loaded before,
    // as the single GSTO request shows. Code that needs the new storey has to reset the plan
    // first.
    EXPECT_EQ(plan->getCurrentStorey(), plan->getStorey(1));
    EXPECT_EQ(calls("GSTO"), 1u);
    plan->reset();
    EXPECT_EQ(plan->getCurrentStorey()->getIndex().index, 2);
    EXPECT_EQ(plan->getText2(), String("3-Roof"));

    views().storeys[2].name.clear();
    plan->reset();
    // A storey without a name gives the number alone, without a trailing hyphen.
    EXPECT_EQ(plan->getText2(), String("3"));
}

TEST_F(ProjectTest, AFailedStoreyLoadKeepsAnEmptyListUntilTheReset) {
    host.injector().failOnce("request", "GSTO");
    Plan* plan = project().getPlan();
    // The first call reports the failure and leaves an empty list that counts as loaded. The
    // second call therefore returns true although there are no storeys: success here doesn't mean
    // that the list has entries.
    EXPECT_FALSE(plan->loadStoreys());
    EXPECT_TRUE(plan->loadStoreys());
    EXPECT_EQ(plan->getStoreyCount(), 0);
    EXPECT_EQ(plan->getStorey(1), nullptr);
    EXPECT_EQ(plan->getCurrentStorey(), nullptr);
    EXPECT_EQ(plan->getText2(), String());
    plan->reset();
    EXPECT_EQ(plan->getStoreyCount(), 3);
}

TEST_F(ProjectTest, LinksCarryAndFindStoreys) {
    Plan* plan = project().getPlan();
    DrawingLink link(1, Guid(), AttributeIndex(2));
    ASSERT_NE(link.getStorey(), nullptr);
    EXPECT_EQ(link.getStorey()->getName(), String("Roof"));
    // A storey index means something in a plan link alone. The section link holds the same index 2
    // and gives null, and so does a plan link whose index, 9, is beyond the plan's storeys.
    EXPECT_EQ(DrawingLink(2, Guid(SectionA), AttributeIndex(2)).getStorey(), nullptr);
    EXPECT_EQ(DrawingLink(1, Guid(), AttributeIndex(9)).getStorey(), nullptr);
    link.setStorey(*plan->getStorey(0));
    EXPECT_EQ(link.storey.index, 0);

    // A header takes the storey of its plan link only when the plan has it.
    ElementLink element(element_id(1), 0, plan);
    element.homeDrawing.storey = AttributeIndex(2);
    // Index 2 is one of the plan's storeys and goes into the header. Index 7, tried next, isn't,
    // and the header gets floor 0 instead of an index the host couldn't resolve.
    EXPECT_EQ(element.makeHostHeader().floorIndex, 2);
    element.homeDrawing.storey = AttributeIndex(7);
    EXPECT_EQ(element.makeHostHeader().floorIndex, 0);
}

TEST_F(ProjectTest, LayoutInformation) {
    Project& p = project();
    Layout* master = p.getLayout(Guid(MasterGuid));
    Layout* a = p.getLayout(Guid(LayoutA));
    Layout* b = p.getLayout(Guid(LayoutB));
    ASSERT_TRUE(master && a && b);
    EXPECT_TRUE(master->isMasterLayout());
    // A master layout has no master of its own: the getter gives an empty link of kind 0, and the
    // setter refuses.
    EXPECT_EQ(master->getMasterLayout(), DrawingLink());
    EXPECT_EQ(master->getMasterLayout().kind, 0);
    EXPECT_FALSE(master->setMasterLayout(DrawingLink(9, Guid(MasterGuid))));
    EXPECT_EQ(a->getMasterLayout().getGuid().getRecord(), MasterGuid);

    const Cube paper = a->getPaperBox();
    EXPECT_TRUE(paper.isEqual(Cube(0, 0, 0, 210, 297, 0), 1e-9));
    // The printable box is the paper less the margins: from 10 to 210 - 10 = 200 across and from
    // 10 to 297 - 10 = 287 along the height.
    const Cube printable = a->getPrintableBox();
    EXPECT_TRUE(printable.isEqual(Cube(10, 10, 0, 200, 287, 0), 1e-9));

    // Name, flag and texts, each text cut to 127 characters.
    ASSERT_TRUE(b->setLayoutName(String("Elevations"), true));
    ASSERT_TRUE(b->setLayoutText1(String(std::string(150, 'x').c_str())));
    ASSERT_TRUE(b->setLayoutText2(String("B-2")));
    // Changes the host's record directly, so the layout object b doesn't know of the new width,
    // lock and numbering until its information is read again after the reset.
    standin::LayoutSheet& stored = views().find(5, LayoutB)->layout;
    stored.info.width = 420;
    stored.info.locked = true;
    stored.info.numberingStart = 4;
    const std::size_t reads = calls("GLAY");
    b->clearLayoutInfo(); // a zero record without asking the host
    EXPECT_DOUBLE_EQ(b->getPaperBox().getWidth(), 0.0);
    EXPECT_EQ(calls("GLAY"), reads);
    p.reset(); // view objects are rebuilt: take them again
    a = p.getLayout(Guid(LayoutA));
    b = p.getLayout(Guid(LayoutB));
    EXPECT_EQ(b->getLayoutName(), String("Elevations"));
    EXPECT_TRUE(b->isNameFlagSet());
    EXPECT_EQ(b->getLayoutText1().getByteLength(), 127);

    const std::size_t before = calls("CLAY");
    // Copies all the layout information in one CLAY request: the width of 420 and the lock set in
    // the host above, the name and texts set through b, and the untouched height of 297.
    ASSERT_TRUE(a->copyFrom(*b));
    EXPECT_EQ(calls("CLAY"), before + 1);
    const hostapi::LayoutInfo& copied = views().find(5, LayoutA)->layout.info;
    EXPECT_DOUBLE_EQ(copied.width, 420);
    EXPECT_DOUBLE_EQ(copied.height, 297);
    EXPECT_EQ(std::string(copied.name), "Elevations");
    EXPECT_TRUE(copied.nameFlag);
    EXPECT_EQ(copied.numberingStart, 4);
    EXPECT_TRUE(copied.locked);
    EXPECT_EQ(standin::fieldText(copied.text2), "B-2");
    // Copying a layout to itself succeeds without a request.
    EXPECT_TRUE(a->copyFrom(*a));
    EXPECT_EQ(calls("CLAY"), before + 1);

    // A failed read leaves a zero record in place.
    p.reset();
    host.injector().failOnce("request", "GLAY");
    Layout* again = p.getLayout(Guid(LayoutB));
    // As with the storeys, the first call reports the failure and the second returns true because
    // the zero record counts as loaded. A width of 0 can therefore mean a failed read.
    EXPECT_FALSE(again->loadLayoutInfo());
    EXPECT_TRUE(again->loadLayoutInfo());
    EXPECT_DOUBLE_EQ(again->getPaperBox().getWidth(), 0.0);
}

TEST_F(ProjectTest, DatabaseTextsThroughTheHost) {
    Project& p = project();
    Drawing* section = p.getSection(Guid(SectionA));
    EXPECT_EQ(section->getText1(), String("Section A"));
    EXPECT_EQ(section->getText2(), String());
    ASSERT_TRUE(section->setText2(String("S-1")));
    ASSERT_TRUE(section->setText3(String(std::string(300, 'y').c_str())));
    EXPECT_EQ(section->getText2(), String("S-1"));
    EXPECT_EQ(section->getText3().getByteLength(), 127);
    EXPECT_EQ(standin::fieldText(views().find(2, SectionA)->info.text3), std::string(127, 'y'));

    // Texts are read from the host when asked for, so a failed request gives an empty text for
    // that one call. Later reads work again without a reset.
    host.injector().failOnce("request", "GDBI");
    EXPECT_EQ(section->getText1(), String());
    host.injector().failOnce("request", "MDAT");
    EXPECT_FALSE(section->setText2(String("S-9")));
    // The change was refused, so the text set earlier is still the one in the host.
    EXPECT_EQ(section->getText2(), String("S-1"));

    Worksheet* sheet = p.getWorksheet(Guid(WorksheetGuid));
    // Returns a host result, where 0 is success, unlike the text setters, whose true means
    // success. The name is the worksheet's second text, not its first.
    EXPECT_EQ(sheet->setWorksheetName(String("Renamed")), 0);
    EXPECT_EQ(sheet->getText2(), String("Renamed"));
}

TEST_F(ProjectTest, SelectionAndMovingWithATransformation) {
    standin::ElementDatabase& db = standin::elementAreas().elements;
    hostapi::ElementRecord wall;
    wall.header.typeID = 1;
    wall.wall.end = {4, 0};
    const hostapi::Guid g = db.addElement(wall);
    Drawing* plan = project().getPlan();
    // Without a selection the plan gives null, not an empty list.
    EXPECT_EQ(plan->getSelection(), nullptr);
    db.selectElements({hostapi::Neighbour{1, g, 1, 0}}, true);
    plan->reset(); // as the next host callback does: the user selects between callbacks
    ElementLinkList* selection = plan->getSelection();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->size(), 1u);
    EXPECT_EQ((*selection)[0]->getTypeID().elementType, 1);
    EXPECT_EQ((*selection)[0]->getGuid().getRecord(), g);
    EXPECT_GE(host.log().count("elements", "getSelection"), 1u);

    // Moves the selected wall itself: its end goes from (4, 0) by (1, 2) to (5, 2), read back
    // below under the same Guid.
    ASSERT_TRUE(plan->copyWithTransformation(*selection, MoveTransform(CadPoint(1, 2, 0), CadPoint())));
    hostapi::ElementRecord moved;
    moved.header.guid = g;
    db.getElement(moved);
    EXPECT_EQ(moved.wall.end.x, 5);
    EXPECT_EQ(moved.wall.end.y, 2);
    // The true asks for a copy, so the edit leaves the selected wall in place and adds another
    // one, 10 along y. That makes two walls in the database.
    Transformation copy(Transformation::Drag, true, CadPoint());
    copy.editRecord().end = {0, 10, 0};
    ASSERT_TRUE(plan->copyWithTransformation(*selection, copy));
    std::vector<hostapi::Guid> walls;
    db.listElements(1, walls);
    EXPECT_EQ(walls.size(), 2u);

    // The host's refusal of the edit comes back as false.
    host.injector().failOnce("elements", "editElements");
    EXPECT_FALSE(plan->copyWithTransformation(*selection, copy));
}

} // namespace
