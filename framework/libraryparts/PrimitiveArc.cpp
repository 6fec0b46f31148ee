/*
 * Builds an arc from geometry, a host record or a circle element, and writes it as 2D script text.
 * The shape lives in the CadArc base and the pen, line type and write flags in the Primitive base,
 * while the axis ratio and angle are kept here. The sign of the sweep carries the direction from
 * construction on, and writeScript2D turns it into an ordered pair of angles.
 */
#include "libraryparts/PrimitiveArc.h"

#include <cmath>
#include <numbers>

#include "Src/Environment/DataBufferOut.h"
#include "elements/DraftingLines.h"
#include "geometry/Cube.h"
#include "libraryparts/RenderContext.h"

namespace kestrova {

PrimitiveArc::PrimitiveArc(const CadArc& arc, std::int16_t tag, const AttributeIndex& pen,
                           const AttributeIndex& lineType, bool writes2D, bool writes3D)
    : CadArc(arc), Primitive(pen, lineType, writes2D, writes3D) {
    // The parameter hides the member, hence this->; the Primitive constructor takes no tag.
    this->tag = tag;
}

namespace {
constexpr double TwoPi = 2.0 * std::numbers::pi;

double recordSweep(const hostapi::PrimitiveArcRecord& record) {
    // fmod keeps the sign of the difference, so a negative one is lifted by a full turn. From 270
    // to 90 degrees the difference is -180, which becomes 180, or -180 when clockwise. Equal
    // angles give 0, or a full negative turn when clockwise; writeScript2D writes both as a
    // circle.
    double sweep = std::fmod(record.endAngle - record.startAngle, TwoPi);
    if (sweep < 0.0)
        sweep += TwoPi;
    return record.clockwise ? sweep - TwoPi : sweep;
}
} // namespace

PrimitiveArc::PrimitiveArc(const hostapi::PrimitiveArcRecord& record, bool writes2D, bool writes3D)
    : CadArc(CadPoint(record.centre, 0.0), record.radius, recordSweep(record), record.startAngle,
             Vector3(0.0, 0.0, 1.0)),
      Primitive(AttributeIndex(record.header.pen), AttributeIndex(record.header.lineType), writes2D, writes3D),
      axisRatio(record.axisRatio), axisAngle(record.axisAngle) {}

PrimitiveArc::PrimitiveArc(const Circle& circle, bool writes2D, bool writes3D)
    : CadArc(circle.getArc()), Primitive(penOf(circle), lineTypeOf(circle), writes2D, writes3D) {}

void PrimitiveArc::move(const CadPoint& offset) {
    getCentre() += offset;
}

bool PrimitiveArc::containsPoint(const CadPoint& point, double tolerance) const {
    const int position = classifyPoint(point, tolerance);
    return position == 2 || position == 4 || position == 8;
}

Cube* PrimitiveArc::getBounds() const {
    // The qualified name reaches the geometry base; a plain getBounds() would call this function
    // again.
    return CadArc::getBounds();
}

bool PrimitiveArc::writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                                 std::uint16_t indent) const {
    if (!writes2D)
        return true;
    const bool elliptic = std::fabs(axisRatio - 1.0) > NumberStep;
    double s = std::fmod(sweep, TwoPi);
    // A sweep just short of a full turn, such as 6.283184, counts as a full one. A sweep near 0 is
    // therefore also written as a circle.
    if (std::fabs(std::fabs(s) - TwoPi) <= NumberStep)
        s = 0.0;
    const bool circle = std::fabs(s) <= NumberStep;
    // The sweep's sign decides which end comes first, so second is never below first: a start of
    // 90 degrees with a sweep of -60 gives 30 and 90.
    const double first = sweep >= 0.0 ? startAngle : startAngle + sweep;
    const double second = sweep >= 0.0 ? startAngle + sweep : startAngle;
    // Every number to be written is tested before the attribute statements, so a refused arc
    // leaves nothing in the stream. The angles do not count for a circle, nor the axis values for
    // a circular arc.
    if (!isWritablePoint(getCentre(), offset, false) || !isWritableNumber(radius) ||
        (elliptic && (!isWritableNumber(axisAngle) || !isWritableNumber(axisRatio))) ||
        (!circle && (!isWritableAngle(first) || !isWritableAngle(second))))
        return false;
    writeAttributeStatements(out, binding, indent, 0, true);
    if (elliptic) {
        writeIndent(out, indent);
        out << "rot2 ";
        // The axis angle is already in degrees, so it is not written with writeAngle, which
        // converts from radians.
        writeNumber(out, axisAngle);
        out << '\n';
        writeIndent(out, indent);
        out << "mulx ";
        writeNumber(out, axisRatio);
        out << '\n';
    }
    writeIndent(out, indent);
    if (circle) {
        out << "circle2 ";
        writeCoordinates2D(out, getCentre(), offset, true);
        out << ' ';
        writeNumber(out, radius);
    } else {
        out << "arc2 ";
        writeCoordinates2D(out, getCentre(), offset, true);
        out << ' ';
        writeNumber(out, radius);
        out.write(", ", 2);
        writeAngle(out, first);
        out.write(", ", 2);
        writeAngle(out, second);
    }
    out << '\n';
    if (elliptic) {
        writeIndent(out, indent);
        // The 2 is the number of transformations opened above, rot2 and mulx; it must change with
        // them, or the statements that follow would inherit a transformation.
        out << "del 2\n";
    }
    return streamGood(out);
}

bool PrimitiveArc::writeScript3D(DataBufferOut&, ScriptAttributeBinding*, const CadPoint&, std::uint16_t) const {
    // An arc has no 3D text, whatever writes3D says; true means that nothing failed.
    return true;
}

bool PrimitiveArc::draw(RenderContext& context, const CadPoint& offset) const {
    context.drawArc(*this, offset);
    return true;
}

} // namespace kestrova
