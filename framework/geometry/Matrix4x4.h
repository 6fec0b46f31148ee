#pragma once
// Matrix4x4: an affine (or projective) transformation, stored row by row, v' = M * v with
// v = (x, y, z, w). Its first three rows are the host's 3x4 transformation matrix.
// Its x and y rotations are the transposes of the 3x3 ones (they turn the other way).
#include "geometry/Matrix3x3.h"
#include "hostapi/GeometryRecords.h"

#include <cstdint>

namespace kestrova {

class Matrix4x4 {
public:
    double m[16] = {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};

    struct Zero {};
    static constexpr Zero zero{};

    Matrix4x4() = default; // the identity
    explicit Matrix4x4(Zero) : m{} {}
    Matrix4x4(double m00, double m01, double m02, double m03, double m10, double m11, double m12, double m13,
              double m20, double m21, double m22, double m23, double m30, double m31, double m32, double m33)
        : m{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33} {}
    explicit Matrix4x4(const hostapi::TransformMatrix& transform);
    Matrix4x4(const Matrix4x4&) = default;
    Matrix4x4& operator=(const Matrix4x4&) = default;
    virtual ~Matrix4x4() = default;

    static Matrix4x4 rotationX(double angle);
    static Matrix4x4 rotationY(double angle);
    static Matrix4x4 rotationZ(double angle);
    static Matrix4x4 scaling(double a, double b, double c);
    static Matrix4x4 lastRow(double a, double b, double c);

    bool operator==(const Matrix4x4& other) const; // every element within 1e-6
    bool operator!=(const Matrix4x4& other) const { return !(*this == other); }
    Matrix4x4 operator*(const Matrix4x4& other) const;
    Matrix4x4& operator*=(const Matrix4x4& other);

    // Row and column at most 3, else std::out_of_range.
    double& element(std::uint16_t row, std::uint16_t column);
    const double& element(std::uint16_t row, std::uint16_t column) const;
    double operator()(int row, int column) const { return m[row * 4 + column]; }

    hostapi::TransformMatrix toTransform() const;
    Matrix3x3 getMinor(int row, int column) const;
    double getDeterminant() const;
    // The inverse; the identity when the determinant is zero within 1e-5.
    Matrix4x4 getInverse() const;
    // True when getInverse would fall back to the identity.
    bool isSingular() const;

    // (x, y, z, w)' = M * (x, y, z, w) on raw components.
    void apply(double& x, double& y, double& z, double& w) const {
        double nx = m[0] * x + m[1] * y + m[2] * z + m[3] * w;
        double ny = m[4] * x + m[5] * y + m[6] * z + m[7] * w;
        double nz = m[8] * x + m[9] * y + m[10] * z + m[11] * w;
        double nw = m[12] * x + m[13] * y + m[14] * z + m[15] * w;
        x = nx;
        y = ny;
        z = nz;
        w = nw;
    }
};

} // namespace kestrova
