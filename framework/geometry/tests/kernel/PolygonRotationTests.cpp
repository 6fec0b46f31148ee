// Rotating and levelling whole polygons: the outline and every hole.
#include "GeometryTestSupport.h"

#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "geometry/Leveller.h"
#include "geometry/Rotater.h"

using namespace kestrova;

TEST(PolygonRotationTest, RotatesAndLevelsOutlineAndHoles) {
    CadPolygon square(Cube(CadPoint(0, 0, 0), CadPoint(4, 4, 0)), 0.0);
    square.addHole(new CadPolygon(Cube(CadPoint(1, 1, 0), CadPoint(2, 2, 0)), 0.0));
    ZRotater quarter(kHalfPi, kTolerance);
    // The quarter turn takes (x, y) to (-y, x), so vertex 1 goes from (4, 0) to (0, 4) and the
    // hole's first corner from (1, 1) to (-1, 1).
    quarter.rotatePolygon(square);
    EXPECT_POINT(square.vertexAt(1), 0, 4, 0);
    EXPECT_POINT(square.getHole(0)->vertexAt(0), -1, 1, 0);

    Leveller sideways(Vector3(1, 0, 0), 0.0, kTolerance);
    sideways.levelPolygon(square);
    EXPECT_POINT(square.vertexAt(1), 0, 4, 0); // on the x = 0 plane: stays
    // Levelling +x onto +z turns the corner's x of -1 into z = -1 and leaves y alone.
    EXPECT_POINT(square.getHole(0)->vertexAt(0), 0, 1, -1);
    ZRotater idle(1e-6, kTolerance);
    idle.rotatePolygon(square);
    EXPECT_POINT(square.vertexAt(1), 0, 4, 0);
}
