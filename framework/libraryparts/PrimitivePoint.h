#pragma once
// PrimitivePoint: a hotspot of a library part's drawing.
#include <cstdint>

#include "geometry/CadPoint.h"
#include "hostapi/Primitives.h"
#include "libraryparts/Primitive.h"

namespace kestrova {

class Hotspot;

class PrimitivePoint : public CadPoint, public Primitive {
public:
    // Line type 1.
    PrimitivePoint(const CadPoint& point, std::int16_t tag, const AttributeIndex& pen, bool writes2D = true,
                   bool writes3D = false);
    // The host's hotspot: its location (z 0) and pen.
    PrimitivePoint(const hostapi::PrimitiveHotspotRecord& record, bool writes2D, bool writes3D);
    // A hotspot element: its position, pen and line type.
    explicit PrimitivePoint(const Hotspot& hotspot, bool writes2D = true, bool writes3D = false);
    PrimitivePoint(const PrimitivePoint&) = default;
    ~PrimitivePoint() override = default;

    void move(const CadPoint& offset) override;
    bool containsPoint(const CadPoint& point, double tolerance) const override;
    Cube* getBounds() const override;
    // "hotspot2 x, y" after the pen statement.
    bool writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;
    // "hotspot x, y, z".
    bool writeScript3D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;
    bool draw(RenderContext& context, const CadPoint& offset) const override;

    const CadPoint& getPoint() const { return *this; }
};

} // namespace kestrova
