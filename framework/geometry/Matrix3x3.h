#pragma once
// Matrix3x3: a linear transformation of points and vectors, stored row by row; a vector is a
// column vector transformed as v' = M * v, and A *= B makes A * B (B acts first).
#include <cstdint>

namespace kestrova {

class Matrix3x3 {
public:
    double m[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};

    struct Zero {};
    static constexpr Zero zero{};

    Matrix3x3() = default; // the identity
    explicit Matrix3x3(Zero) : m{} {}
    Matrix3x3(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
              double m22)
        : m{m00, m01, m02, m10, m11, m12, m20, m21, m22} {}
    Matrix3x3(const Matrix3x3&) = default;
    Matrix3x3& operator=(const Matrix3x3&) = default;
    virtual ~Matrix3x3() = default;

    static Matrix3x3 rotationX(double angle);
    static Matrix3x3 rotationY(double angle);
    static Matrix3x3 rotationZ(double angle);
    static Matrix3x3 scaling(double a, double b, double c);
    static Matrix3x3 lastRow(double a, double b, double c);

    bool operator==(const Matrix3x3& other) const; // every element within 1e-5
    bool operator!=(const Matrix3x3& other) const { return !(*this == other); }
    Matrix3x3 operator*(const Matrix3x3& other) const;
    Matrix3x3& operator*=(const Matrix3x3& other);

    // Row and column at most 2, else std::out_of_range.
    double& element(std::uint16_t row, std::uint16_t column);
    const double& element(std::uint16_t row, std::uint16_t column) const;
    double operator()(int row, int column) const { return m[row * 3 + column]; }

    double getDeterminant() const;
    // The inverse; the identity for a singular matrix.
    Matrix3x3 getInverse() const;

    // v' = M * v on raw components.
    void apply(double& x, double& y, double& z) const {
        double nx = m[0] * x + m[1] * y + m[2] * z;
        double ny = m[3] * x + m[4] * y + m[5] * z;
        double nz = m[6] * x + m[7] * y + m[8] * z;
        x = nx;
        y = ny;
        z = nz;
    }
};

} // namespace kestrova
