/*
 * Moves, scales, grows, measures and classifies axis-aligned boxes held as two corners that may be
 * stored in either order. The size getters cope with that order by taking absolute differences,
 * the conversions and anchors work on a normalised copy, and the growing methods normalise the box
 * itself. Repositioning goes through a reference point: its distance to the target is added to
 * both corners, so sizes survive. Containment in plan is built on the point classification, and
 * the spatial test adds a height check.
 */
#include "geometry/Cube.h"

#include "geometry/InterPoint.h"
#include "geometry/Rotater.h"
#include "geometry/Tolerance.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace kestrova {

namespace {
// 1 when p lies outside [c1, c2] (either order) by more than t on this axis.
bool outsideOnAxis(double p, double c1, double c2, double t) {
    // A zero or negative difference takes the second form, with c2 as the low end, so a flat axis
    // still accepts points within t of its single value.
    if (c2 - c1 > t)
        return c1 - p > t || p - c2 > t;
    return c2 - p > t || p - c1 > t;
}

// Also true for a point far outside the range, so callers must reject outside points first.
bool awayFromBothFaces(double p, double c1, double c2, double t) {
    return std::fabs(p - c1) > t && std::fabs(p - c2) > t;
}

bool nearAFace(double p, double c1, double c2, double t) {
    return std::fabs(p - c1) <= t || std::fabs(p - c2) <= t;
}

// The shared stretch must exceed the tolerance: 0..5 and 5..9 give hi - lo2 = 0, so boxes that
// merely touch do not overlap.
bool overlapsOnAxis(double a1, double a2, double b1, double b2) {
    double lo = std::min(a1, a2), hi = std::max(a1, a2);
    double lo2 = std::min(b1, b2), hi2 = std::max(b1, b2);
    return hi2 - lo > kTolerance && hi - lo2 > kTolerance;
}
} // namespace

Cube Cube::operator+(const CadPoint& point) const {
    Cube copy(*this);
    copy += point;
    return copy;
}

Cube& Cube::operator+=(const CadPoint& point) {
    min += point;
    max += point;
    return *this;
}

Cube Cube::operator-(const CadPoint& point) const {
    Cube copy(*this);
    copy -= point;
    return copy;
}

Cube& Cube::operator-=(const CadPoint& point) {
    min -= point;
    max -= point;
    return *this;
}

Cube Cube::operator*(double factor) const {
    Cube copy(*this);
    copy *= factor;
    return copy;
}

// Scales about the origin, so the box moves as well as grows; a negative factor also reverses the
// corner order.
Cube& Cube::operator*=(double factor) {
    min *= factor;
    max *= factor;
    return *this;
}

hostapi::Box Cube::toBox2D() const {
    Cube box(*this);
    box.normalise();
    return {box.min.x, box.min.y, box.max.x, box.max.y};
}

hostapi::Box3D Cube::toBox3D() const {
    Cube box(*this);
    box.normalise();
    return {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
}

CadPoint Cube::getCentre() const {
    return (min + max) / 2.0;
}

// Index 5 gives column 2 and row 1: the maximum x at half depth, at the lowest z. Indices from 9
// up wrap round to the first anchor.
CadPoint Cube::getAnchor(int index) const {
    Cube box(*this);
    box.normalise();
    int column = index % 3;
    int row = (index / 3) % 3;
    return CadPoint(box.min.x + box.getWidth() * column * 0.5, box.min.y + box.getDepth() * row * 0.5, box.min.z);
}

double Cube::getSize(int axis) const {
    switch (axis) {
    case 0:
        return getWidth();
    case 1:
        return getDepth();
    case 2:
        return getHeight();
    default:
        throw std::out_of_range("");
    }
}

double Cube::getWidth() const {
    return std::fabs(min.x - max.x);
}
double Cube::getDepth() const {
    return std::fabs(min.y - max.y);
}
double Cube::getHeight() const {
    return std::fabs(min.z - max.z);
}
double Cube::getMaxSize() const {
    return std::max({getWidth(), getDepth(), getHeight()});
}

void Cube::moveTo(const CadPoint& point) {
    CadPoint shift = point - getAnchor(0);
    *this += shift;
}

void Cube::centreAt(const CadPoint& point) {
    CadPoint shift = point - getCentre();
    *this += shift;
}

void Cube::includeBox(const Cube& other) {
    includePoint(other.min);
    includePoint(other.max);
}

// The present corners always count, so a box collecting points must start from a real one.
void Cube::includePoint(const CadPoint& point) {
    // The else-if below relies on low <= high on each axis.
    normalise();
    // Axis by axis on the fields: this runs once per vertex of large models.
    const auto include = [](double p, double& low, double& high) {
        if (p < low)
            low = p;
        else if (p > high)
            high = p;
    };
    include(point.x, min.x, max.x);
    include(point.y, min.y, max.y);
    include(point.z, min.z, max.z);
}

// Swaps axis by axis, so a corner can end up mixing both originals: (5, 0) and (2, 3) become (2,
// 0) and (5, 3).
void Cube::normalise() {
    if (min.x > max.x)
        std::swap(min.x, max.x);
    if (min.y > max.y)
        std::swap(min.y, max.y);
    if (min.z > max.z)
        std::swap(min.z, max.z);
}

void Cube::scaleAboutCentre(double factor) {
    // Read before scaling, which shifts the centre: 2..4 doubled is 4..8, then moved back about 3
    // to 1..5.
    CadPoint centre = getCentre();
    *this *= factor;
    centreAt(centre);
}

void Cube::inflate(double margin) {
    normalise();
    // A margin of -3 on 0..2 gives min 3 and max -1, which the getters report as a width of 4.
    min -= CadPoint(margin, margin, margin);
    max += CadPoint(margin, margin, margin);
}

// Replaces the box with the plan bounds of its rotated rectangle, flat at the old centre's z. Two
// neighbouring corners suffice because the other two mirror them through the centre. A 4 by 2 box
// turned a quarter has corners at distances 1 in x and 2 in y, giving 2 by 4.
void Cube::rotatePlan(double angle) {
    CadPoint centre = getCentre();
    CadPoint p1(getWidth() / 2.0, getDepth() / 2.0, 0.0);
    CadPoint p2(-getWidth() / 2.0, getDepth() / 2.0, 0.0);
    ZRotater rotater(angle, kTolerance);
    rotater.rotatePoint(p1);
    rotater.rotatePoint(p2);
    double width = 2.0 * std::max(std::fabs(p1.x), std::fabs(p2.x));
    double depth = 2.0 * std::max(std::fabs(p1.y), std::fabs(p2.y));
    min = CadPoint(0.0, 0.0, 0.0);
    max = CadPoint(width, depth, 0.0);
    centreAt(centre);
}

// Compares stored corners as they are, so the same extent with its corners swapped is unequal.
bool Cube::isEqual(const Cube& other, double) const {
    return min.isEqual(other.min, kTolerance) && max.isEqual(other.max, kTolerance);
}

int Cube::classifyPoint(const CadPoint& p, double t) const {
    if (outsideOnAxis(p.x, min.x, max.x, t) || outsideOnAxis(p.y, min.y, max.y, t) ||
        outsideOnAxis(p.z, min.z, max.z, t))
        return position::Outside;
    // On a box of 0..10 per axis, (0, 0, 5) passes this test and is Inside although it lies on a
    // vertical edge; (0, 0, 10) is On.
    if (awayFromBothFaces(p.x, min.x, max.x, t) || awayFromBothFaces(p.y, min.y, max.y, t))
        return position::Inside;
    return nearAFace(p.z, min.z, max.z, t) ? position::On : position::Inside;
}

// The heights are compared min with min and max with max, so both boxes need ordered z values,
// while the plan part accepts either order.
bool Cube::containsBox(const Cube& other, double tolerance) const {
    return containsBox2D(other, kTolerance) && !(min.z - other.min.z > tolerance) && !(other.max.z - max.z > tolerance);
}

bool Cube::isEqual2D(const Cube& other, double) const {
    return min.isEqual2D(other.min, kTolerance) && max.isEqual2D(other.max, kTolerance);
}

int Cube::classifyPoint2D(const CadPoint& p, double t) const {
    if (outsideOnAxis(p.x, min.x, max.x, t) || outsideOnAxis(p.y, min.y, max.y, t))
        return position::Outside;
    if (awayFromBothFaces(p.x, min.x, max.x, t) || awayFromBothFaces(p.y, min.y, max.y, t))
        return position::Inside;
    return position::On;
}

// Corners on the boundary count as contained, so a box contains itself.
bool Cube::containsBox2D(const Cube& other, double) const {
    const CadPoint corners[4] = {other.min, other.max, CadPoint(other.min.x, other.max.y, 0.0),
                                 CadPoint(other.max.x, other.min.y, 0.0)};
    for (const CadPoint& corner : corners)
        if (classifyPoint2D(corner, kTolerance) == position::Outside)
            return false;
    return true;
}

bool Cube::overlaps2D(const Cube& other) const {
    return overlapsOnAxis(min.x, max.x, other.min.x, other.max.x) &&
           overlapsOnAxis(min.y, max.y, other.min.y, other.max.y);
}

double Cube::getArea() const {
    return getWidth() * getDepth();
}
double Cube::getVolume() const {
    return getWidth() * getDepth() * getHeight();
}

} // namespace kestrova
