/*
 * Answers a hatch's attributes from its held record, taking fill and fill pens from the building
 * material where kind 1 asks for it. The outline lives in the polygon memo and passes through
 * setPolygon, which closes it. Areas and hole perimeter come from the host at each call, not from
 * the outline held here. Getters return new objects that the caller owns.
 */
#include "elements/Hatch.h"

#include <memory>

#include "elements/HeldRecordParts.h"
#include "model/Fill.h"
#include "model/LineStyle.h"
#include "model/Material.h"
#include "model/Pen.h"
#include "shipping/TextStyle.h"

namespace kestrova {
namespace {

// Bits of the override flags, tested by fromMaterial. For a kind 1 hatch with flags 4, the fill
// pen is its own and the background pen still comes from the material.
constexpr std::uint8_t OwnFillPen = 4;
constexpr std::uint8_t OwnBackgroundPen = 8;
constexpr int FillPenPart = 6;
constexpr int BackgroundPenPart = 8;

bool isMainPart(int part) {
    return part == 0 || part == 1;
}

} // namespace

Hatch::Hatch(const hostapi::ElementRecord& source, const ElementLink& link) : DraftingPolygon(source, link) {
    // The base constructor does not know the hatch part, so it is copied here.
    record.hatch = source.hatch;
}

Hatch::Hatch(CadPolygon* polygon) : DraftingPolygon(hostapi::elemtype::Hatch) {
    // Owns the polygon while the defaults load, so it is freed if that throws. The defaults come
    // first, so the outline is set on top of them.
    std::unique_ptr<CadPolygon> owned(polygon);
    loadDefaultRecord();
    if (owned)
        setPolygon(owned.release());
}

// Compares the whole type, unlike the free form, which looks at its low byte.
Element* Hatch::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::Hatch ? new Hatch(record, link) : nullptr;
}

void Hatch::setPolygon(CadPolygon* polygon) {
    // A null polygon is passed on to the base unchanged.
    if (polygon)
        polygon->setClosed(true);
    DraftingPolygon::setPolygon(polygon);
}

// Contour and fill pen are stored as extended values and the background pen as a plain index,
// hence the different ways of making the pen. Other parts get a default pen, not null.
Pen* Hatch::getPen(int part) const {
    const hostapi::HatchRecord& h = record.hatch;
    if (isMainPart(part))
        return extendedPen(h.contourPen);
    if (part == FillPenPart)
        return fromMaterial(OwnFillPen) ? new Pen(Material(std::int32_t(h.buildingMaterial)).getFirstPen())
                                        : extendedPen(h.fillPen);
    if (part == BackgroundPenPart)
        return fromMaterial(OwnBackgroundPen) ? new Pen(Material(std::int32_t(h.buildingMaterial)).getSecondPen())
                                              : new Pen(AttributeLink(h.backgroundPen, Pen::TypeCode));
    return new Pen();
}

void Hatch::setPen(const Attribute& pen, int part) {
    hostapi::HatchRecord& h = record.hatch;
    const std::int32_t value = extendedValue(pen);
    if (isMainPart(part))
        h.contourPen = value;
    // Part 0 sets contour, fill and background together, part 1 the contour alone.
    if (part == 0 || part == FillPenPart)
        h.fillPen = value;
    if (part == 0 || part == BackgroundPenPart)
        h.backgroundPen = pen.getIndex().index;
}

LineStyle* Hatch::getLineStyle(int part) const {
    return new LineStyle(isMainPart(part) ? std::int32_t(record.hatch.contourLineType) : 0);
}

void Hatch::setLineStyle(const Attribute& style, int part) {
    if (isMainPart(part))
        record.hatch.contourLineType = style.getIndex().index;
}

Pattern* Hatch::getFill(int part) const {
    if (!isMainPart(part))
        return nullptr;
    const std::int16_t index = record.hatch.hatchKind == 1
                                   ? Material(std::int32_t(record.hatch.buildingMaterial)).getFill().getIndex().index
                                   : record.hatch.fill;
    // Index 0 means no fill, whether it came from the record or from the material, and gives null.
    return index != 0 ? new Fill(AttributeLink(index, Fill::TypeCode)) : nullptr;
}

void Hatch::setFill(const Attribute& fill, int part) {
    // An index of 0 or below is ignored, so a fill cannot be removed this way.
    if (isMainPart(part) && fill.getIndex().index > 0)
        record.hatch.fill = fill.getIndex().index;
}

TextStyle* Hatch::getTextStyle(int part) const {
    return isMainPart(part) ? new TextStyle(record.hatch.text) : nullptr;
}

void Hatch::setTextStyle(const TextStyle& style, int part) {
    if (isMainPart(part))
        record.hatch.text = style.makeCompactRecord();
}

Material* Hatch::getMaterial(int) const {
    return record.hatch.hatchKind == 1 ? new Material(std::int32_t(record.hatch.buildingMaterial)) : new Material(0);
}

int Hatch::getFootprintCount() const {
    // Without an outline there are no holes to count, so the answer is 0.
    const CadPolygon* outline = PolygonMemo::getPolygon();
    return outline ? outline->getHoleCount() : 0;
}

// This and the two quantities below each run a host query of their own, so reading all three costs
// three queries.
double Hatch::getModelSurfaceArea() const {
    return heldrecord::quantity(link, &hostapi::ElementQuantity::hatch, &hostapi::ElementQuantity::Hatch::area);
}

double Hatch::getQuantityE() const {
    return heldrecord::quantity(link, &hostapi::ElementQuantity::hatch,
                                &hostapi::ElementQuantity::Hatch::holePerimeter);
}

double Hatch::getQuantityC() const {
    return heldrecord::quantity(link, &hostapi::ElementQuantity::hatch, &hostapi::ElementQuantity::Hatch::holeArea);
}

void Hatch::loadDefaultRecord() {
    loadHostDefaults(true);
}

} // namespace kestrova
