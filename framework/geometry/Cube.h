#pragma once
// Cube: an axis-aligned box of two corners, kept in the order received until normalise(), with
// nine plan anchors numbered row by row from the minimum corner (i % 3 column, (i / 3) % 3 row).
// Position codes of classifyPoint: 1 outside, 4 at a corner (within the tolerance of a face on
// every axis), 16 inside or on a face or an edge away from the corners.
#include "geometry/Axis.h"
#include "geometry/CadPoint.h"

namespace kestrova {

// Position codes of a point against a box.
namespace boxposition {
constexpr int Outside = 1;
constexpr int Corner = 4;  // within the tolerance of a face on every axis
constexpr int Inside = 16; // inside, or on a face or an edge away from the corners
} // namespace boxposition

class Cube {
public:
    CadPoint min;
    CadPoint max;

    Cube() = default;
    Cube(const CadPoint& first, const CadPoint& second) : min(first), max(second) {}
    Cube(double x1, double y1, double z1, double x2, double y2, double z2) : min(x1, y1, z1), max(x2, y2, z2) {}
    explicit Cube(const double (&values)[6]) : Cube(values[0], values[1], values[2], values[3], values[4], values[5]) {}
    Cube(double width, double depth) : min(0.0, 0.0, 0.0), max(width, depth, 0.0) {}
    explicit Cube(const hostapi::Box& box) : min(box.xMin, box.yMin, 0.0), max(box.xMax, box.yMax, 0.0) {}
    explicit Cube(const hostapi::Box3D& box) : min(box.xMin, box.yMin, box.zMin), max(box.xMax, box.yMax, box.zMax) {}
    Cube(const Cube&) = default;
    Cube& operator=(const Cube&) = default;
    virtual ~Cube() = default;

    bool operator==(const Cube& other) const { return isEqual(other, kToleranceArgument); }
    bool operator!=(const Cube& other) const { return !(*this == other); }
    Cube operator+(const CadPoint& point) const;
    Cube& operator+=(const CadPoint& point);
    Cube operator-(const CadPoint& point) const;
    Cube& operator-=(const CadPoint& point);
    Cube operator*(double factor) const;
    Cube& operator*=(double factor);
    Cube operator/(double factor) const { return *this * (1.0 / factor); }
    Cube& operator/=(double factor) { return *this *= (1.0 / factor); }
    hostapi::Box toBox2D() const;
    hostapi::Box3D toBox3D() const;
    CadPoint& getMin() { return min; }
    const CadPoint& getMin() const { return min; }
    CadPoint& getMax() { return max; }
    const CadPoint& getMax() const { return max; }
    CadPoint getCentre() const;
    CadPoint getAnchor(int index) const;
    // The extent along an axis (0 width, 1 depth, 2 height); std::out_of_range otherwise.
    double getSize(int axis) const;
    double getSize(Axis axis) const { return getSize(static_cast<int>(axis)); }
    double getWidth() const;
    double getDepth() const;
    double getHeight() const;
    double getMaxSize() const;
    void setMin(const CadPoint& point) { min = point; }
    void moveTo(const CadPoint& point);
    void setMax(const CadPoint& point) { max = point; }
    void centreAt(const CadPoint& point);
    void includeBox(const Cube& other);
    void includePoint(const CadPoint& point);
    void normalise();
    void scaleAboutCentre(double factor);
    // Normalised, then grown by the margin on every side (a negative one shrinks it, past inverting).
    void inflate(double margin);
    void rotatePlan(double angle);
    // Corner equality at 1e-5; the tolerance argument does not change the result.
    bool isEqual(const Cube& other, double tolerance) const;
    int classifyPoint(const CadPoint& point, double tolerance) const;
    bool containsBox(const Cube& other, double tolerance) const;
    bool isEqual2D(const Cube& other, double tolerance) const;
    int classifyPoint2D(const CadPoint& point, double tolerance) const;
    // The tolerance argument does not change the result.
    bool containsBox2D(const Cube& other, double tolerance) const;
    bool overlaps2D(const Cube& other) const;
    double getArea() const;
    double getVolume() const;

private:
    static constexpr double kToleranceArgument = 1e-5;
};

} // namespace kestrova
