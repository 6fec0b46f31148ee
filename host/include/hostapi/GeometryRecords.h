#pragma once
#include <cstdint>

// Geometry records of the host interface: coordinates, boxes, transformation matrices and the
// values of the host's 3D model. Plain structs with named fields, shared by framework and stand-in.

namespace hostapi {

// A plan coordinate.
struct Coord {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Coord&) const = default;
};

// A model-space coordinate.
struct Coord3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const Coord3D&) const = default;
};

// A model-space direction.
struct Vector3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// An axis-aligned plan box.
struct Box {
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
    bool operator==(const Box&) const = default;
};

// An axis-aligned model-space box.
struct Box3D {
    double xMin = 0.0;
    double yMin = 0.0;
    double zMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
    double zMax = 0.0;
};

// An affine transformation: three rows of four values, row-major. Row i is
// (tmx[4i], tmx[4i+1], tmx[4i+2], tmx[4i+3]): the 3x3 linear part followed by the translation.
struct TransformMatrix {
    double tmx[12] = {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0};
};

// 3D component records of a body: a vertex and a normal vector.
struct VertexComponent {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct NormalComponent {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The other 3D component records of a body, read one at a time by (type, 1-based index); the indices
// inside a body's records are 1-based within that body. Status bits: body 1 solid, 2 curved; polygon
// 1 invisible, 2 curved, 16 and 32 complex; edge 1 invisible, 2 curved.
struct BodyComponent {
    std::int32_t polygonCount = 0;
    std::int32_t edgeCount = 0;
    std::int32_t vertexCount = 0;
    std::int32_t status = 0;
    std::int16_t pen = 0;
    std::int16_t material = 0;
    TransformMatrix transform;                   // applied to the vertices
    float xMin = 0.0f, yMin = 0.0f, zMin = 0.0f; // bounds of the transformed vertices
    float xMax = 0.0f, yMax = 0.0f, zMax = 0.0f;
};

struct PolygonComponent {
    std::int32_t firstPolygonEdge = 0; // into the body's polygon edges; last below first: no edges
    std::int32_t lastPolygonEdge = 0;
    std::int32_t normalIndex = 0; // into the body's vectors; negative: the vector negated
    std::int32_t status = 0;
    std::int16_t material = 0;
};

struct PolygonEdgeComponent {
    std::int32_t edge = 0; // signed: negative runs the edge from its second vertex; 0 a contour break
};

struct EdgeComponent {
    std::int32_t vertex1 = 0;
    std::int32_t vertex2 = 0;
    std::int32_t status = 0;
    std::int16_t pen = 0;
};

// Values of the host's 3D model access.
struct ModelVertex {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct ModelVector {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct TextureCoordinate {
    double u = 0.0;
    double v = 0.0;
};

} // namespace hostapi
