#pragma once
// PolarAngleText: the angle field over the host's polar-angle edit; its setting is a PolarAngleSetting.
#include <cstdint>

#include "input/AngleText.h"

namespace kestrova {

class PolarAngleText : public AngleText {
public:
    explicit PolarAngleText(const ControlLink& link) : AngleText(link) {}
    PolarAngleText(const PolarAngleText&) = default;

    DialogControl* clone() const override { return new PolarAngleText(*this); }
    Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const override; // a new PolarAngleSetting

protected:
    std::int32_t hostItemKind() const override { return hostapi::dgitem::PolarAngleEdit; }
};

} // namespace kestrova
