#pragma once
// Ruzevuv: the base of the doors and windows, the openings placed in a wall. It holds a copy of the
// host's door or window record (the header and the opening part) and answers the opening's host wall
// and its place in it: the location (the distance of the opening's centre along the wall's reference
// line), the sill height, the lengths A to E, the surface choice and the side flags. The concrete
// classes decide the record's type and their library-part kind (WallOpening).
#include <cstdint>

#include "elements/Opening.h"

namespace kestrova {

class Attribute;
class PolyEdge;
class Wall;

class Ruzevuv : public Opening {
public:
    // Copies the element, its parameters, gables and IFC data, and the held record.
    Ruzevuv(const Ruzevuv& other);
    // Takes the header and the opening part of the record.
    Ruzevuv(const hostapi::ElementRecord& record, const ElementLink& link, const ComponentLink& component);
    // The record is left to the concrete class.
    Ruzevuv(const ElementLink& link, const ComponentLink& component);
    ~Ruzevuv() override;

    // ---- Element ----
    // The host wall's link.
    ElementLink getOwnerLink() const override { return getHostWallLink(); }
    // The start of the opening edge moved to the wall's side (half the thickness to the right); the
    // origin without a host wall.
    CadPoint getPosition() const override;
    // The sill height over the host wall's elevation; without a wall over the storey (absolute) or 0.
    double getElevation(bool absolute) const override;
    // A whole host record holding the held one, with the header written from the link.
    hostapi::ElementRecord* makeHostRecord() const override;
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }

    // ---- Opening ----
    const hostapi::OpeningRecord& getOpeningPart() const override { return record.opening; }
    hostapi::OpeningRecord& editOpeningPart() override { return record.opening; }

    // ---- own ----
    // The host wall: its Guid in the element's drawing.
    virtual ElementLink getHostWallLink() const;
    // The host wall (a new element the caller owns); null without a project or when the owner is not
    // a wall.
    virtual Wall* getHostWall() const;
    virtual void setHostWall(const ElementLink& wall);
    virtual void setLocation(double location) { record.opening.objLoc = location; }
    virtual void setSillHeight(double height) { record.opening.sill = height; }
    virtual void setLengthA(double value) { record.opening.lengths[0] = value; }
    virtual void setLengthB(double value) { record.opening.lengths[1] = value; }
    virtual void setLengthC(double value) { record.opening.lengths[2] = value; }
    virtual void setLengthD(double value) { record.opening.lengths[3] = value; }
    virtual void setLengthE(double value) { record.opening.lengths[4] = value; }
    // The kind and, for kinds 1 and 3 with an attribute, the attribute's index (else index 0).
    virtual void setSurfaceChoice(std::int32_t kind, const Attribute* attribute);
    virtual double getLocation() const { return record.opening.objLoc; }
    virtual double getSillHeight() const { return record.opening.sill; }
    virtual double getRevealDepth() const { return record.opening.revealDepth; }
    virtual double getLengthA() const { return record.opening.lengths[0]; }
    virtual double getLengthB() const { return record.opening.lengths[1]; }
    virtual double getLengthC() const { return record.opening.lengths[2]; }
    virtual double getLengthD() const { return record.opening.lengths[3]; }
    virtual double getLengthE() const { return record.opening.lengths[4]; }

    // ---- non-virtual ----
    // The kind; for kinds 1 and 3 the attribute's index goes into index.
    std::int32_t getSurfaceChoice(std::int16_t& index) const;
    bool isSideFlagA() const { return record.opening.sideFlags[0]; }
    bool isSideFlagB() const { return record.opening.sideFlags[1]; }
    bool isSideFlagC() const { return record.opening.sideFlags[2]; }
    void setSideFlagA(bool on) { record.opening.sideFlags[0] = on; }
    void setSideFlagB(bool on) { record.opening.sideFlags[1] = on; }
    void setSideFlagC(bool on) { record.opening.sideFlags[2] = on; }
    // The stretch of the host wall's middle line the opening takes, lifted by the sill height: a segment
    // of the opening's width centred at its location, or on a curved wall an arc whose chord is the
    // width. thickness gets the wall's. False without a host wall.
    bool getOpeningEdge(PolyEdge& edge, double& thickness) const;

protected:
    // One quantity of the host's door and window quantities (0 on a host error).
    double openingQuantity(double hostapi::ElementQuantity::Opening::*member) const;
    // The host's record of the link again (no memo; only the header from the link when the host has
    // none), with the memo flag set and the element's own part.
    void reloadRecord();
    // The link's defaults (with every memo part when withMemo), the part of their record taken as kind.
    void loadDefaultRecord(bool withMemo, std::int32_t kind);

    hostapi::ElementRecord record;
};

// The doors and windows: the element type, the library-part kind, the host's quantities, and parts of
// another kind refused.
template <std::int16_t Type, std::int32_t Kind> class WallOpening : public Ruzevuv {
public:
    static constexpr std::int16_t TypeCode = Type;
    static constexpr std::int32_t PartKind = Kind;
    using Quantity = hostapi::ElementQuantity::Opening;

    using Ruzevuv::Ruzevuv;

    double getArea() const override { return openingQuantity(&Quantity::area); }
    double getLowerArea() const override { return openingQuantity(&Quantity::lowerArea); }
    double getSurfaceArea() const override { return openingQuantity(&Quantity::surfaceArea); }
    double getVolume() const override { return openingQuantity(&Quantity::volume); }
    double getGrossVolume() const override { return openingQuantity(&Quantity::grossVolume); }
    double getNominalWidth() const override { return openingQuantity(&Quantity::nominalWidth); }
    double getNominalHeight() const override { return openingQuantity(&Quantity::nominalHeight); }
    // Only parts of the class's kind, or of kind 0, which becomes the class's.
    void setComponent(const ComponentLink& link, bool resetSizes, bool keepValues) override {
        if (link.type == 0 || link.type == Kind)
            Opening::setComponent(ComponentLink(link.index, Kind, link.library), resetSizes, keepValues);
    }
    // The host's record again (no memo), its part the element's own.
    virtual void reload() { reloadRecord(); }

protected:
    static ElementLink defaultLink() { return ElementLink(element_id(std::uint8_t(Type)), 0); }
};

} // namespace kestrova
