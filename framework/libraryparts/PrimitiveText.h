#pragma once
// PrimitiveText: a text of a library part's drawing at its anchor point, turned by an angle.
#include <cstdint>

#include "Src/Environment/String.h"
#include "geometry/CadPoint.h"
#include "libraryparts/Primitive.h"

namespace kestrova {

class PrimitiveText : public String, public CadPoint, public Primitive {
public:
    PrimitiveText(const String& text, const CadPoint& anchor, double angle, std::int16_t tag, const AttributeIndex& pen,
                  bool writes2D = true, bool writes3D = false);
    PrimitiveText(const PrimitiveText&) = default;
    ~PrimitiveText() override = default;

    void move(const CadPoint& offset) override;
    bool containsPoint(const CadPoint& point, double tolerance) const override;
    Cube* getBounds() const override;
    bool draw(RenderContext& context, const CadPoint& offset) const override;

    const String& getString() const { return *this; }
    const CadPoint& getAnchor() const { return *this; }

    double angle = 0.0; // radians; used for drawing only
    std::int16_t tag = 0;
};

} // namespace kestrova
