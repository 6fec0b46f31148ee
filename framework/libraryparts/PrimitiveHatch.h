#pragma once
// PrimitiveHatch: a fill of a library part's drawing: a polygon with a fill type, a background pen, a
// contour flag and gradient fills, written as "poly2_b" after its fill statement (gradients are
// defined once per script as "kestrovaLinearGradient" and "kestrovaRadialGradient").
// PrimitiveDistortedHatch: a hatch whose pattern is placed by an origin, a 2 x 2 matrix and, for a
// radial gradient, an inner radius, written as "poly2_b{5}".
#include "libraryparts/PrimitivePolygon.h"

namespace kestrova {

class PrimitiveHatch : public PrimitivePolygon {
public:
    // The host's polygon inside a fill: the fill record's fill pen, background pen, fill type, contour
    // and gradient kind.
    PrimitiveHatch(const hostapi::PrimitivePolygonRecord& record, const hostapi::PrimitiveFillRecord& fill,
                   const CadPolygon& polygon, bool writes2D, bool writes3D);
    PrimitiveHatch(const PrimitiveHatch&) = default;
    ~PrimitiveHatch() override = default;
    PrimitiveHatch* clone() const override { return new PrimitiveHatch(*this); }

    // A fill pattern or a gradient.
    virtual bool hasFill() const { return fillType.index != 0 || gradient; }
    virtual bool hasContour() const { return contour; }
    virtual bool isGradient() const { return gradient; }
    virtual bool isLinearGradient() const { return linearGradient; }
    // The background pen with a fill, else the fill pen.
    virtual AttributeIndex getBackgroundPen() const { return hasFill() ? backgroundPen : fillPen; }
    virtual const AttributeIndex& getFillType() const { return fillType; }
    virtual void setContour(bool value) { contour = value; }
    virtual void setGradient(bool value) { gradient = value; }
    virtual void setLinearGradient(bool value) { linearGradient = value; }
    virtual void setBackgroundPen(const AttributeIndex& value) { backgroundPen = value; }
    virtual void setFillType(const AttributeIndex& value) { fillType = value; }

    bool writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;
    // The gradient's definition (once per script) and "set fill", or the fill type's "fill" statement,
    // each only when it changes the script's current fill; true.
    bool writeFillAttributes(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                             std::uint16_t indent) const;

    AttributeIndex backgroundPen;
    AttributeIndex fillType;
    bool contour = true;
    bool gradient = false;
    bool linearGradient = false;

protected:
    void writeFillStatements(DataBufferOut& out, ScriptAttributeBinding& binding, std::uint16_t indent) const;
    // The put list, the contour and the fill statements; the number of entries, 0 or -1 as
    // writePutListAndContour gives them (nothing written).
    int writeAttributes(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                        std::uint16_t indent) const;
    int getMask() const { return 2 * int(hasFill()) + int(hasContour()); }
};

class PrimitiveDistortedHatch : public PrimitiveHatch {
public:
    // The hatch, distortion flags 8, and the fill record's origin (z 0), matrix and inner radius.
    PrimitiveDistortedHatch(const hostapi::PrimitivePolygonRecord& record, const hostapi::PrimitiveFillRecord& fill,
                            const CadPolygon& polygon, bool writes2D, bool writes3D);
    PrimitiveDistortedHatch(const PrimitiveDistortedHatch&) = default;
    ~PrimitiveDistortedHatch() override = default;
    PrimitiveDistortedHatch* clone() const override { return new PrimitiveDistortedHatch(*this); }

    bool writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;

    std::int32_t distortionFlags = 8;
    CadPoint fillOrigin;
    double fillMatrix[4] = {1.0, 0.0, 0.0, 1.0};
    double innerRadius = 0.0;

private:
    // Whether the fill origin (with the offset), the matrix and the inner radius are writable.
    bool hasWritablePlacement(const CadPoint& offset) const;
};

} // namespace kestrova
