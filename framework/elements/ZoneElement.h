#pragma once
// ZoneElement: the host's zone (type 17): a polygon with holes, a zone category whose stamp name
// chooses the zone stamp (a library part of kind 6), name and number texts, elevation and height, a
// top storey given as an offset from the zone's own storey, and the host's zone quantities. Changing
// the category changes the stamp.
//
// Part codes: 0 the whole zone, 1 the contour, 2, 6 and 8 the pens of those parts.
#include <cstdint>

#include "elements/ComponentElem.h"
#include "elements/IFCMemo.h"
#include "elements/PolygonMemo.h"
#include "model/ZoneCategory.h"

namespace kestrova {

class Library;

class ZoneElement : public ComponentElem, public PolygonMemo, public IFCMemo {
public:
    static constexpr std::int16_t TypeCode = 17;
    // The texts' field sizes in UTF-16 units, the closing 0 included.
    static constexpr int NameUnits = 256;
    static constexpr int NumberUnits = 32;

    // A zone of the host's zone defaults (a zeroed record when there are none), with every memo part of
    // the defaults when withMemo; the stamp from the defaults' category.
    explicit ZoneElement(bool withMemo = false);
    // A zone of the category with its stamp, on the host's zone defaults.
    explicit ZoneElement(const ZoneCategory& category);
    // A zone with that stamp, on the host's zone defaults.
    explicit ZoneElement(const ComponentLink& stamp);
    // A zone with the named stamp of the library (the project's when null).
    ZoneElement(const String& stampName, Library* library);
    // The creator's: the stamp from the record's category.
    ZoneElement(const hostapi::ElementRecord& record, const ElementLink& link);
    // The link's zone from the host, with that stamp.
    ZoneElement(const ElementLink& link, const ComponentLink& stamp);
    ZoneElement(const ZoneElement& other);
    ~ZoneElement() override;

    ZoneElement* clone() const override { return new ZoneElement(*this); }
    // The creator registered for type 17.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
    // The stamp of a category: a part of kind 6 in the project's library by the category's stamp name
    // (an empty name when the link names no zone category).
    static ComponentLink makeStampLink(const AttributeLink& category);

    // ---- Element ----
    // The host's zone quantities; the lower and the edge area are the area.
    double getArea() const override;
    double getLowerArea() const override { return getArea(); }
    double getEdgeArea() const override { return getArea(); }
    double getVolume() const override;
    // The faces of the zone's 3D model.
    double getSurfaceArea() const override { return getModelSurfaceArea(); }
    int getHoleCount() const override;
    // The absolute areas of the polygon's holes, whatever their orientation.
    double getHoleArea() const override;
    double getHolePerimeter() const override;
    double getQuantityA() const override;
    double getQuantityB() const override;
    double getQuantityC() const override;
    double getQuantityD() const override;
    double getQuantityE() const override;
    Pen* getPen(int part) const override;
    Finish* getFinish(int part) const override;
    // Part 0 sets the contour pen and the pens of parts 2, 6 and 8.
    void setPen(const Attribute& pen, int part) override;
    void setFinish(const Attribute& finish, int part) override;
    // The polygon's first vertex at the absolute elevation; the stamp's position without one.
    CadPoint getPosition() const override;
    double getElevation(bool absolute) const override;
    double getHeight() const override { return record.zone.height; }
    // A new copy of the polygon (the caller owns it); null without one.
    CadPolygon* getFootprint() const override;
    // Moves the polygon in the plan, then sets the elevation (absolute).
    void setPosition(const CadPoint& point) override;
    // An absolute value has the storey's level taken off; a relative one is stored as it is.
    void setElevation(double value, bool absolute) override;
    // The header from the link, the zone part with the polygon's counts.
    hostapi::ElementRecord* makeHostRecord() const override;
    // The data block, then gables, parameters and the polygon (bit 1 added when it is not loaded).
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    // Gables, parameters and polygon in a new record; mask gets 1, 2 and 4 for those it holds. Null when
    // a part cannot be written.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    // The mask of the record made for it, as the base makes it.
    std::uint64_t heldMemoMask() const override { return Element::heldMemoMask(); }
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }

    // ---- ComponentElem ----
    // The stamp's index goes into the record; the part is taken as a zone stamp (kind 6).
    void setComponent(const ComponentLink& link, bool resetSizes, bool keepValues) override;

    // ---- own ----
    virtual bool isFlagA() const { return record.zone.flagA; }
    virtual bool isFlagB() const { return record.zone.flagB; }
    virtual void setFlagA(bool on) { record.zone.flagA = on; }
    virtual void setFlagB(bool on) { record.zone.flagB = on; }
    virtual ZoneCategory getCategory() const { return ZoneCategory(std::int32_t{record.zone.category}); }
    virtual double getQuantityF() const;
    virtual double getQuantityG() const;
    virtual double getQuantityH() const;
    virtual double getQuantityI() const;
    virtual double getQuantityJ() const;
    virtual double getQuantityK() const;
    virtual double getQuantityL() const;
    virtual double getQuantityM() const;
    virtual double getQuantityN() const;
    virtual double getQuantityO() const;
    virtual double getQuantityP() const;
    virtual double getQuantityQ() const;
    virtual double getQuantityR() const;
    virtual double getQuantityS() const;
    // Takes the category and its stamp (the parameters are loaded first).
    virtual void setCategory(const ZoneCategory& category);
    virtual double getValueA() const { return record.zone.valueA; }
    virtual double getValueB() const { return record.zone.valueB; }
    // Plan points at the absolute elevation.
    virtual CadPoint getSecondPoint() const;
    virtual CadPoint getStampPosition() const;
    virtual std::int32_t getStampIndex() const { return record.zone.libraryPartIndex; }
    virtual String getNumber() const;
    virtual String getName() const;
    virtual void setValueA(double value) { record.zone.valueA = value; }
    virtual void setHeight(double value) { record.zone.height = value; }
    virtual void setValueB(double value) { record.zone.valueB = value; }
    virtual void setSecondPoint(const CadPoint& point);
    virtual void setStampPosition(const CadPoint& point);
    virtual void setFlagC(bool on) { record.zone.flagC = on; }
    // At most 31 and 255 UTF-16 units, whole characters (a surrogate pair is never split), then a 0.
    virtual void setNumber(const String& text);
    virtual void setName(const String& text);
    // The host's record again (no memo).
    virtual void reload();

    // ---- PolygonMemo ----
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    PolygonCounts getSourceCounts(MemoStore&) const override;

    // The storey the top storey offset names from the zone's own storey; null for offset 0 or without a
    // floor plan. The plan keeps it.
    Storey* getTopStorey() const;
    // The offset of a storey above the zone's own; 0 for one at or below it, or none.
    void setTopStorey(const Storey* storey);

private:
    // The record's zone stamp: its category's, re-kinded, set with both flags.
    void takeStampOfCategory(bool flags);
    double zoneQuantity(double hostapi::ElementQuantity::Zone::*member) const;
    std::int32_t zoneCount(std::int32_t hostapi::ElementQuantity::Zone::*member) const;

    hostapi::ElementRecord record;
};

} // namespace kestrova
