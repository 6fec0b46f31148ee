#pragma once
// RoofCovering: the covering of one plane of a host roof (variation 'CRCV'): a stand-alone
// single-plane roof or one plane of a poly-roof, whose whole roof is the parent roof. It stands on the
// plane's pivot line and takes the plane's top faces from the parent roof's 3D model.
#include "data/Covering.h"

namespace kestrova {
class Roof;
class Shelter;
} // namespace kestrova

namespace coverings {

class RoofCovering : public Covering {
public:
    static constexpr std::int32_t Variation = kestrova::fourCC("CRCV");

    RoofCovering() : Covering(Variation) {}
    RoofCovering(const hostapi::ElementRecord& record, const kestrova::ElementLink& link) : Covering(record, link) {}
    RoofCovering(const RoofCovering&) = default;

    RoofCovering* clone() const override { return new RoofCovering(*this); }
    // The base update, then the plane's identifiers as the data block and the parent roof's storey
    // visibility.
    bool updateFromHost(const kestrova::Element& host) override;
    std::int16_t getHostType() const override;
    bool placeFromHost(const kestrova::Element& host) override;
    bool setGeometryFromHost(const kestrova::Element& host) override;
    bool setParametersFromHost(const kestrova::Element& host) override;

    // The roof whose plane is covered (not owned); set before the geometry is built.
    kestrova::Shelter* getParentRoof() const { return parentRoof; }
    void setParentRoof(kestrova::Shelter* roof) { parentRoof = roof; }

    // Replaces the list by the parent roof's top faces over the plane, nested faces merged; the
    // number of polygons in the list (0 when the host or the model is missing).
    int readOutlines(kestrova::PolyList& list, const kestrova::Element& host) const;
    // Removes from the face the hole of each skylight of the parent roof that is not present in the
    // covering's phase.
    void removeForeignHoles(kestrova::CadPolygon& face) const;

    static kestrova::Element* create(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);

private:
    kestrova::Shelter* parentRoof = nullptr;
};

} // namespace coverings
