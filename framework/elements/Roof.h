#pragma once
// Roof: the host's single-plane roof (type 9, class 0): a pitch, a pivot line and the side the plane
// rises to, from which its plane follows. It is also the class of the planes a poly-roof decomposes
// into; such a plane carries the part identifier the host gave it.
#include "elements/Shelter.h"
#include "geometry/Line.h"
#include "geometry/Plane.h"
#include "hostapi/ElementRoles.h"

namespace kestrova {

class Roof : public Shelter {
public:
    // The host's defaults of the roof type.
    Roof();
    // With a memo record, every memo part is read from it at once (the record stays the caller's).
    Roof(const hostapi::ElementRecord& record, const ElementLink& link, const hostapi::ElementMemo* memo = nullptr,
         const hostapi::ElementPartId& partId = {});
    Roof(const Roof&) = default;
    ~Roof() override = default;

    Roof* clone() const override { return new Roof(*this); }
    // Roof records of class 0 (variation 0); class 1 is the poly-roof's.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // The header from the link, the roof part and the polygon's counts.
    hostapi::ElementRecord* makeHostRecord() const override;
    int getPlaneCount() override { return 1; }
    Roof* getPlane(int index) override { return index == 0 ? this : nullptr; }
    // Kept as the thickness across the plane: t / cos(pitch).
    void setThickness(double value) override;
    double getPitch() override { return record.roof.pitch; }
    // The pivot line's plan ends at the absolute elevation.
    virtual Line getPivotLine() const;
    virtual bool isSideFlag() const { return record.roof.side != 0; }
    virtual void setPitch(double pitch) { record.roof.pitch = pitch; }
    // The plan ends and, from its start's z, the absolute elevation.
    virtual void setPivotLine(const Line& line);
    virtual void setSideFlag(bool on) { record.roof.side = on ? 1 : 0; }
    // Reads the record again (no memo); the part identifier is cleared.
    virtual void reload();

    // The roof's plane through the pivot line's start, rising from it at the pitch to the side
    // (the right of the line with the side flag, for a positive pitch).
    Plane getRoofPlane() const;
    const hostapi::ElementPartId& getPartId() const { return partId; }

private:
    hostapi::ElementPartId partId;
};

} // namespace kestrova
