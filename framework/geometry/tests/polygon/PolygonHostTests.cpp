// Polygons through the host's polygon library: the record round trip, union, edge offset and
// contour resize, checked against closed forms and against the framework's own clip and area.
#include "PolygonTestSupport.h"

#include "geometry/PolygonHost.h"

#include <cstring>
#include <memory>
#include <stdexcept>

namespace kestrova::testing {
namespace {

using standin::PolygonOperation;

int idAt(const hostapi::Polygon2DData& d, int entry) {
    std::int32_t id = 0;
    std::memcpy(&id, d.vertexData.data() + 4 * std::size_t(entry), 4);
    return id;
}

// A counter-clockwise square with one arc edge and a clockwise hole, every vertex with an id.
std::unique_ptr<CadPolygon> arcSquareWithHole() {
    std::unique_ptr<CadPolygon> p(makePolygon({{0, 0, 0, 1}, {4, 0, 0, 2}, {4, 4, 0.5, 3}, {0, 4, 0, 4}}));
    CadPolygon* hole = p->addHole(makePolygon({{1, 1}, {1, 2}, {2, 2}, {2, 1}}));
    int id = 5;
    for (PolyPoint* v : *hole)
        v->id = id++;
    return p;
}

class PolygonThroughHostTest : public PolygonHostTest {};

TEST_F(PolygonThroughHostTest, RecordLayoutAndRoundTrip) {
    auto p = arcSquareWithHole();
    hostapi::Polygon2DData data;
    EXPECT_TRUE(toPolygon2DData(*p, data));
    EXPECT_EQ(data.nVertices, 10);
    EXPECT_EQ(data.nContours, 2);
    EXPECT_EQ(data.contourEnds[0], 0);
    EXPECT_EQ(data.contourEnds[1], 5);
    EXPECT_EQ(data.contourEnds[2], 10);
    ASSERT_EQ(data.nArcs, 1);
    EXPECT_EQ(data.arcs[1].endIndex, 3);
    EXPECT_EQ(data.arcs[1].begIndex, 2);
    EXPECT_NEAR(data.arcs[1].arcAngle, 0.5, kExact);
    EXPECT_EQ(data.vertexDataSize, 4);
    EXPECT_EQ(idAt(data, 3), 3);
    EXPECT_EQ(idAt(data, 5), 1); // the closing repetition
    EXPECT_EQ(idAt(data, 7), 6);
    EXPECT_EQ(data.status & 7u, 7u);
    EXPECT_NEAR(data.box.yMax, 4.0, kExact);
    EXPECT_GT(data.box.xMax, 4.0); // the arc bulges past the right edge

    CadPolygon back;
    EXPECT_TRUE(fromPolygon2DData(data, back));
    ASSERT_EQ(back.getVertexCount(), 4);
    ASSERT_EQ(back.getHoleCount(), 1);
    // Every contour comes back starting at its second vertex; the arc stays on its edge.
    EXPECT_NEAR(back.vertexAt(0).x, 4.0, kExact);
    EXPECT_EQ(back.vertexAt(0).id, 2);
    EXPECT_NEAR(back.vertexAt(1).sweep, 0.5, kExact);
    EXPECT_EQ(back.vertexAt(1).id, 3);
    EXPECT_EQ(back.vertexAt(3).id, 1);
    EXPECT_EQ(back.getHole(0)->vertexAt(0).id, 6);
    EXPECT_TRUE(back.getHole(0)->getFlag());
    EXPECT_NEAR(back.getArea(true, false), p->getArea(true, false), kExact);
    library().freePolygon2DData(data);

    hostapi::Polygon2DData broken;
    broken.nVertices = 5;
    EXPECT_FALSE(fromPolygon2DData(broken, back));
    EXPECT_EQ(back.getVertexCount(), 0);
}

TEST_F(PolygonThroughHostTest, ClockwiseInputIsOrientedFirst) {
    std::unique_ptr<CadPolygon> cw(makePolygon({{0, 0, 0, 1}, {0, 2, 0, 2}, {2, 2, 0, 3}, {2, 0, 0, 4}}));
    hostapi::Polygon2DData data;
    toPolygon2DData(*cw, data);
    CadPolygon back;
    ASSERT_TRUE(fromPolygon2DData(data, back));
    EXPECT_EQ(back.getOrientation(), 2);
    EXPECT_NEAR(back.getArea(true, true), 4.0, kExact);
}

TEST_F(PolygonThroughHostTest, UnifyMatchesClosedFormsAndTheFrameworksClip) {
    std::unique_ptr<CadPolygon> a(rectangle(0, 0, 2, 2)), b(rectangle(1, 1, 3, 3));
    PolyList out;
    EXPECT_TRUE(a->unify(*b, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out.front()->getArea(true, false), 7.0, kExact);
    // The union is a's area plus the part of b outside a.
    PolyList inside, outside;
    b->clip(*a, &inside, &outside, kTolerance);
    EXPECT_NEAR(out.front()->getArea(true, false), a->getArea(true, false) + totalArea(outside), 1e-9);
    // A square with a half disc on its top edge.
    std::unique_ptr<CadPolygon> half(makePolygon({{2, 2}, {0, 2, kPi}}));
    PolyList rounded;
    EXPECT_TRUE(a->unify(*half, rounded));
    ASSERT_EQ(rounded.size(), 1u);
    EXPECT_NEAR(rounded.front()->getArea(true, false), 4.0 + kHalfPi, 1e-9);
    EXPECT_EQ(rounded.front()->countArcs(true), 1);
    // An empty polygon gives a clone of the other.
    CadPolygon empty;
    PolyList cloned;
    EXPECT_TRUE(empty.unify(*b, cloned));
    ASSERT_EQ(cloned.size(), 1u);
    EXPECT_EQ(library().callCount(PolygonOperation::Unify), 2);
}

TEST_F(PolygonThroughHostTest, HostFailuresLeaveTheResultListAsItWas) {
    std::unique_ptr<CadPolygon> a(rectangle(0, 0, 2, 2)), b(rectangle(1, 1, 3, 3));
    library().injectFailure(PolygonOperation::Unify, hostapi::err::General);
    PolyList out;
    EXPECT_FALSE(a->unify(*b, out));
    EXPECT_TRUE(out.empty());
    out.append(rectangle(9, 9, 10, 10));
    library().injectFailure(PolygonOperation::ResizeContour, hostapi::err::General);
    EXPECT_TRUE(resizeContour(*a, out, 1.0)); // it held a polygon before
    EXPECT_EQ(out.size(), 1u);
    library().injectFailure(PolygonOperation::OffsetEdge, hostapi::err::General);
    EXPECT_TRUE(offsetEdge(*a, out, 1, 1.0, 0));
    EXPECT_EQ(out.size(), 1u);
    PolyList fresh;
    EXPECT_TRUE(offsetEdge(*a, fresh, 1, 1.0, 0)); // the failure fired once
}

TEST_F(PolygonThroughHostTest, OffsetEdgeFindsTheEdgeInEitherDirection) {
    std::unique_ptr<CadPolygon> r(rectangle(0, 0, 4, 2));
    PolyList out;
    EXPECT_TRUE(offsetEdge(*r, out, 2, 1.0, 0)); // the edge (4,0)->(4,2), moved outwards
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out.front()->getArea(true, false), 10.0, kExact);
    // The same rectangle listed clockwise: the record holds the edge the other way round.
    std::unique_ptr<CadPolygon> cw(makePolygon({{0, 0}, {0, 2}, {4, 2}, {4, 0}}));
    PolyList shrunk;
    EXPECT_TRUE(offsetEdge(*cw, shrunk, 3, -1.0, 0)); // the edge (4,2)->(4,0), moved inwards
    ASSERT_EQ(shrunk.size(), 1u);
    EXPECT_NEAR(shrunk.front()->getArea(true, false), 6.0, kExact);
    // An edge of a hole: the hole grows into the area for a negative distance.
    std::unique_ptr<CadPolygon> holed(squareWithHole(10, 4, 4, 6, 6));
    PolyList wider;
    EXPECT_TRUE(offsetEdge(*holed, wider, 1, -1.0, 1));
    ASSERT_EQ(wider.size(), 1u);
    EXPECT_NEAR(wider.front()->getArea(true, false), 100.0 - 6.0, kExact);
    EXPECT_THROW(offsetEdge(*holed, wider, 1, 1.0, 2), std::out_of_range);
    // An edge the record does not hold offsets nothing: a polygon marked as a hole leaves its own
    // holes out of the record.
    holed->setFlag(true);
    PolyList none;
    EXPECT_FALSE(offsetEdge(*holed, none, 1, 1.0, 1));
    EXPECT_EQ(library().callCount(PolygonOperation::OffsetEdge), 3);
}

TEST_F(PolygonThroughHostTest, ResizeMatchesClosedForms) {
    std::unique_ptr<CadPolygon> r(rectangle(0, 0, 4, 2));
    r->renumberVertices(true);
    PolyList grown;
    EXPECT_TRUE(resizeContour(*r, grown, 1.0));
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_NEAR(grown.front()->getArea(true, false), 6.0 * 4.0, kExact);
    // The corner (0, 0) moved to (-1, -1) with its id.
    int contour = 0;
    int at = grown.front()->findVertex(CadPoint(-1, -1, 0), &contour, 1e-9);
    ASSERT_NE(at, kNotFound);
    EXPECT_EQ(grown.front()->vertexAt(at).id, r->vertexAt(0).id);
    // A half disc grown by 1: a half disc of radius 2 on a 4 x 1 strip, the arc kept.
    std::unique_ptr<CadPolygon> half(makePolygon({{-1, 0, kPi}, {1, 0}}));
    PolyList round;
    EXPECT_TRUE(resizeContour(*half, round, 1.0));
    ASSERT_EQ(round.size(), 1u);
    EXPECT_NEAR(round.front()->getArea(true, false), 2 * kPi + 4.0, 1e-6);
    EXPECT_EQ(round.front()->countArcs(true), 1);
    // Shrinking keeps the holes where they are: the result equals a clip of the shrunk outline.
    std::unique_ptr<CadPolygon> holed(squareWithHole(10, 1, 4, 3, 6));
    PolyList notched;
    EXPECT_TRUE(resizeContour(*holed, notched, -2.0));
    std::unique_ptr<CadPolygon> inner(rectangle(2, 2, 8, 8));
    std::unique_ptr<CadPolygon> holeRegion(rectangle(1, 4, 3, 6));
    PolyList inside, outside;
    inner->clip(*holeRegion, &inside, &outside, kTolerance);
    EXPECT_NEAR(totalArea(notched), totalArea(outside), kExact);
    EXPECT_NEAR(totalArea(notched), 34.0, kExact);
}

TEST(PolyListTest, GetLargest) {
    PolyList list;
    EXPECT_EQ(list.getLargest(), list.end());
    list.append(makePolygon({{0, 0}, {1, 0}}));
    EXPECT_EQ(list.getLargest(), list.end());
    list.append(rectangle(0, 0, 2, 2));
    list.append(rectangle(5, 5, 7, 7));
    EXPECT_EQ(list.getLargest(), std::next(list.begin()));
    const PolyList& constant = list;
    EXPECT_EQ(constant.getLargest(), std::next(constant.begin()));
    std::unique_ptr<PolyList> copy(list.clone());
    EXPECT_EQ(copy->size(), 3u);
}

} // namespace
} // namespace kestrova::testing
