#pragma once
// Primitive: one piece of drawing of a library part (a line, an arc, a text, a polygon) with its pen
// and line type. Each concrete primitive derives first from its geometry class, which carries the
// primary virtual table; a primitive can move itself, answer a plan hit test, give its box and draw
// itself into a RenderContext.
#include "model/AttributeLink.h"

namespace kestrova {

class CadPoint;
class Cube;
class RenderContext;

class Primitive {
public:
    Primitive(const AttributeIndex& pen, const AttributeIndex& lineType, bool writes2D, bool writes3D)
        : pen(pen), lineType(lineType), writes2D(writes2D), writes3D(writes3D) {}

    virtual void move(const CadPoint& offset) = 0;
    virtual bool containsPoint(const CadPoint& point, double tolerance) const = 0;
    // A new box owned by the caller.
    virtual Cube* getBounds() const = 0;
    virtual bool draw(RenderContext& context, const CadPoint& offset) const = 0;

    const AttributeIndex& getPen() const { return pen; }
    const AttributeIndex& getLineType() const { return lineType; }

    AttributeIndex pen;
    AttributeIndex lineType;
    bool writes2D = true;
    bool writes3D = false;
    bool hatchLine = false;  // one of the lines of a fill's pattern
    bool insideFill = false; // lies inside a fill border

protected:
    ~Primitive() = default; // held and destroyed through the geometry part
};

} // namespace kestrova
