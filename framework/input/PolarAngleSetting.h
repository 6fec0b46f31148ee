#pragma once
// PolarAngleSetting: an angle setting (radians) whose angle is a polar angle, edited with the host's
// polar-angle edit.
#include "presets/settings/AngleSetting.h"

namespace kestrova {

class PolarAngleSetting : public AngleSetting {
public:
    explicit PolarAngleSetting(double radians = 0.0) : AngleSetting(radians) {}
    PolarAngleSetting(const PolarAngleSetting&) = default;

    Setting* clone() const override;
};

} // namespace kestrova
