// A path walked through the whole kernel, as a product tool does it: edges from clicked points and
// radii, crossings with cutters collected into a filtered list, split, offset, extended and trimmed,
// stepped at constant spacing across edges, an arc faceted, and an inclined arc levelled and back.
#include "GeometryTestSupport.h"

#include "geometry/CadArc.h"
#include "geometry/EdgeStepper.h"
#include "geometry/InterPoint.h"
#include "geometry/Leveller.h"
#include "geometry/PolyEdge.h"

#include <cmath>
#include <vector>

using namespace kestrova;

namespace {
// Points at a constant spacing along a chain of straight edges, carrying the remainder of each
// edge into the next one.
std::vector<CadPoint> stepChain(std::vector<PolyEdge> chain, double spacing) {
    std::vector<CadPoint> points;
    double carried = 0.0;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        PolyEdge edge = chain[i];
        if (i > 0 && carried > 0.0) {
            edge.reverse();
            edge.extend(-(spacing - carried));
            edge.reverse();
        }
        EdgeStepper stepper(edge.start, edge.end, spacing);
        do {
            points.push_back(stepper.getPoint());
            stepper.advance();
        } while (!stepper.isAtEnd());
        carried = stepper.getRemainder();
    }
    return points;
}
} // namespace

TEST(WholePathTest, ClickEdgesCutOffsetTrimStepFacetAndLevel) {
    // Three clicks: a straight edge, then a half circle of radius 5 turning left.
    CadPoint clicks[] = {CadPoint(0, 0, 0), CadPoint(10, 0, 0), CadPoint(10, 10, 0)};
    std::vector<PolyEdge> path = {PolyEdge(clicks[0], clicks[1], 0.0, 0, kTolerance),
                                  PolyEdge(clicks[1], clicks[2], 5.0, 2, kTolerance)};
    ASSERT_NEAR(path[1].getSweep(), kPi, kExact);
    EXPECT_POINT(path[1].getMidPoint(), 15, 5, 0);

    // Cutters; the third repeats the first crossing and is cleaned away.
    std::vector<PolyEdge> cutters = {PolyEdge(CadPoint(5, -5, 0), CadPoint(5, 5, 0), 0.0, 0, kTolerance),
                                     PolyEdge(CadPoint(12, 5, 0), CadPoint(20, 5, 0), 0.0, 0, kTolerance),
                                     PolyEdge(CadPoint(5, 3, 0), CadPoint(5, -3, 0), 0.0, 0, kTolerance)};
    List<InterPoint> crossings(IntersectionFilter(position::OnFigure, 0, 0),
                               IntersectionFilter(position::OnFigure, 0, 0));
    for (std::size_t i = 0; i < path.size(); ++i)
        for (std::size_t k = 0; k < cutters.size(); ++k) {
            crossings.getFilter(0).tagA = int(i);
            crossings.getFilter(1).tagA = int(k);
            path[i].intersectEdge2D(cutters[k], crossings, kTolerance);
        }
    ASSERT_EQ(crossings.size(), 3u);
    crossings.removeDuplicates(kTolerance);
    ASSERT_EQ(crossings.size(), 2u);
    auto it = crossings.begin();
    const InterPoint* onLine = *it++;
    const InterPoint* onArc = *it;
    EXPECT_POINT(*onArc, 15, 5, 0); // the arc's apex, from the straight cutter (codes still in figure order)
    EXPECT_EQ(onArc->firstTagA, 1);
    EXPECT_EQ(onArc->firstCode, position::On);
    EXPECT_EQ(onArc->secondCode, position::On);
    EXPECT_POINT(*onLine, 5, 0, 0);
    EXPECT_EQ(onLine->firstTagA, 0);
    EXPECT_EQ(onLine->secondTagA, 2); // the later duplicate stays

    // Split every path edge at its crossing.
    std::vector<PolyEdge> pieces;
    for (const InterPoint* p : crossings) {
        PolyEdge first = path[p->firstTagA], second;
        first.split(*p, second, true);
        pieces.push_back(first);
        pieces.push_back(second);
    }
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_POINT(pieces[0].end, 5, 0, 0);
    EXPECT_POINT(pieces[1].start, 5, 0, 0);
    EXPECT_NEAR(pieces[2].getSweep(), kHalfPi, kExact);
    EXPECT_NEAR(pieces[3].getSweep(), kHalfPi, kExact);
    EXPECT_POINT(pieces[3].end, 10, 10, 0);

    // Offset to the left by 1: the straight pieces move up, the arc pieces shrink to radius 4.
    for (PolyEdge& piece : pieces)
        piece.offset(1.0);
    EXPECT_POINT(pieces[0].start, 0, 1, 0);
    EXPECT_POINT(pieces[1].end, 10, 1, 0);
    EXPECT_NEAR(pieces[2].getRadius(false), 4.0, kExact);
    EXPECT_POINT(pieces[2].start, 10, 1, 0);
    EXPECT_POINT(pieces[2].end, 14, 5, 0);

    // Extend the straight piece past the arc, find where it meets the arc (a tangent: one point)
    // and trim back to it.
    PolyEdge run = pieces[1];
    run.extend(3.0);
    EXPECT_POINT(run.end, 13, 1, 0);
    List<InterPoint> meet(IntersectionFilter(position::OnFigure, 0, 0), IntersectionFilter(0, 0, 0));
    EXPECT_EQ(run.intersectEdge2D(pieces[2], meet, kTolerance), 1);
    ASSERT_EQ(meet.size(), 1u);
    run.trimTo(*meet.front(), true);
    EXPECT_POINT(run.end, 10, 1, 0);
    EXPECT_TRUE(pieces[2].followsSmoothly(run, kTolerance));

    // Posts every 3 along the two straight pieces, the remainder carried across the joint.
    std::vector<CadPoint> posts = stepChain({pieces[0], run}, 3.0);
    ASSERT_EQ(posts.size(), 4u);
    for (std::size_t i = 0; i < posts.size(); ++i)
        EXPECT_POINT(posts[i], 3.0 * double(i), 1, 0);

    // Facet the first arc piece at 0.002: every point on the circle, chords within the tolerance.
    const PolyEdge& bend = pieces[2];
    CadArc bendArc = bend.toArc();
    EdgeStepper facets(bend.start, bend.end, true, false, 0.002);
    std::vector<CadPoint> polyline = {facets.getPoint()};
    while (!facets.isAtEnd()) {
        facets.advance();
        polyline.push_back(facets.getPoint());
    }
    double step = facets.getStepAngle();
    EXPECT_NEAR(kTwoPi / step, std::round(kTwoPi / step), 1e-9); // whole steps make a full turn
    EXPECT_LE(4.0 * (1.0 - std::cos(step / 2.0)), 0.002);
    EXPECT_EQ(int(polyline.size()), int(std::ceil(kHalfPi / step)));
    EXPECT_POINT(polyline.front(), 10, 1, 0);
    for (std::size_t i = 0; i < polyline.size(); ++i) {
        EXPECT_NEAR(polyline[i].CadPoint::distance2D(bendArc.centre), 4.0, kExact);
        if (i > 0) {
            EXPECT_LE(polyline[i].CadPoint::distance2D(polyline[i - 1]), 2 * 4.0 * std::sin(step / 2.0) + kExact);
        }
    }
    EXPECT_LT(polyline.back().CadPoint::distance2D(bend.end), 2 * 4.0 * std::sin(step / 2.0) + kExact);

    // An inclined arc (a stair's handrail bend): levelled into plan, worked on, brought back.
    CadPoint p1(0, 0, 0), p2(1, 1, 1), p3(2, 0, 2);
    CadArc rail(p1, p2, p3);
    ASSERT_EQ(rail.isValid(kTolerance), 1.0);
    EXPECT_POINT(rail.getStartPoint(), 0, 0, 0);
    EXPECT_POINT(rail.getEndPoint(), 2, 0, 2);
    EXPECT_EQ(rail.classifyPoint(p2, kTolerance), position::On);
    Leveller leveller;
    rail.setUpLeveller(leveller, kTolerance);
    CadArc flat(rail);
    leveller.levelArc(flat);
    EXPECT_NEAR(flat.normal.x, 0.0, kExact);
    EXPECT_NEAR(flat.normal.y, 0.0, kExact);
    CadPoint l1(p1), l2(p2), l3(p3);
    leveller.levelPoint(l1);
    leveller.levelPoint(l2);
    leveller.levelPoint(l3);
    EXPECT_NEAR(l1.z, l2.z, kExact);
    EXPECT_NEAR(l1.z, l3.z, kExact);
    EXPECT_NEAR(l1.CadPoint::distance2D(flat.centre), rail.radius, kExact);
    EXPECT_NEAR(l2.CadPoint::distance2D(flat.centre), rail.radius, kExact);
    Leveller back(leveller);
    back.invert();
    back.levelPoint(l1);
    back.levelPoint(l2);
    back.levelPoint(l3);
    EXPECT_POINT(l1, 0, 0, 0);
    EXPECT_POINT(l2, 1, 1, 1);
    EXPECT_POINT(l3, 2, 0, 2);
    CadPoint centre(flat.centre);
    back.levelPoint(centre);
    EXPECT_POINT(centre, rail.centre.x, rail.centre.y, rail.centre.z);
}
