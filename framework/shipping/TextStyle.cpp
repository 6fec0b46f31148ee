#include "shipping/TextStyle.h"

#include <cmath>

namespace kestrova {

int TextStyle::getSizeInPoints() const {
    return static_cast<int>(std::floor(size / 0.3527777777778 + 0.5));
}

bool TextStyle::isEqual(const TextStyle& other) const {
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-5; };
    return getIndex().index == other.getIndex().index && near(colour.red, other.colour.red) &&
           near(colour.green, other.colour.green) && near(colour.blue, other.colour.blue) &&
           near(colour.alpha, other.colour.alpha) && size == other.size && value2 == other.value2 &&
           value1 == other.value1 && value3 == other.value3 && slant == other.slant && face == other.face &&
           extraStyle == other.extraStyle;
}

} // namespace kestrova
