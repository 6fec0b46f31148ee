/*
 * Checks the points, type and flag that describe an edit, whether it is built from a displacement
 * or angle, from a type with a copy flag, or from the host's EditRecord. Each type reads different
 * record fields and drops others, so the tests give distinct numbers to tell them apart. The last
 * test covers equality, on which the clone check also relies.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "geometry/CadPoint.h"
#include "geometry/Line.h"
#include "model/Transformation.h"

using namespace kestrova;

namespace {

void expectPoint(const CadPoint& p, double x, double y, double z) {
    EXPECT_NEAR(p.getX(), x, 1e-9);
    EXPECT_NEAR(p.getY(), y, 1e-9);
    EXPECT_NEAR(p.getZ(), z, 1e-9);
}

// The array reference accepts exactly four characters plus the terminator, so a type code of the
// wrong length does not compile.
hostapi::EditRecord current(const char (&type)[5]) {
    hostapi::EditRecord r;
    r.typeID = hostapi::fourCC(type);
    return r;
}

} // namespace

TEST(Transformation, MoveAndRotateInTheHostsForm) {
    // The displacement comes first and the start point second: the end is (10, 0, 0) + (1, 2, 3) =
    // (11, 2, 3).
    MoveTransform move(CadPoint(1, 2, 3), CadPoint(10, 0, 0));
    EXPECT_EQ(move.getType(), hostapi::fourCC("DRAG"));
    EXPECT_EQ(move.getFlag(), 1);
    expectPoint(move.getOrigin(), 0, 0, 0);
    expectPoint(move.getBegin(), 10, 0, 0);
    expectPoint(move.getEnd(), 11, 2, 3);

    // The angle is stored as two points one unit from the centre: begin lies along +x at (6, 5),
    // and end is turned by 90 degrees to (5, 6). Both keep the height 2, while the origin loses
    // it.
    RotateTransform rotate(std::numbers::pi / 2, CadPoint(5, 5, 2));
    EXPECT_EQ(rotate.getType(), hostapi::fourCC("ROTZ"));
    expectPoint(rotate.getOrigin(), 5, 5, 0);
    expectPoint(rotate.getBegin(), 6, 5, 2);
    expectPoint(rotate.getEnd(), 5, 6, 2);

    std::unique_ptr<Transformation> copy(rotate.clone());
    EXPECT_NE(dynamic_cast<RotateTransform*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->isEqual(rotate));
}

TEST(Transformation, TheCopyFlagIsStoredInverted) {
    Transformation move(Transformation::Drag, false, CadPoint(3, 4, 9));
    Transformation copy(Transformation::Drag, true, CadPoint(3, 4, 9));
    EXPECT_EQ(move.getFlag(), 1);
    EXPECT_EQ(copy.getFlag(), 0);
    expectPoint(move.getOrigin(), 3, 4, 0);
    EXPECT_FALSE(move.isEqual(copy));
}

TEST(Transformation, ConvertsTheHostsCurrentEdit) {
    hostapi::EditRecord resize = current("RSIZ");
    resize.basePoint = {2, 3};
    resize.resizeRatio = 1.5;
    Transformation r(resize);
    expectPoint(r.getBegin(), 2, 3, 0);
    expectPoint(r.getEnd(), 3, 3, 0);
    // The ratio is held as two lengths from the base point: end is 1 away, at 2 + 1 = 3, and third
    // is 1.5 away, at 2 + 1.5 = 3.5.
    expectPoint(r.getThird(), 3.5, 3, 0);
    EXPECT_EQ(r.getFlag(), 1);

    hostapi::EditRecord drag = current("DRAG");
    drag.displacement = {4, 5};
    drag.displacementZ = 6;
    expectPoint(Transformation(drag).getEnd(), 4, 5, 6);
    expectPoint(Transformation(drag).getBegin(), 0, 0, 0);

    hostapi::EditRecord elevation = current("ELEV");
    elevation.displacement = {4, 5};
    elevation.displacementZ = 6;
    // An elevation uses the height only; the horizontal displacement is ignored although the
    // record carries it.
    expectPoint(Transformation(elevation).getEnd(), 0, 0, 6);

    hostapi::EditRecord mirror = current("MIRR");
    mirror.basePoint = {1, 1};
    // The axis is a direction and not a second point, so the end is (1, 1) + (0, 2) = (1, 3).
    mirror.mirrorAxis = {0, 2};
    expectPoint(Transformation(mirror).getBegin(), 1, 1, 0);
    expectPoint(Transformation(mirror).getEnd(), 1, 3, 0);

    hostapi::EditRecord rotation = current("ROTZ");
    rotation.basePoint = {1, 2};
    // The rotation is a direction vector too; (0, 1) stands for a quarter turn, added to the base
    // point to give the end.
    rotation.rotation = {0, 1};
    Transformation rot(rotation);
    expectPoint(rot.getOrigin(), 1, 2, 0);
    expectPoint(rot.getBegin(), 2, 2, 0);
    expectPoint(rot.getEnd(), 1, 3, 0);

    hostapi::EditRecord stretch = current("STRE");
    stretch.displacement = {7, 8};
    stretch.displacementZ = 9;
    // A stretch works in plan, so the displacement of 9 in height is dropped.
    expectPoint(Transformation(stretch).getEnd(), 7, 8, 0);

    // This type keeps its code, but its base point is not taken over.
    hostapi::EditRecord other = current("GENE");
    other.basePoint = {5, 5};
    Transformation general(other);
    EXPECT_EQ(general.getType(), hostapi::fourCC("GENE"));
    expectPoint(general.getBegin(), 0, 0, 0);
    EXPECT_EQ(general.getFlag(), 1);
}

TEST(Transformation, EqualityUsesTheTolerance) {
    MoveTransform a(CadPoint(1, 0, 0), CadPoint(0, 0, 0));
    // A shift of 0.000001 still counts as equal and 0.001 does not, so the tolerance lies between
    // them.
    MoveTransform b(CadPoint(1, 0, 0), CadPoint(0.000001, 0, 0));
    MoveTransform c(CadPoint(1, 0, 0), CadPoint(0.001, 0, 0));
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_FALSE(a.isEqual(c));
    Transformation t(Transformation::Drag, false, CadPoint());
    t.setBeginEnd(Line(CadPoint(0, 0, 0), CadPoint(1, 0, 0)));
    // Equality goes by content and not by class: a plain drag with the same points equals a
    // MoveTransform.
    EXPECT_TRUE(t.isEqual(a));
}
