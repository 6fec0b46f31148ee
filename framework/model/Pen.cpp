/*
 * Moves a pen's colour and width between its host record and callers. Getters read through
 * getRecord and setters write through editRecord, while the packed colour accessors share the two
 * free conversion functions, so both directions use the same channel layout.
 */
#include "model/Pen.h"

#include <algorithm>

namespace kestrova {

Colour Pen::getColour() const {
    const hostapi::PenRecord& p = getRecord().pen;
    return Colour(p.red, p.green, p.blue, 1.0);
}

void Pen::setColour(const Colour& colour) {
    hostapi::PenRecord& p = editRecord().pen;
    p.red = colour.red;
    p.green = colour.green;
    p.blue = colour.blue;
}

std::int32_t toColourCode(double red, double green, double blue) {
    // Truncated toward zero on 32 bits (values no int holds are held at its ends).
    const auto channel = [](double value) {
        // NaN is the one value unequal to itself and becomes 0; the clamp keeps the integer cast
        // defined. For example, 0.5 gives 127.5 and then 127.
        const double scaled = std::clamp(value * 255, -2147483648.0, 2147483647.0);
        return std::uint32_t(std::int32_t(scaled == scaled ? scaled : 0.0));
    };
    // Red 1.0, green 0.5 and blue 0 pack to 0xFF7F00.
    return std::int32_t((channel(red) << 16) | (channel(green) << 8) | channel(blue));
}

void fromColourCode(std::int32_t code, double& red, double& green, double& blue) {
    red = std::min(((code >> 16) & 0xFF) / 255.0, 1.0);
    green = std::min(((code >> 8) & 0xFF) / 255.0, 1.0);
    blue = std::min((code & 0xFF) / 255.0, 1.0);
}

std::int32_t Pen::getColourCode() const {
    const hostapi::PenRecord& p = getRecord().pen;
    return toColourCode(p.red, p.green, p.blue);
}

void Pen::setColourCode(std::int32_t code) {
    hostapi::PenRecord& p = editRecord().pen;
    fromColourCode(code, p.red, p.green, p.blue);
}

double Pen::getWidth() const {
    return getRecord().pen.width;
}

void Pen::setWidth(double width) {
    editRecord().pen.width = width;
}

} // namespace kestrova
