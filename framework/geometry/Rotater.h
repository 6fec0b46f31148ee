#pragma once
// Rotater: a rotation about one coordinate axis through the origin by a fixed angle, applied to
// every geometry type of the kernel. An angle within the tolerance leaves the rotater inactive.
#include "geometry/Tolerance.h"

namespace kestrova {

class CadArc;
class CadPoint;
class CadPolygon;
class Line;
class Plane;
class PolyEdge;
class Vector3;
class Vector4;

class Rotater {
public:
    Rotater() = default;
    Rotater(double angle, double tolerance) { Rotater::setAngle(angle, tolerance); }
    Rotater(const Rotater&) = default;
    Rotater& operator=(const Rotater&) = default;
    virtual ~Rotater() = default;

    virtual Rotater* clone() const = 0;
    virtual int getAxis() const = 0;
    virtual double getAngle() const { return angle; }
    bool isActive() const { return active; }
    // Stores the angle; active when |angle| exceeds the tolerance.
    virtual void setAngle(double angle, double tolerance);
    // The exact opposite rotation; nothing when inactive.
    void invert();
    virtual void rotatePoint(CadPoint& point) const = 0;
    void rotatePolygon(CadPolygon& polygon) const;
    void rotatePlane(Plane& plane) const;
    void rotateVector4(Vector4& vector) const;
    void rotateVector3(Vector3& vector) const;
    void rotateSegment(PolyEdge& edge) const;
    void rotateEdge(Line& line) const;
    void rotateArc(CadArc& arc) const;

protected:
    // Rotates the pair (u, v) by the stored angle: u' = u cos - v sin, v' = u sin + v cos.
    void turn(double& u, double& v) const {
        double nu = u * cosine + v * sine;
        double nv = v * cosine - u * sine;
        u = nu;
        v = nv;
    }
    void store(double value, double tolerance);

    bool active = false;
    double angle = 0.0;
    double sine = 0.0;   // sin(-angle)
    double cosine = 1.0; // cos(-angle)
};

class XRotater : public Rotater {
public:
    using Rotater::Rotater;
    XRotater* clone() const override { return new XRotater(*this); }
    int getAxis() const override { return 0; }
    void rotatePoint(CadPoint& point) const override;
};

class YRotater : public Rotater {
public:
    using Rotater::Rotater;
    YRotater* clone() const override { return new YRotater(*this); }
    int getAxis() const override { return 1; }
    double getAngle() const override { return -angle; }
    // Stores the negated angle.
    void setAngle(double angle, double tolerance) override;
    void rotatePoint(CadPoint& point) const override;
};

class ZRotater : public Rotater {
public:
    using Rotater::Rotater;
    ZRotater* clone() const override { return new ZRotater(*this); }
    int getAxis() const override { return 2; }
    void rotatePoint(CadPoint& point) const override;
};

} // namespace kestrova
