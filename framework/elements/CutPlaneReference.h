#pragma once
// The markers on the floor plan that generate section views (type 25, SectionReference) and
// elevation views (type 33, ElevationReference). A marker knows the view database it generates, its
// section line (the SectionLineMemo part), its base elevation and top (absolute), its pen and the
// marker it is linked to. Parts 0 and 1 are the marker pen.
#include <cstdint>

#include "elements/Element.h"
#include "elements/SectionLineMemo.h"

namespace kestrova {

class Attribute;
class Pen;

class CutPlaneReference : public Element, public SectionLineMemo {
public:
    ~CutPlaneReference() override;

    // ---- Element ----
    Pen* getPen(int part) const override;
    void setPen(const Attribute& pen, int part) override;
    // The marker pen := the pen's index for parts 0 and 1; the index.
    virtual std::int32_t setPen(const Pen& pen, std::int32_t part);
    // The first point of the section line at the absolute base elevation; the origin without a line.
    CadPoint getPosition() const override;
    // The base elevation, absolute or above the home storey (the stored value without one).
    double getElevation(bool absolute) const override;
    double getHeight() const override;
    // Moves the section line so that its first point lands on the point in plan; the base elevation
    // becomes the point's z (absolute).
    void setPosition(const CadPoint& point) override;
    void setElevation(double value, bool absolute) override;
    // A new record holding the header (rewritten from the link, with its storey) and the marker part.
    hostapi::ElementRecord* makeHostRecord() const override;
    // The data block, then the section line when it is not loaded or not valid.
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    // The section line in a new record: mask 0x8000 for the section line (4 and 0x4000 for parameter and
    // coordinate handles, which a marker does not write); null for a line that is not valid.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }

    // ---- memo ----
    void fetch(std::uint64_t mask, MemoStore*& store) override;
    PolygonCounts getCountRecord() const override;

    // ---- own ----
    virtual bool isForward() const { return true; }
    // The linked marker, in this marker's drawing.
    virtual ElementLink getLinkedMarker() const;
    // The view database the marker generates.
    virtual Guid getDatabaseGuid() const { return Guid(record.cutPlane.databaseGuid); }
    // The plan angle (0 to 2 pi) of the section line's first segment, reversed when not forward; the
    // x axis's (0) without a valid line.
    virtual double getDirectionAngle() const;
    // top := base elevation + height.
    virtual void setHeight(double height);

protected:
    explicit CutPlaneReference(const ElementLink& link);
    CutPlaneReference(const hostapi::ElementRecord& source, const ElementLink& link);
    CutPlaneReference(const CutPlaneReference& other);
    // The host's defaults for the link's type and variation, with the has-memo flag set.
    void loadHostDefaults();

    hostapi::ElementRecord record;
};

class SectionReference : public CutPlaneReference {
public:
    static constexpr std::int16_t TypeCode = hostapi::elemtype::CutPlane;

    // A new marker of the link's type with the host's defaults.
    explicit SectionReference(const ElementLink& link = ElementLink(element_id(std::uint8_t(TypeCode)), 0));
    SectionReference(const hostapi::ElementRecord& record, const ElementLink& link) : CutPlaneReference(record, link) {}
    SectionReference(const SectionReference&) = default;
    SectionReference* clone() const override { return new SectionReference(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    virtual void loadDefaultRecord() { loadHostDefaults(); }
};

class ElevationReference : public CutPlaneReference {
public:
    static constexpr std::int16_t TypeCode = hostapi::elemtype::Elevation;

    explicit ElevationReference(const ElementLink& link = ElementLink(element_id(std::uint8_t(TypeCode)), 0));
    ElevationReference(const hostapi::ElementRecord& record, const ElementLink& link)
        : CutPlaneReference(record, link) {}
    ElevationReference(const ElevationReference&) = default;
    ElevationReference* clone() const override { return new ElevationReference(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    virtual void loadDefaultRecord() { loadHostDefaults(); }
};

} // namespace kestrova
