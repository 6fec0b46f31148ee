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

Pen* penOf(std::int16_t index) {
    return new Pen(AttributeLink(index, Pen::TypeCode));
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
    : MarkedDimensionOf(source, link) {
    record.dimension = source.dimension;
}

LinearDimension::LinearDimension() : MarkedDimensionOf(hostapi::elemtype::Dimension) {
    loadDefaultRecord();
}

Element* LinearDimension::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::Dimension ? new LinearDimension(record, link) : nullptr;
}

Pen* LinearDimension::getPen(int part) const {
    if (part == FramePenPart)
        return penOf(dim().framePen);
    if (part == BackgroundPenPart)
        return penOf(dim().backgroundPen);
    return MarkedDimensionOf::getPen(part);
}

void LinearDimension::setPen(const Attribute& pen, int part) {
    MarkedDimensionOf::setPen(pen, part);
    if (part == FramePenPart)
        dim().framePen = pen.getIndex().index;
    else if (part == BackgroundPenPart)
        dim().backgroundPen = pen.getIndex().index;
}

ArrowStyle* LinearDimension::getArrowStyle(int part) const {
    ArrowStyle* style = MarkedDimensionOf::getArrowStyle(part);
    if (style) {
        const std::uint8_t* options = dim().markerOptions;
        style->setExtraByte(0, options[0]);
        style->setExtraByte(1, options[1] != 0);
        style->setExtraByte(2, options[2] != 0);
    }
    return style;
}

void LinearDimension::setArrowStyle(const ArrowStyle& arrow, int part) {
    if (part != 0 && part != 1)
        return;
    MarkedDimensionOf::setArrowStyle(arrow, part);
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
    fetchMemo(mask, store);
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
    : MarkedDimensionOf(source, link) {
    record.dimension = source.dimension;
}

AngularDimension::AngularDimension() : MarkedDimensionOf(hostapi::elemtype::AngleDimension) {
    loadDefaultRecord();
}

Element* AngularDimension::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::AngleDimension ? new AngularDimension(record, link) : nullptr;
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
    : MarkedDimensionOf(source, link) {
    record.dimension = source.dimension;
}

RadialDimension::RadialDimension() : MarkedDimensionOf(hostapi::elemtype::RadialDimension) {
    loadDefaultRecord();
}

Element* RadialDimension::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::RadialDimension ? new RadialDimension(record, link) : nullptr;
}

void RadialDimension::loadDefaultRecord() {
    loadHostDefaults(true);
}

// ---- LevelDimension ----

LevelDimension::LevelDimension(const hostapi::ElementRecord& source, const ElementLink& link)
    : DimensionOf(source, link) {
    record.dimension = source.dimension;
}

LevelDimension::LevelDimension() : DimensionOf(hostapi::elemtype::LevelDimension) {
    loadDefaultRecord();
}

Element* LevelDimension::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::LevelDimension ? new LevelDimension(record, link) : nullptr;
}

void LevelDimension::loadDefaultRecord() {
    loadHostDefaults(true);
}

} // namespace kestrova
