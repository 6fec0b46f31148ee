#pragma once
// PrimitiveText: a text of a library part's drawing at its anchor point, turned by an angle.
#include <cstdint>

#include "Src/Environment/String.h"
#include "geometry/CadPoint.h"
#include "hostapi/Primitives.h"
#include "libraryparts/Primitive.h"

namespace kestrova {

class Text;

class PrimitiveText : public String, public CadPoint, public Primitive {
public:
    PrimitiveText(const String& text, const CadPoint& anchor, double angle, std::int16_t tag, const AttributeIndex& pen,
                  bool writes2D = true, bool writes3D = false);
    // The host's text record with its text: anchor (z 0), angle and pen; line type as given; no 3D.
    PrimitiveText(const hostapi::PrimitiveTextRecord& record, const String& text, const AttributeIndex& lineType,
                  bool writes2D);
    // A text element: its content (loaded from the element's memo when not yet read), position,
    // pen and line type; angle 0, as the element carries none.
    explicit PrimitiveText(Text& text, bool writes2D = true, bool writes3D = false);
    PrimitiveText(const PrimitiveText&) = default;
    ~PrimitiveText() override = default;

    void move(const CadPoint& offset) override;
    bool containsPoint(const CadPoint& point, double tolerance) const override;
    Cube* getBounds() const override;
    // "text2 x, y, " and the text as a string expression (writeScriptText); the angle is not written.
    bool writeScript2D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;
    bool writeScript3D(DataBufferOut& out, ScriptAttributeBinding* binding, const CadPoint& offset,
                       std::uint16_t indent) const override;
    bool draw(RenderContext& context, const CadPoint& offset) const override;

    const String& getString() const { return *this; }
    const CadPoint& getAnchor() const { return *this; }

    double angle = 0.0; // radians; used for drawing only
};

} // namespace kestrova
