/*
 * Builds, multiplies and inverts 4x4 transformations and converts them to and from the host's 3x4
 * form. Determinant and inverse both rest on getMinor, which hands 3x3 blocks to Matrix3x3.
 * isSingular and getInverse apply the same test to the same determinant, so a caller such as
 * Plane::transform4 can ask first and knows whether the inverse will be a real one.
 */
#include "geometry/Matrix4x4.h"

#include "geometry/Tolerance.h"

#include <cmath>
#include <stdexcept>

namespace kestrova {

// The host form has no fourth row; (0, 0, 0, 1) completes it, so that w passes through unchanged.
Matrix4x4::Matrix4x4(const hostapi::TransformMatrix& transform) {
    for (int i = 0; i < 12; ++i)
        m[i] = transform.tmx[i];
    m[12] = 0.0;
    m[13] = 0.0;
    m[14] = 0.0;
    m[15] = 1.0;
}

// With v' = M * v a positive angle turns z towards y: a quarter turn takes (0, 1, 0) to (0, 0,
// -1), opposite to Matrix3x3::rotationX.
Matrix4x4 Matrix4x4::rotationX(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return Matrix4x4(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
}

Matrix4x4 Matrix4x4::rotationY(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return Matrix4x4(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
}

Matrix4x4 Matrix4x4::rotationZ(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return Matrix4x4(c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

Matrix4x4 Matrix4x4::scaling(double a, double b, double c) {
    return Matrix4x4(a, 0, 0, 0, 0, b, 0, 0, 0, 0, c, 0, 0, 0, 0, 1);
}

// For a column vector these values feed w' = a x + b y + c z + w. A translation of column vectors
// sits in the last column instead, in m[3], m[7] and m[11].
Matrix4x4 Matrix4x4::lastRow(double a, double b, double c) {
    return Matrix4x4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, a, b, c, 1);
}

bool Matrix4x4::operator==(const Matrix4x4& other) const {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m[i] - other.m[i]) > kMatrixTolerance)
            return false;
    return true;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& other) const {
    Matrix4x4 result(zero);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += m[i * 4 + k] * other.m[k * 4 + j];
            result.m[i * 4 + j] = sum;
        }
    return result;
}

Matrix4x4& Matrix4x4::operator*=(const Matrix4x4& other) {
    *this = *this * other;
    return *this;
}

double& Matrix4x4::element(std::uint16_t row, std::uint16_t column) {
    if (row > 3 || column > 3)
        throw std::out_of_range("");
    return m[row * 4 + column];
}

const double& Matrix4x4::element(std::uint16_t row, std::uint16_t column) const {
    if (row > 3 || column > 3)
        throw std::out_of_range("");
    return m[row * 4 + column];
}

// The fourth row is dropped, so the conversion loses nothing only when that row is (0, 0, 0, 1).
hostapi::TransformMatrix Matrix4x4::toTransform() const {
    hostapi::TransformMatrix result;
    for (int i = 0; i < 12; ++i)
        result.tmx[i] = m[i];
    return result;
}

// Returns the 3x3 block left after striking out one row and one column, not its determinant. Both
// indices must be 0 to 3: otherwise nothing is struck out and k runs past the nine elements.
Matrix3x3 Matrix4x4::getMinor(int row, int column) const {
    Matrix3x3 result(Matrix3x3::zero);
    int k = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == row)
            continue;
        for (int j = 0; j < 4; ++j) {
            if (j == column)
                continue;
            result.m[k++] = m[i * 4 + j];
        }
    }
    return result;
}

double Matrix4x4::getDeterminant() const {
    double det = 0.0;
    for (int j = 0; j < 4; ++j) {
        double term = m[j] * getMinor(0, j).getDeterminant();
        det += (j % 2 == 0) ? term : -term;
    }
    return det;
}

bool Matrix4x4::isSingular() const {
    return std::fabs(getDeterminant()) <= kTolerance;
}

// The limit on the determinant is absolute, so a small uniform scale counts as singular too: a
// factor of 0.01 has determinant 1e-6 and gives the identity.
Matrix4x4 Matrix4x4::getInverse() const {
    double det = getDeterminant();
    if (std::fabs(det) <= kTolerance)
        return Matrix4x4();
    Matrix4x4 result(zero);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The signed minor of (i, j) goes to (j, i), because the inverse is the transposed
            // cofactor matrix over the determinant.
            double minor = getMinor(i, j).getDeterminant() / det;
            result.m[j * 4 + i] = ((i + j) % 2 == 0) ? minor : -minor;
        }
    return result;
}

} // namespace kestrova
