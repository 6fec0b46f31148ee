#pragma once
// The 3D model requests (family Model3D): an element's bodies in the host's 3D component list, one
// component read by type and 1-based index (a body first: the indices of its polygons, polygon edges,
// edges, vertices and vectors are that body's), and the export of the model as ModelerAPI objects.
#include <cstdint>

#include "hostapi/Codes.h"
#include "hostapi/GeometryRecords.h"

namespace hostapi {

namespace component3d {
constexpr std::int32_t Body = 1;
constexpr std::int32_t Polygon = 2;
constexpr std::int32_t PolygonEdge = 3;
constexpr std::int32_t Edge = 4;
constexpr std::int32_t Vertex = 5;
constexpr std::int32_t Vector = 6;
} // namespace component3d

// One component: type and index in, the record of that type out.
struct Component3D {
    std::int32_t type = 0;
    std::int32_t index = 0;
    BodyComponent body;
    PolygonComponent polygon;
    PolygonEdgeComponent polygonEdge;
    EdgeComponent edge;
    VertexComponent vertex;
    NormalComponent vector;
};

// The first and last body of an element in the 3D component list (1-based).
struct Element3DInfo {
    std::int32_t firstBody = 0;
    std::int32_t lastBody = 0;
};

// The host's current 3D sight: a shared object the caller holds one reference of ('G3DS' adds one,
// 'R3DS' gives it back).
struct Sight3D;
// The attribute reader the model export resolves attribute indices with.
struct AttributeReader {};

namespace code {
constexpr std::uint32_t Element3DInfo = fourCC("G3DI"); // p1 const ElementHeader*, p2 Element3DInfo* (out)
constexpr std::uint32_t Component3D = fourCC("G3DC");   // p1 Component3D* (in: type, index; out: record)
// p1 ModelerAPI::Model* (out: filled), p2 Sight3D* (optional: the sight to export), p3 AttributeReader*
constexpr std::uint32_t ExportModel = fourCC("EXPM");
constexpr std::uint32_t CurrentSight = fourCC("G3DS"); // p1 Sight3D** (out: one reference)
constexpr std::uint32_t ReleaseSight = fourCC("R3DS"); // p1 Sight3D*
} // namespace code

} // namespace hostapi
