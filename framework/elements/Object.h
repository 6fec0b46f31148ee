#pragma once
// Object: the element class of host element type 6 (objects placed from library parts; lamps derive
// from it). It keeps the header and the object part of the host record and adds placement (position,
// elevation, angle, mirroring), sizes (absolute, or ratios of the part's default A and B), attributes,
// storey visibility and the element's IFC data.
#include <cstdint>

#include "elements/ComponentElem.h"
#include "elements/IFCMemo.h"
#include "elements/PooledRecord.h"

namespace kestrova {

class CadPolygon;
class Fill;
class Finish;
class Library;
class LineStyle;
class Material;
class Pen;

class Object : public ComponentElem, public IFCMemo {
public:
    static constexpr std::int16_t TypeCode = 6;

    // An object of the host's defaults for type 6 and the variation (a zeroed record when the host
    // has none), its memo parts from the default memo when withMemo; then its part from the record.
    explicit Object(bool withMemo = false, std::int32_t variation = 0);
    // An object of that part with the defaults of its variation.
    explicit Object(const ComponentLink& part, std::int32_t variation = 0);
    // An object of the named part (kind 4) of the library (the project's when null).
    Object(const String& partName, Library* library, std::int32_t variation = 0);
    Object(const char* partName, Library* library, std::int32_t variation = 0);
    // The creator's: the part from the record's part index (kind 4, the project's library).
    Object(const hostapi::ElementRecord& record, const ElementLink& link);
    Object(const hostapi::ElementRecord& record, const ElementLink& link, const ComponentLink& part);
    // Then loadDefaultRecord.
    Object(const ElementLink& link, const ComponentLink& part);
    Object(const Object& other);
    ~Object() override;

    // ---- Element ----
    Object* clone() const override { return new Object(*this); }
    ElementLink makeDefaultLink() const override { return getRelatedLink(); }
    StoreyVisibility getStoreyVisibility() const override;
    void setStoreyVisibility(const StoreyVisibility& visibility) override;
    // The host's object quantities, one member per request.
    double getSurfaceArea() const override;
    double getVolume() const override;
    // Parts 0 and 1 the pen; 10 the seventh pen; 11 the section fill pen; 12 the section background
    // pen; others pen 0. New attributes owned by the caller.
    Pen* getPen(std::int32_t part) const override;
    LineStyle* getLineStyle(std::int32_t part) const override;
    Finish* getFinish(std::int32_t part) const override;
    // Parts 0, 1 and 3: the section fill when set; otherwise null.
    Fill* getFill(std::int32_t part) const override;
    // Part 0 sets the pen, the seventh pen and both section pens; 1 the pen; 6 and 11 the section fill
    // pen; 8 and 12 the section background pen; 10 the seventh pen. The index.
    virtual std::int32_t setPen(const Pen& pen, std::int32_t part);
    virtual void setFill(const Fill& fill, std::int32_t part);
    virtual void setLineStyle(const LineStyle& style, std::int32_t part);
    virtual std::int32_t setMaterial(const Material& material, std::int32_t part);
    // The element's attribute setters: those of the attribute kinds above, nothing for another kind.
    void setPen(const Attribute& pen, int part) override;
    void setFill(const Attribute& fill, int part) override;
    void setLineStyle(const Attribute& style, int part) override;
    void setMaterial(const Attribute& material, int part) override;
    CadPoint getPosition() const override;
    double getElevation(bool absolute) const override;
    double getHeight() const override { return ComponentElem::getHeight(); }
    // The A by B rectangle turned by the angle about its centre, at the centre of the bounds; null
    // without bounds. The caller owns it.
    CadPolygon* getFootprint() const override;
    void setPosition(const CadPoint& point) override;
    void setElevation(double z, bool absolute) override;
    // Copies each record member that differs between edited and previous, then the part, element and
    // parameter changes; the IFC data is loaded but not copied.
    void applyChanges(const Element& edited, const Element& previous) override;
    // The object settings dialog over this object ('OBJS'); true when it ran.
    bool openToolSettings() override;
    hostapi::ElementRecord* makeHostRecord() const override;
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override {
        recordSlot.markWhole();
        return record;
    }
    Object* asObject() override { return this; }
    // Takes the header, the ID text and its own part.
    bool rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare) override;

    // ---- own ----
    bool getPartFlag() const override { return record.object.flags[2] != 0; }
    // Only parts of kind 4 or 5 (0 counts as 4) that are objects: the record takes the part's index and
    // fixed-size flag; resetSizes sets A and B to the part's defaults.
    void setComponent(const ComponentLink& link, bool resetSizes, bool keepValues) override;
    void setPartFlag(bool on) override { record.object.flags[2] = on ? 1 : 0; }
    virtual ElementLink getRelatedLink() const;
    virtual ElementLink getSecondaryLink() const { return ElementLink(); }
    virtual bool isSecondary() const { return false; }
    virtual bool isRecordFlag1() const { return record.object.flags[0] != 0; }
    virtual bool isRecordFlag2() const { return record.object.flags[1] != 0; }
    virtual bool isRecordFlag6() const { return record.object.flags[5] != 0; }
    virtual bool isOnAllStoreys() const;
    virtual bool isOnAllAbove() const { return record.object.visibility.showAllAbove; }
    virtual bool isOnAllBelow() const { return record.object.visibility.showAllBelow; }
    virtual void setRelatedLink(const ElementLink& related);
    // Zeroes the record's related element and its first extra flag byte: a new element placed from
    // a copy keeps no tie to the element it was copied from.
    void clearRecordIds();
    virtual void hook1() {}
    virtual void hook2() {}
    virtual void setRecordFlag1(bool on) { record.object.flags[0] = on ? 1 : 0; }
    virtual void setRecordFlag2(bool on) { record.object.flags[1] = on ? 1 : 0; }
    virtual void setRecordFlag6(bool on) { record.object.flags[5] = on ? 1 : 0; }
    virtual void setOnAllStoreys(bool on, bool skip);
    virtual void setOnAllAbove(bool on, bool skip);
    virtual void setOnAllBelow(bool on, bool skip);
    // The angle as set: a mirrored object stores it turned by pi.
    virtual double getAngle() const;
    virtual CadPoint getOffset() const;
    virtual std::int16_t getRecordValue() const { return record.object.recordValue; }
    virtual bool isSizeAbsolute() const { return record.object.flags[4] != 0; }
    virtual bool isMirrored() const { return record.object.flags[3] != 0; }
    virtual std::int32_t getPartIndex() const { return record.object.libraryPartIndex; }
    virtual void setAngle(double angle);
    virtual void setOffset(const CadPoint& point);
    virtual void setRecordValue(std::int16_t value) { record.object.recordValue = value; }
    virtual void setSizeAbsolute(bool on) { record.object.flags[4] = on ? 1 : 0; }
    virtual void setMirrored(bool on) { record.object.flags[3] = on ? 1 : 0; }
    virtual std::int32_t clearOffset();
    // The host defaults of the type and variation replace the record; the part's fixed-size flag and
    // default sizes are taken.
    virtual void loadDefaultRecord();

    // ---- sizes: the record's A and B, times the part's defaults unless absolute ----
    double getA() override;
    double getB() override;
    void setA(double value) override;
    void setB(double value) override;

    // The creator registered for type 6.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

protected:
    // The record comes from the pool: an object writes its header and object part only, and marks it
    // whole where it may write more (the tool defaults, the writable accessor).
    PooledRecord recordSlot;
    hostapi::ElementRecord& record = recordSlot.get();
};

} // namespace kestrova
