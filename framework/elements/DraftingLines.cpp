#include "elements/DraftingLines.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "Src/Environment/Host.h"
#include "elements/ElementMemoStore.h"
#include "model/ArrowStyle.h"
#include "model/Drawing.h"
#include "model/ElementAreas.h"
#include "model/LineStyle.h"
#include "model/Pen.h"

namespace kestrova {
namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr std::int32_t ArrowPenPart = 17;

bool isLinePart(int part) {
    return part == 0 || part == 1;
}

Pen* shortPen(std::int16_t index) {
    return new Pen(AttributeLink(index, Pen::TypeCode));
}

} // namespace

Pen* linePen(std::int32_t pen, const hostapi::ArrowRecord& arrow, int part) {
    if (isLinePart(part))
        return extendedPen(pen);
    if (part == ArrowPenPart)
        return shortPen(arrow.arrowPen);
    return new Pen();
}

void setLinePen(std::int32_t& pen, hostapi::ArrowRecord& arrow, const Attribute& value, int part) {
    if (isLinePart(part))
        pen = extendedValue(value);
    else if (part == ArrowPenPart)
        arrow.arrowPen = value.getIndex().index;
}

LineStyle* lineStyleOf(std::int16_t lineType, int part) {
    return new LineStyle(isLinePart(part) ? std::int32_t(lineType) : 0);
}

void setLineStyleOf(std::int16_t& lineType, const Attribute& style, int part) {
    if (isLinePart(part))
        lineType = style.getIndex().index;
}

namespace {

hostapi::Coord toCoord(const CadPoint& point) {
    return hostapi::Coord{point.getX(), point.getY()};
}

} // namespace

Pen* extendedPen(std::int32_t value) {
    return new Pen(AttributeLink(AttributeIndex::fromInt(value & 0xFFFFFF), Pen::TypeCode));
}

std::int32_t extendedValue(const Attribute& pen) {
    const AttributeIndex index = pen.getIndex();
    return (std::int32_t(std::uint16_t(index.index)) | (std::int32_t(index.flag) << 16)) & 0xFFFFFF;
}

// ---- DraftingElement ----

DraftingElement::DraftingElement(const hostapi::ElementRecord& source, const ElementLink& link) : Element(link) {
    record.header = source.header;
}

DraftingElement::DraftingElement(std::int16_t type) : Element(ElementLink(element_id(type), 0)) {
    record.header.typeID = type;
}

hostapi::ElementRecord* DraftingElement::makeHostRecord() const {
    auto made = std::make_unique<hostapi::ElementRecord>();
    made->header = record.header;
    copyPart(record, *made);
    link.writeHostHeader(made->header, true);
    made->header.typeID = record.header.typeID; // a circle's link reports type 21
    return made.release();
}

void DraftingElement::loadHostDefaults(bool hasMemo) {
    hostapi::ElementRecord defaults;
    if (loadDefaults(defaults, nullptr)) {
        const std::int16_t type = record.header.typeID;
        record.header = defaults.header;
        record.header.typeID = type;
        copyPart(defaults, record);
    }
    record.header.hasMemo = hasMemo;
}

ElementMemoStore* DraftingElement::memoStoreFor(std::uint64_t mask, ElementMemoStore*& store) const {
    if (!store) {
        Drawing* drawing = link.getDrawing();
        hostapi::ElementMemo* memo = drawing ? drawing->loadElement(link, mask) : nullptr;
        if (memo)
            store = new ElementMemoStore(memo);
    }
    return store;
}

void DraftingElement::fetchMemo(std::uint64_t mask, MemoStore*& store) {
    ElementMemoStore* made = nullptr;
    loadMemo(mask, made);
    store = made;
}

void DraftingElement::fetchUnlessLoaded(Memo& part, std::uint64_t mask) {
    if (part.isLoaded())
        return;
    MemoStore* store = nullptr;
    part.fetch(mask, store);
    delete store;
}

// ---- LineElement ----

LineElement::LineElement(const hostapi::ElementRecord& source, const ElementLink& link) : LineParts(source, link) {
    record.line = source.line;
}

LineElement::LineElement() : LineParts(hostapi::elemtype::Line) {
    loadDefaultRecord();
}

Element* LineElement::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::Line ? new LineElement(record, link) : nullptr;
}

ArrowStyle* LineElement::getArrowStyle(int part) const {
    return isLinePart(part) ? new ArrowStyle(record.line.arrow) : nullptr;
}
void LineElement::setArrowStyle(const ArrowStyle& arrow, int part) {
    if (isLinePart(part))
        arrow.toHostArrow(record.line.arrow);
}

CadPoint LineElement::getPosition() const {
    return CadPoint(record.line.begin, 0.0);
}
void LineElement::setPosition(const CadPoint& point) {
    record.line.begin = toCoord(point);
}
CadPoint LineElement::getEndPoint() const {
    return CadPoint(record.line.end, 0.0);
}
void LineElement::setEndPoint(const CadPoint& point) {
    record.line.end = toCoord(point);
}

double LineElement::getFootprintPerimeter() const {
    return std::hypot(record.line.end.x - record.line.begin.x, record.line.end.y - record.line.begin.y);
}

CadPolygon* LineElement::getFootprint() const {
    auto polygon = std::make_unique<CadPolygon>(2, 0, false);
    polygon->addVertex(new PolyPoint(record.line.begin, 0.0, 0), kNotFound);
    polygon->addVertex(new PolyPoint(record.line.end, 0.0, 0), kNotFound);
    return polygon.release();
}

void LineElement::loadDefaultRecord() {
    loadHostDefaults(false);
    setPosition(CadPoint());
    setEndPoint(CadPoint());
}

// ---- Circle ----

Circle::Circle(const hostapi::ElementRecord& source, const ElementLink& link) : LineParts(source, link) {
    record.arc = source.arc;
}

Circle::Circle() : LineParts(hostapi::elemtype::Arc) {
    loadDefaultRecord();
}

Circle::Circle(const CadArc& arc) : Circle() {
    setFromArc(arc);
}

Circle::Circle(const ElementLink& link) : LineParts(hostapi::ElementRecord{}, link) {
    record.header.typeID = hostapi::elemtype::Arc;
    record.arc = hostapi::ArcRecord{};
    record.arc.radius = 0.0;
    record.arc.ratio = 0.0;
    record.arc.pen = 0;
    record.arc.lineType = 0;
}

Element* Circle::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    const std::int16_t type = record.header.typeID;
    return type == hostapi::elemtype::Arc || type == hostapi::elemtype::Circle ? new Circle(record, link) : nullptr;
}

void Circle::setPosition(const CadPoint& point) {
    record.arc.origin = toCoord(point);
}

double Circle::getFootprintPerimeter() const {
    return TwoPi * record.arc.radius;
}
double Circle::getFootprintArea() const {
    return std::numbers::pi * record.arc.radius * record.arc.radius;
}

bool Circle::isFullCircle() const {
    return std::fabs(std::remainder(record.arc.endAngle - record.arc.beginAngle, TwoPi)) <= 1e-5;
}

CadArc Circle::getArc() const {
    const bool reflected = record.arc.reflected;
    double sweep = TwoPi;
    if (!isFullCircle()) {
        const double a = reflected ? record.arc.beginAngle : record.arc.endAngle;
        const double b = reflected ? record.arc.endAngle : record.arc.beginAngle;
        sweep = std::fmod(a + TwoPi - b, TwoPi);
        if (sweep < 0.0)
            sweep += TwoPi;
    }
    return CadArc(getCentre(), record.arc.radius, reflected ? -sweep : sweep, record.arc.beginAngle,
                  Vector3(0.0, 0.0, 1.0));
}

CadPolygon* Circle::getFootprint() const {
    const CadArc arc = getArc();
    const bool full = isFullCircle();
    auto polygon = std::make_unique<CadPolygon>(2, 0, full);
    const CadPoint start = arc.getStartPoint();
    if (full) {
        const double half = arc.getSweep() / 2.0;
        const CadArc first(arc.getCentre(), arc.getRadius(), half, arc.getStartAngle(), arc.getNormal());
        polygon->addVertex(new PolyPoint(start, half, 0), kNotFound);
        polygon->addVertex(new PolyPoint(first.getEndPoint(), half, 0), kNotFound);
    } else {
        polygon->addVertex(new PolyPoint(start, 0.0, 0), kNotFound);
        polygon->addVertex(new PolyPoint(arc.getEndPoint()), kNotFound);
    }
    return polygon.release();
}

void Circle::setFromArc(const CadArc& arc) {
    record.arc.origin = toCoord(arc.getCentre());
    record.arc.radius = arc.getRadius();
    record.arc.beginAngle = arc.getStartAngle();
    record.arc.endAngle = arc.getStartAngle() + arc.getSweep();
    record.arc.ratio = 1.0;
    record.arc.reflected = false;
}

void Circle::loadDefaultRecord() {
    loadHostDefaults(false);
    record.arc.origin = hostapi::Coord{};
    record.arc.radius = 1.0;
    record.arc.mainAxisAngle = 0.0;
    record.arc.ratio = 1.0;
}

// ---- DraftingPolygon ----

CadPolygon* DraftingPolygon::getFootprint() const {
    const CadPolygon* outline = PolygonMemo::getPolygon();
    return outline ? outline->clone() : nullptr;
}

void DraftingPolygon::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    if (!(hostapi::memomask::forRead(mask) & hostapi::memomask::Polygon))
        return;
    if (memoStoreFor(hostapi::memomask::Polygon, store))
        PolygonMemo::readFrom(*store);
}

bool DraftingPolygon::load(std::uint64_t mask) {
    fetchUnlessLoaded(*this, mask);
    return isLoaded() && PolygonMemo::isValid();
}

void DraftingPolygon::fetch(std::uint64_t mask, MemoStore*& store) {
    fetchMemo(mask, store);
}

PolygonCounts DraftingPolygon::getSourceCounts(MemoStore&) const {
    const hostapi::PolygonCountsRecord& c = polygonCounts();
    return PolygonCounts{c.coordinates, c.contours, c.arcs};
}

bool DraftingPolygon::prepareStore(const PolygonCounts& written, MemoStore&) {
    hostapi::PolygonCountsRecord& c = polygonCounts();
    c = hostapi::PolygonCountsRecord{written.coordinates, written.contours, written.arcs};
    return true;
}

// The memo part writes through a store of its own object: writing gives the outline unique vertex
// ids and counts, which the element keeps as the host would.
hostapi::ElementMemo* DraftingPolygon::makeMemoRecord(std::uint64_t& mask) const {
    mask = 0;
    auto* self = const_cast<DraftingPolygon*>(this);
    if (!self->PolygonMemo::getPolygon())
        return nullptr;
    ElementMemoStore store;
    if (!self->PolygonMemo::writeTo(store) || !store.getTarget().coords)
        return nullptr;
    mask = hostapi::memomask::Polygon;
    return store.release();
}

hostapi::ElementRecord* DraftingPolygon::makeHostRecord() const {
    auto* self = const_cast<DraftingPolygon*>(this);
    PolygonCounts written;
    self->computeCounts(written);
    self->polygonCounts() = hostapi::PolygonCountsRecord{written.coordinates, written.contours, written.arcs};
    return DraftingElement::makeHostRecord();
}

// ---- PolyLine ----

PolyLine::PolyLine(const hostapi::ElementRecord& source, const ElementLink& link) : LineParts(source, link) {
    record.polyLine = source.polyLine;
}

PolyLine::PolyLine(CadPolygon* polygon) : LineParts(hostapi::elemtype::PolyLine) {
    std::unique_ptr<CadPolygon> owned(polygon);
    loadDefaultRecord();
    if (owned)
        setPolygon(owned.release());
}

Element* PolyLine::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::PolyLine ? new PolyLine(record, link) : nullptr;
}

void PolyLine::loadDefaultRecord() {
    loadHostDefaults(true);
}

// ---- Spline ----

Spline::Spline(const hostapi::ElementRecord& source, const ElementLink& link) : LineParts(source, link) {
    record.spline = source.spline;
}

Spline::Spline(CadPolygon* polygon) : LineParts(hostapi::elemtype::Spline) {
    std::unique_ptr<CadPolygon> owned(polygon);
    loadDefaultRecord();
    if (owned)
        setPolygon(owned.release());
}

Element* Spline::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::Spline ? new Spline(record, link) : nullptr;
}

ArrowStyle* Spline::getArrowStyle(int part) const {
    return isLinePart(part) ? new ArrowStyle(record.spline.arrow) : nullptr;
}
void Spline::setArrowStyle(const ArrowStyle& arrow, int part) {
    if (isLinePart(part))
        arrow.toHostArrow(record.spline.arrow);
}
void Spline::loadDefaultRecord() {
    loadHostDefaults(true);
}

// ---- Hotspot ----

Hotspot::Hotspot(const hostapi::ElementRecord& source, const ElementLink& link) : DraftingElement(source, link) {
    record.hotspot = source.hotspot;
}

Hotspot::Hotspot() : DraftingElement(hostapi::elemtype::Hotspot) {
    loadDefaultRecord();
}

Element* Hotspot::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::Hotspot ? new Hotspot(record, link) : nullptr;
}

Pen* Hotspot::getPen(int part) const {
    return isLinePart(part) ? shortPen(record.hotspot.pen) : new Pen();
}
void Hotspot::setPen(const Attribute& pen, int part) {
    if (isLinePart(part))
        record.hotspot.pen = pen.getIndex().index;
}
void Hotspot::setPosition(const CadPoint& point) {
    record.hotspot.position = toCoord(point);
}
void Hotspot::loadDefaultRecord() {
    loadHostDefaults(false);
    setPosition(CadPoint());
}

} // namespace kestrova
