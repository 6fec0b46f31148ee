/*
 * Turns model geometry into path and text calls on the native context. Each draw method adds the
 * offset and sends its points through toScreen; lines, arcs and polygons first apply their pen
 * through setPen. Scale, origin and rotation are shared state to settle before drawing, and since
 * fitBox measures the box at the current rotation, setRotation and setRect come before it. A
 * remembered colour or width takes precedence over what the pens supply.
 */
#include "libraryparts/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "geometry/Cube.h"
#include "libraryparts/PrimitiveArc.h"
#include "libraryparts/PrimitiveLine.h"
#include "libraryparts/PrimitivePolygon.h"
#include "libraryparts/PrimitiveText.h"
#include "model/Pen.h"

namespace kestrova {
namespace {

// One point is 1/72 inch, so 25.4 / 72 millimetres.
constexpr double kMillimetresPerPoint = 0.3527777777778;

} // namespace

// The raw pointer gets a new shared_ptr that will delete it, so it must not already have an owner.
RenderContext::RenderContext(hostapi::NativeContext* context, const ScreenRect& rect)
    : RenderContext(std::shared_ptr<hostapi::NativeContext>(context), rect) {}

RenderContext::RenderContext(std::shared_ptr<hostapi::NativeContext> context, const ScreenRect& rect)
    : context_(std::move(context)), rect_(rect) {
    if (rect_.isEmpty() && context_) {
        const hostapi::DirtyRect dirty = context_->GetDirtyRect();
        rect_.topLeft.x = std::int16_t(dirty.left);
        rect_.topLeft.y = std::int16_t(dirty.top);
        rect_.bottomRight.x = std::int16_t(dirty.right);
        rect_.bottomRight.y = std::int16_t(dirty.bottom);
    }
}

void RenderContext::clear() {
    if (context_)
        context_->Clear();
}

void RenderContext::fillBackground(const Colour& colour) {
    if (!context_)
        return;
    // The absolute values allow for a rectangle whose corners are swapped.
    const double width = std::abs(rect_.bottomRight.x - rect_.topLeft.x);
    const double height = std::abs(rect_.bottomRight.y - rect_.topLeft.y);
    context_->FillRect(0, 0, width, height, colour.getRed8(), colour.getGreen8(), colour.getBlue8(), 255);
}

void RenderContext::setColour(const Colour& colour, bool remember) {
    if (context_)
        context_->SetForeColor(colour.getRed8(), colour.getGreen8(), colour.getBlue8(), colour.getAlpha8());
    if (remember)
        colour_ = std::make_unique<Colour>(colour);
}

void RenderContext::setLineWidth(double width, bool remember) {
    if (context_)
        context_->SetLineWidth(width);
    if (remember)
        lineWidth_ = width;
}

void RenderContext::setPen(const AttributeIndex& pen, std::uint8_t) {
    if (pen.index == pen_.index)
        return;
    if (context_) {
        const Pen attribute(AttributeLink(pen, Pen::TypeCode));
        // Passed without remembering: a remembered pen colour would block the colours of later
        // pens.
        if (!colour_)
            setColour(attribute.getColour(), false);
        // A remembered width of about 0 means none, so the pen's own applies: 0.7055555555556 mm
        // at scale 1 gives 2 points.
        if (std::fabs(lineWidth_) <= 1e-5)
            context_->SetLineWidth(attribute.getWidth() * scale_ / kMillimetresPerPoint);
    }
    pen_ = pen;
}

void RenderContext::setLineType(const AttributeIndex& lineType) {
    if (lineType.index != lineType_.index)
        lineType_ = lineType;
}

void RenderContext::fitBox(const Cube& box) {
    // A box with no size, or a rectangle with none below, leaves scale and origin as they were.
    if (std::fabs(box.getMaxSize()) <= 1e-5)
        return;
    const std::int16_t w = std::int16_t(rect_.bottomRight.x - rect_.topLeft.x);
    const std::int16_t h = std::int16_t(rect_.bottomRight.y - rect_.topLeft.y);
    if (w == 0 && h == 0)
        return;
    Cube turned = box;
    turned.rotatePlan(rotation_.getAngle());
    // A side of no length puts no limit on the scale, so it counts as infinite and the other side
    // decides. A 200 by 100 box in a 400 by 300 rectangle gives 2 and 3, and 2 is taken so that
    // both sides fit.
    const double byWidth = turned.getWidth() != 0.0 ? std::abs(w) / turned.getWidth() : HUGE_VAL;
    const double byDepth = turned.getDepth() != 0.0 ? std::abs(h) / turned.getDepth() : HUGE_VAL;
    scale_ = std::min(byWidth, byDepth);
    origin_ = ScreenPoint(std::int16_t((rect_.topLeft.x + rect_.bottomRight.x) / 2),
                          std::int16_t((rect_.topLeft.y + rect_.bottomRight.y) / 2));
}

CadPoint RenderContext::toScreen(const CadPoint& model) const {
    // Scale, y flip, rotation, then origin; toModel undoes them in reverse. Unrotated at scale 2
    // with origin (100, 100), model (10, 5) becomes (20, -10) and lands on (120, 90).
    CadPoint q = model * scale_;
    q.y = -q.y;
    rotation_.rotatePoint(q);
    return CadPoint(q.x + origin_.x, q.y + origin_.y, q.z);
}

ScreenPoint RenderContext::toScreenPoint(const CadPoint& model) const {
    const CadPoint s = toScreen(model);
    // The cast drops the fraction, so 12.9 becomes 12.
    return ScreenPoint(std::int16_t(s.x), std::int16_t(s.y));
}

CadPoint RenderContext::toModel(const ScreenPoint& screen) const {
    CadPoint q(double(screen.x - origin_.x), double(screen.y - origin_.y), 0.0);
    ZRotater back = rotation_;
    // An inactive rotation is left as it is; an active one gets the opposite angle.
    if (back.isActive())
        back.setAngle(-rotation_.getAngle(), 1e-5);
    back.rotatePoint(q);
    q.y = -q.y;
    return q / scale_;
}

void RenderContext::drawLine(const PrimitiveLine& line, const CadPoint& offset) {
    if (!context_)
        return;
    setPen(line.getPen());
    setLineType(line.getLineType());
    const CadPoint start = toScreen(line.getStart() + offset);
    const CadPoint end = toScreen(line.getEnd() + offset);
    context_->MoveTo(start.x, start.y);
    context_->LineTo(end.x, end.y);
}

void RenderContext::drawArc(const PrimitiveArc& arc, const CadPoint& offset) {
    if (!context_)
        return;
    setPen(arc.getPen());
    setLineType(arc.getLineType());
    const CadPoint centre = toScreen(arc.getCentre() + offset);
    const CadPoint start = toScreen(arc.getStartPoint() + offset);
    context_->MoveTo(start.x, start.y);
    // The side is the diameter on screen: radius 10 at scale 2 gives 40.
    const double side = 2.0 * arc.getRadius() * scale_;
    Cube square(CadPoint(0, 0, 0), CadPoint(side, side, 0));
    square.centreAt(centre);
    // Box (min x, max y, max x, min y); the angles are the model's, as stored.
    context_->ArcTo(square.getMin().x, square.getMax().y, square.getMax().x, square.getMin().y, arc.getStartAngle(),
                    arc.getSweep());
}

void RenderContext::drawText(const PrimitiveText& text, const CadPoint& offset) {
    if (!context_ || text.getString().isEmpty())
        return;
    const CadPoint anchor = toScreen(text.getAnchor() + offset);
    context_->DrawPlainText(text.getString().toUniString(), hostapi::TextFont(), anchor.x, anchor.y, text.angle);
}

void RenderContext::drawPolygon(const PrimitivePolygon& polygon, const CadPoint& offset) {
    tracePolygon(polygon, offset, false);
}

void RenderContext::fillPolygon(const PrimitivePolygon& polygon, const CadPoint& offset) {
    tracePolygon(polygon, offset, true);
}

void RenderContext::tracePolygon(const PrimitivePolygon& polygon, const CadPoint& offset, bool fill) {
    // The vertex count is tested here because i % n below would divide by zero.
    if (!context_ || polygon.getVertexCount() == 0)
        return;
    setPen(polygon.getPen());
    setLineType(polygon.getLineType());
    context_->BeginPolygon(fill);
    const int n = polygon.getVertexCount();
    // One step more than there are vertices: with 4 the indices run 0, 1, 2, 3, 0, which closes
    // the path on its first point.
    for (int i = 0; i <= n; ++i) {
        const CadPoint p = toScreen(*polygon[std::size_t(i % n)] + offset);
        if (i == 0)
            context_->MoveTo(p.x, p.y);
        else
            context_->LineTo(p.x, p.y);
    }
    context_->EndPolygon();
}

} // namespace kestrova
