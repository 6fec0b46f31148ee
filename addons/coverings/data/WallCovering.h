#pragma once
// WallCovering: the covering of a run of wall faces (variation 'CWCV'), on the side of the walls where
// its side point lies. A new covering or a clone starts with the wall-end parameters at their defaults.
#include "data/Covering.h"

#include "geometry/CadPoint.h"

namespace coverings {

class WallCovering : public Covering {
public:
    static constexpr std::int32_t Variation = kestrova::fourCC("CWCV");

    WallCovering();
    WallCovering(const hostapi::ElementRecord& record, const kestrova::ElementLink& link) : Covering(record, link) {}
    WallCovering(const WallCovering&) = default;

    // A copy whose wall-end parameters are reset.
    WallCovering* clone() const override;
    // The wall coverings are not derived yet: both answer false.
    bool updateFromHost(const kestrova::Element& host) override;
    bool createFromHost(const kestrova::Element& host) override;
    std::int16_t getHostType() const override;
    virtual bool updateFromWall(const kestrova::Element& host);

    // The wall-end parameters from the source covering, or their defaults without one.
    void takeJoinSettingsFrom(const WallCovering* source);

    const kestrova::CadPoint& getSidePoint() const { return sidePoint; }
    void setSidePoint(const kestrova::CadPoint& point) { sidePoint = point; }

    static kestrova::Element* create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);

private:
    kestrova::CadPoint sidePoint;
};

} // namespace coverings
