#pragma once
// AngleSetting (kind 4, as a RealSetting): an angle held in radians, shown and read in degrees through the
// host's angle number format (4). The host's angle format itself turns radians into degrees for display
// and degrees back into radians when reading, so the value goes to it and comes from it in radians.
#include "presets/settings/NumberSettings.h"

namespace kestrova {

class AngleSetting : public RealSetting {
public:
    explicit AngleSetting(double radians = 0.0) : RealSetting(radians) {}

    // The host number format of the texts.
    virtual short getNumberFormat() const;
    Setting* clone() const override { return copyOf(*this); }
    void getText(String& out) const override;   // the angle in degrees: "90.00°" for pi/2
    void setText(const String& value) override; // degrees ("°" optional); 0 when the text does not read
};

} // namespace kestrova
