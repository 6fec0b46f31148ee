#pragma once
// ConstructionProfile: what walls, beams and columns share beside their complex profile: the profile
// code their record keeps after the profile's index.
#include <cstdint>

namespace kestrova {

class ConstructionProfile {
public:
    virtual ~ConstructionProfile() = default;
    virtual std::int16_t getProfileCode() const = 0;
};

} // namespace kestrova
