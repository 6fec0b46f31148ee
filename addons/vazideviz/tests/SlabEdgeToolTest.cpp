// The slab-edge tool through the stand-in: a placed slab edge reported new becomes slab edges along
// the clicked edge or the clicked vertex's contour; the slab edges follow their slab's moves.
#include "TimberFixture.h"

#include "elements/DraftingLines.h"
#include "elements/Slab.h"
#include "libraryparts/TypedParameters.h"
#include "model/ElementLinkList.h"
#include "presets/settings/NumberSettings.h"
#include "standin/Model.h"
#include "timber/SlabEdge.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace vazideviztest {
namespace {

// Runs the slab-edge tool end to end against an in-memory host. A slab and a template object are
// stored, the object is reported as new in a notification series, and the resulting elements,
// links, selection and alerts are read back. The slab has to be stored before that report, because
// the report is what sets the tool going. Later tests edit the slab or copy a slab edge and check
// that position, angle, elevation, relations and deletion follow.
constexpr double Pi = std::numbers::pi;
constexpr std::int32_t kTemplatePart = 3;

class SlabEdgeTool : public TimberTest {
protected:
    // The slab (0, 0), (4, 0), (4, 4), (0, 4), 0.2 thick with its top at 3.
    hostapi::Guid storeSlab() {
        auto* square = new CadPolygon(4, 0, true);
        // The ids run with the contour: 1 at (0, 0), 2 at (4, 0), 3 at (4, 4), 4 at (0, 4). The
        // reshape test finds the vertex (4, 4) by its id 3, so the order of the points matters.
        int id = 1;
        for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
            square->push_back(new PolyPoint(CadPoint(x, y, 0), 0.0, id++));
        // This has to be the highest id handed out above. The counter itself already stands at 5
        // after the loop.
        square->setLastVertexId(4);
        Slab slab;
        slab.setPolygon(square);
        slab.setThickness(0.2);
        slab.getWritableHostRecord().slab.level = 3;
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // so can't be used in a function that returns one.
        EXPECT_TRUE(plan().storeElement(slab, true));
        return slab.getLinkGuid().getRecord();
    }
    // Places the template object and then writes variation, position and the isNew flag straight
    // into the stored record, so the tool has not yet run on it when this returns. The position
    // plays the part of the clicked point. A test that wants an ordinary, already treated object
    // sets isNew back to 0 afterwards.
    hostapi::Guid placeSlabEdge(double x, double y) {
        const hostapi::Guid guid = place(kTemplatePart);
        hostapi::ElementRecord& r = *elements().stored(guid);
        r.header.variationID = kSlabEdgeVariation;
        r.object.position = {x, y};
        for (standin::PartParameter& p : *elements().parameters(guid))
            if (p.name == "isNew")
                p.values = {1.0};
        return guid;
    }
    // Raises a series with a single "new" item. The header is copied from the stored element at
    // this moment, so the element must still exist: the lookup is dereferenced, and it gives null
    // for one that has been deleted.
    void reportNew(const hostapi::Guid& guid) {
        standin::NotificationItem item;
        item.code = hostapi::elemnotify::New;
        item.header = elements().stored(guid)->header;
        elements().raiseSeries({item});
    }
    // Lists every stored object, the template included as long as it exists. A count of 4 after
    // the tool has run therefore also shows that the placed template is no longer among them.
    std::vector<hostapi::Guid> objects() {
        std::vector<hostapi::Guid> out;
        elements().listElements(Object::TypeCode, out);
        return out;
    }
    // Works from either end of a relation: asked for the slab it gives the slab edges, asked for a
    // slab edge it gives the slab.
    std::vector<hostapi::Guid> relatedTo(const hostapi::Guid& guid) {
        ElementLinkList list;
        plan().addRelatedElements(ElementLink(Guid(guid), &plan()), list);
        std::vector<hostapi::Guid> out;
        for (const ElementLink* l : list)
            out.push_back(l->getGuid().getRecord());
        return out;
    }
};

TEST_F(SlabEdgeTool, AtAVertexEveryEdgeOfTheContourGetsASlabEdge) {
    const hostapi::Guid slab = storeSlab();
    const hostapi::Guid placed = placeSlabEdge(4, 0);
    reportNew(placed);
    EXPECT_EQ(elements().stored(placed), nullptr);
    const std::vector<hostapi::Guid> made = objects();
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(relatedTo(slab).size(), 4u);
    // The first slab edge starts at the clicked vertex (4, 0), not at the contour's first vertex
    // (0, 0). It runs to (4, 4), so its direction is (0, 4), which gives the angle Pi / 2 and the
    // length 4.
    auto first = read<SlabEdge>(made[0]);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->getPosition().getX(), 4, 1e-9);
    EXPECT_NEAR(first->getPosition().getY(), 0, 1e-9);
    EXPECT_NEAR(first->getAngle(), Pi / 2, 1e-9);
    EXPECT_FALSE(first->isMirrored());
    EXPECT_NEAR(first->getLength(), 4, 1e-9);
    // The contour's previous vertex (0, 0) lies at (-4, 0) as seen from (4, 0). In a frame turned
    // by Pi / 2 that offset becomes (0, 4), the two values expected here.
    EXPECT_NEAR(length(*first, "ac_prev_edge", 0), 0, 1e-9);
    EXPECT_NEAR(length(*first, "ac_prev_edge", 1), 4, 1e-9);
    EXPECT_NEAR(length(*first, "ac_thickness"), 0.2, 1e-9);
    // The slab's top is at 3 and it is 0.2 thick, so 2.8 is the level of its underside.
    EXPECT_NEAR(first->getElevation(false), 2.8, 1e-9);
    const auto& links = elements().linkRequests();
    ASSERT_EQ(links.size(), 4u);
    // The link requests are matched to the slab edges by index, so this expects one request for
    // each edge, all of them starting from the slab.
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(relatedTo(made[i]), std::vector<hostapi::Guid>{slab});
        EXPECT_TRUE(elements().isObserved(made[i]));
        EXPECT_EQ(links[i].from, slab);
        EXPECT_EQ(links[i].code, fourCC("SSUB"));
        EXPECT_FALSE(links[i].flag);
    }
    std::vector<hostapi::Neighbour> selection;
    elements().getSelection(selection);
    EXPECT_EQ(selection.size(), 4u);
}

TEST_F(SlabEdgeTool, InAnEdgeOneSlabEdgeAndOffTheSlabNone) {
    storeSlab();
    // (4, 2) is the middle of the edge from (4, 0) to (4, 4), away from both vertices, so just
    // that edge is taken and not the whole contour.
    reportNew(placeSlabEdge(4, 2));
    ASSERT_EQ(objects().size(), 1u);
    auto edge = read<SlabEdge>(objects()[0]);
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->getAngle(), Pi / 2, 1e-9);

    // (9, 9) lies well outside the 4 by 4 slab. The template is still removed, the count stays at
    // the one edge made before, and the user gets an alert.
    const hostapi::Guid off = placeSlabEdge(9, 9);
    reportNew(off);
    EXPECT_EQ(elements().stored(off), nullptr);
    EXPECT_EQ(objects().size(), 1u);
    ASSERT_FALSE(host_->alerts().empty());
    EXPECT_EQ(host_->alerts().back().largeText, "No slab edge was found at the clicked point");
}

TEST_F(SlabEdgeTool, OnASlabInAHotlinkedModuleNoSlabEdgeIsMade) {
    const hostapi::Guid slab = storeSlab();
    // The module mark is put on the slab, not on the placed object. The click at (4, 0) is the
    // same one that yields four slab edges on an ordinary slab, so the mark alone makes the
    // difference.
    elements().stored(slab)->header.hotlinkGuid = {0x407, 1};
    const hostapi::Guid placed = placeSlabEdge(4, 0);
    reportNew(placed);
    EXPECT_EQ(elements().stored(placed), nullptr);
    EXPECT_TRUE(objects().empty());
    ASSERT_FALSE(host_->alerts().empty());
    EXPECT_EQ(host_->alerts().back().largeText,
              "The slab you clicked on is in a hotlinked module. Open the module file to add edges");
}

TEST_F(SlabEdgeTool, ADeletedSlabTakesEveryRelatedElementAlongInOneRequest) {
    const hostapi::Guid slab = storeSlab();
    reportNew(placeSlabEdge(4, 0));
    ASSERT_EQ(objects().size(), 4u);
    // A plain drafting line is related to the slab by hand. It shows that the deletion goes by
    // relation and is not limited to slab edges.
    LineElement line;
    ASSERT_TRUE(plan().storeElement(line, true));
    std::unique_ptr<Element> slabElement(plan().getElement(ElementLink(Guid(slab), &plan())));
    ASSERT_TRUE(slabElement && slabElement->relateTo(line, 0));
    // Remembers where the log ends, so that deletions logged during the setup are not counted
    // below.
    const std::size_t before = host_->log().entries().size();
    ASSERT_EQ(elements().deleteElements({slab}), 0);
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(elements().stored(line.getLinkGuid().getRecord()), nullptr);
    EXPECT_TRUE(elements().linkRequests().empty()); // gone with the elements
    std::size_t deletes = 0;
    for (std::size_t i = before; i < host_->log().entries().size(); ++i)
        deletes += host_->log().entries()[i].service == "deleteElements";
    EXPECT_EQ(deletes, 1u); // the slab edges and the line in one request
}

TEST_F(SlabEdgeTool, SlabEdgesFollowTheirDraggedSlab) {
    const hostapi::Guid slab = storeSlab();
    reportNew(placeSlabEdge(4, 0));
    ASSERT_EQ(objects().size(), 4u);
    // Starts from a known state, with groups not suspended and the log empty. Only then do the
    // count of requests and the flag checked after the drag speak for the drag alone.
    host_->model().groupsSuspended = false;
    host_->log().clear();
    elements().dragElements({slab}, 1, 0);
    // Groups suspended for the passes (the slab's and the batch end's), each given back.
    EXPECT_EQ(host_->log().count("request", "SUSP"), 4u);
    EXPECT_FALSE(host_->model().groupsSuspended);
    for (const hostapi::Guid& g : objects()) {
        auto edge = read<SlabEdge>(g);
        ASSERT_TRUE(edge);
        const double x = edge->getPosition().getX();
        // The slab edges start at x = 0 or x = 4, so a drag by 1 puts them at 1 or 5. One left
        // behind would still be at 0 or 4 and fail.
        EXPECT_TRUE(std::fabs(x - 1) < 1e-9 || std::fabs(x - 5) < 1e-9) << x;
    }
}

// Elevating, mirroring and rotating the slab take its slab edges along by the same edit.
TEST_F(SlabEdgeTool, SlabEdgesTakeTheirSlabsElevationMirrorAndRotation) {
    struct Edge {
        double x, y, angle, elevation;
        bool mirrored;
    };
    // Takes a snapshot from the raw records. The comparison below pairs before and after by index,
    // so it relies on the listing order staying the same across the edit.
    const auto edges = [&] {
        std::vector<Edge> out;
        for (const hostapi::Guid& g : objects()) {
            const hostapi::ElementRecord& r = *elements().stored(g);
            out.push_back(
                {r.object.position.x, r.object.position.y, r.object.angle, r.object.level, r.object.flags[3] != 0});
        }
        return out;
    };
    // Each case pairs an edit of the slab alone with the change it should cause in a slab edge.
    // The slab edges themselves are never passed to the edit.
    const struct {
        const char* name;
        std::function<void(const hostapi::Guid&)> edit;
        std::function<Edge(const Edge&)> expected;
    } cases[] = {
        {"elevated", [](const hostapi::Guid& slab) { elements().elevateElements({slab}, 1.5); },
         [](const Edge& e) {
             return Edge{e.x, e.y, e.angle, e.elevation + 1.5, e.mirrored};
         }},
        {"mirrored",
         [](const hostapi::Guid& slab) {
             elements().mirrorElements({slab}, {0, 0}, {0, 1});
         },
         [](const Edge& e) {
             // Mirroring in the y axis negates x and turns a direction a into Pi - a. The edge at
             // (4, 0) with angle Pi / 2 goes to (-4, 0) and keeps Pi / 2, with its mirrored flag
             // flipped.
             return Edge{-e.x, e.y, Pi - e.angle, e.elevation, !e.mirrored};
         }},
        {"rotated",
         [](const hostapi::Guid& slab) {
             elements().rotateElements({slab}, {0, 0}, Pi / 2);
         },
         [](const Edge& e) {
             // A quarter turn about the origin takes (x, y) to (-y, x): the edge at (4, 0) with
             // angle Pi / 2 goes to (0, 4) with angle Pi.
             return Edge{-e.y, e.x, e.angle + Pi / 2, e.elevation, e.mirrored};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears any objects still stored, so that the snapshots hold just this case's four.
        // Deleting inside the loop is fine because objects() returns a copy of the list.
        for (const hostapi::Guid& g : objects())
            elements().deleteElements({g});
        const hostapi::Guid slab = storeSlab();
        reportNew(placeSlabEdge(4, 0));
        const std::vector<Edge> before = edges();
        ASSERT_EQ(before.size(), 4u);
        c.edit(slab);
        const std::vector<Edge> after = edges();
        ASSERT_EQ(after.size(), 4u);
        for (std::size_t i = 0; i < after.size(); ++i) {
            const Edge want = c.expected(before[i]);
            EXPECT_NEAR(after[i].x, want.x, 1e-9) << i;
            EXPECT_NEAR(after[i].y, want.y, 1e-9) << i;
            // Angles are compared modulo a full turn: 2 * Pi against 0 leaves a remainder of 0 and
            // counts as equal.
            EXPECT_NEAR(std::remainder(after[i].angle - want.angle, 2 * Pi), 0, 1e-9) << i;
            EXPECT_NEAR(after[i].elevation, want.elevation, 1e-9) << i;
            EXPECT_EQ(after[i].mirrored, want.mirrored) << i;
        }
        // An elevated slab keeps its plan outline, so if it stayed it would lie under the next
        // case's click at (4, 0) as well.
        elements().deleteElements({slab});
    }
}

// Removing the vertex (4, 4) deletes the slab edge that ended at it and refits the others.
TEST_F(SlabEdgeTool, AReshapedSlabDeletesTheEdgesWhoseVertexWentAndRefitsTheRest) {
    const hostapi::Guid slab = storeSlab();
    reportNew(placeSlabEdge(4, 0));
    ASSERT_EQ(objects().size(), 4u);
    ASSERT_TRUE(elements().memoParts(slab));
    // Works on a copy of the slab's polygon data. Nothing changes in the slab until the edited
    // copy is passed to reshapeElement.
    standin::MemoParts polygon = *elements().memoParts(slab);
    auto coords = polygon.get<hostapi::Coord>(&hostapi::ElementMemo::coords);
    auto ids = polygon.get<std::uint32_t>(&hostapi::ElementMemo::vertexIds);
    auto ends = polygon.get<std::int32_t>(&hostapi::ElementMemo::contourEnds);
    ASSERT_EQ(coords.size(), ids.size());
    // Coordinates and vertex ids run in parallel, so the same index is erased from both. The
    // search starts at 1, passing over entry 0, and stops at the first match because erasing
    // shifts the entries behind it.
    for (std::size_t i = 1; i < ids.size(); ++i)
        if (ids[i] == 3) {
            coords.erase(coords.begin() + std::ptrdiff_t(i));
            ids.erase(ids.begin() + std::ptrdiff_t(i));
            break;
        }
    // The last contour now ends one entry earlier. Left as it was, its end would still count the
    // removed vertex.
    ends.back() -= 1;
    polygon.set(&hostapi::ElementMemo::coords, coords);
    polygon.set(&hostapi::ElementMemo::vertexIds, ids);
    polygon.set(&hostapi::ElementMemo::contourEnds, ends);
    ASSERT_TRUE(elements().reshapeElement(slab, polygon));

    std::vector<std::int32_t> indexes;
    for (const hostapi::Guid& g : objects()) {
        auto edge = read<SlabEdge>(g);
        ASSERT_TRUE(edge);
        std::unique_ptr<Setting> index(edge->findParameter(String("edge_index"))->makeSetting(0, 0));
        indexes.push_back(index->int32Value());
        // The index matches the id of the vertex an edge ends at, so 4 is the edge that ended at
        // (0, 4). Its direction is now (-4, 4), which gives the angle 3 * Pi / 4 and the length 4
        // * sqrt(2). Were no edge to carry index 4, these checks would be skipped, but the
        // comparison after the loop would fail.
        if (indexes.back() == 4) { // now from (4, 0) straight to (0, 4)
            EXPECT_NEAR(edge->getPosition().getX(), 4, 1e-9);
            EXPECT_NEAR(edge->getAngle(), 3 * Pi / 4, 1e-9);
            EXPECT_NEAR(edge->getLength(), 4 * std::sqrt(2.0), 1e-9);
        }
    }
    // Sorted because the listing need not be in index order: the tool begins at the clicked
    // vertex, not at index 1.
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{1, 2, 4}));
}

// A copied slab edge related to a slab stays and has the host observe the slab; one without relations
// goes at the end of the series; one in a hotlinked module is left alone.
TEST_F(SlabEdgeTool, CopiesStayWithTheirSlabAndGoWithoutOne) {
    const hostapi::Guid slab = storeSlab();
    reportNew(placeSlabEdge(4, 2));
    ASSERT_EQ(objects().size(), 1u);
    const hostapi::Guid edge = objects()[0];
    std::unique_ptr<Element> slabElement(plan().getElement(ElementLink(Guid(slab), &plan())));
    // Observation of the slab is switched off first, so that finding it on after the copy shows
    // that handling the copy turned it on.
    ASSERT_TRUE(slabElement && slabElement->setObserved(false));
    ASSERT_FALSE(elements().isObserved(slab));
    const std::vector<hostapi::Guid> related = elements().copyElements({edge}, 0, 1);
    ASSERT_EQ(related.size(), 1u);
    EXPECT_TRUE(elements().contains(related[0]));
    EXPECT_TRUE(elements().isObserved(slab));

    const hostapi::Guid lone = placeSlabEdge(8, 8);
    std::unique_ptr<Element> loneElement(plan().getElement(ElementLink(Guid(lone), &plan())));
    ASSERT_TRUE(loneElement && loneElement->setObserved(true));
    // With isNew at 0 the object passes for one the tool has already dealt with, so its copy is
    // judged by its relations and not treated as a fresh placement.
    for (standin::PartParameter& p : *elements().parameters(lone))
        if (p.name == "isNew")
            p.values = {0.0};
    const std::vector<hostapi::Guid> unrelated = elements().copyElements({lone}, 1, 0);
    ASSERT_EQ(unrelated.size(), 1u);
    EXPECT_FALSE(elements().contains(unrelated[0]));

    const hostapi::Guid hotlinked = placeSlabEdge(8, 8);
    // Set up like the lone object above except for the module mark, so the mark accounts for this
    // copy staying while the other one goes.
    elements().stored(hotlinked)->header.hotlinkGuid = {0x407, 1};
    for (standin::PartParameter& p : *elements().parameters(hotlinked))
        if (p.name == "isNew")
            p.values = {0.0};
    std::unique_ptr<Element> hotElement(plan().getElement(ElementLink(Guid(hotlinked), &plan())));
    ASSERT_TRUE(hotElement && hotElement->setObserved(true));
    const std::vector<hostapi::Guid> module = elements().copyElements({hotlinked}, 1, 0);
    ASSERT_EQ(module.size(), 1u);
    EXPECT_TRUE(elements().contains(module[0]));
}

} // namespace
} // namespace vazideviztest
