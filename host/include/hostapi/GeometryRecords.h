#pragma once
// Geometry records of the host interface: coordinates, boxes, transformation matrices and the
// values of the host's 3D model. Plain structs with named fields, shared by framework and stand-in.

namespace hostapi {

// A plan coordinate.
struct Coord {
    double x = 0.0;
    double y = 0.0;
};

// A model-space coordinate.
struct Coord3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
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
