#pragma once
// The host's polygon library: plan polygons with holes and arc edges in one record, and the
// operations that turn one or two records into a list of result records (union, edge offset,
// contour resize). Every operation answers a host result code, 0 for success; a failing operation
// leaves its result list empty.
#include "hostapi/Codes.h"
#include "hostapi/GeometryRecords.h"

#include <cstdint>
#include <vector>

namespace hostapi {

// One arc edge: it runs from vertex begIndex to vertex endIndex (consecutive entries of one
// contour) turning through arcAngle (radians, positive counter-clockwise).
struct Polygon2DArc {
    int begIndex = 0;
    int endIndex = 0;
    double arcAngle = 0.0;
};

// A polygon in the host's form. Every index-based array is 1-based: entry 0 is zeroed and carries
// nothing. Each contour lists its vertices and then repeats its first one, so a contour of k
// vertices takes k + 1 entries; contourEnds[c] is the index of contour c's closing repetition, after
// contourEnds[0] = 0. Contour 1 is the outline, further contours are holes.
struct Polygon2DData {
    int nVertices = 0;           // the last vertex index used
    std::vector<Coord> vertices; // 1..nVertices
    int nContours = 0;
    std::vector<int> contourEnds; // 0..nContours
    int nArcs = 0;
    std::vector<Polygon2DArc> arcs; // 1..nArcs
    // vertexDataSize bytes for every vertex entry (0..nVertices); the framework keeps the 32-bit
    // vertex id there. The library carries them with the vertex they belong to.
    int vertexDataSize = 0;
    std::vector<std::uint8_t> vertexData;
    std::vector<std::uint8_t> polygonData; // polygon-level data, carried unchanged
    Box box;                               // filled by getBoundBox
    std::uint32_t status = 0;
};

using Polygon2DList = std::vector<Polygon2DData>;

struct PolygonServices {
    virtual ~PolygonServices() = default;
    // An empty record: no arrays, all counts 0.
    virtual void initPolygon2DData(Polygon2DData& data) = 0;
    // The plan bounds of every contour, arcs included, grown into box (which the caller starts empty).
    virtual Result getBoundBox(const Polygon2DData& data, Box& box) = 0;
    // Contour 1 counter-clockwise, every further contour clockwise; arcs and vertex data move with
    // their vertices.
    virtual Result orientPolygon2DData(Polygon2DData& data) = 0;
    // Releases the arrays and empties the record.
    virtual void freePolygon2DData(Polygon2DData& data) = 0;
    // Moves the edge from vertex edgeIndex to vertex edgeIndex + 1 by distance (positive away from
    // the polygon's area); its neighbouring edges follow.
    virtual Result offsetPolygon2DDataEdge(const Polygon2DData& data, int edgeIndex, double distance,
                                           Polygon2DList& results) = 0;
    // Moves one contour by distance (positive away from the polygon's area: the outline grows,
    // a hole shrinks); the other contours stay where they are.
    virtual Result resizePolygon2DDataContour(const Polygon2DData& data, int contourIndex, double distance,
                                              Polygon2DList& results) = 0;
    // The union of two polygons.
    virtual Result unifyPolygon2DData(const Polygon2DData& first, const Polygon2DData& second,
                                      Polygon2DList& results) = 0;
};

} // namespace hostapi
