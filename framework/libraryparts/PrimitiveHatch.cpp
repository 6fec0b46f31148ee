/*
 * Writes polygon fills as GDL 2D script in a fixed order: put list, contour statements, fill
 * statements, then the statement that takes the put values back with get. The order matters
 * because a refusal by the put list comes before any output, so a hatch that cannot be written
 * leaves the stream as it was. The binding carries state from one primitive to the next: which
 * gradients are already defined and which fill was set last. The distorted hatch shares these
 * steps and adds its pattern placement, whose numbers must pass a check of their own first.
 */
#include "libraryparts/PrimitiveHatch.h"

#include <algorithm>
#include <iterator>

#include "Src/Environment/DataBufferOut.h"
#include "libraryparts/ScriptAttributeBinding.h"
#include "model/Fill.h"

namespace kestrova {

namespace {
const char* const LinearGradient = "kestrovaLinearGradient";
const char* const RadialGradient = "kestrovaRadialGradient";
} // namespace

PrimitiveHatch::PrimitiveHatch(const hostapi::PrimitivePolygonRecord& record, const hostapi::PrimitiveFillRecord& fill,
                               const CadPolygon& polygon, bool writes2D, bool writes3D)
    : PrimitivePolygon(record, polygon, AttributeIndex(fill.fillPen), writes2D, writes3D),
      backgroundPen(fill.backgroundPen), fillType(fill.fillType), contour(fill.contour), gradient(fill.gradient),
      linearGradient(fill.linearGradient) {}

// A gradient wins over fillType, which is then not looked at.
void PrimitiveHatch::writeFillStatements(DataBufferOut& out, ScriptAttributeBinding& binding,
                                         std::uint16_t indent) const {
    if (!gradient) {
        writeScriptAttribute(Fill(AttributeLink(fillType, Fill::TypeCode)), out, binding, indent, 0, true, true);
        return;
    }
    const char* name = linearGradient ? LinearGradient : RadialGradient;
    const std::int16_t current =
        linearGradient ? ScriptAttributeBinding::LinearGradientFill : ScriptAttributeBinding::RadialGradientFill;
    // An empty name in the binding means this script has no definition of that gradient yet. The
    // name is stored right after the define, so later hatches with the same binding skip it.
    const String& defined = linearGradient ? binding.getLinearGradientName() : binding.getRadialGradientName();
    if (defined.isEmpty()) {
        writeIndent(out, indent);
        out << (linearGradient ? "define linear_gradient_fill " : "define radial_gradient_fill ") << name << '\n';
        if (linearGradient)
            binding.setLinearGradientName(String(name));
        else
            binding.setRadialGradientName(String(name));
    }
    // Defining and setting are tracked apart: linear, radial, linear in one script gives two
    // defines but three "set fill" lines. The marker index stored in the binding's fill entry
    // stands for the gradient, so a pattern fill in between makes the next gradient hatch set its
    // fill again.
    if (binding.getLast(Fill::TypeCode).index != current) {
        writeIndent(out, indent);
        out << "set fill " << name << '\n';
        binding.setLast(Fill::TypeCode, AttributeIndex(current), 0);
    }
}

bool PrimitiveHatch::writeFillAttributes(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint&,
                                         std::uint16_t indent) const {
    if (binding && isWritable())
        writeFillStatements(out, *binding, indent);
    return true;
}

// Passes on the put list's result: positive is the entry count for the later get, 0 means nothing
// to write, -1 a refusal. Fill statements follow only a positive count.
int PrimitiveHatch::writeAttributes(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                                    std::uint16_t indent) const {
    const int n = writes2D ? writePutListAndContour(out, binding, offset, indent) : 0;
    if (n > 0 && binding)
        writeFillStatements(out, *binding, indent);
    return n;
}

bool PrimitiveHatch::writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                                   std::uint16_t indent) const {
    const int n = writeAttributes(out, binding, offset, indent);
    // Nothing to write counts as success; only -1 becomes false.
    if (n <= 0)
        return n == 0;
    if (hasFill())
        writeFilledStatement(out, binding, n, getMask(), getBackgroundPen(), indent);
    else
        writeOutlineStatement(out, n, indent);
    return streamGood(out);
}

PrimitiveDistortedHatch::PrimitiveDistortedHatch(const hostapi::PrimitivePolygonRecord& record,
                                                 const hostapi::PrimitiveFillRecord& fill, const CadPolygon& polygon,
                                                 bool writes2D, bool writes3D)
    : PrimitiveHatch(record, fill, polygon, writes2D, writes3D),
      fillOrigin(fill.origin, 0.0), fillMatrix{fill.matrix[0], fill.matrix[1], fill.matrix[2], fill.matrix[3]},
      innerRadius(fill.innerRadius) {}

// The origin is tested with the offset because it is written with it; the matrix and radius are
// written as they stand.
bool PrimitiveDistortedHatch::hasWritablePlacement(const CadPoint& offset) const {
    return isWritablePoint(fillOrigin, offset, false) &&
           std::all_of(std::begin(fillMatrix), std::end(fillMatrix), isWritableNumber) && isWritableNumber(innerRadius);
}

bool PrimitiveDistortedHatch::writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                                            std::uint16_t indent) const {
    // The pattern's placement is written only with a fill and a binding; its numbers are checked
    // before anything is written.
    const bool placed = hasFill() && binding;
    // This must come before writeAttributes: a refusal after it would leave put values in the
    // script with no get to take them. A hatch that is switched off or has no valid outline skips
    // the check, so it still returns true for having nothing to write.
    if (placed && writes2D && isWritable() && !hasWritablePlacement(offset))
        return false;
    const int n = writeAttributes(out, binding, offset, indent);
    if (n <= 0)
        return n == 0;
    if (!placed) {
        // Without a binding the distortion is not written: a plain fill with both pens.
        if (hasFill())
            writeFilledStatement(out, binding, n, getMask(), getBackgroundPen(), indent);
        else
            writeOutlineStatement(out, n, indent);
        return streamGood(out);
    }
    const std::uint16_t inner = std::uint16_t(indent + 1);
    writeIndent(out, indent);
    // With 5 entries, a contour and flags 8 the line reads "poly2_b{5} 5, 3, 1, 8,"; without the
    // contour the mask is 2.
    out << "poly2_b{5} " << int(n) << ", " << getMask() << ", 1, " << int(distortionFlags) << ",\n";
    writeIndent(out, inner);
    // Fill pen and background pen use separate slots, 2 and 3, as in writeFilledStatement.
    writeInlinePen(out, binding, fillPen, indent, 2);
    out << ", ";
    writeInlinePen(out, binding, getBackgroundPen(), indent, 3);
    out << ",\n";
    writeIndent(out, inner);
    writeCoordinates2D(out, fillOrigin, offset, true);
    out << '\n';
    writeIndent(out, inner);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            out.write(", ", 2);
        writeNumber(out, fillMatrix[i]);
    }
    out << ",\n";
    writeIndent(out, inner);
    writeNumber(out, innerRadius);
    out << ",\n";
    writeIndent(out, inner);
    // Each put entry is three numbers, so 5 entries need get(15). A different count would leave
    // values behind or ask for too many.
    out << "get(" << 3 * int(n) << ")\n";
    return streamGood(out);
}

} // namespace kestrova
