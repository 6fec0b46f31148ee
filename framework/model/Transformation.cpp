/*
 * Describes an edit such as a move, rotation or resize as a type code plus reference points in the
 * host's parameter record. The points are filled from explicit geometry by the small move and
 * rotate classes, or from the host's current edit by makeEditTransformation. What begin, end,
 * third and origin mean depends on the type, so code that writes them has to keep to the same
 * layout.
 */
#include "model/Transformation.h"

#include <new>

#include "geometry/CadPoint.h"
#include "geometry/Line.h"
#include "model/ElementAreas.h"

namespace kestrova {
namespace {

constexpr double kEditTolerance = 1e-5;

hostapi::Coord3D coord3D(double x, double y, double z) {
    return hostapi::Coord3D{x, y, z};
}

} // namespace

Transformation::Transformation(std::uint32_t editType, bool copy, const CadPoint& origin) {
    record_.typeID = editType;
    // A copy keeps the original element, so deletion is switched off.
    record_.withDelete = copy ? 0 : 1;
    record_.origin = hostapi::Coord{origin.getX(), origin.getY()};
}

Transformation::Transformation(const hostapi::EditRecord& current) {
    const std::uint32_t type = current.typeID;
    record_.typeID = type;
    const hostapi::Coord& base = current.basePoint;
    if (type == Drag) {
        // The end point holds the displacement itself, with no base point added.
        record_.end = coord3D(current.displacement.x, current.displacement.y, current.displacementZ);
    } else if (type == Elevation || type == VerticalStretch) {
        record_.end.z = current.displacementZ;
    } else if (type == Mirror) {
        record_.begin = coord3D(base.x, base.y, 0.0);
        record_.end = coord3D(base.x + current.mirrorAxis.x, base.y + current.mirrorAxis.y, 0.0);
    } else if (type == Rotate) {
        record_.origin = base;
        // The angle is expressed by two points around the origin, with begin marking zero. For
        // base (2, 3) and rotation (0, 1), begin is (3, 3) and end is (2, 4), a quarter turn.
        record_.begin = coord3D(base.x + 1.0, base.y, 0.0);
        record_.end = coord3D(base.x + current.rotation.x, base.y + current.rotation.y, 0.0);
    } else if (type == Resize) {
        record_.begin = coord3D(base.x, base.y, 0.0);
        record_.end = coord3D(base.x + 1.0, base.y, 0.0);
        // The ratio is the distance from begin to third over that from begin to end, which is 1.
        // Base (10, 0) with ratio 2.5 gives end (11, 0) and third (12.5, 0).
        record_.third = coord3D(base.x + current.resizeRatio, base.y, 0.0);
    } else if (type == Stretch) {
        record_.end = coord3D(current.displacement.x, current.displacement.y, 0.0);
    }
    record_.withDelete = 1;
}

// Compares the stored points, not the resulting effect: moves by the same displacement from
// different base points are unequal.
bool Transformation::isEqual(const Transformation& other) const {
    const hostapi::EditParameters& o = other.record_;
    return record_.typeID == o.typeID && record_.withDelete == o.withDelete &&
           getOrigin().isEqual2D(other.getOrigin(), kEditTolerance) &&
           getBegin().isEqual(other.getBegin(), kEditTolerance) && getEnd().isEqual(other.getEnd(), kEditTolerance) &&
           getThird().isEqual(other.getThird(), kEditTolerance);
}

void Transformation::setBeginEnd(const Line& line) {
    record_.begin = line.getStart().toCoord3D();
    record_.end = line.getEnd().toCoord3D();
}

CadPoint Transformation::getOrigin() const {
    return CadPoint(record_.origin, 0.0);
}
CadPoint Transformation::getBegin() const {
    return CadPoint(record_.begin);
}
CadPoint Transformation::getEnd() const {
    return CadPoint(record_.end);
}
CadPoint Transformation::getThird() const {
    return CadPoint(record_.third);
}

MoveTransform::MoveTransform(const CadPoint& displacement, const CadPoint& base) {
    record_.typeID = Drag;
    record_.withDelete = 1;
    record_.begin = base.toCoord3D();
    // Unlike the Drag case above, end includes the base: displacement (5, 0, 0) from (1, 2, 0)
    // gives end (6, 2, 0).
    record_.end = (base + displacement).toCoord3D();
}

RotateTransform::RotateTransform(double angle, const CadPoint& centre) {
    record_.typeID = Rotate;
    record_.withDelete = 1;
    record_.origin = hostapi::Coord{centre.getX(), centre.getY()};
    CadPoint begin = centre;
    // Begin and end lie one unit from the centre at angles 0 and angle, so angles a full turn
    // apart describe the same rotation.
    begin.movePolar(1.0, 0.0);
    CadPoint end = centre;
    end.movePolar(1.0, angle);
    record_.begin = coord3D(begin.getX(), begin.getY(), centre.getZ());
    record_.end = coord3D(end.getX(), end.getY(), centre.getZ());
}

} // namespace kestrova

namespace kestrova {

Transformation* makeEditTransformation() {
    hostapi::EditRecord edit; // zero-filled before the host fills it
    if (hostapi::ElementServices* services = host::elements())
        services->getEditRecord(edit);
    // The caller owns the result and has to check for null, which means the allocation failed.
    // Without host services the transformation is still made, from the zero-filled record.
    return new (std::nothrow) Transformation(edit);
}

} // namespace kestrova
