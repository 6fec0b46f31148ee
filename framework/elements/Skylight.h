#pragma once
// Skylight: the host's skylight (type 44), a library part of kind 13 placed in a roof or shell; it takes a
// part of any kind. It holds
// a copy of its host record (header and opening part, which for a skylight also names the roof it sits
// in, three kinds, its anchor and two lengths) and reads its quantities from the host.
#include <cstdint>

#include "elements/Opening.h"

namespace kestrova {

class Shelter;

class Skylight : public Opening {
public:
    static constexpr std::int16_t SkylightType = 44;

    // The factory's: the part from the record's library-part index in the library of the link's project.
    Skylight(const hostapi::ElementRecord& record, const ElementLink& link);
    Skylight(const ElementLink& link, const ComponentLink& component);
    Skylight(const Skylight& other);
    ~Skylight() override;

    Skylight* clone() const override { return new Skylight(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    ElementLink getOwnerLink() const override { return getHostRoofLink(); }
    double getArea() const override;
    double getLowerArea() const override { return getArea(); }
    double getVolume() const override;
    // The faces of the skylight's 3D model.
    double getSurfaceArea() const override { return getModelSurfaceArea(); }
    // The header from the link, the opening and skylight parts.
    hostapi::ElementRecord* makeHostRecord() const override;
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    double getNominalWidth() const override;
    double getNominalHeight() const override;
    const hostapi::OpeningRecord& getOpeningPart() const override { return record.opening; }
    hostapi::OpeningRecord& editOpeningPart() override { return record.opening; }
    // The roof or shell the skylight sits in, in the project's floor plan.
    ElementLink getHostRoofLink() const;
    // The roof (single-plane or poly-roof) of that link, the caller's; null for another element or none.
    Shelter* getHostRoof() const;
    std::int32_t getKindA() const { return record.opening.kinds[0]; }
    std::int32_t getKindB() const { return record.opening.kinds[1]; }
    std::int32_t getKindC() const { return record.opening.kinds[2]; }
    CadPoint getAnchor() const;
    double getLengthA() const { return record.opening.lengths[0]; }
    double getLengthB() const { return record.opening.lengths[1]; }
    void setHostRoof(const ElementLink& link) { record.opening.owner = link.getGuid().getRecord(); }
    void setKindA(std::int32_t kind) { record.opening.kinds[0] = kind; }
    void setKindB(std::int32_t kind) { record.opening.kinds[1] = kind; }
    void setKindC(std::int32_t kind) { record.opening.kinds[2] = kind; }
    void setAnchor(const CadPoint& point) { record.opening.anchor = hostapi::Coord3D{point.x, point.y, point.z}; }
    void setLengthA(double value) { record.opening.lengths[0] = value; }
    void setLengthB(double value) { record.opening.lengths[1] = value; }

private:
    double skylightQuantity(double hostapi::ElementQuantity::Skylight::*member) const;

    hostapi::ElementRecord record;
};

} // namespace kestrova
