// The drawing of a rendered covering in the edge editor: its faces, the arrows at its eaves and the
// labels of its sides.
#include "data/RoofEdges.h"

#include "Src/Environment/Host.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "geometry/Tolerance.h"
#include "libraryparts/PrimitiveLine.h"
#include "libraryparts/PrimitivePolygon.h"
#include "libraryparts/RenderContext.h"

#include <algorithm>
#include <cmath>

namespace coverings {

using namespace kestrova;
using namespace edgetype;
using namespace edgedetail;

namespace {

// Two of these text lists are indexed directly by EdgeType and EdgeDetail values in edgeLabelText,
// so the order of their entries has to follow the enums.
constexpr std::int16_t kTypeTexts = 32530, kDetailTexts = 32531, kEditorTexts = 32521;

const Colour kFaceColour(std::uint16_t(44543), std::uint16_t(56831), std::uint16_t(56575), std::uint16_t(65535));
const Colour kWhite(std::uint16_t(65535), std::uint16_t(65535), std::uint16_t(65535), std::uint16_t(65535));
const Colour kArrowColour(std::uint16_t(255), std::uint16_t(30463), std::uint16_t(30463), std::uint16_t(65535));

// movePolar changes the point it is called on, so the move is made on a copy and the caller's
// point survives.
CadPoint moved(const CadPoint& p, double length, double angle) {
    CadPoint q = p;
    q.movePolar(length, angle);
    return q;
}

void drawLine(RenderContext& context, const CadPoint& a, const CadPoint& b, const CadPoint& offset) {
    context.drawLine(PrimitiveLine(a, b, 0, AttributeIndex(1), AttributeIndex(1)), offset);
}

} // namespace

void RenderedCovering::draw(RenderContext& context, double scale, const CadPoint& offset) const {
    for (const CadPolygon* face : *faces) {
        if (!face)
            continue;
        context.setColour(kFaceColour, true);
        context.fillPolygon(PrimitivePolygon(*face, 0, AttributeIndex(1), AttributeIndex(1)), offset);
        // Holes are painted white over the filled face, so they have to come after it; the other
        // order would hide them.
        for (int h = 0; h < face->getHoleCount(); ++h) {
            context.setColour(kWhite, true);
            context.fillPolygon(PrimitivePolygon(*face->getHole(h), 0, AttributeIndex(1), AttributeIndex(1)), offset);
        }
    }
    // The arrow sizes below are divided by the scale, so a scale near 0 ends the drawing with the
    // faces alone.
    if (std::fabs(scale) <= kTolerance)
        return;
    context.setColour(kArrowColour, true);
    for (const CoveringSide& side : sides) {
        PolyEdge r;
        // Only eaves on an outline get an arrow, and only when the side is longer than 60 in
        // drawing units. At a scale of 100, a side 0.5 long (50) has none and one 1.0 long (100)
        // has one.
        if (side.type != Eaves || !side.getEdge(edges, r) || r.getLength2D() * scale - 60.0 <= kTolerance)
            continue;
        const double e = r.getAngle();
        // The tip lies 10 drawing units to the left of the side and the tail 20 further out, so
        // the arrow points back at the side. The two barbs leave the tip at 45 and 135 degrees to
        // the side, towards the tail.
        const CadPoint tip = moved(r.getMidPoint(), 10.0 / scale, e + kHalfPi);
        const CadPoint tail = moved(tip, 20.0 / scale, e + kHalfPi);
        drawLine(context, tail, tip, offset);
        drawLine(context, tip, moved(tip, 8.0 / scale, e + kHalfPi / 2.0), offset);
        drawLine(context, tip, moved(tip, 8.0 / scale, e + 3.0 * kHalfPi / 2.0), offset);
    }
}

void RenderedCovering::collectLabels(std::vector<EdgeLabel>& labels, const Cube& box, double scale) const {
    const double extent = std::max(std::fabs(box.getSize(0)), std::fabs(box.getSize(1)));
    for (const CoveringSide& side : sides) {
        PolyEdge r;
        if (!side.getEdge(edges, r))
            continue;
        // Sides shorter than 15 percent of the larger box dimension stay without a label: in a box
        // 10 across, that is anything under 1.5.
        if (extent > kTolerance && 0.15 - r.getLength2D() / extent > kTolerance)
            continue;
        const CadPoint middle = r.getMidPoint();
        // The check runs over the whole list passed in, including labels it held before this call,
        // so two sides with the same middle get one label between them.
        if (std::any_of(labels.begin(), labels.end(),
                        [&](const EdgeLabel& l) { return l.position.isEqual2D(middle, 0.1); }))
            continue;
        double a = normalisedAngle(r.getAngle());
        // Text running leftwards is turned by half a turn to read upright: 120 degrees becomes
        // 300, and 200 becomes 20. Exactly 180 and 270 are left for the next step.
        const bool leftwards = (a > kHalfPi + kTolerance && a < kPi - kTolerance) ||
                               (a > kPi + kTolerance && a < 3.0 * kHalfPi - kTolerance);
        if (leftwards)
            a = normalisedAngle(a + kPi);
        const EdgeType t = side.type;
        // After the step above, this range is met just by 180 and 270 degrees, which become 0 and
        // 90. Hips and valleys keep those two angles.
        if ((t == Ridge || t == Gable || t == Eaves || t == HoleRidge || t == HoleGable || t == HoleEaves) &&
            a >= kPi - kTolerance && a <= 3.0 * kHalfPi + kTolerance)
            a = normalisedAngle(a + kPi);
        double offset = std::fabs(scale) <= kTolerance ? 0.0 : 5.0 / scale;
        // Ridges, hips and valleys of an outline skip this test and keep the first offset. Outline
        // gables and eaves are tested against the face, hole sides against the holes.
        if (offset != 0.0 && t >= Gable) {
            // A label that would fall on the covering goes to the other side of its side.
            const CadPoint across = moved(middle, offset, a + kHalfPi);
            bool covered = false;
            for (const CadPolygon* face : *faces) {
                if (!face)
                    continue;
                if (t == Gable || t == Eaves)
                    covered = covered || face->classifyPoint(across, kTolerance) == 16;
                else if (t >= HoleRidge)
                    for (int h = 0; h < face->getHoleCount(); ++h)
                        covered = covered || face->getHole(h)->classifyPoint(across, kTolerance) == 16;
            }
            // At a scale of 100 the label moves from 0.05 on one side to 0.13 on the other.
            if (covered)
                offset = -13.0 / scale;
        }
        labels.push_back(EdgeLabel{a, middle, t, side.detail, offset});
    }
}

String edgeLabelText(const EdgeLabel& label) {
    const Host& host = Host::instance();
    String text;
    // Sides of holes and unclassified sides get the detail text without a type in front.
    if (label.type >= Ridge && label.type <= Eaves) {
        text = host.getResourceString(kTypeTexts, label.type);
        text += ": ";
    }
    if (label.detail == BargeFascia) {
        const EdgeType t = label.type;
        // One detail value covers both boards, so the wording comes from the side's type: ridges
        // and eaves, holes included, take the fascia text and the rest the barge text.
        const bool fascia = t == Ridge || t == Eaves || t == HoleRidge || t == HoleEaves;
        text += host.getResourceString(kEditorTexts, fascia ? 2 : 3);
    } else {
        text += host.getResourceString(kDetailTexts, label.detail);
    }
    return text;
}

} // namespace coverings
