#pragma once
// Primitive: one piece of drawing of a library part (a hotspot, a line, an arc, a text, a polygon or
// fill, a 3D body) with its pen and line type, which writes itself as GDL script text. Each concrete
// primitive derives first from its geometry class, which carries the primary virtual table; a
// primitive can move itself, answer a plan hit test, give its box and draw itself into a RenderContext.
//
// Script text: numbers are rounded to 0.00001 and written with six significant digits (angles in
// degrees), every statement is indent tabs, the keyword, ", "-separated arguments and one line feed.
// A writer whose write flag is false writes nothing and answers true; one with a number that is not
// finite writes nothing and answers false; otherwise it answers whether the stream is still good. Attribute statements
// go through the binding (none without one).
#include <cstdint>

#include "model/AttributeLink.h"

namespace kestrova {

class CadPoint;
class Cube;
class DataBufferOut;
class Element;
class RenderContext;
class ScriptAttributeBinding;

class Primitive {
public:
    static constexpr double NumberStep = 0.00001;
    static constexpr double DegreesPerRadian = 57.29577951308232;

    Primitive(const AttributeIndex& pen, const AttributeIndex& lineType, bool writes2D, bool writes3D)
        : pen(pen), lineType(lineType), writes2D(writes2D), writes3D(writes3D) {}

    virtual void move(const CadPoint& offset) = 0;
    virtual bool containsPoint(const CadPoint& point, double tolerance) const = 0;
    // A new box owned by the caller.
    virtual Cube* getBounds() const = 0;
    virtual bool writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                               std::uint16_t indent) const = 0;
    virtual bool writeScript3D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                               std::uint16_t indent) const = 0;
    virtual bool draw(RenderContext& context, const CadPoint& offset) const = 0;

    const AttributeIndex& getPen() const { return pen; }
    const AttributeIndex& getLineType() const { return lineType; }

    // The number format of every script writer.
    static void writeNumber(DataBufferOut& out, double value);
    // Whether writeNumber writes the value as a finite number: neither NaN nor infinite, and not so
    // large that its rounding to the step overflows (above about 1.8e303). A writer checks every
    // number it would write first and, when one is not, writes nothing and answers false.
    static bool isWritableNumber(double value);
    // Whether point + offset is writable in x and y, and in z with withZ.
    static bool isWritablePoint(const CadPoint& point, const CadPoint& offset, bool withZ);
    static bool isWritableAngle(double radians) { return isWritableNumber(radians * DegreesPerRadian); }
    static void writeAngle(DataBufferOut& out, double radians) { writeNumber(out, radians * DegreesPerRadian); }
    // x, ", ", y of point + offset, then "," when asked; the 3D form adds ", " and z.
    static void writeCoordinates2D(DataBufferOut& out, const CadPoint& point, const CadPoint& offset,
                                   bool trailingComma);
    static void writeCoordinates3D(DataBufferOut& out, const CadPoint& point, const CadPoint& offset,
                                   bool trailingComma);
    static void writeIndent(DataBufferOut& out, std::uint16_t indent);
    // True while the stream has neither failure bit.
    static bool streamGood(const DataBufferOut& out);
    // The index of an element's pen and of its line type (part 0); 0 when it reports none.
    static AttributeIndex penOf(const Element& element);
    static AttributeIndex lineTypeOf(const Element& element);

    AttributeIndex pen;
    AttributeIndex lineType;
    bool writes2D = true;
    bool writes3D = false;
    // The key a PrimitiveSet traces a picked primitive back by (0: unassigned), and the ordering field
    // that sorts drawing before pen and line type.
    std::uint32_t id = 0;
    std::uint16_t subIndex = 0;
    std::int16_t tag = 0;
    bool hatchLine = false;  // one of the lines of a fill's pattern
    bool insideFill = false; // lies inside a fill border

protected:
    ~Primitive() = default; // held and destroyed through the geometry part

    // The pen (in a slot) and, with withLineType, the line type as statements written only when they
    // change; nothing without a binding.
    void writeAttributeStatements(DataBufferOut& out, ScriptAttributeBinding* binding, std::uint16_t indent,
                                  int penSlot, bool withLineType) const;
};

} // namespace kestrova
