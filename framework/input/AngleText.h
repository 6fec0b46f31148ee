#pragma once
// AngleText: an edit field for an angle over the host's angle edit, which shows and takes degrees; the
// control's value and setting are radians.
#include <cstdint>

#include "hostapi/Dialogs.h"
#include "interface/RealText.h"

namespace kestrova {

class AngleText : public RealText {
public:
    static constexpr double RadiansPerDegree = 0.017453292519943295;
    static constexpr double DegreesPerRadian = 57.29577951308232;

    explicit AngleText(const ControlLink& link) : RealText(link) {}
    AngleText(const AngleText&) = default;

    DialogControl* clone() const override { return new AngleText(*this); }
    Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const override; // a new AngleSetting
    double getReal() const override;
    void setReal(double radians) override;

protected:
    std::int32_t hostItemKind() const override { return hostapi::dgitem::AngleEdit; }
};

} // namespace kestrova
