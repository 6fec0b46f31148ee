#pragma once
// The polygon library's geometry on Boost.Geometry. Arcs are flattened into fine chords for the
// Boolean and buffer operations and re-fitted afterwards; every point handed to Boost.Geometry is
// remembered with its origin (a vertex of an input record, or a point inside an arc), so that the
// vertex data of every vertex that survives an operation comes back with it.
#include "hostapi/Polygon2D.h"

namespace standin::polygon2d {

// Chord tolerance of the flattening and the finest step it takes (steps per full turn at most).
constexpr double kFlatteningTolerance = 1e-6;
constexpr int kMaxStepsPerTurn = 2048;

// Plan bounds of every contour, arcs included.
void boundBox(const hostapi::Polygon2DData& data, hostapi::Box& box);
// Contour 1 counter-clockwise, the others clockwise.
void orient(hostapi::Polygon2DData& data);
// True when the record's counts and arrays agree (indices in range, contours of at least 3 entries).
bool isWellFormed(const hostapi::Polygon2DData& data);

hostapi::Result unify(const hostapi::Polygon2DData& first, const hostapi::Polygon2DData& second,
                      hostapi::Polygon2DList& results);
hostapi::Result offsetEdge(const hostapi::Polygon2DData& data, int edgeIndex, double distance,
                           hostapi::Polygon2DList& results);
hostapi::Result resizeContour(const hostapi::Polygon2DData& data, int contourIndex, double distance,
                              hostapi::Polygon2DList& results);

} // namespace standin::polygon2d
