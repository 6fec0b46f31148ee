#pragma once
// The linear drafting elements: lines (host type 19), arcs and circles (21, 22; both report 21),
// polylines (20), splines (23) and hotspots (24). Each keeps the header and its own part of the host
// record. Line-like records hold extended pen values: the Pen comes from the low 16 bits, marked
// extended (its index flag set) when the value exceeds 0xFFFF, and setters store the value masked to
// 24 bits. Part codes: 0 and 1 the element's lines, 17 the arrow pen.
#include <cstdint>

#include "elements/Element.h"
#include "elements/PolygonMemo.h"
#include "geometry/CadArc.h"
#include "geometry/CadPolygon.h"

namespace kestrova {

class ArrowStyle;
class Attribute;
class LineStyle;
class Pen;

// The Pen of an extended pen value (the caller owns it): the index from the low 16 bits, the byte
// above as its index flag, which marks it extended.
Pen* extendedPen(std::int32_t value);
// The extended pen value of a pen, masked to 24 bits.
std::int32_t extendedValue(const Attribute& pen);

// The drafting element base: the record copy (header and the type's part) and the host defaults.
class DraftingElement : public Element {
public:
    const hostapi::ElementRecord& getHostRecord() const override { return record; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record; }
    // A new record holding the header (rewritten from the link) and the type's part.
    hostapi::ElementRecord* makeHostRecord() const override;

protected:
    DraftingElement(const hostapi::ElementRecord& source, const ElementLink& link);
    // A new element of the type: the host's defaults for it.
    explicit DraftingElement(std::int16_t type);
    DraftingElement(const DraftingElement&) = default;
    DraftingElement& operator=(const DraftingElement&) = default;
    // The host's default record of the link's type and variation, its part copied; the header's memo
    // flag as given. Without host defaults the record's own defaults stay.
    void loadHostDefaults(bool hasMemo);
    // The store memo parts read from: the given one, else a new one over the drawing's memo record of
    // the mask, handed back through store (the caller deletes it); null without a drawing or record.
    ElementMemoStore* memoStoreFor(std::uint64_t mask, ElementMemoStore*& store) const;
    // A memo part's fetch: loadMemo with a store of its own, handed back (the caller deletes it).
    void fetchMemo(std::uint64_t mask, MemoStore*& store);
    // Fetches the part only while it is not loaded, so that what the program gave is not read over.
    static void fetchUnlessLoaded(Memo& part, std::uint64_t mask);
    // Copies the type's part of one record into another.
    virtual void copyPart(const hostapi::ElementRecord& from, hostapi::ElementRecord& to) const = 0;

    hostapi::ElementRecord record;
};

// The pen, line type and arrow-pen parts of a line-like record (line, arc, polyline, spline): parts
// 0 and 1 the pen and line type, 17 the arrow pen; other parts an empty pen and line type 0.
Pen* linePen(std::int32_t pen, const hostapi::ArrowRecord& arrow, int part);
void setLinePen(std::int32_t& pen, hostapi::ArrowRecord& arrow, const Attribute& value, int part);
LineStyle* lineStyleOf(std::int16_t lineType, int part);
void setLineStyleOf(std::int16_t& lineType, const Attribute& style, int part);

template <class Base, class Part, Part hostapi::ElementRecord::*member> class LineParts : public Base {
public:
    Pen* getPen(int part) const override { return linePen(linePart().pen, linePart().arrow, part); }
    LineStyle* getLineStyle(int part) const override { return lineStyleOf(linePart().lineType, part); }
    void setPen(const Attribute& pen, int part) override { setLinePen(linePart().pen, linePart().arrow, pen, part); }
    void setLineStyle(const Attribute& style, int part) override { setLineStyleOf(linePart().lineType, style, part); }

protected:
    using Base::Base;
    Part& linePart() { return this->record.*member; }
    const Part& linePart() const { return this->record.*member; }
    void copyPart(const hostapi::ElementRecord& from, hostapi::ElementRecord& to) const override {
        to.*member = from.*member;
    }
};

class LineElement : public LineParts<DraftingElement, hostapi::LineRecord, &hostapi::ElementRecord::line> {
public:
    LineElement(const hostapi::ElementRecord& record, const ElementLink& link);
    LineElement();
    LineElement* clone() const override { return new LineElement(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    ArrowStyle* getArrowStyle(int part) const override;
    void setArrowStyle(const ArrowStyle& arrow, int part) override;
    CadPoint getPosition() const override;
    void setPosition(const CadPoint& point) override;
    double getLength() const override { return getFootprintPerimeter(); }
    double getFootprintPerimeter() const override;
    // The open polygon start, end (the caller owns it).
    CadPolygon* getFootprint() const override;

    virtual bool getLineFlag() const { return record.line.lineFlag; }
    virtual void setLineFlag(bool on) { record.line.lineFlag = on; }
    virtual CadPoint getEndPoint() const;
    virtual void setEndPoint(const CadPoint& point);
    // The host's defaults with both points at the origin.
    virtual void loadDefaultRecord();

protected:
    void copyPart(const hostapi::ElementRecord& from, hostapi::ElementRecord& to) const override {
        to.line = from.line;
    }
};

class Circle : public LineParts<DraftingElement, hostapi::ArcRecord, &hostapi::ElementRecord::arc> {
public:
    Circle(const hostapi::ElementRecord& record, const ElementLink& link);
    // A new circle: centre at the origin, radius 1.
    Circle();
    // A new arc or circle along the arc.
    explicit Circle(const CadArc& arc);
    // A circle of the link whose record part is zero-filled.
    explicit Circle(const ElementLink& link);
    Circle* clone() const override { return new Circle(*this); }
    // Takes arcs (21) and circles (22).
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    std::int16_t getTypeID() const override { return hostapi::elemtype::Arc; }
    CadPoint getPosition() const override { return getCentre(); }
    void setPosition(const CadPoint& point) override;
    // Those of the whole circle, whatever the angles and the ratio.
    double getFootprintPerimeter() const override;
    double getFootprintArea() const override;
    // Start point and end point carrying the sweep; a full circle is closed, its two vertices the
    // start and the point opposite, each carrying half the sweep.
    CadPolygon* getFootprint() const override;

    virtual bool getLineFlag() const { return record.arc.lineFlag; }
    virtual void setLineFlag(bool on) { record.arc.lineFlag = on; }
    // Sweep from the begin angle: counter-clockwise to the end angle, clockwise when reflected; a
    // full circle sweeps 2 pi (-2 pi reflected).
    virtual CadArc getArc() const;
    virtual CadPoint getCentre() const { return CadPoint(record.arc.origin, 0.0); }
    virtual double getRadius() const { return record.arc.radius; }
    virtual double getBeginAngle() const { return record.arc.beginAngle; }
    virtual double getEndAngle() const { return record.arc.endAngle; }
    virtual double getRatio() const { return record.arc.ratio; }
    virtual bool isReflected() const { return record.arc.reflected; }
    // Begin and end angles equal modulo 2 pi (within 1e-5).
    virtual bool isFullCircle() const;
    // Centre, radius, begin angle, end angle = begin + sweep (not reduced), ratio 1, not reflected.
    virtual void setFromArc(const CadArc& arc);
    virtual void setRadius(double value) { record.arc.radius = value; }
    virtual void setBeginAngle(double value) { record.arc.beginAngle = value; }
    virtual void setEndAngle(double value) { record.arc.endAngle = value; }
    virtual void setRatio(double value) { record.arc.ratio = value; }
    virtual void setReflected(bool on) { record.arc.reflected = on; }
    virtual void loadDefaultRecord();
};

// The polyline and spline base: the outline in a polygon memo (mask 1) whose counts go into the
// record's polygon member.
class DraftingPolygon : public DraftingElement, public PolygonMemo {
public:
    // Element and memo part share one isValid: it answers the memo part's (an outline is held and
    // sound), which the memo's reads and writes rely on; the link's validity is getLink().isValid().
    bool isValid() const override { return PolygonMemo::isValid(); }
    // Fetches only a memo not loaded yet, so that an outline the program gave is not read over.
    bool load(std::uint64_t mask) override;
    CadPolygon* getFootprint() const override;
    void loadMemo(std::uint64_t mask, ElementMemoStore*& store) override;
    // The vertices in a new memo record and mask 1; null (mask 0) without an outline.
    hostapi::ElementMemo* makeMemoRecord(std::uint64_t& mask) const override;
    // The record with the outline's polygon counts.
    hostapi::ElementRecord* makeHostRecord() const override;

    void fetch(std::uint64_t mask, MemoStore*& store) override;
    PolygonCounts getSourceCounts(MemoStore& store) const override;
    bool prepareStore(const PolygonCounts& written, MemoStore& store) override;

protected:
    DraftingPolygon(const hostapi::ElementRecord& source, const ElementLink& link) : DraftingElement(source, link) {}
    explicit DraftingPolygon(std::int16_t type) : DraftingElement(type) {}
    DraftingPolygon(const DraftingPolygon&) = default;
    virtual hostapi::PolygonCountsRecord& polygonCounts() = 0;
    virtual const hostapi::PolygonCountsRecord& polygonCounts() const = 0;
};

class PolyLine : public LineParts<DraftingPolygon, hostapi::PolyLineRecord, &hostapi::ElementRecord::polyLine> {
public:
    PolyLine(const hostapi::ElementRecord& record, const ElementLink& link);
    // A new polyline; the polygon (may be null) becomes its outline (ownership passes).
    explicit PolyLine(CadPolygon* polygon = nullptr);
    PolyLine* clone() const override { return new PolyLine(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    bool isClosed() const override { return false; }

    virtual bool getLineFlag() const { return record.polyLine.lineFlag; }
    virtual void setLineFlag(bool on) { record.polyLine.lineFlag = on; }
    virtual void loadDefaultRecord();

protected:
    hostapi::PolygonCountsRecord& polygonCounts() override { return record.polyLine.polygon; }
    const hostapi::PolygonCountsRecord& polygonCounts() const override { return record.polyLine.polygon; }
};

class Spline : public LineParts<DraftingPolygon, hostapi::SplineRecord, &hostapi::ElementRecord::spline> {
public:
    Spline(const hostapi::ElementRecord& record, const ElementLink& link);
    explicit Spline(CadPolygon* polygon = nullptr);
    Spline* clone() const override { return new Spline(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    ArrowStyle* getArrowStyle(int part) const override;
    void setArrowStyle(const ArrowStyle& arrow, int part) override;
    bool isClosed() const override { return record.spline.closed; }

    virtual void setSplineFlag(bool on) { record.spline.splineFlag = on; }
    virtual void setClosed(bool on) { record.spline.closed = on; }
    virtual void loadDefaultRecord();

protected:
    hostapi::PolygonCountsRecord& polygonCounts() override { return record.spline.polygon; }
    const hostapi::PolygonCountsRecord& polygonCounts() const override { return record.spline.polygon; }
};

class Hotspot : public DraftingElement {
public:
    Hotspot(const hostapi::ElementRecord& record, const ElementLink& link);
    Hotspot();
    Hotspot* clone() const override { return new Hotspot(*this); }
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // A plain pen index.
    Pen* getPen(int part) const override;
    void setPen(const Attribute& pen, int part) override;
    CadPoint getPosition() const override { return CadPoint(record.hotspot.position, 0.0); }
    void setPosition(const CadPoint& point) override;
    double getFootprintPerimeter() const override { return 0.0; }
    virtual void loadDefaultRecord();

protected:
    void copyPart(const hostapi::ElementRecord& from, hostapi::ElementRecord& to) const override {
        to.hotspot = from.hotspot;
    }
};

} // namespace kestrova
