/*
 * Checks how perspective and parallel projections turn directions, points and up vectors into
 * stored parameters and back. The first tests work on objects built by default or from a
 * ProjectionRecord and need no host; the fixture test at the end goes through Model and needs the
 * service table installed first. In a perspective the camera, target, distance and roll depend on
 * each other, so the tests look at what a setter moves as well as what it must leave alone. The
 * toHost tests start from a record with leftovers of the other kind, which have to be gone
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Src/Environment/HostServices.h"
#include "geometry/Matrix4x4.h"
#include "model/Model.h"
#include "model/Projection.h"
#include "standin/Projection.h"

using namespace kestrova;

namespace {

// The tolerance applies to each component, so length counts as well as direction: (10, 0, 0) does
// not pass for (1, 0, 0).
void expectVector(const Vector3& v, double x, double y, double z) {
    EXPECT_NEAR(v.x, x, 1e-9);
    EXPECT_NEAR(v.y, y, 1e-9);
    EXPECT_NEAR(v.z, z, 1e-9);
}

// A level view along +x from (0, 0, 1.5) to (10, 0, 1.5). The distance of 10 agrees with the two
// points; keep it so when changing them, since setViewDirection can reuse the stored distance.
PerspectiveProjection camera() {
    hostapi::ProjectionRecord r;
    r.isPerspective = true;
    r.perspective.camera = {0, 0};
    r.perspective.cameraZ = 1.5;
    r.perspective.target = {10, 0};
    r.perspective.targetZ = 1.5;
    r.perspective.distance = 10;
    return PerspectiveProjection(r);
}

// The table points at the window member, and the global services at the table. TearDown runs
// before the members are destroyed, so resetting the services there leaves no pointer to a dead
// table for the next test.
class ProjectionHost : public ::testing::Test {
protected:
    void SetUp() override {
        table.projection = &window;
        setHostServices(&table);
    }
    void TearDown() override { setHostServices(nullptr); }
    hostapi::ServiceTable table;
    standin::Projection window;
};

} // namespace

TEST(PerspectiveProjection, ViewDirectionTargetAndUpVector) {
    PerspectiveProjection p = camera();
    expectVector(p.getViewDirection(), 10, 0, 0);
    expectVector(p.getUpVector(), 0, 0, 1);

    // The target becomes the camera plus the vector: (0, 0, 1.5) + (0, 10, 0) = (0, 10, 1.5), and
    // the distance equals the vector's length.
    p.setViewDirection(Vector3(0, 10, 0), true);
    EXPECT_NEAR(p.getParameters().distance, 10, 1e-9);
    EXPECT_NEAR(p.getParameters().target.x, 0, 1e-9);
    EXPECT_NEAR(p.getParameters().target.y, 10, 1e-9);
    EXPECT_NEAR(p.getParameters().targetZ, 1.5, 1e-9);

    PerspectiveProjection q = camera();
    q.setViewDirection(Vector3(0, 1, 0), false); // keeps the distance of 10
    // The unit vector is stretched to the stored distance, 0 + 1 * 10 = 10; added as it is, it
    // would put the target at y = 1.
    EXPECT_NEAR(q.getParameters().target.y, 10, 1e-9);
    EXPECT_NEAR(q.getParameters().distance, 10, 1e-9);
}

// getUpVector derives the vector from direction and roll, and setUpVector has to solve the roll
// from it again. The list holds both signs because an angle taken from a dot product alone would
// lose the sign.
TEST(PerspectiveProjection, UpVectorRoundTripKeepsTheRoll) {
    for (double roll : {0.0, 0.3, -1.2}) {
        PerspectiveProjection p = camera();
        p.editParameters().rollAngle = roll;
        p.setViewDirection(Vector3(3, 4, 2), true);
        const Vector3 up = p.getUpVector();
        EXPECT_NEAR(up.dot(p.getViewDirection()), 0, 1e-9) << roll;
        p.setUpVector(up);
        EXPECT_NEAR(p.getParameters().rollAngle, roll, 1e-9) << roll;
    }
}

TEST(PerspectiveProjection, UpVectorOfAnInclinedViewIsPerpendicularToIt) {
    // Looking 30 degrees down along +x, and the same view turned in plan; also a parallel view.
    for (double turn : {0.0, 1.0, 2.5, 4.0}) {
        PerspectiveProjection p = camera();
        p.editParameters().camera = {0, 0};
        p.editParameters().cameraZ = 10;
        // The horizontal part has length 10 and the drop is 10 * tan(30 degrees) = 5.7735, so the
        // vector is about 11.547 long. That is why the check below takes its unit vector first.
        p.setViewDirection(Vector3(10 * std::cos(turn), 10 * std::sin(turn), 10 * std::tan(-std::numbers::pi / 6)),
                           true);
        OrthogonalProjection o;
        o.setViewDirection(p.getViewDirection(), false);
        for (const Vector3& up : {p.getUpVector(), o.getUpVector()}) {
            EXPECT_NEAR(up.dot(p.getViewDirection().getUnit()), 0, 1e-9) << turn;
            // Looking 30 degrees down tips the up vector forward by the same angle: its height is
            // cos(30) = 0.866, and its horizontal part is sin(30) = 0.5 along the turned view
            // direction.
            EXPECT_NEAR(up.z, 0.866025403784, 1e-9) << turn;
            EXPECT_NEAR(up.x, 0.5 * std::cos(turn), 1e-9) << turn;
            EXPECT_NEAR(up.y, 0.5 * std::sin(turn), 1e-9) << turn;
        }
    }
    // The same inclination once more, written straight into the parameters without
    // setViewDirection: the target lies 10 across and 5.7735 below the camera.
    PerspectiveProjection p = camera();
    p.editParameters().target = {10, 0};
    p.editParameters().targetZ = 10 - 5.773502691896;
    p.editParameters().cameraZ = 10;
    p.editParameters().camera = {0, 0};
    expectVector(p.getUpVector(), 0.5, 0, 0.866025403784);
}

TEST(PerspectiveProjection, MovingTheCameraKeepsTheViewDirection) {
    PerspectiveProjection p = camera();
    // Camera and target shift together by (5, 5, 1.5), so the target height goes from 1.5 to 3 and
    // the difference of the two points stays (10, 0, 0).
    p.setCameraPosition(CadPoint(5, 5, 3));
    expectVector(p.getViewDirection(), 10, 0, 0);
    EXPECT_NEAR(p.getParameters().targetZ, 3, 1e-9);
}

TEST(PerspectiveProjection, WritesItsWholeBlockBack) {
    hostapi::ProjectionRecord in;
    in.isPerspective = true;
    in.perspective.viewCone = 0.7;
    in.perspective.sunAzimuth = 1.25;
    in.perspective.cameraId = 42;
    in.perspectiveExtra = 3.5;
    in.parallel.zoomFactor = 9; // not part of a perspective
    std::shared_ptr<Projection> p = Projection::fromHost(in);
    ASSERT_NE(dynamic_cast<PerspectiveProjection*>(p.get()), nullptr);
    hostapi::ProjectionRecord out;
    // This leftover value must come back as 0: toHost has to clear the parallel block, not just
    // leave it alone. The zoom factor of 9 given on input must not reappear either.
    out.parallel.azimuth = 4;
    p->toHost(out);
    EXPECT_TRUE(out.isPerspective);
    // Exact comparison is right here, as the values are only carried through and not calculated.
    EXPECT_EQ(out.perspective.viewCone, 0.7);
    EXPECT_EQ(out.perspective.sunAzimuth, 1.25);
    EXPECT_EQ(out.perspective.cameraId, 42);
    EXPECT_EQ(out.perspectiveExtra, 3.5);
    EXPECT_EQ(out.parallel.zoomFactor, 0);
    EXPECT_EQ(out.parallel.azimuth, 0);
}

TEST(OrthogonalProjection, ViewDirectionRebuildsTheTransformation) {
    OrthogonalProjection o;
    EXPECT_EQ(o.getScale(), 1.0);
    o.setViewDirection(Vector3(1, 0, 0), false);
    const double* t = o.getParameters().viewTransformation.tmx;
    // The rows are the screen axes in model space: right, up, and the reversed view direction.
    // Looking along +x with z up, right is (1, 0, 0) x (0, 0, 1) = (0, -1, 0). The matrix has four
    // columns per row, hence r * 4 + c; the fourth is not compared here.
    const double rows[3][3] = {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(t[r * 4 + c], rows[r][c], 1e-9) << r << "," << c;
    expectVector(o.getViewDirection(), 1, 0, 0);

    // A vertical view has no horizontal part from which to find the right axis, so a fixed matrix
    // is expected, a quarter turn about z. All twelve entries are compared this time, including
    // the fourth column.
    o.setViewDirection(Vector3(0, 0, -1), false);
    const Matrix4x4 z = Matrix4x4::rotationZ(std::numbers::pi / 2);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(o.getParameters().viewTransformation.tmx[i], z.m[i], 1e-9) << i;
    expectVector(o.getViewDirection(), 0, 0, -1);

    // A parallel projection does not keep the vector's length: 5 goes in, and the unit vector
    // comes out.
    o.setViewDirection(Vector3(0, 5, 0), false);
    expectVector(o.getViewDirection(), 0, 1, 0);
    expectVector(o.getUpVector(), 0, 0, 1);
}

TEST(OrthogonalProjection, CameraAndUpSettersChangeNothing) {
    OrthogonalProjection o;
    o.setViewDirection(Vector3(1, 1, 0), false);
    // This has to be a copy; a reference to the parameters would compare them with themselves
    // after the setters ran.
    const hostapi::ParallelParameters before = o.getParameters();
    o.setCameraPosition(CadPoint(100, 100, 100));
    o.setUpVector(Vector3(1, 0, 0));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(o.getParameters().viewTransformation.tmx[i], before.viewTransformation.tmx[i]);
}

TEST(OrthogonalProjection, WritesAZeroPerspectiveFlag) {
    hostapi::ProjectionRecord in;
    in.parallel.projectionMode = 3;
    in.parallel.sunAltitude = 0.4;
    OrthogonalProjection o(in);
    hostapi::ProjectionRecord out;
    // The flag and camera height are set beforehand to show that toHost resets both and does not
    // rely on an empty record.
    out.isPerspective = true;
    out.perspective.cameraZ = 12;
    o.toHost(out);
    EXPECT_FALSE(out.isPerspective);
    EXPECT_EQ(out.perspective.cameraZ, 0);
    EXPECT_EQ(out.parallel.projectionMode, 3);
    EXPECT_EQ(out.parallel.sunAltitude, 0.4);
}

TEST_F(ProjectionHost, ModelReadsAndWritesTheHostProjection) {
    window.record() = hostapi::ProjectionRecord{};
    window.record().isPerspective = true;
    window.record().perspective.camera = {1, 2};
    window.record().perspective.cameraZ = 1.0;
    window.record().perspective.target = {4, 6};
    window.record().perspective.targetZ = 3.0;
    std::shared_ptr<Projection> read = Model::getProjection();
    auto* perspective = dynamic_cast<PerspectiveProjection*>(read.get());
    ASSERT_NE(perspective, nullptr);
    // The direction is target minus camera, not normalised: (4 - 1, 6 - 2, 3 - 1) = (3, 4, 2).
    expectVector(perspective->getViewDirection(), 3, 4, 2);

    // Only the flag changes and the perspective block stays filled, so the flag alone decides
    // which class is made. The object read earlier is still held by its shared pointer and can be
    // written back below.
    window.record().isPerspective = false;
    auto parallel = std::dynamic_pointer_cast<OrthogonalProjection>(Model::getProjection());
    ASSERT_NE(parallel, nullptr);
    EXPECT_EQ(parallel->getScale(), 1.0);

    EXPECT_EQ(Model::setProjection(*perspective), hostapi::err::NoError);
    EXPECT_EQ(window.writes(), 1);
    EXPECT_TRUE(window.record().isPerspective);

    // Without a project the result is a null pointer, so callers must test it before use.
    window.setHasProject(false);
    EXPECT_EQ(Model::getProjection(), nullptr);
}
