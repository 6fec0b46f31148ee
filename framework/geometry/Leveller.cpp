/*
 * Turns a chosen direction into the +z axis with two angles found one after the other, then
 * applies the rotations to points, lines and arcs. setDirection has to set the y rotation before
 * it can measure the x angle. After invert, the same level methods lead back.
 */
#include "geometry/Leveller.h"

#include "geometry/CadArc.h"
#include "geometry/CadPoint.h"
#include "geometry/Line.h"

namespace kestrova {

Leveller::Leveller() {
    setDirection(Vector3(0.0, 0.0, 1.0), 0.0, kTolerance);
}

Leveller::Leveller(const Vector3& direction, double zAngle, double tolerance) {
    setDirection(direction, zAngle, tolerance);
}

void Leveller::Slot::set(int newAxis, double angle, double tolerance) {
    axis = newAxis;
    // Built the way a new rotater is: the base setAngle stores the angle as given.
    get().Rotater::setAngle(angle, tolerance);
}

void Leveller::invert() {
    // The inverse of y, then x, then z is z, then x, then y. The outer two change places so that
    // levelPoint can keep its fixed order.
    std::swap(zRotation, yRotation);
    zRotation.get().invert();
    yRotation.get().invert();
    xRotation.get().invert();
}

void Leveller::setDirection(const Vector3& d, double zAngle, double tolerance) {
    direction = d;
    zRotation.set(2, -zAngle, tolerance);
    double c = CadPoint().angleTo(CadPoint(d.z, -d.x, 0.0));
    yRotation.set(1, -c, tolerance);
    CadPoint turned(d.x, d.y, d.z);
    yRotation.get().rotatePoint(turned);
    // Measured on the direction after its y turn, when only its y part is left to remove.
    double c2 = CadPoint().angleTo(CadPoint(turned.z, turned.y, 0.0));
    xRotation.set(0, c2, tolerance);
}

void Leveller::setZAngle(double angle) {
    zRotation.set(2, -angle, kTolerance);
}

void Leveller::levelArc(CadArc& arc) const {
    levelPoint(arc.centre);
    CadPoint n(arc.normal.x, arc.normal.y, arc.normal.z);
    levelPoint(n);
    arc.normal = Vector3(n.x, n.y, n.z);
}

void Leveller::levelLine(Line& line) const {
    levelPoint(line.start);
    levelPoint(line.end);
}

void Leveller::levelPoint(CadPoint& point) const {
    yRotation.get().rotatePoint(point);
    xRotation.get().rotatePoint(point);
    zRotation.get().rotatePoint(point);
}

} // namespace kestrova
