#include "elements/Dimension.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "elements/DimensionNames.h"
#include "elements/ElementMemoStore.h"
#include "geometry/LinearEquation.h"
#include "geometry/Rotater.h"
#include "model/ArrowStyle.h"
#include "shipping/TextStyle.h"

namespace kestrova {
namespace {

constexpr const char* MarkerNames[] = {"crossLine",     "emptyCircle",   "slash60",      "openArrow30", "closedArrow30",
                                       "filledArrow30", "slash45",       "crossCircle",  "openArrow90", "closedArrow90",
                                       "filledArrow90", "filledCircle",  "pepitaCircle", "doubleLine",  "openArrow60",
                                       "closedArrow60", "filledArrow60", "slash75"};
constexpr const char* PositionNames[] = {"above", "within", "below"};
constexpr const char* AlignmentNames[] = {"parallel", "horizontal", "vertical", "general", "radial", "arc"};
constexpr const char* AppearanceNames[] = {"normal", "cumulative", "baseline", "elevation"};

constexpr int FramePenPart = 2;
constexpr int BackgroundPenPart = 8;
constexpr int TextPenPart = 16;
constexpr int MarkerPenPart = 17;
// The arrow kind of a dimension marker.
constexpr std::int32_t MarkerArrowKind = 12;

bool isLinePart(int part) {
    return part == 0 || part == 1;
}

Pen* penOf(std::int32_t index) {
    return new Pen(AttributeLink(std::int16_t(index), Pen::TypeCode));
}

// The pens every dimension kind has: line, text and (with a marker) marker, by part; null for a part
// the kind does not answer.
struct Pens {
    std::int32_t* line;
    std::int16_t* text;
    std::int16_t* marker; // null: no marker
};

Pen* getPens(const Pens& p, int part) {
    if (isLinePart(part))
        return penOf(*p.line);
    if (part == TextPenPart)
        return penOf(*p.text);
    if (part == MarkerPenPart && p.marker)
        return penOf(*p.marker);
    return nullptr;
}

// Part 0 sets the line, text and marker pens; the pen index is stored as it is.
void setPens(const Pens& p, const Attribute& pen, int part) {
    const std::int16_t index = pen.getIndex().index;
    if (part == 0 && p.marker)
        *p.marker = index;
    if (part == 0 || part == TextPenPart)
        *p.text = index;
    if (isLinePart(part))
        *p.line = index;
    if (part == MarkerPenPart && p.marker)
        *p.marker = index;
}

ArrowStyle* markerStyle(const hostapi::ArrowRecord& marker, int part) {
    if (!isLinePart(part))
        return nullptr;
    auto* style = new ArrowStyle(MarkerArrowKind);
    style->setArrowType(marker.arrowType);
    style->setPen(Pen(AttributeLink(marker.arrowPen, Pen::TypeCode)));
    style->setSize(marker.arrowSize);
    return style;
}

void setMarkerStyle(hostapi::ArrowRecord& marker, const ArrowStyle& arrow, int part) {
    if (isLinePart(part))
        arrow.toHostArrow(marker);
}

TextStyle* textStyleOf(const hostapi::CompactTextRecord& text, int part) {
    return isLinePart(part) ? new TextStyle(text) : nullptr;
}

void setTextStyleOf(hostapi::CompactTextRecord& text, const TextStyle& style, int part) {
    if (isLinePart(part))
        text = style.makeCompactRecord();
}

} // namespace

const char* Dimension::markerTypeName(std::int32_t type) {
    return dimensionnames::nameOf(MarkerNames, type);
}
bool Dimension::markerTypeFromName(const char* name, MarkerType& type) {
    return dimensionnames::codeOf(MarkerNames, name, type);
}
const char* LinearDimension::textPositionName(std::int32_t value) {
    return dimensionnames::nameOf(PositionNames, value);
}
bool LinearDimension::textPositionFromName(const char* name, TextPosition& value) {
    return dimensionnames::codeOf(PositionNames, name, value);
}
const char* LinearDimension::textAlignmentName(std::int32_t value) {
    return dimensionnames::nameOf(AlignmentNames, value);
}
bool LinearDimension::textAlignmentFromName(const char* name, TextAlignment& value) {
    return dimensionnames::codeOf(AlignmentNames, name, value);
}
const char* LinearDimension::textAppearanceName(std::int32_t value) {
    return dimensionnames::nameOf(AppearanceNames, value);
}
bool LinearDimension::textAppearanceFromName(const char* name, TextAppearance& value) {
    return dimensionnames::codeOf(AppearanceNames, name, value);
}

hostapi::ElementRecord* Dimension::makeRecordWithoutMemo() const {
    hostapi::ElementRecord* made = DraftingElement::makeHostRecord();
    made->header.hasMemo = false;
    return made;
}

// ---- LinearDimension ----

LinearDimension::LinearDimension(const hostapi::ElementRecord& source, const ElementLink& link)
    : Dimension(source, link) {
    record.dimension = source.dimension;
}

LinearDimension::LinearDimension() : Dimension(hostapi::elemtype::Dimension) {
    loadDefaultRecord();
}

Element* LinearDimension::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::Dimension ? new LinearDimension(record, link) : nullptr;
}

Pen* LinearDimension::getPen(int part) const {
    hostapi::LinearDimensionRecord& d = const_cast<LinearDimension*>(this)->dim();
    if (Pen* pen = getPens({&d.linePen, &d.text.penIndex, &d.marker.arrowPen}, part))
        return pen;
    if (part == FramePenPart)
        return penOf(d.framePen);
    if (part == BackgroundPenPart)
        return penOf(d.backgroundPen);
    return new Pen();
}

void LinearDimension::setPen(const Attribute& pen, int part) {
    hostapi::LinearDimensionRecord& d = dim();
    setPens({&d.linePen, &d.text.penIndex, &d.marker.arrowPen}, pen, part);
    if (part == FramePenPart)
        d.framePen = pen.getIndex().index;
    else if (part == BackgroundPenPart)
        d.backgroundPen = pen.getIndex().index;
}

TextStyle* LinearDimension::getTextStyle(int part) const {
    return textStyleOf(dim().text, part);
}

void LinearDimension::setTextStyle(const TextStyle& style, int part) {
    setTextStyleOf(dim().text, style, part);
}

// The marker with its three option bytes: the first as it is, the other two as flags.
ArrowStyle* LinearDimension::getArrowStyle(int part) const {
    ArrowStyle* style = markerStyle(dim().marker, part);
    if (style) {
        const std::uint8_t* options = dim().markerOptions;
        style->setExtraByte(0, options[0]);
        style->setExtraByte(1, options[1] != 0);
        style->setExtraByte(2, options[2] != 0);
    }
    return style;
}

void LinearDimension::setArrowStyle(const ArrowStyle& arrow, int part) {
    if (!isLinePart(part))
        return;
    setMarkerStyle(dim().marker, arrow, part);
    std::copy(arrow.getExtraBytes(), arrow.getExtraBytes() + 3, dim().markerOptions);
}

void LinearDimension::setPosition(const CadPoint& point) {
    dim().referencePoint = projectPoints(point).toCoord();
}

std::uint8_t LinearDimension::setOptionBit(bool on) {
    const std::uint8_t was = dim().optionByte;
    dim().optionByte = on ? std::uint8_t(was | 2) : std::uint8_t(was & ~2);
    return was;
}

void LinearDimension::setDirection(const CadPoint& vector, bool snap, double tolerance) {
    if (std::fabs(vector.x) <= tolerance && std::fabs(vector.y) <= tolerance)
        return;
    hostapi::LinearDimensionRecord& d = dim();
    d.textAlignment = parallel;
    if (snap) {
        constexpr double Pi = std::numbers::pi;
        const auto sign = [tolerance](double v) { return std::fabs(v) <= tolerance ? 0.0 : (v > 0 ? 1.0 : -1.0); };
        const double a = std::fmod(CadPoint().angleTo(vector), Pi);
        if (std::fabs(a - Pi / 2) <= tolerance) {
            d.textAlignment = vertical;
            d.direction = {0.0, sign(vector.y)};
        } else if (std::fabs(std::fmod(a + Pi / 2, Pi) - Pi / 2) <= tolerance) {
            d.textAlignment = horizontal;
            d.direction = {sign(vector.x), 0.0};
        }
    }
    if (d.textAlignment == parallel)
        d.direction = vector.toCoord();
    reproject();
}

void LinearDimension::addPoint(DimensionPoint* point, bool inherit) {
    if (!point)
        return;
    if (!point->isFound()) {
        delete point;
        return;
    }
    if (inherit) {
        point->setWitnessType(getWitnessType());
        point->setWitnessSize(getWitnessSize());
    }
    DimensionMemo::insertPoint(point, SIZE_MAX);
    reproject();
}

CadPoint LinearDimension::projectPoints(const CadPoint& through) {
    const std::size_t count = getPointCount();
    if (count == 0)
        return CadPoint();
    const double angle = CadPoint().angleTo(CadPoint(dim().direction, 0.0));
    const LinearEquation line(angle, through);
    const ZRotater along(-angle, 1e-5);
    // Equal keys keep the memo's order: a multimap inserts behind the equal keys it holds.
    std::multimap<double, DimensionPoint*> ordered;
    for (std::size_t i = 0; i < count; ++i) {
        DimensionPoint* point = points[i];
        if (!point)
            continue;
        const CadPoint foot = line.getClosestPoint(point->getPosition());
        point->setProjection(foot);
        CadPoint turned = foot;
        along.rotatePoint(turned);
        ordered.emplace(turned.x, point);
    }
    DimensionMemo::clear(true);
    for (const auto& [key, point] : ordered)
        DimensionMemo::insertPoint(point, points.size());
    dim().pointCount = std::int32_t(points.size());
    if (points.empty())
        return CadPoint();
    dim().referencePoint = points[0]->getProjection().toCoord();
    return points[0]->getProjection();
}

void LinearDimension::setPoint(DimensionPoint* point, std::size_t index) {
    DimensionMemo::setPoint(point, index);
    reproject();
}

void LinearDimension::insertPoint(DimensionPoint* point, std::size_t index) {
    DimensionMemo::insertPoint(point, index);
    reproject();
}

void LinearDimension::removePoint(std::size_t index) {
    DimensionMemo::removePoint(index);
    reproject();
}

void LinearDimension::clear(bool detach) {
    DimensionMemo::clear(detach);
    dim().pointCount = 0;
}

void LinearDimension::fetch(std::uint64_t mask, MemoStore*& store) {
    ElementMemoStore* made = nullptr;
    loadMemo(mask, made);
    store = made;
}

void LinearDimension::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    if (!memoSuppressed && (!isLoaded() || !DimensionMemo::isValid()))
        mask |= getMemoMask();
    if (!(hostapi::memomask::forRead(mask) & hostapi::memomask::DimensionPoints))
        return;
    if (!memoStoreFor(mask, store)) {
        setLoaded(true); // no host memo: the points held stay
        return;
    }
    DimensionMemo::readFrom(*store);
}

hostapi::ElementMemo* LinearDimension::makeMemoRecord(std::uint64_t& mask) const {
    mask = 0;
    ElementMemoStore store;
    if (!const_cast<LinearDimension*>(this)->DimensionMemo::writeTo(store))
        return nullptr;
    hostapi::ElementMemo* made = store.release();
    if (made->dimensionPoints)
        mask = getMemoMask();
    return made;
}

void LinearDimension::loadDefaultRecord() {
    loadHostDefaults(true);
}

// ---- AngularDimension ----

AngularDimension::AngularDimension(const hostapi::ElementRecord& source, const ElementLink& link)
    : Dimension(source, link) {
    record.dimension = source.dimension;
}

AngularDimension::AngularDimension() : Dimension(hostapi::elemtype::AngleDimension) {
    loadDefaultRecord();
}

Element* AngularDimension::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::AngleDimension ? new AngularDimension(record, link) : nullptr;
}

Pen* AngularDimension::getPen(int part) const {
    hostapi::AngularDimensionRecord& d = const_cast<AngularDimension*>(this)->dim();
    Pen* pen = getPens({&d.linePen, &d.text.penIndex, &d.marker.arrowPen}, part);
    return pen ? pen : new Pen();
}

void AngularDimension::setPen(const Attribute& pen, int part) {
    hostapi::AngularDimensionRecord& d = dim();
    setPens({&d.linePen, &d.text.penIndex, &d.marker.arrowPen}, pen, part);
}

TextStyle* AngularDimension::getTextStyle(int part) const {
    return textStyleOf(dim().text, part);
}
void AngularDimension::setTextStyle(const TextStyle& style, int part) {
    setTextStyleOf(dim().text, style, part);
}
ArrowStyle* AngularDimension::getArrowStyle(int part) const {
    return markerStyle(dim().marker, part);
}
void AngularDimension::setArrowStyle(const ArrowStyle& arrow, int part) {
    setMarkerStyle(dim().marker, arrow, part);
}

void AngularDimension::setPosition(const CadPoint& point) {
    const double dx = point.x - dim().base[0].location.x, dy = point.y - dim().base[0].location.y;
    for (hostapi::DimensionBaseRecord& base : dim().base) {
        base.location.x += dx;
        base.location.y += dy;
    }
}

void AngularDimension::loadDefaultRecord() {
    loadHostDefaults(true);
}

// ---- RadialDimension ----

RadialDimension::RadialDimension(const hostapi::ElementRecord& source, const ElementLink& link)
    : Dimension(source, link) {
    record.dimension = source.dimension;
}

RadialDimension::RadialDimension() : Dimension(hostapi::elemtype::RadialDimension) {
    loadDefaultRecord();
}

Element* RadialDimension::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::RadialDimension ? new RadialDimension(record, link) : nullptr;
}

Pen* RadialDimension::getPen(int part) const {
    hostapi::RadialDimensionRecord& d = const_cast<RadialDimension*>(this)->dim();
    Pen* pen = getPens({&d.linePen, &d.text.penIndex, &d.marker.arrowPen}, part);
    return pen ? pen : new Pen();
}

void RadialDimension::setPen(const Attribute& pen, int part) {
    hostapi::RadialDimensionRecord& d = dim();
    setPens({&d.linePen, &d.text.penIndex, &d.marker.arrowPen}, pen, part);
}

TextStyle* RadialDimension::getTextStyle(int part) const {
    return textStyleOf(dim().text, part);
}
void RadialDimension::setTextStyle(const TextStyle& style, int part) {
    setTextStyleOf(dim().text, style, part);
}
ArrowStyle* RadialDimension::getArrowStyle(int part) const {
    return markerStyle(dim().marker, part);
}
void RadialDimension::setArrowStyle(const ArrowStyle& arrow, int part) {
    setMarkerStyle(dim().marker, arrow, part);
}

void RadialDimension::loadDefaultRecord() {
    loadHostDefaults(true);
}

// ---- LevelDimension ----

LevelDimension::LevelDimension(const hostapi::ElementRecord& source, const ElementLink& link)
    : Dimension(source, link) {
    record.dimension = source.dimension;
}

LevelDimension::LevelDimension() : Dimension(hostapi::elemtype::LevelDimension) {
    loadDefaultRecord();
}

Element* LevelDimension::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::LevelDimension ? new LevelDimension(record, link) : nullptr;
}

Pen* LevelDimension::getPen(int part) const {
    hostapi::LevelDimensionRecord& d = const_cast<LevelDimension*>(this)->dim();
    Pen* pen = getPens({&d.linePen, &d.text.penIndex, nullptr}, part);
    return pen ? pen : new Pen();
}

void LevelDimension::setPen(const Attribute& pen, int part) {
    hostapi::LevelDimensionRecord& d = dim();
    setPens({&d.linePen, &d.text.penIndex, nullptr}, pen, part);
}

TextStyle* LevelDimension::getTextStyle(int part) const {
    return textStyleOf(dim().text, part);
}
void LevelDimension::setTextStyle(const TextStyle& style, int part) {
    setTextStyleOf(dim().text, style, part);
}

void LevelDimension::loadDefaultRecord() {
    loadHostDefaults(true);
}

} // namespace kestrova
