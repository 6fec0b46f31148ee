// The collector of placed keynotes over one project in the stand-in host: the project map's views P0
// (plan, storey 0), P1 (plan, storey 1) and X (a section); the master layout M with the layouts L1 and
// L2 on it; a saved view V0 of P0 whose layers hide "Notes Hidden", placed on L1 with a boundary.
// - On P0: label A shows K1 and K2 (hidden); B on "Notes Hidden" shows K3; E outside the boundary
//   shows K6. A's and B's boxes lie inside the boundary.
// - On P1: C shows K4. On X: D shows K2 and K5.
// - On L1, after the placed drawing: F on the hidden layer "Sheet Hidden" shows K7. On L2: G shows K5
//   and K1. K8 is never placed, K9 is cut.
// The keynotes editor's walk that observes the keynote labels of the same views and layouts runs here too.
#include "ElementKeynotesFixture.h"

#include "data/KeynotePrefs.h"
#include "interface/KeynoteCollector.h"
#include "interface/KeynotesEditor.h"
#include "interface/KeynotesPalette.h"

#include "elements/Hotlink.h"
#include "elements/PlacedDrawing.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "model/LayerCombination.h"
#include "model/Navigator.h"
#include "model/NavigatorView.h"
#include "standin/NavigatorTree.h"

#include <numbers>

namespace keynotestest {
namespace {

using kestrova::CadPolygon;

// Builds the project described at the top for each test. The expected lists follow from the order
// in which SetUp makes the navigator items and labels, so a label added or moved there changes
// them.
class KeynoteCollectorTest : public ElementKeynotesTest {
protected:
    static constexpr hostapi::Guid XGuid{0x5EC7, 1}, MGuid{0x3A57, 1}, L1Guid{0x1A10, 1}, L2Guid{0x1A10, 2};
    static constexpr hostapi::Guid ProjectRoot{0x7001, 0}, ViewRoot{0x7002, 0}, BookRoot{0x7004, 0}, V0{0x2000, 1};
    // Layer indexes. The names tell which layer is hidden by whom: "Notes Hidden" by the view V0,
    // "Sheet Hidden" by the project.
    static constexpr std::int16_t kShown = 1, kNotesHidden = 2, kSheetHidden = 3;

    void SetUp() override {
        ElementKeynotesTest::SetUp();
        // The test with nested hotlinks needs elements of this type to be made as Hotlink objects.
        Element::registerCreator(kestrova::Hotlink::TypeCode, &kestrova::Hotlink::create, false);
        // K1 to K9 are stored under the keys 11 to 19. label() and numbers() apply the same offset
        // of 10, so the three must change together.
        for (int n = 1; n <= 9; ++n)
            put(*db(), key(10 + n), ("K" + std::to_string(n)).c_str());
        db()->findRecord(key(19), false)->setCut(true);

        standin::AttributeTable& t = standin::elementAreas().attributes;
        // The project's own layer states are the reverse of the view's for the two hidden layers.
        // A collector that took the wrong set would show K3 or K7 and fail.
        t.setLayer(kShown, "Shown", 0);
        t.setLayer(kNotesHidden, "Notes Hidden", 0);
        t.setLayer(kSheetHidden, "Sheet Hidden", hostapi::layerflag::Hidden);

        standin::DatabaseRegistry& v = elements().registry();
        v.storeys = {{0, 0, 0.0, "Ground", 0}, {1, 1, 3.0, "First", 0}};
        v.topLevel = 6.0;
        // The tests expect this storey to be current again after a walk, though P1 lies on storey
        // 1.
        v.currentStorey = 0;
        database(hostapi::dbkind::Section, XGuid, "X");
        database(hostapi::dbkind::MasterLayout, MGuid, "M");
        // Both layouts refer to the master, so a label put on M would show up if the collector
        // went from a layout to its master.
        database(hostapi::dbkind::Layout, L1Guid, "L1").info.masterGuid = MGuid;
        database(hostapi::dbkind::Layout, L2Guid, "L2").info.masterGuid = MGuid;

        standin::NavigatorTree& tree = host_->model().project.navigator;
        tree.addMap(1, "Project", ProjectRoot);
        tree.addMap(2, "Views", ViewRoot);
        tree.addMap(4, "Layouts", BookRoot);
        // P0 and P1 name the same floor plan database with an empty guid. Only the floor number,
        // the last argument, tells them apart.
        item(ProjectRoot, {0x1000, 0}, 2, "P0", hostapi::dbkind::FloorPlan, {}, 0);
        item(ProjectRoot, {0x1000, 1}, 2, "P1", hostapi::dbkind::FloorPlan, {}, 1);
        item(ProjectRoot, {0x1000, 2}, 3, "X", hostapi::dbkind::Section, XGuid);
        item(BookRoot, {0x4000, 1}, 15, "M", hostapi::dbkind::MasterLayout, MGuid);
        item(BookRoot, {0x4000, 2}, 14, "L1", hostapi::dbkind::Layout, L1Guid);
        item(BookRoot, {0x4000, 3}, 14, "L2", hostapi::dbkind::Layout, L2Guid);
        // The view has settings of its own, which the collector has to use for a drawing placed
        // from it. The reference is filled in at once, before another item is added.
        standin::NavigatorEntry& view = item(ViewRoot, V0, 2, "V0", hostapi::dbkind::FloorPlan, {}, 0);
        view.hasSettings = true;
        view.settings.ownLayers = true;
        // "Notes Hidden" is hidden here, "Sheet Hidden" is not. That is why B drops out of the
        // placed drawing when only visible labels count, while F, which lies on the layout itself,
        // follows the project's layers.
        view.settings.layerStatuses = {
            {kShown, 0, 0}, {kNotesHidden, hostapi::layerflag::Hidden, 0}, {kSheetHidden, 0, 0}};

        // C is made first: only the storey keeps it out of P0's labels.
        const hostapi::DatabaseId p0{hostapi::dbkind::FloorPlan, {}};
        label(p0, 1, kShown, {{4, false}}, box(1, 1));                                            // C
        // K2 is hidden in this label, so A yields K1 alone. K2 can reach a result only through D,
        // in the section.
        label(p0, 0, kShown, {{1, false}, {2, true}}, box(1, 1));                                 // A
        label(p0, 0, kNotesHidden, {{3, false}}, box(3, 3));                                      // B
        // The box spans 20 to 20.5, beyond the boundary that ends at 10, so K6 is found from the
        // views but not through L1.
        label(p0, 0, kShown, {{6, false}}, box(20, 20));                                          // E
        label({hostapi::dbkind::Section, XGuid}, 0, kShown, {{2, false}, {5, false}}, box(1, 1)); // D
        // Unrotated at the origin and at scale 1, the boundary has the same coordinates in the
        // view: a square from 0 to 10 that holds the boxes of A, at 1 to 1.5, and B, at 3 to 3.5.
        placedDrawing(L1Guid, {0, 0}, 0.0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        label({hostapi::dbkind::Layout, L1Guid}, 0, kSheetHidden, {{7, false}}, box(1, 1));       // F
        label({hostapi::dbkind::Layout, L2Guid}, 0, kShown, {{5, false}, {1, false}}, box(1, 1)); // G
    }

    // Returns the registered entry itself, so that SetUp can still set the master of a layout on
    // it.
    standin::DatabaseEntry& database(std::int32_t kind, hostapi::Guid guid, const std::string& name) {
        hostapi::DatabaseInfo info;
        info.kind = kind;
        info.databaseGuid = guid;
        standin::setFieldText(info.text1, name);
        return elements().registry().add(info);
    }
    // For a plan the guid stays empty and the floor number selects the storey. The other databases
    // are found by their guid.
    standin::NavigatorEntry& item(hostapi::Guid parent, hostapi::Guid guid, std::int32_t type, const std::string& name,
                                  std::int32_t dbKind, hostapi::Guid dbGuid = {}, std::int16_t floor = 0) {
        hostapi::NavigatorItem r;
        standin::setNavigatorText(r.name, name);
        r.guid = guid;
        r.itemType = type;
        r.dbKind = dbKind;
        r.dbGuid = dbGuid;
        r.floorNumber = floor;
        return host_->model().project.navigator.addItem(parent, r);
    }
    // A flat square of half a unit with its lower corner at x, y, small enough to lie wholly
    // inside or outside the boundary.
    static hostapi::Box3D box(double x, double y) { return {x, y, 0.0, x + 0.5, y + 0.5, 0.0}; }

    // A keynote label of the placed part showing the keys K<n> (with their hidden flags).
    hostapi::Guid label(hostapi::DatabaseId home, std::int16_t floor, std::int16_t layer,
                        const std::vector<std::pair<int, bool>>& keys, std::optional<hostapi::Box3D> bounds,
                        hostapi::Guid hotlink = {}) {
        // Callers write K numbers, but the attachment holds keys, hence the 10 added to each
        // number.
        std::vector<std::pair<int, bool>> stored;
        for (const auto& [n, hidden] : keys)
            stored.emplace_back(10 + n, hidden);
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Label;
        r.header.homeDatabase = home;
        r.header.floorIndex = floor;
        r.header.layer = layer;
        r.header.hotlinkGuid = hotlink;
        r.label.labelKind = Label::SymbolClass;
        r.label.libraryPartIndex = placedPart;
        const hostapi::Guid guid = elements().addElement(r, {}, attachmentData(stored));
        *elements().parameters(guid) = {noteRows({})};
        // Without bounds no box is set for the label. The layer checks further down need none.
        if (bounds)
            elements().setBox(guid, *bounds);
        return guid;
    }
    // A hotlink on the floor plan. The guid of an outer one nests it, and an empty guid makes it
    // the outermost.
    hostapi::Guid hotlink(std::int16_t layer, hostapi::Guid outer) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Hotlink;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = layer;
        r.header.hotlinkGuid = outer;
        return elements().addElement(r);
    }
    // The source view is V0 in every case. A caller that passes an empty source changes only the
    // database, which is what the test of a drawing without a source relies on.
    hostapi::Guid placedDrawing(hostapi::Guid layout, hostapi::Coord position, double angle,
                                std::vector<hostapi::Coord> boundary,
                                hostapi::DatabaseId source = {hostapi::dbkind::FloorPlan, {}}) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Drawing;
        r.header.homeDatabase = {hostapi::dbkind::Layout, layout};
        r.header.layer = kShown;
        r.drawing.source = source;
        r.drawing.sourceGuid = V0;
        r.drawing.scale = 1.0;
        r.drawing.angle = angle;
        r.drawing.position = position;
        r.drawing.boundary = std::move(boundary);
        return elements().addElement(r);
    }

    // Compares guids only, so the hidden and attribute flags do not matter here. A key held twice
    // is listed twice, and a key outside K1 to K9 is left out, so a test that must rule out
    // strangers also checks the size.
    static std::vector<int> numbers(const KeynoteList& keys) {
        std::vector<int> out;
        for (const TaggedIndex& k : keys)
            for (int n = 1; n <= 9; ++n)
                if (k.getGuid() == key(10 + n).getGuid())
                    out.push_back(n);
        return out;
    }
    // Starts from an empty list each time, so the result holds what the layouts alone yield, in
    // the order of collection.
    std::vector<int> layouts(bool visibleOnly) {
        KeynoteList out(false);
        KeynoteCollector(out, visibleOnly).collectLayouts(nullptr);
        return numbers(out);
    }
    kestrova::Project& project() { return *Host::instance().getProject(); }
};

TEST_F(KeynoteCollectorTest, TheEditorObservesEveryKeynoteLabelOfTheViewsAndLayoutsOncePerProject) {
    // Besides: a plain tag on P0, and a plan entry whose floor is no storey of the project (skipped: a
    // walk of its plan would take every storey's labels again).
    hostapi::ElementRecord r;
    // This label differs from the keynote labels by its library part, tagPart instead of
    // placedPart, and must stay unobserved.
    r.header.typeID = hostapi::elemtype::Label;
    r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    r.header.layer = kShown;
    r.label.labelKind = Label::SymbolClass;
    r.label.libraryPartIndex = tagPart;
    const hostapi::Guid tag = elements().addElement(r);
    // The project has only the storeys 0 and 1, so floor 9 matches none of them.
    item(ProjectRoot, {0x1000, 9}, 2, "P9", hostapi::dbkind::FloorPlan, {}, 9);
    std::vector<hostapi::Guid> keynoteLabels;
    // Takes the labels from the host's own store rather than from a walk, so the expected set does
    // not rest on the code under test. The seven are A to G.
    for (const auto& [guid, stored] : host_->model().project.elements.elements)
        if (stored.record.header.typeID == hostapi::elemtype::Label && guid != tag)
            keynoteLabels.push_back(guid);
    ASSERT_EQ(keynoteLabels.size(), 7u);
    const auto observed = [&](const hostapi::Guid& guid) {
        return host_->model().project.elements.elements.at(guid).observed;
    };

    KeynotesEditor editor;
    Host::instance().addon->subscribe(&editor);
    // Cleared right before opening, so that the log holds only what opening causes.
    host_->log().clear();
    host_->openProject("/tmp/kestrova-keynotes.pln"); // its 'KNTP' was never stored: observed is false
    EXPECT_TRUE(findProjectKeynotesPrefs()->observed);
    // Seven calls in all, together with each of the seven being observed below, mean that no label
    // was attached twice.
    EXPECT_EQ(host_->log().count("elements", "attachObserver"), keynoteLabels.size()) << host_->log().dump();
    for (const hostapi::Guid& guid : keynoteLabels)
        EXPECT_TRUE(observed(guid)) << hostapi::guidToText(guid);
    EXPECT_FALSE(observed(tag));
    EXPECT_EQ(elements().registry().currentStorey, 0);

    // Saved with the flag set and opened again: no label is observed anew.
    host_->saveProject();
    host_->log().clear();
    host_->openProject("/tmp/kestrova-keynotes.pln");
    EXPECT_TRUE(findProjectKeynotesPrefs()->observed);
    EXPECT_EQ(host_->log().count("elements", "attachObserver"), 0u);
    // The editor is a local, so it must leave the add-on's subscribers before it goes out of
    // scope.
    Host::instance().addon->unsubscribe(&editor);
    deleteKeynotesPalette();
}

TEST_F(KeynoteCollectorTest, FromViewsEveryViewAndEveryLayoutsOwnLabelsOnce) {
    KeynoteList out(false);
    KeynoteCollector(out, false).collectProject(true, nullptr);
    // P0 gives 1, 3 and 6 from A, B and E. P1 adds 4 from C, X adds 2 and 5 from D, and L1 adds 7
    // from F. L2 adds nothing, since G's 5 and 1 are already there.
    EXPECT_EQ(numbers(out), (std::vector<int>{1, 3, 6, 4, 2, 5, 7}));
    // numbers() passes over unknown keys, so the size shows that the list holds nothing else.
    EXPECT_EQ(out.size(), 7u);
    EXPECT_EQ(elements().registry().currentStorey, 0);
    // visibleOnly changes nothing here: no layer map and no boundary are given from views.
    KeynoteList visible(false);
    KeynoteCollector(visible, true).collectProject(true, nullptr);
    EXPECT_EQ(numbers(visible), (std::vector<int>{1, 3, 6, 4, 2, 5, 7}));
}

TEST_F(KeynoteCollectorTest, LayoutsFollowPlacedDrawingsUnderTheirViewsSettings) {
    label({hostapi::dbkind::MasterLayout, MGuid}, 0, kShown, {{8, false}}, box(1, 1)); // never visited
    // Makes the plan the active drawing first, so that the checks at the end can tell whether the
    // walk over the layouts left it active.
    project().activateDrawing(project().getPlan());
    // Through L1 only A remains: B is hidden by the view's layers and E is outside the boundary.
    // F's layer is hidden in the project. L2 then adds 5, while its 1 is a duplicate.
    EXPECT_EQ(layouts(true), (std::vector<int>{1, 5}));
    // Hidden layers no longer matter, so B's 3 and F's 7 come in. K6 is still absent: the boundary
    // applies even when hidden labels count. K4 is absent because V0 shows storey 0.
    EXPECT_EQ(layouts(false), (std::vector<int>{1, 3, 7, 5}));
    EXPECT_EQ(project().getCurrentDrawing(), project().getPlan());
    EXPECT_EQ(elements().registry().current.kind, hostapi::dbkind::FloorPlan);
    EXPECT_EQ(elements().registry().currentStorey, 0);
}

TEST_F(KeynoteCollectorTest, AllKeynotesOfTheDatabaseButCutOnesInKeynoteOrder) {
    KeynoteList out(false);
    out.push_back(key(13)); // appended after what the caller holds, without a merge
    KeynoteCollector(out, true).collectProject(false, nullptr);
    // The leading 3 is the key held before, and the second 3 comes from the database. K8 is
    // included though no label shows it, and K9 is left out because it is cut.
    EXPECT_EQ(numbers(out), (std::vector<int>{3, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(KeynoteCollectorTest, AKeyCollectedBeforeKeepsItsPlaceAndShows) {
    KeynoteList out(false);
    TaggedIndex held(key(15).getGuid(), true, true); // hidden attribute key of an earlier collection
    out.push_back(held);
    KeynoteCollector(out, false).collectLayouts(nullptr);
    // Without the held key the order would be 1, 3, 7, 5. K5 keeps its first place and is not
    // added again when G shows it.
    EXPECT_EQ(numbers(out), (std::vector<int>{5, 1, 3, 7}));
    // G shows K5 openly, which clears both flags on the key already in the list.
    EXPECT_FALSE(out[0].isHidden());
    EXPECT_FALSE(out[0].isAttribute());
}

TEST_F(KeynoteCollectorTest, AnOutermostHotlinkOnAHiddenLayerHidesItsLabels) {
    // The label and its inner hotlink lie on a shown layer. Only the outer hotlink lies on one
    // that V0 hides, so nothing but the outermost hotlink can keep K8 out.
    const hostapi::Guid outer = hotlink(kNotesHidden, {});
    const hostapi::Guid inner = hotlink(kShown, outer);
    label({hostapi::dbkind::FloorPlan, {}}, 0, kShown, {{8, false}}, box(5, 5), inner);
    EXPECT_EQ(layouts(true), (std::vector<int>{1, 5}));
    // K8 follows 3 because its label was made after those of SetUp and lies at 5 to 5.5, inside
    // the boundary.
    EXPECT_EQ(layouts(false), (std::vector<int>{1, 3, 8, 7, 5}));

    // The same rule without a view or a layout: the layer map is filled by hand and handed
    // straight to the check.
    kestrova::LayerMap layers;
    layers.setHidden(Layer(AttributeLink(kNotesHidden, Layer::TypeCode)), true);
    layers.setHidden(Layer(AttributeLink(kShown, Layer::TypeCode)), false);
    // These two labels need neither keys nor a box, as only their layer and their hotlink count
    // here.
    const std::unique_ptr<Element> inside(read(label({hostapi::dbkind::FloorPlan, {}}, 0, kShown, {}, {}, inner)));
    const std::unique_ptr<Element> plain(read(label({hostapi::dbkind::FloorPlan, {}}, 0, kShown, {}, {})));
    EXPECT_FALSE(KeynoteCollector::isShownInLayers(plan(), layers, *inside));
    EXPECT_TRUE(KeynoteCollector::isShownInLayers(plan(), layers, *plain));
    // Showing the outer hotlink's layer is the only change, and it is enough to show the label
    // inside.
    layers.setHidden(Layer(AttributeLink(kNotesHidden, Layer::TypeCode)), false);
    EXPECT_TRUE(KeynoteCollector::isShownInLayers(plan(), layers, *inside));
}

TEST_F(KeynoteCollectorTest, APlacedDrawingWithoutASourceViewAddsNothing) {
    // It has no boundary either. If it were followed to V0 all the same, nothing would cut off E,
    // and K6 would appear in the lists below.
    placedDrawing(L2Guid, {0, 0}, 0.0, {}, hostapi::DatabaseId{});
    label({hostapi::dbkind::FloorPlan, {}}, 0, kShown, {{8, false}}, box(1, 1));
    // K8 comes from the drawing on L1, whose boundary holds the new label's box.
    EXPECT_EQ(layouts(false), (std::vector<int>{1, 3, 8, 7, 5}));
    // On L2 the drawing that shows no view adds nothing to G's keys.
    KeynoteList out(false);
    auto* l2 = project().getLayout(kestrova::Guid(L2Guid));
    ASSERT_NE(l2, nullptr);
    // L2 is collected alone into a new list, so that keys found earlier on L1 cannot conceal one
    // that this drawing adds.
    KeynoteCollector(out, false).collectLayout(*l2);
    EXPECT_EQ(numbers(out), (std::vector<int>{5, 1}));
}

TEST_F(KeynoteCollectorTest, TheBoundaryGoesBackIntoTheViewsCoordinates) {
    struct Case {
        double translation;
        double xMin, yMin, xMax, yMax;
    };
    // Relative to the position 10, 20 the boundary runs from 0 to 20 both ways. Turning it back by
    // 90 degrees takes x, y to y, -x, which gives x from 0 to 20 and y from -20 to 0. A view
    // shifted by 5 in x takes 5 off, so x runs from -5 to 15.
    for (const Case& c : {Case{0.0, 0, -20, 20, 0}, Case{5.0, -5, -20, 15, 0}}) {
        SCOPED_TRACE(c.translation);
        standin::NavigatorEntry* view = host_->model().project.navigator.find(V0);
        // Element 3 of the matrix's first row is the shift in x.
        view->settings.matrix.tmx[3] = c.translation;
        // The view is changed behind the project's back, in the host's data. The caches have to go
        // before it is read, or the second case could see the settings of the first.
        Host::instance().resetCaches();
        const std::unique_ptr<kestrova::View> v(dynamic_cast<kestrova::View*>(
            project().getNavigator()->getNode(kestrova::NavigationKey(kestrova::Guid(V0), 2)).data().clone()));
        ASSERT_NE(v, nullptr);
        // Each pass puts one more drawing on L1. It is fetched by its own guid below, so those of
        // earlier passes do not disturb the result.
        const hostapi::Guid placed =
            placedDrawing(L1Guid, {10, 20}, std::numbers::pi / 2, {{10, 20}, {30, 20}, {30, 40}, {10, 40}});
        const std::unique_ptr<Element> drawing(
            project().getLayout(kestrova::Guid(L1Guid))->getElement(ElementLink(kestrova::Guid(placed), nullptr)));
        auto* p = dynamic_cast<kestrova::PlacedDrawing*>(drawing.get());
        ASSERT_NE(p, nullptr);
        const std::unique_ptr<CadPolygon> clipped(KeynoteCollector::clipPolygon(*v, *p));
        ASSERT_NE(clipped, nullptr);
        const std::unique_ptr<kestrova::Cube> bounds(clipped->getBounds());
        // The turn by a floating-point quarter circle is not exact, hence a tolerance instead of
        // equality.
        EXPECT_NEAR(bounds->min.x, c.xMin, 1e-9);
        EXPECT_NEAR(bounds->min.y, c.yMin, 1e-9);
        EXPECT_NEAR(bounds->max.x, c.xMax, 1e-9);
        EXPECT_NEAR(bounds->max.y, c.yMax, 1e-9);
    }
    // A drawing without a boundary gives no polygon at all, so callers have to take null as no
    // clipping.
    kestrova::PlacedDrawing whole;
    const std::unique_ptr<kestrova::View> v(dynamic_cast<kestrova::View*>(
        project().getNavigator()->getNode(kestrova::NavigationKey(kestrova::Guid(V0), 2)).data().clone()));
    EXPECT_EQ(KeynoteCollector::clipPolygon(*v, whole), nullptr);
}

} // namespace
} // namespace keynotestest
