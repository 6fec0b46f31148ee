/*
 * Gives the kernel tests a point comparison that reports both points when it fails, and macros
 * that wrap it so that a caller can stream extra text after them.
 */
#pragma once
// Shared checks of the kernel tests: exact numbers are compared to 1e-9.
#include "geometry/CadPoint.h"
#include "geometry/Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace kestrova {

constexpr double kExact = 1e-9;

// Sits in the points' own namespace so that argument-dependent lookup finds it from inside
// GoogleTest.
inline std::ostream& operator<<(std::ostream& out, const CadPoint& p) {
    return out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

// Compares axis by axis, not by distance; a NaN coordinate fails, since its comparisons are false.
inline ::testing::AssertionResult pointNear(const CadPoint& actual, const CadPoint& expected, double tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

} // namespace kestrova

#define EXPECT_POINT(actual, ex, ey, ez)                                                                               \
    EXPECT_TRUE(::kestrova::pointNear((actual), ::kestrova::CadPoint(ex, ey, ez), ::kestrova::kExact))
#define EXPECT_POINT_NEAR(actual, ex, ey, ez, tol)                                                                     \
    EXPECT_TRUE(::kestrova::pointNear((actual), ::kestrova::CadPoint(ex, ey, ez), tol))
