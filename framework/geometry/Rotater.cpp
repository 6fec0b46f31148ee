/*
 * Applies the stored rotation to geometry in place by reducing the work to rotatePoint, which each
 * axis class implements by passing the two coordinates it changes to turn. While the rotater is
 * inactive the argument is left untouched. Vectors and plane normals travel through a temporary
 * CadPoint, while edges and arcs are moved by their defining points.
 */
#include "geometry/Rotater.h"

#include "geometry/CadArc.h"
#include "geometry/CadPoint.h"
#include "geometry/Line.h"
#include "geometry/Plane.h"
#include "geometry/PolyEdge.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"

#include <cmath>

namespace kestrova {

void Rotater::store(double value, double tolerance) {
    angle = value;
    active = std::fabs(value) > tolerance;
    // sine and cosine keep their former values when the angle is within tolerance, so turn may run
    // only behind an active check. For a stored quarter turn sine is -1 and cosine 0, and turn
    // takes (1, 0) to (0, 1).
    if (active) {
        sine = std::sin(-value);
        cosine = std::cos(-value);
    }
}

void Rotater::setAngle(double value, double tolerance) {
    store(value, tolerance);
}

// The sign is flipped because turn gets the pair (x, z) here, and a positive rotation about y
// carries z towards x.
void YRotater::setAngle(double value, double tolerance) {
    store(-value, tolerance);
}

void Rotater::invert() {
    if (active)
        setAngle(-getAngle(), kTolerance);
}

void XRotater::rotatePoint(CadPoint& point) const {
    if (active)
        turn(point.yRef(), point.zRef());
}

void YRotater::rotatePoint(CadPoint& point) const {
    if (active)
        turn(point.xRef(), point.zRef());
}

void ZRotater::rotatePoint(CadPoint& point) const {
    if (active)
        turn(point.xRef(), point.yRef());
}

void Rotater::rotatePlane(Plane& plane) const {
    if (!active)
        return;
    CadPoint n(plane.normal.x, plane.normal.y, plane.normal.z);
    rotatePoint(n);
    plane.setNormal(Vector3(n.x, n.y, n.z));
}

void Rotater::rotateVector4(Vector4& vector) const {
    if (!active)
        return;
    CadPoint p(vector.x, vector.y, vector.z);
    rotatePoint(p);
    vector.x = p.x;
    vector.y = p.y;
    vector.z = p.z;
}

void Rotater::rotateVector3(Vector3& vector) const {
    if (!active)
        return;
    CadPoint p(vector.x, vector.y, vector.z);
    rotatePoint(p);
    vector = Vector3(p.x, p.y, p.z);
}

void Rotater::rotateSegment(PolyEdge& edge) const {
    if (!active)
        return;
    rotatePoint(edge.start);
    rotatePoint(edge.end);
}

void Rotater::rotateEdge(Line& line) const {
    if (!active)
        return;
    rotatePoint(line.start);
    rotatePoint(line.end);
}

void Rotater::rotateArc(CadArc& arc) const {
    if (!active)
        return;
    CadPoint s = arc.getStartPoint();
    CadPoint m = arc.getMidPoint();
    CadPoint e = arc.getEndPoint();
    rotatePoint(s);
    rotatePoint(m);
    rotatePoint(e);
    arc = CadArc(s, m, e);
}

} // namespace kestrova
