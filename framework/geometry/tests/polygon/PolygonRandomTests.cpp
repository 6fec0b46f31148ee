// Random polygons on a coarse grid (degenerate, touching and self-intersecting ones among them)
// through clip, splitIntoSimple and classifyPoint: no crash, and for valid simple sources clip's
// pieces never cover more area than their sources.
#include "PolygonTestSupport.h"

#include <memory>
#include <random>

namespace kestrova::testing {
namespace {

CadPolygon* randomPolygon(std::mt19937& random, int maxVertices, bool arcs) {
    int n = 1 + int(random() % unsigned(maxVertices));
    auto* polygon = new CadPolygon(n, 0, true);
    for (int i = 0; i < n; ++i) {
        double x = double(random() % 33) / 4.0, y = double(random() % 33) / 4.0;
        double sweep = arcs && random() % 6 == 0 ? (double(random() % 32) - 16.0) / 8.0 : 0.0;
        polygon->push_back(new PolyPoint(CadPoint(x, y, 0.0), sweep, 0));
    }
    return polygon;
}

// A simple star-shaped polygon about a random centre: its vertices at rising angles.
CadPolygon* randomStar(std::mt19937& random, int maxVertices) {
    int n = 3 + int(random() % unsigned(maxVertices));
    double cx = double(random() % 17) / 4.0 + 2.0, cy = double(random() % 17) / 4.0 + 2.0;
    auto* polygon = new CadPolygon(n, 0, true);
    for (int i = 0; i < n; ++i) {
        double angle = kTwoPi * (i + double(random() % 100) / 200.0) / n;
        double radius = 0.5 + double(random() % 16) / 4.0;
        polygon->push_back(
            new PolyPoint(CadPoint(cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0.0), 0.0, 0));
    }
    return polygon;
}

// No self-crossing, no repeated vertex (a zero-length edge), an area.
bool isSimple(const CadPolygon& p) {
    CadPolygon copy(p);
    return p.isValid(true, kTolerance) && !copy.removeRepeatedVertices2D(kTolerance) &&
           p.getArea(true, false) > 10.0 * kTolerance;
}

TEST(PolygonRandomTest, ClipSplitAndClassifyStayWithinTheirSources) {
    std::mt19937 random(20261221);
    int checked = 0;
    for (int round = 0; round < 1500; ++round) {
        bool arcs = round % 3 == 0;
        bool stars = round % 2 == 1;
        std::unique_ptr<CadPolygon> a(stars ? randomStar(random, 12) : randomPolygon(random, 9, arcs));
        std::unique_ptr<CadPolygon> b(stars ? randomStar(random, 12) : randomPolygon(random, 9, arcs));
        if (round % 4 == 0)
            a->addHole(randomPolygon(random, 5, false));
        PolyList inside, outside;
        a->clip(*b, &inside, &outside, kTolerance);
        if (a->getHoleCount() == 0 && isSimple(*a) && isSimple(*b)) {
            double areaA = a->getArea(true, false), areaB = b->getArea(true, false);
            EXPECT_LE(totalArea(inside), std::min(areaA, areaB) + 1e-6) << round;
            EXPECT_LE(totalArea(outside), areaA + 1e-6) << round;
            // Star pairs are simple: their pieces also add up to the source.
            if (stars) {
                EXPECT_NEAR(totalArea(inside) + totalArea(outside), areaA, 1e-6) << round;
            }
            ++checked;
        }
        PolyList pieces;
        a->splitIntoSimple(pieces, kTolerance);
        for (int i = 0; i < 3; ++i) {
            int code = a->classifyPoint(
                CadPoint(double(random() % 37) / 4.0 - 0.5, double(random() % 37) / 4.0 - 0.5, 0), kTolerance);
            EXPECT_TRUE(code == position::Inside || code == position::Outside || code == position::On);
        }
    }
    EXPECT_GT(checked, 300);
}

} // namespace
} // namespace kestrova::testing
