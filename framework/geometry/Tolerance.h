#pragma once
// The kernel's numeric conventions: one general tolerance, the angle constants and the tolerant
// comparisons of plain numbers.
#include <cmath>

namespace kestrova {

constexpr double kTolerance = 1e-5;       // every comparison without a tolerance argument
constexpr double kMatrixTolerance = 1e-6; // element-wise equality of 4x4 matrices

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kThreeHalfPi = 4.71238898038469;
constexpr double kTwoPi = 6.283185307179586;

// a equals b within t when |a - b| <= t; a is zero within t when |a| <= t.
inline bool isEqualWithin(double a, double b, double t = kTolerance) {
    return std::fabs(a - b) <= t;
}
inline bool isZeroWithin(double a, double t = kTolerance) {
    return std::fabs(a) <= t;
}

// An angle reduced to [0, 2pi).
inline double normalisedAngle(double angle) {
    double r = std::fmod(angle, kTwoPi);
    if (r < 0.0)
        r += kTwoPi;
    if (r >= kTwoPi)
        r = 0.0;
    return r;
}

// Two angles equal modulo 2pi within a tolerance: both reduced into [0, 2pi); equal when they differ
// by at most the tolerance, or do so once each value within the tolerance of 2pi is taken as 0.
inline bool isSameAngle(double a, double b, double t = kTolerance) {
    auto reduce = [](double v) {
        v = std::fmod(v, kTwoPi);
        return v < 0.0 ? v + kTwoPi : v;
    };
    a = reduce(a);
    b = reduce(b);
    if (std::fabs(a - b) <= t)
        return true;
    if (std::fabs(a - kTwoPi) <= t)
        a = 0.0;
    if (std::fabs(b - kTwoPi) <= t)
        b = 0.0;
    return std::fabs(a - b) <= t;
}

} // namespace kestrova
