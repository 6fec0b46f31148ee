#pragma once
// PrimitiveArc: an arc or circle of a library part's drawing (a negative sweep runs clockwise); an
// elliptic arc has an axis ratio other than 1 and an axis angle in degrees, as the host's arc record
// carries it (0 for arcs made from geometry).
#include <cstdint>

#include "geometry/CadArc.h"
#include "hostapi/Primitives.h"
#include "libraryparts/Primitive.h"

namespace kestrova {

class Circle;

class PrimitiveArc : public CadArc, public Primitive {
public:
    PrimitiveArc(const CadArc& arc, std::int16_t tag, const AttributeIndex& pen, const AttributeIndex& lineType,
                 bool writes2D = true, bool writes3D = false);
    // The host's arc: centre, radius and start angle; the sweep is the record's angle span brought
    // into [0, 2pi), less 2pi when the record runs clockwise; axis ratio and angle as recorded.
    PrimitiveArc(const hostapi::PrimitiveArcRecord& record, bool writes2D, bool writes3D);
    // An arc or circle element: its arc, pen and line type; circular (axis ratio 1, axis angle 0).
    explicit PrimitiveArc(const Circle& circle, bool writes2D = true, bool writes3D = false);
    PrimitiveArc(const PrimitiveArc&) = default;
    virtual ~PrimitiveArc() = default;

    void move(const CadPoint& offset) override;
    bool containsPoint(const CadPoint& point, double tolerance) const override;
    Cube* getBounds() const override;
    // "circle2" or "arc2" (always counter-clockwise), inside "rot2", "mulx" and "del 2" when elliptic.
    bool writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;
    bool writeScript3D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;
    bool draw(RenderContext& context, const CadPoint& offset) const override;

    double axisRatio = 1.0;
    double axisAngle = 0.0;
};

} // namespace kestrova
