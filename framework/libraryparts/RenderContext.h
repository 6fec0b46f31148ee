#pragma once
// RenderContext: draws 2D geometry into a host drawing surface (the native context of an owner-drawn
// dialog item during its update, or of an image). It maps model coordinates to the screen (scale,
// y flip, view rotation, origin), takes colour and line width from pens, and draws the primitives
// of library parts, each with an offset added to its model points.
#include <cstdint>
#include <memory>

#include "geometry/CadPoint.h"
#include "geometry/Rotater.h"
#include "hostapi/Drawing.h"
#include "interface/ScreenRect.h"
#include "model/AttributeLink.h"
#include "presets/Colour.h"

namespace kestrova {

class Cube;
class PrimitiveArc;
class PrimitiveLine;
class PrimitivePolygon;
class PrimitiveText;

class RenderContext {
public:
    // Shares the context (null: every drawing call does nothing). An empty rectangle becomes the
    // context's dirty rectangle.
    RenderContext(hostapi::NativeContext* context, const ScreenRect& rect);
    RenderContext(std::shared_ptr<hostapi::NativeContext> context, const ScreenRect& rect);
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;
    ~RenderContext() = default;

    void setContext(hostapi::NativeContext* context) { context_.reset(context); }
    hostapi::NativeContext* getContext() const { return context_.get(); }

    void clear();
    // Fills the rectangle's area (from (0, 0), of its width and height) with the colour, opaque.
    void fillBackground(const Colour& colour);
    // The colour goes to the surface; when remembered it also overrides the pens' colours.
    void setColour(const Colour& colour, bool remember);
    // The width goes to the surface; when remembered (and not 0) it overrides the pens' widths.
    void setLineWidth(double width, bool remember);
    // The pen's colour (unless one is remembered) and width (unless one is remembered), converted
    // from millimetres to points at the current scale. Nothing when the pen is already current.
    void setPen(const AttributeIndex& pen, std::uint8_t alpha = 255);
    void setLineType(const AttributeIndex& lineType);

    // Fits a box into the rectangle: the scale of the tighter side, the origin at the centre.
    void fitBox(const Cube& box);
    CadPoint toScreen(const CadPoint& model) const;
    ScreenPoint toScreenPoint(const CadPoint& model) const;
    CadPoint toModel(const ScreenPoint& screen) const;

    void drawLine(const PrimitiveLine& line, const CadPoint& offset);
    void drawArc(const PrimitiveArc& arc, const CadPoint& offset);
    void drawText(const PrimitiveText& text, const CadPoint& offset);
    void drawPolygon(const PrimitivePolygon& polygon, const CadPoint& offset);
    // The same path, filled with the fore colour as well.
    void fillPolygon(const PrimitivePolygon& polygon, const CadPoint& offset);

    const ZRotater& getRotation() const { return rotation_; }
    void setRotation(double angle) { rotation_.setAngle(angle, 1e-5); }
    const ScreenRect& getRect() const { return rect_; }
    void setRect(const ScreenRect& rect) { rect_ = rect; }
    const ScreenPoint& getOrigin() const { return origin_; }
    void setOrigin(const ScreenPoint& origin) { origin_ = origin; }
    double getScale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    const AttributeIndex& getPen() const { return pen_; }
    const AttributeIndex& getLineType() const { return lineType_; }
    const Colour* getRememberedColour() const { return colour_.get(); }
    double getRememberedLineWidth() const { return lineWidth_; }

private:
    void tracePolygon(const PrimitivePolygon& polygon, const CadPoint& offset, bool fill);

    std::shared_ptr<hostapi::NativeContext> context_;
    ZRotater rotation_;
    ScreenRect rect_;
    ScreenPoint origin_;
    AttributeIndex lineType_;
    AttributeIndex pen_;
    double scale_ = 1.0;
    std::unique_ptr<Colour> colour_;
    double lineWidth_ = 0.0;
};

} // namespace kestrova
