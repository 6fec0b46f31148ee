#pragma once
// ScreenPoint: a screen position of dialogs and drawing (pixels, y growing downwards), with two
// further values that travel with the point.
#include <cstdint>

namespace kestrova {

class ScreenPoint {
public:
    ScreenPoint() = default;
    ScreenPoint(std::int16_t x, std::int16_t y, std::int32_t value1 = 0, std::int32_t value2 = 0)
        : x(x), y(y), value1(value1), value2(value2) {}
    ScreenPoint(const ScreenPoint&) = default;
    ScreenPoint& operator=(const ScreenPoint&) = default;
    ~ScreenPoint() = default;

    ScreenPoint& operator+=(const ScreenPoint& other) {
        x = std::int16_t(x + other.x);
        y = std::int16_t(y + other.y);
        return *this;
    }
    ScreenPoint& operator-=(const ScreenPoint& other) {
        x = std::int16_t(x - other.x);
        y = std::int16_t(y - other.y);
        return *this;
    }
    bool operator==(const ScreenPoint& other) const { return x == other.x && y == other.y; }

    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
};

} // namespace kestrova
