/*
 * Turns a polygon with arcs and holes into a GDL put list of three-number entries, followed by a
 * "poly2_a" or "poly2_b" that reads them back with get. The work runs in two passes over the same
 * contours: the first checks the numbers and counts entries, the second writes. The two passes
 * must agree on every entry, because the count goes into both the polygon statement and its get.
 * Results use one convention throughout: a positive count, 0 for nothing to write, -1 for a
 * refusal with nothing written.
 */
#include "libraryparts/PrimitivePolygon.h"

#include <algorithm>
#include <cmath>

#include "Src/Environment/DataBufferOut.h"
#include "geometry/Cube.h"
#include "geometry/PolyEdge.h"
#include "libraryparts/ScriptAttributeBinding.h"
#include "model/Pen.h"

namespace kestrova {

PrimitivePolygon::PrimitivePolygon(const CadPolygon& polygon, std::int16_t tag, const AttributeIndex& pen,
                                   const AttributeIndex& lineType, bool writes2D, bool writes3D)
    : CadPolygon(polygon), Primitive(pen, lineType, writes2D, writes3D) {
    this->tag = tag;
}

// A fill pen of 0 falls back to the contour pen: header pen 7 with fill pen 0 gives fillPen 7.
PrimitivePolygon::PrimitivePolygon(const hostapi::PrimitivePolygonRecord& record, const CadPolygon& polygon,
                                   const AttributeIndex& givenFillPen, bool writes2D, bool writes3D)
    : CadPolygon(polygon),
      Primitive(AttributeIndex(record.header.pen), AttributeIndex(record.header.lineType), writes2D, writes3D),
      fillPen(givenFillPen.index != 0 ? givenFillPen : AttributeIndex(record.header.pen)), filled(record.filled != 0) {}

PrimitivePolygon::PrimitivePolygon(const hostapi::PrimitivePolylineRecord& record, const CadPolygon& polygon,
                                   bool writes2D, bool writes3D)
    : CadPolygon(polygon),
      Primitive(AttributeIndex(record.header.pen), AttributeIndex(record.header.lineType), writes2D, writes3D) {}

PrimitivePolygon::PrimitivePolygon(const hostapi::PrimitiveTriangleRecord& record, const CadPolygon& polygon,
                                   bool writes2D, bool writes3D)
    : CadPolygon(polygon),
      Primitive(AttributeIndex(record.header.pen), AttributeIndex(record.header.lineType), writes2D, writes3D),
      fillPen(record.header.pen), filled(record.filled != 0) {}

// The CadPolygon qualifier is needed here and in containsPoint: an unqualified call would find
// this override again and recurse without end.
Cube* PrimitivePolygon::getBounds() const {
    return CadPolygon::getBounds();
}

void PrimitivePolygon::move(const CadPoint& offset) {
    CadPolygon::operator+=(offset);
}

bool PrimitivePolygon::containsPoint(const CadPoint& point, double tolerance) const {
    return CadPolygon::containsPoint(point, tolerance);
}

bool PrimitivePolygon::draw(RenderContext&, const CadPoint&) const {
    return true;
}

// Polygons add nothing to the 3D script, and that counts as success.
bool PrimitivePolygon::writeScript3D(DataBufferOut&, ScriptAttributeBinding*, const CadPoint&, std::uint16_t) const {
    return true;
}

bool PrimitivePolygon::isWritable() const {
    return writes2D && isValid(true, NumberStep);
}

// A straight edge is one entry, its end point with status 1. An arc is two: its centre with 901,
// then 0, the sweep and 4001. The return value is that number of entries, 1 or 2.
int writePutEdge(DataBufferOut& out, const PolyEdge& edge, const CadPoint& offset, std::uint16_t lineIndent,
                 bool trailingComma) {
    Primitive::writeIndent(out, lineIndent);
    int entries = 1;
    // The threshold has to match the one in countPutEntries, or an edge could be counted as
    // straight and written as an arc.
    if (std::fabs(edge.getSweep()) <= Primitive::NumberStep) {
        Primitive::writeCoordinates2D(out, edge.getEnd(), offset, true);
        out << " 1";
    } else {
        Primitive::writeCoordinates2D(out, edge.getCentre(), offset, true);
        out << " 901,\n";
        Primitive::writeIndent(out, lineIndent);
        out << "0, ";
        Primitive::writeAngle(out, edge.getSweep());
        out << ", 4001";
        entries = 2;
    }
    if (trailingComma)
        out << ',';
    out << '\n';
    return entries;
}

namespace {

// The edge from vertex j - 1 to vertex j of a contour of m vertices (vertex m is vertex 0 again).
PolyEdge contourEdge(const CadPolygon& contour, int j, int m) {
    return PolyEdge(*contour[std::size_t(j - 1)], *contour[std::size_t(j % m)]);
}

// This is the loop bound for j starting at 1, not the number of edges: a closed square gives 5 and
// j runs 1 to 4, while four open vertices give 4 and three edges.
int edgeCountOf(const CadPolygon& contour) {
    const int m = contour.getVertexCount();
    return contour.isClosed() ? m + 1 : m;
}

} // namespace

// The outer contour comes first, then the valid holes; invalid ones are dropped without failing
// the polygon. The pointers refer into this polygon and must not outlive it or a change to its
// holes.
std::vector<const CadPolygon*> PrimitivePolygon::getPutContours() const {
    std::vector<const CadPolygon*> contours{this};
    for (int h = 0; h < getHoleCount(); ++h)
        if (getHole(h)->isValid(false, NumberStep))
            contours.push_back(getHole(h));
    return contours;
}

int PrimitivePolygon::countPutEntries(const std::vector<const CadPolygon*>& contours, const CadPoint& offset) const {
    // With holes every contour needs a closing entry, even if the outline is open. This must be
    // the same test as in writePutEntries.
    const bool closing = contours.size() > 1 || isClosed();
    // Every edge takes at least one entry and an arc one more, so the least count is known before the
    // edges are visited: a list already past the most is refused at once, and the arc that takes it past
    // ends the visit (either refusal gives the same answer as an unwritable number).
    std::int64_t entries = 0;
    // Per contour: the start point, one entry per edge and, if closing, one more. A closed square
    // without holes gives 2 + 5 - 1 = 6; an open line of four vertices gives 1 + 4 - 1 = 4.
    for (const CadPolygon* contour : contours)
        entries += (closing ? 2 : 1) + edgeCountOf(*contour) - 1;
    if (entries > MaxPutEntries)
        return -1;
    for (const CadPolygon* contour : contours) {
        const int m = contour->getVertexCount();
        // The loop below visits edge ends only, so the start point is checked here.
        if (!isWritablePoint(*(*contour)[0], offset, false))
            return -1;
        for (int j = 1, count = edgeCountOf(*contour); j < count; ++j) {
            // The edge's end is vertex j; only an arc needs the edge itself, for its centre.
            const PolyPoint& end = *(*contour)[std::size_t(j % m)];
            if (std::fabs(end.sweep) <= NumberStep) {
                if (!isWritablePoint(end, offset, false))
                    return -1;
            } else {
                // An arc is written by centre and sweep, so these are checked instead of its end
                // vertex. The increment adds its second entry, since the first is already in the
                // least count.
                const PolyEdge edge = contourEdge(*contour, j, m);
                if (!isWritablePoint(edge.getCentre(), offset, false) || !isWritableAngle(edge.getSweep()) ||
                    ++entries > MaxPutEntries)
                    return -1;
            }
        }
    }
    return int(entries);
}

// Expects contours that countPutEntries has accepted; nothing is checked here any more.
void PrimitivePolygon::writePutEntries(DataBufferOut& out, const std::vector<const CadPolygon*>& contours,
                                       const CadPoint& offset, std::uint16_t indent, bool writePut) const {
    const bool withHoles = contours.size() > 1;
    const bool closing = withHoles || isClosed();
    if (writePut) {
        writeIndent(out, indent);
        out << "put ";
    }
    // The first start point continues the "put " line and so gets no indent; every later line is
    // indented one step deeper than the statement.
    std::uint16_t lineIndent = 0;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const CadPolygon& contour = *contours[c];
        const int m = contour.getVertexCount();
        const int count = edgeCountOf(contour);
        writeIndent(out, lineIndent);
        writeCoordinates2D(out, *contour[0], offset, true);
        out << " 1,\n";
        lineIndent = std::uint16_t(indent + 1);
        // The last edge drops its comma only when no closing entry follows, as in an open
        // polyline, because a trailing comma would leave the list unfinished.
        for (int j = 1; j < count; ++j)
            writePutEdge(out, contourEdge(contour, j, m), offset, lineIndent, closing || j + 1 < count);
        if (closing) {
            writeIndent(out, lineIndent);
            // With holes, each contour ends by repeating its start point with -1, and a comma
            // joins it to the next one. A lone closed contour ends with the fixed entry 0, 0, 700
            // instead.
            if (withHoles) {
                writeCoordinates2D(out, *contour[0], offset, true);
                out << " -1";
                if (c + 1 < contours.size())
                    out << ',';
                out << '\n';
            } else {
                out << "0, 0, 700\n";
            }
        }
    }
}

int PrimitivePolygon::writeCheckedPutList(DataBufferOut& out, const CadPoint& offset, std::uint16_t indent,
                                          bool writePut) const {
    if (!isWritable())
        return 0;
    // One contour list serves both counting and writing, so the returned count matches what was
    // put.
    const std::vector<const CadPolygon*> contours = getPutContours();
    const int entries = countPutEntries(contours, offset);
    if (entries > 0)
        writePutEntries(out, contours, offset, indent, writePut);
    return entries;
}

std::uint16_t PrimitivePolygon::writePutList(DataBufferOut& out, const CadPoint& offset, std::uint16_t indent,
                                             bool writePut) const {
    // A refusal becomes 0 here, so this caller cannot tell it from a polygon with nothing to
    // write; writeCheckedPutList keeps the two apart.
    return std::uint16_t(std::max(0, writeCheckedPutList(out, offset, indent, writePut)));
}

void PrimitivePolygon::writeContourStatements(DataBufferOut& out, ScriptAttributeBinding* binding,
                                              std::uint16_t indent) const {
    writeAttributeStatements(out, binding, indent, 0, true);
}

bool PrimitivePolygon::writeContourAttributes(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint&,
                                              std::uint16_t indent) const {
    // Writes the statements without a put list; the offset plays no part.
    if (binding && isWritable())
        writeContourStatements(out, binding, indent);
    return true;
}

void PrimitivePolygon::writeInlinePen(DataBufferOut& out, ScriptAttributeBinding* binding, const AttributeIndex& pen,
                                      std::uint16_t indent, int slot) {
    // Without a binding there is no attribute to refer to, so the bare pen index goes into the
    // statement.
    if (binding)
        writeScriptAttribute(Pen(AttributeLink(pen, Pen::TypeCode)), out, *binding, indent, slot, false, false);
    else
        out << int(pen.index);
}

void PrimitivePolygon::writeOutlineStatement(DataBufferOut& out, int n, std::uint16_t indent) const {
    writeIndent(out, indent);
    // Six entries give "poly2_a 6, 1, " and the pen, then "get(18)".
    out << "poly2_a " << int(n) << ", 1, " << int(pen.index) << ", get(" << 3 * int(n) << ")\n";
}

// The caller chooses the second pen: a plain polygon passes its fill pen again, a hatch its
// background pen.
void PrimitivePolygon::writeFilledStatement(DataBufferOut& out, ScriptAttributeBinding* binding, int n, int mask,
                                            const AttributeIndex& secondPen, std::uint16_t indent) const {
    writeIndent(out, indent);
    out << "poly2_b " << int(n) << ", " << mask << ", ";
    writeInlinePen(out, binding, fillPen, indent, 2);
    out << ", ";
    writeInlinePen(out, binding, secondPen, indent, 3);
    out << ", get(" << 3 * int(n) << ")\n";
}

int PrimitivePolygon::writePutListAndContour(DataBufferOut& out, ScriptAttributeBinding* binding,
                                             const CadPoint& offset, std::uint16_t indent) const {
    // The put list goes first because it alone can refuse; contour statements written earlier
    // would remain in the script after a refusal.
    const int n = writeCheckedPutList(out, offset, indent, true);
    if (n > 0)
        writeContourStatements(out, binding, indent);
    return n;
}

bool PrimitivePolygon::writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                                     std::uint16_t indent) const {
    const int n = writes2D ? writePutListAndContour(out, binding, offset, indent) : 0;
    if (n <= 0)
        return n == 0;
    // The mask is 2 for the fill plus 1 for the contour, so a contour pen of 0 gives 2 and leaves
    // the outline undrawn.
    if (filled)
        writeFilledStatement(out, binding, n, pen.index > 0 ? 3 : 2, fillPen, indent);
    else
        writeOutlineStatement(out, n, indent);
    return streamGood(out);
}

} // namespace kestrova
