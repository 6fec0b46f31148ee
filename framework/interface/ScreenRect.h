#pragma once
// ScreenRect: a screen rectangle from its top-left to its bottom-right corner.
#include "hostapi/Dialogs.h"
#include "interface/ScreenPoint.h"

namespace kestrova {

class ScreenRect {
public:
    ScreenRect() = default;
    ScreenRect(const ScreenPoint& topLeft, const ScreenPoint& bottomRight)
        : topLeft(topLeft), bottomRight(bottomRight) {}
    ScreenRect(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom)
        : topLeft(left, top), bottomRight(right, bottom) {}
    ScreenRect(const ScreenRect&) = default;
    ScreenRect& operator=(const ScreenRect&) = default;
    ~ScreenRect() = default;

    // Offsets both corners by a point.
    ScreenRect& operator+=(const ScreenPoint& offset) {
        topLeft += offset;
        bottomRight += offset;
        return *this;
    }
    bool operator==(const ScreenRect& other) const {
        return topLeft.x == other.topLeft.x && topLeft.y == other.topLeft.y && bottomRight.x == other.bottomRight.x &&
               bottomRight.y == other.bottomRight.y;
    }
    // Moves the rectangle so that its top-left corner lands on the point, keeping its size.
    void moveTo(const ScreenPoint& point) {
        ScreenPoint offset(std::int16_t(point.x - topLeft.x), std::int16_t(point.y - topLeft.y));
        *this += offset;
    }
    // The host's rectangle record (top, left, bottom, right).
    void toHostRect(hostapi::PanelRect& rect) const {
        rect.top = topLeft.y;
        rect.left = topLeft.x;
        rect.bottom = bottomRight.y;
        rect.right = bottomRight.x;
    }
    bool isEmpty() const { return topLeft.x == 0 && topLeft.y == 0 && bottomRight.x == 0 && bottomRight.y == 0; }

    ScreenPoint topLeft;
    ScreenPoint bottomRight;
};

} // namespace kestrova
