#pragma once
// PrimitivePolygon: a polygon of a library part's drawing (an outline with holes, arc edges by the
// vertices' sweeps), with its contour pen and line type and a fill pen. Written as a "put" statement
// that stores every vertex with its status code, the attribute statements, and a "poly2_a" (outline)
// or "poly2_b" (filled) statement that takes the stored values back with "get". Drawn into a
// RenderContext through RenderContext::drawPolygon; its own draw draws nothing.
#include <cstdint>
#include <vector>

#include "geometry/CadPolygon.h"
#include "hostapi/Primitives.h"
#include "libraryparts/Primitive.h"

namespace kestrova {

class PolyEdge;

class PrimitivePolygon : public CadPolygon, public Primitive {
public:
    // Fill pen 0, not filled.
    PrimitivePolygon(const CadPolygon& polygon, std::int16_t tag, const AttributeIndex& pen,
                     const AttributeIndex& lineType, bool writes2D = true, bool writes3D = false);
    // The host's polygon: pen and line type of the record; the fill pen given, or the record's pen for
    // 0; filled by the record's fill flag.
    PrimitivePolygon(const hostapi::PrimitivePolygonRecord& record, const CadPolygon& polygon,
                     const AttributeIndex& fillPen, bool writes2D, bool writes3D);
    // The host's polyline: pen and line type of the record, not filled.
    PrimitivePolygon(const hostapi::PrimitivePolylineRecord& record, const CadPolygon& polygon, bool writes2D,
                     bool writes3D);
    // The host's triangle: pen and line type of the record, fill pen the pen, filled by its flag.
    PrimitivePolygon(const hostapi::PrimitiveTriangleRecord& record, const CadPolygon& polygon, bool writes2D,
                     bool writes3D);
    PrimitivePolygon(const PrimitivePolygon& other) = default;
    ~PrimitivePolygon() override = default;

    PrimitivePolygon* clone() const override { return new PrimitivePolygon(*this); }
    // The same box as the polygon's.
    Cube* getBounds() const override;

    virtual bool isFilled() const { return filled; }
    virtual const AttributeIndex& getFillPen() const { return fillPen; }
    virtual void setFilled(bool value) { filled = value; }
    virtual void setFillPen(const AttributeIndex& value) { fillPen = value; }

    void move(const CadPoint& offset) override;
    bool containsPoint(const CadPoint& point, double tolerance) const override;
    bool writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;
    bool writeScript3D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;
    bool draw(RenderContext& context, const CadPoint& offset) const override;

    // The most entries a put list holds: the statements count them in 16 bits.
    static constexpr int MaxPutEntries = 65535;

    // The put list (with writePut after indent tabs and "put "): per contour its first vertex with
    // status 1, one entry per straight edge and two per arc edge, and for a closed polygon a closing
    // entry (the first vertex with -1 when there are holes, else 0, 0, 700). Holes that are not
    // valid (fewer than three vertices, or two without an arc) are left out. The number of entries;
    // 0 and nothing written when writes 2D is off, the polygon is not valid (self-intersection
    // tested), it has more than MaxPutEntries entries or a number that is not writable.
    std::uint16_t writePutList(DataBufferOut& out, const CadPoint& offset, std::uint16_t indent, bool writePut) const;
    // The pen and line type statements; true.
    bool writeContourAttributes(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                                std::uint16_t indent) const;

    AttributeIndex fillPen;
    bool filled = false;

protected:
    bool isWritable() const;
    void writeContourStatements(DataBufferOut& out, ScriptAttributeBinding* binding, std::uint16_t indent) const;
    // A pen as an inline value of the binding (the binding's indent tabs first), else its index.
    static void writeInlinePen(DataBufferOut& out, ScriptAttributeBinding* binding, const AttributeIndex& pen,
                               std::uint16_t indent, int slot);
    // The put list, then the contour statements; the number of entries, 0 when there is nothing to
    // write and -1 when the list cannot be written (nothing was written for either).
    int writePutListAndContour(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                               std::uint16_t indent) const;
    // "poly2_a n, 1, pen, get(3n)".
    void writeOutlineStatement(DataBufferOut& out, int n, std::uint16_t indent) const;
    // "poly2_b n, mask, fill pen (slot 2), second pen (slot 3), get(3n)".
    void writeFilledStatement(DataBufferOut& out, ScriptAttributeBinding* binding, int n, int mask,
                              const AttributeIndex& secondPen, std::uint16_t indent) const;

private:
    // The outline, then the holes that pass the validity test: an empty or two-point hole written
    // would leave the entry before it with a comma that runs on into the next statement.
    std::vector<const CadPolygon*> getPutContours() const;
    // The number of entries, or -1 when there are more than MaxPutEntries or a number is not writable.
    int countPutEntries(const std::vector<const CadPolygon*>& contours, const CadPoint& offset) const;
    void writePutEntries(DataBufferOut& out, const std::vector<const CadPolygon*>& contours, const CadPoint& offset,
                         std::uint16_t indent, bool writePut) const;
    // writePutList with its refusal told apart: -1 when the list cannot be written.
    int writeCheckedPutList(DataBufferOut& out, const CadPoint& offset, std::uint16_t indent, bool writePut) const;
};

// One edge of a put list: the end point with status 1, or for an arc the centre with 901 and a second
// line "0, sweep, 4001". The number of entries (1 or 2).
int writePutEdge(DataBufferOut& out, const PolyEdge& edge, const CadPoint& offset, std::uint16_t lineIndent,
                 bool trailingComma);

} // namespace kestrova
