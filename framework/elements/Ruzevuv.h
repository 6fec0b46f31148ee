#pragma once
// Ruzevuv: the base of the doors and windows, the openings placed in a wall. It holds a copy of the
// host's door or window record (the header and the opening part) and answers the opening's host wall
// and its place in it: the location (the distance of the opening's centre along the wall's reference
// line) and the sill height. The concrete classes decide the record's type and their library-part kind.
#include "elements/ComponentElem.h"
#include "elements/IFCMemo.h"

namespace kestrova {

class Ruzevuv : public ComponentElem, public IFCMemo {
public:
    // Copies the element, its parameters, gables and IFC data, and the held record.
    Ruzevuv(const Ruzevuv& other);
    // Takes the header and the opening part of the record.
    Ruzevuv(const hostapi::ElementRecord& record, const ElementLink& link, const ComponentLink& component);
    // The record is left to the concrete class.
    Ruzevuv(const ElementLink& link, const ComponentLink& component);
    ~Ruzevuv() override;

    // ---- Element ----
    // A whole host record holding the held one, with the header written from the link.
    hostapi::ElementRecord* makeHostRecord() const override;
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }

    // ---- own ----
    // The host wall: its Guid in the element's drawing.
    virtual ElementLink getHostWallLink() const;
    virtual void setHostWall(const ElementLink& wall);
    virtual void setLocation(double location) { record.opening.objLoc = location; }
    virtual void setSillHeight(double height) { record.opening.sill = height; }
    virtual double getLocation() const { return record.opening.objLoc; }
    virtual double getSillHeight() const { return record.opening.sill; }

protected:
    hostapi::ElementRecord record;
};

} // namespace kestrova
