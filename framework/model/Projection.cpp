/*
 * Converts between the host's view record and camera terms: position, viewing direction and up
 * vector. fromHost picks the class by the record's flag, and toHost later overwrites a whole
 * record from the stored block. The perspective form stores camera, target, distance and roll, so
 * its setters have to keep the target in step with the camera. The parallel form stores a matrix
 * and its inverse, reads the direction from the inverse and places its camera by the current
 * project's model.
 */
#include "model/Projection.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "Src/Environment/Host.h"
#include "geometry/Cube.h"
#include "geometry/Matrix4x4.h"
#include "geometry/Rotater.h"
#include "model/Model.h"
#include "model/Project.h"

namespace kestrova {
namespace {

constexpr double kRotaterTolerance = 1e-5;
constexpr double kQuarterTurn = std::numbers::pi / 2.0;

// A host 3x4 transformation applied to a point.
Vector3 apply(const hostapi::TransformMatrix& t, double x, double y, double z) {
    const double* m = t.tmx;
    return Vector3(m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7],
                   m[8] * x + m[9] * y + m[10] * z + m[11]);
}

// Keeps elements 0 to 11 in order; apply reads 3, 7 and 11 as the translation.
hostapi::TransformMatrix firstRows(const Matrix4x4& matrix) {
    hostapi::TransformMatrix t;
    for (int i = 0; i < 12; ++i)
        t.tmx[i] = matrix.m[i];
    return t;
}

hostapi::TransformMatrix zeroTransform() {
    hostapi::TransformMatrix t;
    for (double& v : t.tmx)
        v = 0.0;
    return t;
}

} // namespace

std::shared_ptr<Projection> Projection::fromHost(const hostapi::ProjectionRecord& record) {
    if (record.isPerspective)
        return std::make_shared<PerspectiveProjection>(record);
    return std::make_shared<OrthogonalProjection>(record);
}

// ---- Perspective ----

PerspectiveProjection::PerspectiveProjection(const hostapi::ProjectionRecord& record)
    : block_(record.perspective), extra_(record.perspectiveExtra) {}

CadPoint PerspectiveProjection::getCameraPosition() const {
    return CadPoint(block_.camera.x, block_.camera.y, block_.cameraZ);
}

Vector3 PerspectiveProjection::getViewDirection() const {
    return Vector3(block_.target.x - block_.camera.x, block_.target.y - block_.camera.y,
                   block_.targetZ - block_.cameraZ);
}

Vector3 PerspectiveProjection::getUpVector() const {
    Vector3 u(0.0, 0.0, 1.0);
    // Roll comes first, while the line of sight is still taken to be the x axis. After the tilt or
    // the turn, a rotation about x would no longer be a roll around the view direction.
    XRotater(block_.rollAngle, kRotaterTolerance).rotateVector3(u);
    // Tilted by the elevation the way the view direction is, so that the up vector stays
    // perpendicular to it on the side of +z.
    const Vector3 d = getViewDirection();
    YRotater(d.getElevationAngle(), kRotaterTolerance).rotateVector3(u);
    ZRotater(d.getAngle(), kRotaterTolerance).rotateVector3(u);
    return u;
}

void PerspectiveProjection::setCameraPosition(const CadPoint& position) {
    // Read before the camera moves, because the direction is target minus camera. Passing it on
    // afterwards carries the target along, so the view shifts without swinging.
    const Vector3 d = getViewDirection();
    block_.camera.x = position.getX();
    block_.camera.y = position.getY();
    block_.cameraZ = position.getZ();
    setViewDirection(d, true);
}

// Without updateDistance only the angles of direction count. From a camera at the origin, (3, 4,
// 0) with the flag set stores distance 5 and target (3, 4, 0); with it clear and a stored distance
// of 10, the target becomes (6, 8, 0).
void PerspectiveProjection::setViewDirection(const Vector3& direction, bool updateDistance) {
    if (updateDistance)
        block_.distance = direction.getLength();
    CadPoint target = getCameraPosition();
    target.movePolar3D(block_.distance, direction.getAngle(), direction.getElevationAngle());
    block_.target.x = target.getX();
    block_.target.y = target.getY();
    block_.targetZ = target.getZ();
}

void PerspectiveProjection::setUpVector(const Vector3& up) {
    const Vector3 d = getViewDirection();
    Vector3 u = up;
    // Undoes the turn and tilt of getUpVector in reverse order. Dropping x then removes the part
    // of up that lies along the view direction, so up need not be perpendicular to it.
    ZRotater(-d.getAngle(), kRotaterTolerance).rotateVector3(u);
    YRotater(-d.getElevationAngle(), kRotaterTolerance).rotateVector3(u);
    u.x = 0.0;
    // Lays the z axis down to the horizontal, so that the elevation measures the roll: an upright
    // camera gives 0.
    XRotater(-kQuarterTurn, kRotaterTolerance).rotateVector3(u);
    block_.rollAngle = u.getElevationAngle();
}

void PerspectiveProjection::toHost(hostapi::ProjectionRecord& record) const {
    record = hostapi::ProjectionRecord{};
    record.parallel.viewTransformation = zeroTransform();
    record.parallel.inverseTransformation = zeroTransform();
    record.isPerspective = true;
    record.perspective = block_;
    record.perspectiveExtra = extra_;
}

// ---- Parallel ----

OrthogonalProjection::OrthogonalProjection() {
    // While both matrices are zero, getViewDirection returns the zero vector.
    block_.viewTransformation = zeroTransform();
    block_.inverseTransformation = zeroTransform();
}

OrthogonalProjection::OrthogonalProjection(const hostapi::ProjectionRecord& record) : block_(record.parallel) {}

CadPoint OrthogonalProjection::getCameraPosition() const {
    Project* project = Host::instance().getProject();
    Model* model = project ? project->getModel() : nullptr;
    std::unique_ptr<Cube> box(model ? model->getBounds() : nullptr);
    if (!box)
        return CadPoint();
    CadPoint camera = box->getCentre();
    const double diagonal = box->getMin().distance(box->getMax());
    const Vector3 d = getViewDirection();
    // The negative distance moves against the view direction. For a box from (0, 0, 0) to (2, 4,
    // 4) the diagonal is 6, so looking straight down puts the camera at (1, 2, 5).
    camera.movePolar3D(-0.5 * diagonal, d.getAngle(), d.getElevationAngle());
    return camera;
}

Vector3 OrthogonalProjection::getViewDirection() const {
    // Subtracting the image of the origin cancels the translation and leaves the direction alone.
    return apply(block_.inverseTransformation, 0.0, 0.0, -1.0) - apply(block_.inverseTransformation, 0.0, 0.0, 0.0);
}

Vector3 OrthogonalProjection::getUpVector() const {
    // Built from the direction alone, so a parallel view has no roll here.
    const Vector3 d = getViewDirection();
    Vector3 u(0.0, 0.0, 1.0);
    YRotater(d.getElevationAngle(), kRotaterTolerance).rotateVector3(u);
    ZRotater(d.getAngle(), kRotaterTolerance).rotateVector3(u);
    return u;
}

void OrthogonalProjection::setViewDirection(const Vector3& direction, bool) {
    // Only the angles of direction matter, not its length. Looking straight down, the elevation is
    // minus a quarter turn, so a is 0 and just the rotation about z remains.
    const double a = direction.getElevationAngle() + kQuarterTurn;
    const double b = kQuarterTurn - direction.getAngle();
    const Matrix4x4 m = Matrix4x4::rotationX(a) * Matrix4x4::rotationZ(b);
    block_.viewTransformation = firstRows(m);
    // Has to be replaced together with the view matrix, since getViewDirection reads only the
    // inverse.
    block_.inverseTransformation = firstRows(m.getInverse());
}

void OrthogonalProjection::toHost(hostapi::ProjectionRecord& record) const {
    record = hostapi::ProjectionRecord{};
    record.isPerspective = false;
    record.parallel = block_;
}

} // namespace kestrova
