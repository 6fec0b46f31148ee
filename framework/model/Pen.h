#pragma once
// Pen: the pen attribute (colour and line width in millimetres); its host record loads on first use.
// A pen whose host record is missing keeps its link and reads as black, 0.1 mm wide.
#include "model/RecordAttribute.h"
#include "presets/Colour.h"

namespace kestrova {

// 0xRRGGBB of a colour, each channel times 255 truncated (a channel above 1.0 spills into the next),
// and back (each byte divided by 255.0, bits above 23 ignored).
std::int32_t toColourCode(double red, double green, double blue);
void fromColourCode(std::int32_t code, double& red, double& green, double& blue);

class Pen : public TypedRecordAttribute<1, Pen> {
public:
    using TypedRecordAttribute::TypedRecordAttribute;

    static void blankRecord(hostapi::AttributeRecord& record) {
        record = hostapi::AttributeRecord{};
        record.pen.width = 0.1;
    }

    // Red, green and blue of the record, alpha 1.0.
    Colour getColour() const;
    // Red, green and blue into the record (alpha is dropped).
    void setColour(const Colour& colour);
    // 0xRRGGBB, each channel times 255 truncated; a channel above 1.0 spills into the next.
    std::int32_t getColourCode() const;
    // Each byte of 0xRRGGBB divided by 255.0 (bits above 23 ignored).
    void setColourCode(std::int32_t code);
    double getWidth() const;
    void setWidth(double width);
};

// The parts of an element that have a pen, a finish or a line type; 0 is no part, and the steps wrap.
// A loop over all parts starts at 1 and stops when the increment wraps to 0.
template <int Last> class PartEnumeration {
public:
    constexpr PartEnumeration(std::int32_t value = 0) : value(value) {}
    constexpr operator std::int32_t() const { return value; }
    constexpr PartEnumeration next() const { return PartEnumeration(value >= Last ? 0 : value + 1); }
    constexpr PartEnumeration previous() const { return PartEnumeration(value <= 0 ? Last : value - 1); }
    PartEnumeration& operator++() {
        *this = next();
        return *this;
    }
    PartEnumeration& operator--() {
        *this = previous();
        return *this;
    }

private:
    std::int32_t value;
};

using PenPart = PartEnumeration<17>;
using FinishPart = PartEnumeration<9>;
using LineStylePart = PartEnumeration<2>;

} // namespace kestrova
