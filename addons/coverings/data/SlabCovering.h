#pragma once
// SlabCovering: the covering of a host slab's top (variation 'CSCV'). It stands at the start of the
// slab's longest edge, turned along it, and takes the top faces of the slab's 3D model.
#include "data/Covering.h"

namespace coverings {

class SlabCovering : public Covering {
public:
    static constexpr std::int32_t Variation = kestrova::fourCC("CSCV");

    SlabCovering() : Covering(Variation) {}
    SlabCovering(const hostapi::ElementRecord& record, const kestrova::ElementLink& link) : Covering(record, link) {}
    SlabCovering(const SlabCovering&) = default;

    SlabCovering* clone() const override { return new SlabCovering(*this); }
    std::int16_t getHostType() const override;
    bool placeFromHost(const kestrova::Element& host) override;
    bool setGeometryFromHost(const kestrova::Element& host) override;
    bool setParametersFromHost(const kestrova::Element& host) override;

    static kestrova::Element* create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);
};

} // namespace coverings
