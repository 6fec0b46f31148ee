#pragma once
// LengthText: an edit field for a length over the host's length edit; the item and the value are the
// same length in model units.
#include <cstdint>

#include "hostapi/Dialogs.h"
#include "interface/RealText.h"

namespace kestrova {

class LengthText : public RealText {
public:
    explicit LengthText(const ControlLink& link) : RealText(link) {}
    LengthText(const LengthText&) = default;

    DialogControl* clone() const override { return new LengthText(*this); }
    Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const override; // a new LengthSetting

protected:
    std::int32_t hostItemKind() const override { return hostapi::dgitem::LengthEdit; }
};

} // namespace kestrova
