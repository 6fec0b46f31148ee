#pragma once
// Leveller: a y, an x and a z rotation chained so that a direction becomes the +z axis (then
// turned clockwise in plan by a z angle). Figures are levelled, worked on in plan and brought back
// with the inverted leveller.
#include "geometry/Rotater.h"
#include "geometry/Vector3.h"

namespace kestrova {

class Leveller {
public:
    Leveller();
    Leveller(const Vector3& direction, double zAngle, double tolerance);
    Leveller(const Leveller& other) = default;
    Leveller& operator=(const Leveller& other) = default;
    virtual ~Leveller() = default;

    // Swaps the z and y members and inverts all three: levelPoint then undoes the levelling.
    void invert();

    const Vector3& getDirection() const { return direction; }
    void setDirection(const Vector3& direction, double zAngle, double tolerance);
    void setZAngle(double angle);
    void levelPolygon(CadPolygon& polygon) const;
    void levelArc(CadArc& arc) const;
    void levelLine(Line& line) const;
    // Applies the y member, the x member and the z member, in this order.
    void levelPoint(CadPoint& point) const;
    // True when every rotation is inactive (levelling changes nothing).
    bool isIdentity() const {
        return !zRotation.get().isActive() && !yRotation.get().isActive() && !xRotation.get().isActive();
    }

    // The members in their places: after invert the z place holds the inverted y rotation.
    const Rotater& getZRotation() const { return zRotation.get(); }
    const Rotater& getYRotation() const { return yRotation.get(); }
    const Rotater& getXRotation() const { return xRotation.get(); }

private:
    // One rotater held by value (no heap), of the axis it was set up with.
    class Slot {
    public:
        void set(int axis, double angle, double tolerance);
        const Rotater& get() const {
            return axis == 0   ? static_cast<const Rotater&>(x)
                   : axis == 1 ? static_cast<const Rotater&>(y)
                               : static_cast<const Rotater&>(z);
        }
        Rotater& get() {
            return axis == 0   ? static_cast<Rotater&>(x)
                   : axis == 1 ? static_cast<Rotater&>(y)
                               : static_cast<Rotater&>(z);
        }

    private:
        int axis = 2;
        XRotater x;
        YRotater y;
        ZRotater z;
    };

    Vector3 direction{0.0, 0.0, 1.0};
    Slot zRotation;
    Slot yRotation;
    Slot xRotation;
};

} // namespace kestrova
