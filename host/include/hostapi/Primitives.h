#pragma once
// The host's drawing primitives of an element's 2D shape, as the shape-primitive stream hands them to
// an add-on: a header with the kind and the attributes, then the kind's record. Polylines and polygons
// bring their coordinates (1-based, entry 0 unused), contour ends and arcs in the stream's data
// arguments; texts bring their text.
#include <cstdint>

#include "hostapi/Codes.h"
#include "hostapi/GeometryRecords.h"

namespace hostapi {

namespace primkind {
constexpr std::int32_t Hotspot = 1;
constexpr std::int32_t Line = 2;
constexpr std::int32_t Arc = 3;
constexpr std::int32_t Text = 4;
constexpr std::int32_t Polyline = 5;
constexpr std::int32_t Triangle = 6;
constexpr std::int32_t Polygon = 7;
constexpr std::int32_t HatchStart = 10;
constexpr std::int32_t HatchEnd = 11;
constexpr std::int32_t FillLinesStart = 12;
constexpr std::int32_t FillLinesEnd = 13;
} // namespace primkind

struct PrimitiveHeader {
    std::int32_t kind = 0;     // primkind
    std::int16_t pen = 0;      // the pen index
    std::int16_t lineType = 0; // the line-type index
    std::int16_t layer = 0;
    std::int16_t drawIndex = 0;
};

struct PrimitiveHotspotRecord {
    PrimitiveHeader header;
    Coord location;
};

struct PrimitiveLineRecord {
    PrimitiveHeader header;
    Coord start;
    Coord end;
};

// An arc from startAngle to endAngle (radians) about the centre, counter-clockwise unless clockwise is
// set. An elliptic arc has an axis ratio other than 1 and its main axis turned by axisAngle, in degrees.
struct PrimitiveArcRecord {
    PrimitiveHeader header;
    Coord centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool clockwise = false;
    double axisRatio = 1.0;
    double axisAngle = 0.0; // degrees
};

struct PrimitiveTextRecord {
    PrimitiveHeader header;
    Coord anchor;
    double angle = 0.0; // radians
    double size = 0.0;  // millimetres
    std::int32_t byteCount = 0;
};

struct PrimitivePolylineRecord {
    PrimitiveHeader header;
    std::int32_t coordCount = 0;
    std::int32_t arcCount = 0;
};

struct PrimitiveTriangleRecord {
    PrimitiveHeader header;
    Coord corners[3];
    std::int32_t filled = 0;
};

struct PrimitivePolygonRecord {
    PrimitiveHeader header;
    std::int32_t coordCount = 0;
    std::int32_t contourCount = 0;
    std::int32_t arcCount = 0;
    std::int32_t filled = 0;
};

// The fill that a hatch start announces: its pens, fill type, contour and gradient kind, and for a
// distorted fill its origin, its 2 x 2 pattern matrix and the inner radius of a radial gradient.
struct PrimitiveFillRecord {
    std::int16_t fillPen = 0;
    std::int16_t backgroundPen = 0;
    std::int16_t fillType = 0; // the fill attribute; 0 none
    bool contour = true;
    bool gradient = false;
    bool linearGradient = false;
    std::int32_t distortion = 0; // not 0: the pattern is distorted
    Coord origin;
    double matrix[4] = {1.0, 0.0, 0.0, 1.0};
    double innerRadius = 0.0;
};

// The add-on's receiver of the stream: the kind's record (its header first), then up to three data
// pointers by kind: a text its 8-bit text (p1) and its 16-bit text (p2), each ending at a 0; a
// polyline its coordinates (p1) and arcs (p3); a polygon its coordinates (p1), contour ends (p2) and
// arcs (p3); a hatch start its fill record (p1, a PrimitiveFillRecord, or null). Coordinates, contour
// ends, arcs and texts are host pointer blocks, so their sizes can be asked. An answer other than 0
// ends the stream with that answer.
using ShapePrimitiveProc = Result (*)(const PrimitiveHeader* primitive, const void* data1, const void* data2,
                                      const void* data3);

namespace code {
// Element family: p1 const ElementHeader* (the element), p2 ShapePrimitiveProc. Streams the element's
// 2D primitives in drawing order to the receiver.
constexpr std::uint32_t ShapePrimitives = fourCC("ESPR");
} // namespace code

} // namespace hostapi
