/*
 * Reduces feedback shapes to straight segments, each sent to the host as one request. A polygon
 * goes edge by edge, an edge becomes a line or an arc, and an arc becomes chords that pass through
 * the same line code, so the dash pattern starts afresh on each chord. A refused segment ends the
 * loops above it with false.
 */
#include "input/RubberLine.h"

#include <algorithm>
#include <cmath>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "hostapi/Input.h"
#include "model/Drawing.h"

namespace kestrova {

namespace {

constexpr int kMaxChords = 36;

// The model length of one pixel of a drawing; 1 without one, and 1 when the host gives none (0),
// so that a dashed walk always advances.
double pixelLength(Drawing* drawing) {
    if (!drawing)
        return 1.0;
    const double f = drawing->getModelLengthPerPixel();
    return std::abs(f) < kTolerance ? 1.0 : f;
}

} // namespace

bool RubberLine::drawSegment(const Line& line) const {
    hostapi::RubberLineRecord record;
    record.start = line.getStart().toCoord3D();
    record.end = line.getEnd().toCoord3D();
    record.kind = thick ? 2 : 0;
    return host::request(hostapi::Family::Interface, hostapi::code::DrawRubberLine, &record) == hostapi::err::NoError;
}

bool RubberLine::drawLine(const Line& line) const {
    if (!dashed)
        return drawSegment(line);
    const double f = pixelLength(Host::instance().getWindowDrawing());
    // An infinite or NaN scale gives no dash length to walk with, so nothing is drawn and the
    // answer is still true.
    if (!std::isfinite(f))
        return true;
    const CadPoint& start = line.getStart();
    const CadPoint& end = line.getEnd();
    const double length = line.getLength2D();
    const double angle = line.getAngle();
    const double dx = std::cos(angle), dy = std::sin(angle);
    // The point at a plan distance along the segment (z in proportion).
    auto at = [&](double t) {
        const double share = length > 0 ? t / length : 0.0;
        return CadPoint(start.getX() + t * dx, start.getY() + t * dy,
                        start.getZ() + share * (end.getZ() - start.getZ()));
    };
    double t = 0.0;
    // Even steps are dashes, odd ones gaps. With dash 1, gap 3, a scale of 2 and length 10, t runs
    // 0, 2, 8, 10, 16, and dashes are drawn from 0 to 2 and from 8 to 10.
    for (int k = 0; t <= length + kTolerance; ++k) {
        const double next = t + (k % 2 == 0 ? dashLength : gapLength) * f;
        if (k % 2 == 0 && next <= length + kTolerance && !drawSegment(Line(at(t), at(next))))
            return false;
        t = next;
    }
    return true;
}

bool RubberLine::drawArc(const CadArc& arc) const {
    double n = kMaxChords;
    if (dashed && dashLength + gapLength >= 1)
        if (Drawing* drawing = Host::instance().getCurrentDrawing()) {
            const double f = drawing->getModelLengthPerPixel();
            if (std::abs(f) >= kTolerance) {
                // The arc's length in pixels is divided by the period: with dash 1 and gap 3, 40
                // pixels give 10 chords, 200 give 50, cut to 36, and 11 give 2, too few to draw.
                const double pixels = std::floor(std::abs(arc.getSweep()) * arc.getRadius() / f);
                n = std::min(std::floor(pixels / (dashLength + gapLength)), double(kMaxChords));
                // Written as a negation so that a NaN count also leaves here, before the
                // conversion to int.
                if (!(n >= 3))
                    return true;
            }
        }
    const int chords = int(n);
    const CadPoint& centre = arc.getCentre();
    const double r = arc.getRadius();
    const double step = arc.getSweep() / chords;
    auto at = [&](int i) {
        const double a = arc.getStartAngle() + i * step;
        return CadPoint(centre.getX() + r * std::cos(a), centre.getY() + r * std::sin(a), centre.getZ());
    };
    for (int i = 0; i < chords; ++i)
        if (!drawLine(Line(at(i), at(i + 1))))
            return false;
    return true;
}

bool RubberLine::drawEdge(const CadPoint& start, const PolyPoint& end) const {
    if (std::abs(end.getSweep()) <= kTolerance)
        return drawLine(Line(start, end));
    return drawArc(CadArc(start, end));
}

bool RubberLine::drawPolygon(const CadPolygon& polygon) const {
    const int count = polygon.getVertexCount();
    const int edges = polygon.isClosed() ? count : count - 1;
    // For a closed polygon of 4 vertices, i = 4 wraps to vertex 0, so the closing edge is drawn
    // first.
    for (int i = edges; i >= 1; --i)
        if (!drawEdge(polygon.vertexAt(i - 1), polygon.vertexAt(i % count)))
            return false;
    return true;
}

} // namespace kestrova
