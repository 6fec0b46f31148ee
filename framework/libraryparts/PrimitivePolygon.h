#pragma once
// PrimitivePolygon: a polygon of a library part's drawing, with its contour pen and line type and a
// fill pen. Drawn into a RenderContext through RenderContext::drawPolygon; its own draw draws nothing.
#include <cstdint>

#include "geometry/CadPolygon.h"
#include "libraryparts/Primitive.h"

namespace kestrova {

class PrimitivePolygon : public CadPolygon, public Primitive {
public:
    // Fill pen 0, not filled.
    PrimitivePolygon(const CadPolygon& polygon, std::int16_t tag, const AttributeIndex& pen,
                     const AttributeIndex& lineType, bool writes2D = true, bool writes3D = false);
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
    bool draw(RenderContext& context, const CadPoint& offset) const override;

    std::int16_t tag = 0;
    AttributeIndex fillPen;
    bool filled = false;
};

} // namespace kestrova
