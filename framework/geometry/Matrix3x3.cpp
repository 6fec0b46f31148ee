/*
 * Builds linear maps for column vectors, multiplies them and inverts them. The factories return
 * complete matrices that are chained with operator*, where the right-hand factor acts first.
 * Comparison and inversion work with kTolerance instead of an exact zero, so a nearly singular
 * matrix yields the identity rather than huge numbers. Plane::transform depends on that identity
 * to notice that no inverse was found.
 */
#include "geometry/Matrix3x3.h"

#include "geometry/Tolerance.h"

#include <cmath>
#include <stdexcept>

namespace kestrova {

// With v' = M * v a positive angle turns y towards z: a quarter turn takes (0, 1, 0) to (0, 0, 1).
Matrix3x3 Matrix3x3::rotationX(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return Matrix3x3(1.0, 0.0, 0.0, 0.0, c, -s, 0.0, s, c);
}

Matrix3x3 Matrix3x3::rotationY(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return Matrix3x3(c, 0.0, s, 0.0, 1.0, 0.0, -s, 0.0, c);
}

Matrix3x3 Matrix3x3::rotationZ(double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return Matrix3x3(c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0);
}

Matrix3x3 Matrix3x3::scaling(double a, double b, double c) {
    return Matrix3x3(a, 0.0, 0.0, 0.0, b, 0.0, 0.0, 0.0, c);
}

// Applied to a column vector this keeps x and y and gives z' = a x + b y + c z, so it is not a
// translation.
Matrix3x3 Matrix3x3::lastRow(double a, double b, double c) {
    return Matrix3x3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, a, b, c);
}

bool Matrix3x3::operator==(const Matrix3x3& other) const {
    for (int i = 0; i < 9; ++i)
        if (std::fabs(m[i] - other.m[i]) > kTolerance)
            return false;
    return true;
}

Matrix3x3 Matrix3x3::operator*(const Matrix3x3& other) const {
    Matrix3x3 result(zero);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.m[i * 3 + j] = m[i * 3] * other.m[j] + m[i * 3 + 1] * other.m[3 + j] + m[i * 3 + 2] * other.m[6 + j];
    return result;
}

Matrix3x3& Matrix3x3::operator*=(const Matrix3x3& other) {
    *this = *this * other;
    return *this;
}

double& Matrix3x3::element(std::uint16_t row, std::uint16_t column) {
    if (row > 2 || column > 2)
        throw std::out_of_range("");
    return m[row * 3 + column];
}

const double& Matrix3x3::element(std::uint16_t row, std::uint16_t column) const {
    if (row > 2 || column > 2)
        throw std::out_of_range("");
    return m[row * 3 + column];
}

double Matrix3x3::getDeterminant() const {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

Matrix3x3 Matrix3x3::getInverse() const {
    // Cofactors C(i, j).
    double cof[9];
    // Taking the next two rows and columns cyclically gives each cofactor its sign, so no separate
    // factor of -1 is needed.
    for (int i = 0; i < 3; ++i) {
        int r1 = (i + 1) % 3, r2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int c1 = (j + 1) % 3, c2 = (j + 2) % 3;
            cof[i * 3 + j] = m[r1 * 3 + c1] * m[r2 * 3 + c2] - m[r1 * 3 + c2] * m[r2 * 3 + c1];
        }
    }
    // Pivot among the first column: the largest magnitude; m20 before m00 before m10 on ties.
    int pivotRow = 2;
    double best = std::fabs(m[6]);
    if (std::fabs(m[0]) > best) {
        pivotRow = 0;
        best = std::fabs(m[0]);
    }
    if (std::fabs(m[3]) > best)
        pivotRow = 1;
    double p = m[pivotRow * 3];
    double det = m[pivotRow * 3] * cof[pivotRow * 3] + m[pivotRow * 3 + 1] * cof[pivotRow * 3 + 1] +
                 m[pivotRow * 3 + 2] * cof[pivotRow * 3 + 2];
    // The test is on pivot times determinant, not on the determinant alone. Past it, p / q is
    // simply 1 / det: scaling(2, 4, 5) has p = 2, det = 40 and q = 80, so the factor is 1/40 and
    // the first element becomes 20/40 = 0.5.
    double q = p * det;
    if (std::fabs(q) <= kTolerance || std::fabs(p) <= kTolerance)
        return Matrix3x3();
    double factor = p / q;
    Matrix3x3 result(zero);
    // The inverse is the transposed cofactor matrix over the determinant, hence the swapped
    // indices on cof.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.m[i * 3 + j] = cof[j * 3 + i] * factor;
    return result;
}

} // namespace kestrova
