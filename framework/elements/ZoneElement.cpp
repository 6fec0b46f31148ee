#include "elements/ZoneElement.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "Src/Environment/Host.h"
#include "elements/ElementMemoStore.h"
#include "elements/ElementQuantities.h"
#include "elements/HeldRecordParts.h"
#include "geometry/CadPolygon.h"
#include "libraryparts/Library.h"
#include "model/AttributeDatabase.h"
#include "model/Finish.h"
#include "model/Pen.h"
#include "model/Storey.h"
#include "model/Views.h"

namespace kestrova {
namespace {

using namespace heldrecord;

constexpr std::uint64_t PolygonMask = hostapi::memomask::Polygon;

ElementLink zoneLink() {
    return ElementLink(element_id(std::uint8_t(ZoneElement::TypeCode)), 0);
}

ComponentLink asStamp(const ComponentLink& link) {
    return ComponentLink(link.index, hostapi::libtype::ZoneStamp, link.library);
}

hostapi::ElementRecord zonePart(const hostapi::ElementRecord& from) {
    hostapi::ElementRecord out;
    out.header = from.header;
    out.zone = from.zone;
    return out;
}

template <std::size_t N> String textOf(const std::uint16_t (&field)[N]) {
    std::size_t units = 0;
    while (units < N && field[units] != 0)
        ++units;
    return units ? String(field, unsigned(units * sizeof(std::uint16_t))) : String();
}

// The text's first N - 1 units at most (whole characters), the rest of the field zero.
template <std::size_t N> void setText(std::uint16_t (&field)[N], const String& text) {
    std::memset(field, 0, sizeof field);
    text.copyToUnicode(field, unsigned(sizeof field));
}

CadPoint planPoint(const hostapi::Coord& c, double z) {
    return CadPoint(c.x, c.y, z);
}

} // namespace

ZoneElement::ZoneElement(bool withMemo) : ComponentElem(zoneLink(), ComponentLink()) {
    auto* memo = withMemo ? new hostapi::ElementMemo : nullptr;
    std::unique_ptr<ElementMemoStore> store(memo ? new ElementMemoStore(memo) : nullptr);
    if (!loadHostElement(record, memo)) {
        record = hostapi::ElementRecord{};
        record.header.typeID = TypeCode;
    }
    record = zonePart(record);
    if (store) {
        ElementMemoStore* s = store.get();
        loadMemo(hostapi::memomask::All, s);
    }
    takeStampOfCategory(!withMemo);
}

ZoneElement::ZoneElement(const ZoneCategory& category)
    : ComponentElem(zoneLink(), ComponentLink(category.getStampName(), hostapi::libtype::ZoneStamp,
                                              Host::instance().getLibrary())) {
    reload();
    record.zone.category = category.getIndex().index;
    record.zone.libraryPartIndex = component.index;
}

ZoneElement::ZoneElement(const ComponentLink& stamp) : ZoneElement(zoneLink(), stamp) {}

ZoneElement::ZoneElement(const String& stampName, Library* library)
    : ZoneElement(
          ComponentLink(stampName, hostapi::libtype::ZoneStamp, library ? library : Host::instance().getLibrary())) {}

ZoneElement::ZoneElement(const hostapi::ElementRecord& source, const ElementLink& link)
    : ComponentElem(link, makeStampLink(AttributeLink(source.zone.category, ZoneCategory::TypeCode))),
      record(zonePart(source)) {
    record.zone.libraryPartIndex = component.index;
}

ZoneElement::ZoneElement(const ElementLink& link, const ComponentLink& stamp) : ComponentElem(link, asStamp(stamp)) {
    reload();
    record.zone.libraryPartIndex = component.index;
}

ZoneElement::ZoneElement(const ZoneElement& other)
    : ComponentElem(other), PolygonMemo(other), IFCMemo(other), record(other.record) {}

ZoneElement::~ZoneElement() = default;

Element* ZoneElement::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode ? new ZoneElement(record, link) : nullptr;
}

ComponentLink ZoneElement::makeStampLink(const AttributeLink& category) {
    String name;
    if (Specification* specification = Host::instance().getSpecification()) {
        std::unique_ptr<Attribute> attribute(specification->makeAttribute(category));
        if (const auto* zoneCategory = dynamic_cast<const ZoneCategory*>(attribute.get()))
            name = zoneCategory->getStampName();
    }
    return ComponentLink(name, hostapi::libtype::ZoneStamp, Host::instance().getLibrary());
}

void ZoneElement::takeStampOfCategory(bool flags) {
    const ComponentLink stamp = makeStampLink(AttributeLink(record.zone.category, ZoneCategory::TypeCode));
    record.zone.libraryPartIndex = stamp.index;
    setComponent(stamp, flags, flags);
}

// ---- quantities ----

double ZoneElement::zoneQuantity(double hostapi::ElementQuantity::Zone::*member) const {
    return quantity(link, &hostapi::ElementQuantity::zone, member);
}

std::int32_t ZoneElement::zoneCount(std::int32_t hostapi::ElementQuantity::Zone::*member) const {
    const hostapi::ElementQuantity probe;
    const auto* base = reinterpret_cast<const unsigned char*>(&probe);
    const std::size_t offset = std::size_t(reinterpret_cast<const unsigned char*>(&(probe.zone.*member)) - base);
    ElementQuantities q;
    ElementQuantities::requestMember(q.elementMask()[offset]);
    q.query(link);
    return q.getElementValues().zone.*member;
}

using Zone = hostapi::ElementQuantity::Zone;

double ZoneElement::getArea() const {
    return zoneQuantity(&Zone::area);
}
double ZoneElement::getVolume() const {
    return zoneQuantity(&Zone::volume);
}
double ZoneElement::getHolePerimeter() const {
    return zoneQuantity(&Zone::holePerimeter);
}
double ZoneElement::getQuantityA() const {
    return zoneQuantity(&Zone::quantityA);
}
double ZoneElement::getQuantityB() const {
    return zoneQuantity(&Zone::quantityB);
}
double ZoneElement::getQuantityC() const {
    return zoneCount(&Zone::quantityC);
}
double ZoneElement::getQuantityD() const {
    return zoneCount(&Zone::quantityD);
}
double ZoneElement::getQuantityE() const {
    return zoneQuantity(&Zone::quantityE);
}
double ZoneElement::getQuantityF() const {
    return zoneQuantity(&Zone::quantityF);
}
double ZoneElement::getQuantityG() const {
    return zoneQuantity(&Zone::quantityG);
}
double ZoneElement::getQuantityH() const {
    return zoneQuantity(&Zone::quantityH);
}
double ZoneElement::getQuantityI() const {
    return zoneQuantity(&Zone::quantityI);
}
double ZoneElement::getQuantityJ() const {
    return zoneQuantity(&Zone::quantityJ);
}
double ZoneElement::getQuantityK() const {
    return zoneQuantity(&Zone::quantityK);
}
double ZoneElement::getQuantityL() const {
    return zoneQuantity(&Zone::quantityL);
}
double ZoneElement::getQuantityM() const {
    return zoneQuantity(&Zone::quantityM);
}
double ZoneElement::getQuantityN() const {
    return zoneQuantity(&Zone::quantityN);
}
double ZoneElement::getQuantityO() const {
    return zoneQuantity(&Zone::quantityO);
}
double ZoneElement::getQuantityP() const {
    return zoneQuantity(&Zone::quantityP);
}
double ZoneElement::getQuantityQ() const {
    return zoneQuantity(&Zone::quantityQ);
}
double ZoneElement::getQuantityR() const {
    return zoneQuantity(&Zone::quantityR);
}
double ZoneElement::getQuantityS() const {
    return zoneQuantity(&Zone::quantityS);
}

int ZoneElement::getHoleCount() const {
    const CadPolygon* zone = PolygonMemo::getPolygon();
    return zone ? zone->getHoleCount() : 0;
}

double ZoneElement::getHoleArea() const {
    const CadPolygon* zone = PolygonMemo::getPolygon();
    double sum = 0.0;
    for (int i = 0; zone && i < zone->getHoleCount(); ++i)
        sum += std::fabs(zone->getHole(i)->getArea(false, false));
    return sum;
}

// ---- attributes ----

Pen* ZoneElement::getPen(int part) const {
    const hostapi::ZoneRecord& z = record.zone;
    const std::int16_t index = part == 0 || part == 1 ? z.pen
                               : part == 2            ? z.pen2
                               : part == 6            ? z.pen6
                               : part == 8            ? z.pen8
                                                      : 0;
    return new Pen(penOf(index));
}

Finish* ZoneElement::getFinish(int part) const {
    return new Finish(part == 0 || part == 1 ? record.zone.material : 0);
}

void ZoneElement::setPen(const Attribute& pen, int part) {
    const std::int16_t index = pen.getIndex().index;
    hostapi::ZoneRecord& z = record.zone;
    switch (part) {
    case 0:
        z.pen = z.pen6 = z.pen2 = z.pen8 = index;
        break;
    case 1:
        z.pen = index;
        break;
    case 2:
        z.pen2 = index;
        break;
    case 6:
        z.pen6 = index;
        break;
    case 8:
        z.pen8 = index;
        break;
    default:
        break;
    }
}

void ZoneElement::setFinish(const Attribute& finish, int part) {
    if (part == 0 || part == 1)
        record.zone.material = finish.getIndex().index;
}

// ---- placement ----

CadPoint ZoneElement::getPosition() const {
    const CadPolygon* zone = PolygonMemo::getPolygon();
    if (!zone || zone->getVertexCount() == 0)
        return getStampPosition();
    const PolyPoint& first = zone->vertexAt(0);
    return CadPoint(first.x, first.y, getElevation(true));
}

double ZoneElement::getElevation(bool absolute) const {
    double z = record.zone.level;
    if (absolute)
        if (const Storey* storey = getStorey())
            z += storey->getLevel();
    return z;
}

CadPolygon* ZoneElement::getFootprint() const {
    const CadPolygon* zone = PolygonMemo::getPolygon();
    return zone ? new CadPolygon(*zone) : nullptr;
}

void ZoneElement::setPosition(const CadPoint& point) {
    if (CadPolygon* zone = PolygonMemo::getPolygon()) {
        const CadPoint from = getPosition();
        *zone += CadPoint(point.x - from.x, point.y - from.y, 0.0);
    }
    setElevation(point.z, true);
}

void ZoneElement::setElevation(double value, bool absolute) {
    if (absolute)
        if (const Storey* storey = getStorey())
            value -= storey->getLevel();
    record.zone.level = value;
}

CadPoint ZoneElement::getSecondPoint() const {
    return planPoint(record.zone.secondPoint, getElevation(true));
}

CadPoint ZoneElement::getStampPosition() const {
    return planPoint(record.zone.stampPosition, getElevation(true));
}

void ZoneElement::setSecondPoint(const CadPoint& point) {
    record.zone.secondPoint = {point.x, point.y};
}

void ZoneElement::setStampPosition(const CadPoint& point) {
    record.zone.stampPosition = {point.x, point.y};
}

// ---- texts, category, storeys ----

String ZoneElement::getNumber() const {
    return textOf(record.zone.number);
}

String ZoneElement::getName() const {
    return textOf(record.zone.name);
}

void ZoneElement::setNumber(const String& text) {
    setText(record.zone.number, text);
}

void ZoneElement::setName(const String& text) {
    setText(record.zone.name, text);
}

void ZoneElement::setCategory(const ZoneCategory& category) {
    ParameterMemo::load(ParameterMemo::Mask);
    record.zone.category = category.getIndex().index;
    setComponent(makeStampLink(AttributeLink(record.zone.category, ZoneCategory::TypeCode)), true, true);
    record.zone.libraryPartIndex = component.index;
}

void ZoneElement::setComponent(const ComponentLink& link, bool resetSizes, bool keepValues) {
    record.zone.libraryPartIndex = link.index;
    ComponentElem::setComponent(asStamp(link), resetSizes, keepValues);
}

Storey* ZoneElement::getTopStorey() const {
    Plan* plan = Host::instance().getPlan();
    if (record.zone.topStoreyOffset == 0 || !plan)
        return nullptr;
    return plan->getStorey(std::int16_t(record.header.floorIndex + record.zone.topStoreyOffset));
}

void ZoneElement::setTopStorey(const Storey* storey) {
    const std::int16_t own = record.header.floorIndex;
    const bool above = Host::instance().getPlan() && storey && storey->getIndex().index > own;
    record.zone.topStoreyOffset = above ? storey->getIndex().index - own : 0;
}

void ZoneElement::reload() {
    record = zonePart(reloadRecord(link));
}

// ---- host record and memo ----

hostapi::ElementRecord* ZoneElement::makeHostRecord() const {
    auto* out = new hostapi::ElementRecord(zonePart(record));
    link.writeHostHeader(out->header, true);
    PolygonCounts counts;
    const_cast<ZoneElement*>(this)->computeCounts(counts);
    out->zone.polygon = {counts.coordinates, counts.contours, counts.arcs};
    return out;
}

PolygonCounts ZoneElement::getSourceCounts(MemoStore&) const {
    const hostapi::PolygonCountsRecord& c = record.zone.polygon;
    return PolygonCounts{c.coordinates, c.contours, c.arcs};
}

void ZoneElement::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    if (!memoSuppressed && (!PolygonMemo::isLoaded() || !PolygonMemo::isValid()))
        mask |= PolygonMask;
    ComponentElem::loadMemo(mask, store);
    if (!store)
        PolygonMemo::setLoaded(true);
    else if (mask & PolygonMask)
        PolygonMemo::readFrom(*store);
}

void ZoneElement::fetch(std::uint64_t mask, MemoStore*& store) {
    ElementMemoStore* own = dynamic_cast<ElementMemoStore*>(store);
    if (store && !own)
        return;
    loadMemo(mask, own);
    store = own;
}

hostapi::ElementMemo* ZoneElement::makeMemoRecord(std::uint64_t& mask) const {
    std::uint64_t parts = 0;
    hostapi::ElementMemo* made = ComponentElem::makeMemoRecord(parts);
    mask = 0;
    if (!made)
        return nullptr;
    ElementMemoStore store(made);
    if (!const_cast<ZoneElement*>(this)->PolygonMemo::writeTo(store))
        return nullptr;
    mask = parts;
    if (made->coords)
        mask |= PolygonMask;
    return store.release();
}

} // namespace kestrova
