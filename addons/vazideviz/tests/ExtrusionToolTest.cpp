// The extrusion tool through the stand-in: a placed extrusion reported new asks for its path (picked
// from a polygon element with Space held, or clicked node by node) and is replaced by one on the path;
// copies only recalculate.
#include "TimberFixture.h"

#include "elements/DraftingLines.h"
#include "elements/Hatch.h"
#include "libraryparts/TypedParameters.h"
#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/DatabaseRegistry.h"
#include "standin/EnvironmentAreas.h"
#include "standin/InputArea.h"
#include "standin/Model.h"
#include "timber/PolyExtrusion.h"
#include "timber/SlabEdge.h"

#include <numbers>

namespace vazideviztest {
namespace {

// The add-on's second built-in part, the extruded path; the index follows the order in which the
// parts join the library.
constexpr std::int32_t kTemplatePart = 2;
constexpr int kSpace = 32;
using Step = standin::InputStep;

class ExtrusionTool : public TimberTest {
protected:
    void TearDown() override {
        standin::environmentAreas().system.setKeyDown(kSpace, false);
        TimberTest::TearDown();
    }
    // An extrusion of the template at the point, new (its "isNew" set), as the tool places it.
    hostapi::Guid placeExtrusion(double x, double y, double elevation) {
        const hostapi::Guid guid = place(kTemplatePart);
        // A reference into the store: the assignments below change the placed element directly,
        // without a host request.
        hostapi::ElementRecord& r = *elements().stored(guid);
        r.header.variationID = kExtrusionVariation;
        r.object.position = {x, y};
        r.object.level = elevation;
        for (standin::PartParameter& p : *elements().parameters(guid))
            if (p.name == "isNew")
                p.values = {1.0};
        return guid;
    }
    // The item carries a copy of the header as it is stored now, so the element must exist and
    // have its variation and home database set before the call.
    void report(std::int32_t code, const hostapi::Guid& guid) {
        standin::NotificationItem item;
        item.code = code;
        item.header = elements().stored(guid)->header;
        elements().raiseSeries({item});
    }
    hostapi::Guid storeSquareFill() {
        CadPolygon square(4, 0, true);
        for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
            square.push_back(new PolyPoint(CadPoint(x, y, 0), 0.0, 0));
        Hatch fill(new CadPolygon(square));
        EXPECT_TRUE(plan().storeElement(fill, true));
        // The guid is read only after storeElement, when the fill has its place on the plan.
        return fill.getLinkGuid().getRecord();
    }
    // The extrusions on the plan other than the given ones.
    std::vector<hostapi::Guid> extrusionsBut(const std::vector<hostapi::Guid>& known) {
        // The filter is on the element type alone, so any object not in known is returned. That is
        // enough here because these tests place no objects but extrusions; an empty known gives
        // them all.
        std::vector<hostapi::Guid> out;
        std::vector<hostapi::Guid> objects;
        elements().listElements(Object::TypeCode, objects);
        for (const hostapi::Guid& g : objects)
            if (std::find(known.begin(), known.end(), g) == known.end())
                out.push_back(g);
        return out;
    }
    static std::int32_t integer(const hostapi::Guid& guid, const std::string& name) {
        // Parameter values are kept as doubles; at() throws on a parameter without values, so the
        // test fails instead of reading past the end.
        return std::int32_t(stored(guid, name).values.at(0));
    }
    std::vector<hostapi::Guid> relatedTo(const hostapi::Guid& guid) {
        ElementLinkList list;
        plan().addRelatedElements(ElementLink(Guid(guid), &plan()), list);
        std::vector<hostapi::Guid> out;
        for (const ElementLink* l : list)
            out.push_back(l->getGuid().getRecord());
        return out;
    }
};

// The extrusion is placed at (2, 0), the middle of the square's lower edge, and that point alone
// finds the outline: no click is queued.
TEST_F(ExtrusionTool, WithSpaceHeldThePathIsTheOutlineAtTheClickedPoint) {
    const hostapi::Guid fill = storeSquareFill();
    const hostapi::Guid placed = placeExtrusion(2, 0, 1.2);
    standin::environmentAreas().system.setKeyDown(kSpace, true);
    report(hostapi::elemnotify::New, placed);

    EXPECT_EQ(elements().stored(placed), nullptr); // replaced
    const std::vector<hostapi::Guid> made = extrusionsBut({});
    ASSERT_EQ(made.size(), 1u);
    const hostapi::Guid extrusion = made[0];
    const hostapi::ElementRecord& r = *elements().stored(extrusion);
    // At the fill's first vertex as the plan reads it.
    std::unique_ptr<Element> read(plan().getElement(ElementLink(Guid(fill), &plan())));
    // The expected origin is read back from the plan instead of being taken as (0, 0), so the test
    // does not depend on which vertex the stored outline starts with. The cast to a reference
    // throws if the element is not a Hatch.
    const PolyPoint& first = dynamic_cast<Hatch&>(*read).getPolygon()->vertexAt(0);
    EXPECT_EQ(r.object.position.x, first.getX());
    EXPECT_EQ(r.object.position.y, first.getY());
    EXPECT_NEAR(r.object.level, 1.2, 1e-12);
    EXPECT_EQ(integer(extrusion, "pathNEdges"), 4);
    EXPECT_EQ(integer(extrusion, "isNew"), 0);
    EXPECT_EQ(integer(extrusion, "runCalculations"), 1);
    // The relation is checked from both ends: the extrusion leads to its outline and the outline
    // to the extrusion.
    EXPECT_EQ(relatedTo(extrusion), std::vector<hostapi::Guid>{fill});
    EXPECT_EQ(relatedTo(fill), std::vector<hostapi::Guid>{extrusion});
    EXPECT_TRUE(elements().isObserved(extrusion));
    std::vector<hostapi::Neighbour> selection;
    elements().getSelection(selection);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].guid, extrusion);
}

TEST_F(ExtrusionTool, WithSpaceHeldOnAFullCircleThePathIsTwoHalfCircles) {
    Circle circle; // centre (0, 0), radius 1
    ASSERT_TRUE(plan().storeElement(circle, true));
    const hostapi::Guid placed = placeExtrusion(1, 0, 0);
    standin::environmentAreas().system.setKeyDown(kSpace, true);
    report(hostapi::elemnotify::New, placed);
    const std::vector<hostapi::Guid> made = extrusionsBut({});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(integer(made[0], "pathNEdges"), 2);
    // Three values a node, relative to the extrusion's origin at (1, 0): the start, the opposite
    // point (-1, 0) as -1 - 1 = -2, and the start again. Two edges therefore need three nodes.
    EXPECT_EQ(stored(made[0], "pathEdgeCoor").values, (std::vector<double>{0, 0, 0, -2, 0, 0, 0, 0, 0}));
    const std::vector<double>& offsets = stored(made[0], "pathEdgeArcOffset").values;
    ASSERT_EQ(offsets.size(), 2u);
    // One offset an edge. A half circle rises above its chord by its radius, here 1, and the equal
    // signs make both arcs turn the same way, which closes the circle instead of retracing one
    // half.
    EXPECT_NEAR(offsets[0], -1, 1e-9);
    EXPECT_NEAR(offsets[1], -1, 1e-9);
}

TEST_F(ExtrusionTool, NodeByNodeTheLastNodeClickedAgainFinishesAndACancelLeavesNothing) {
    const hostapi::Guid placed = placeExtrusion(1, 1, 0.5);
    // From the origin (1, 1) the clicks give the relative nodes (2, 0) and (2, 1). The third click
    // repeats the second and only ends the input, so there are three nodes and two edges.
    host_->input().queue({Step::click(3, 1), Step::click(3, 2), Step::click(3, 2)});
    report(hostapi::elemnotify::New, placed);
    const std::vector<hostapi::Guid> made = extrusionsBut({});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(integer(made[0], "pathNEdges"), 2);
    const standin::PartParameter& coordinates = stored(made[0], "pathEdgeCoor");
    EXPECT_EQ(coordinates.values, (std::vector<double>{0, 0, 0, 2, 0, 0, 2, 1, 0}));
    EXPECT_EQ(host_->input().inputRequests().at(0).prompt, "Click to add a node to the extrusion path");
    // The palette opened with the object's elevation as the nodes' z, and closed with the input.
    const auto& records = standin::elementAreas().dialogs.records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].resourceId, 32530);
    EXPECT_FALSE(records[1].atOpen);
    // The size is asserted first because items 6 and 7 are indexed below.
    ASSERT_GE(records[1].items.size(), 8u);
    EXPECT_EQ(records[1].items[6].text, "Z Value");
    EXPECT_NEAR(records[1].items[7].value, 0.5, 1e-12);

    // A value typed into the palette's length field is the z of the nodes clicked after it.
    const hostapi::Guid typed = placeExtrusion(1, 1, 0.5);
    // Items are numbered from 1 here, so 8 is the field read above as items[7]. The 2 is an
    // absolute height: less the object's elevation of 0.5 it is stored as 1.5. The node clicked
    // before the typing keeps z 0.
    host_->input().queue({Step::click(3, 1), Step::paletteType(8, "2"), Step::click(3, 2), Step::click(3, 2)});
    report(hostapi::elemnotify::New, typed);
    const std::vector<hostapi::Guid> withTyped = extrusionsBut(made);
    ASSERT_EQ(withTyped.size(), 1u);
    EXPECT_EQ(stored(withTyped[0], "pathEdgeCoor").values, (std::vector<double>{0, 0, 0, 2, 0, 0, 2, 1, 1.5}));
    // Removed so that only the first extrusion is left for the count that ends the test.
    for (const hostapi::Guid& g : withTyped)
        elements().deleteElements({g});

    const hostapi::Guid other = placeExtrusion(5, 5, 0);
    // Cancelling after one good node drops that node too: the placed object is deleted and no
    // shorter extrusion is made, so the count stays at 1.
    host_->input().queue({Step::click(6, 5), Step::cancel()});
    report(hostapi::elemnotify::New, other);
    EXPECT_EQ(elements().stored(other), nullptr);
    EXPECT_EQ(extrusionsBut({}).size(), 1u);
}

TEST_F(ExtrusionTool, InASectionNodesKeepTheElevationAndTheExtrusionEndsOnThePlan) {
    constexpr hostapi::Guid kSection{0x5EC7, 1};
    hostapi::DatabaseInfo info;
    info.kind = hostapi::dbkind::Section;
    info.databaseGuid = kSection;
    elements().registry().add(info);
    Host::instance().resetCaches();
    Drawing* section = Host::instance().getProject()->getDrawing(DrawingLink(hostapi::dbkind::Section, Guid(kSection)));
    ASSERT_TRUE(section && Host::instance().activateDrawing(section));
    std::vector<std::pair<int, bool>> rebuilds;
    // Notes which database is current at the moment of each rebuild, together with the flag the
    // request points to.
    host_->dispatcher().add(hostapi::Family::Automation, hostapi::code::Rebuild, [&](standin::Request& r) {
        rebuilds.emplace_back(elements().currentDatabase().kind, *static_cast<const bool*>(r.p1));
        return hostapi::Result(0);
    });
    const hostapi::Guid placed = placeExtrusion(1, 1, 0.5);
    // place knows nothing of the section, so the home database is set by hand before the report
    // copies the header.
    elements().stored(placed)->header.homeDatabase = {hostapi::dbkind::Section, kSection};
    // One node, then the same point again to finish: a single edge from the origin to (2, 0), with
    // z 0 because the node stays at the object's elevation.
    host_->input().queue({Step::click(3, 1), Step::click(3, 1)});
    report(hostapi::elemnotify::New, placed);

    EXPECT_TRUE(standin::elementAreas().dialogs.records().empty()); // no palette
    const std::vector<hostapi::Guid> made = extrusionsBut({});
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(elements().stored(made[0])->header.homeDatabase.kind, hostapi::dbkind::FloorPlan);
    EXPECT_EQ(integer(made[0], "pathNEdges"), 1);
    EXPECT_EQ(stored(made[0], "pathEdgeCoor").values, (std::vector<double>{0, 0, 0, 2, 0, 0}));
    // The section is still the current database when the one rebuild is asked for, although the
    // extrusion itself is stored on the floor plan.
    EXPECT_EQ(rebuilds, (std::vector<std::pair<int, bool>>{{hostapi::dbkind::Section, false}}));
}

TEST_F(ExtrusionTool, ACopyAsksForNoPathAndOnlyRecalculates) {
    const hostapi::Guid copy = place(kTemplatePart);
    elements().stored(copy)->header.variationID = kExtrusionVariation;
    // Copies of an extrusion are reported because the extrusion is observed.
    std::unique_ptr<Element> copied(plan().getElement(ElementLink(Guid(copy), &plan())));
    ASSERT_TRUE(copied && copied->setObserved(true));
    report(hostapi::elemnotify::Copied, copy);
    // No clicks were queued, and the empty request list shows that the tool did not even ask for
    // one.
    EXPECT_TRUE(host_->input().inputRequests().empty());
    EXPECT_EQ(integer(copy, "runCalculations"), 1);
    EXPECT_EQ(integer(copy, "isNew"), 0);
}

} // namespace
} // namespace vazideviztest

namespace vazideviztest {
namespace {

TEST_F(ExtrusionTool, NewToolDefaultsAreMarkedNewOnce) {
    standin::ToolDefault* defaults = host_->model().project.findToolDefault(6, kExtrusionVariation);
    ASSERT_NE(defaults, nullptr);
    // Looks the parameter up afresh on each call, so no reference is held while the tool may be
    // rewriting the defaults. A missing parameter throws and fails the test.
    auto isNew = [&]() -> standin::PartParameter& {
        for (standin::PartParameter& p : defaults->parameters)
            if (p.name == "isNew")
                return p;
        throw std::logic_error("isNew");
    };
    // Cleared first so that the change below has something to write.
    isNew().values = {0};
    host_->toolDefaultsChanged(nullptr, 6, kExtrusionVariation);
    EXPECT_EQ(isNew().values, std::vector<double>{1});
    // The log counts over the whole test, so a total that stays at 1 further down means that no
    // further write was made.
    EXPECT_EQ(host_->log().count("request", "ECDF"), 1u);
    // Defaults already new are not written again.
    host_->toolDefaultsChanged(nullptr, 6, kExtrusionVariation);
    EXPECT_EQ(host_->log().count("request", "ECDF"), 1u);
    // Another tool's defaults: nothing written.
    host_->toolDefaultsChanged(nullptr, 6, fourCC("HlvK"));
    EXPECT_EQ(host_->log().count("request", "ECDF"), 1u);
}

TEST_F(ExtrusionTool, NewSlabEdgeDefaultsAreMarkedNewOnce) {
    standin::ToolDefault* defaults = host_->model().project.findToolDefault(6, kSlabEdgeVariation);
    ASSERT_NE(defaults, nullptr);
    auto isNew = [&]() -> standin::PartParameter& {
        for (standin::PartParameter& p : defaults->parameters)
            if (p.name == "isNew")
                return p;
        throw std::logic_error("isNew");
    };
    isNew().values = {0};
    // Two changes in a row but one write: the first sets isNew, and the second finds it already 1.
    host_->toolDefaultsChanged(nullptr, 6, kSlabEdgeVariation);
    host_->toolDefaultsChanged(nullptr, 6, kSlabEdgeVariation);
    EXPECT_EQ(isNew().values, std::vector<double>{1});
    EXPECT_EQ(host_->log().count("request", "ECDF"), 1u);
}

} // namespace
} // namespace vazideviztest
