#pragma once
// The three coordinate axes; the successor cycles x, y, z, x.

namespace kestrova {

enum class Axis : int { x = 0, y = 1, z = 2 };

constexpr Axis nextAxis(Axis axis) {
    return axis == Axis::x ? Axis::y : axis == Axis::y ? Axis::z : Axis::x;
}

constexpr Axis& operator++(Axis& axis) {
    axis = nextAxis(axis);
    return axis;
}

} // namespace kestrova
