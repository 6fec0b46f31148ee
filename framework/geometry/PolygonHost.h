#pragma once
// Polygons through the host's polygon library: conversion to and from its record, edge offset,
// contour resize (and CadPolygon::unify). Results are plan polygons (z = 0); vertex ids come back as
// far as the host carries its per-vertex data through.
#include "geometry/CadPolygon.h"
#include "hostapi/Polygon2D.h"

namespace kestrova {

// The polygon in the host's form: the outline counter-clockwise, then the holes. Always true.
bool toPolygon2DData(const CadPolygon& polygon, hostapi::Polygon2DData& data);
// Replaces the polygon's contours by the record's (each contour starting at its second entry, so
// every contour comes back rotated by one vertex); the result is isValid(false, 1e-5). A record
// whose counts and arrays disagree gives false and an empty polygon.
bool fromPolygon2DData(const hostapi::Polygon2DData& data, CadPolygon& polygon);
// Offsets the edge ending at vertex edge of contour (0 outline, k+1 hole k) by the distance; a
// positive distance moves it away from the polygon's area. std::out_of_range for a contour beyond
// the holes. True when out holds polygons afterwards.
bool offsetEdge(const CadPolygon& polygon, PolyList& out, int edge, double distance, int contour);
// Grows (positive distance) or shrinks the outline; the holes stay where they are. True when out
// holds polygons afterwards.
bool resizeContour(const CadPolygon& polygon, PolyList& out, double distance);

} // namespace kestrova
