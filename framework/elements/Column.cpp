/*
 * Answers questions about a column's place, shape, attributes and quantities from one held host
 * record, of which the header and the column part are kept. Setters write into that record, and
 * makeHostRecord hands out a copy of it. The bottom is stored relative to the home storey and
 * converted on the way in and out. Section and hole queries share a polygon built from the record
 * on first use, so sizes set later do not reach it. Volumes and areas are asked from the host
 * through the element link, not worked out from the record.
 */
#include "elements/Column.h"

#include <cmath>
#include <numbers>

#include "elements/ElementMemoStore.h"
#include "elements/HeldRecordParts.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "geometry/PolyEdge.h"
#include "model/ComplexProfile.h"
#include "model/LineStyle.h"

namespace kestrova {
namespace {

using namespace heldrecord;

// Starts from a blank record, so the parts for other element types stay at their defaults.
// Construction, default loading and makeHostRecord go through here: anything else a column must
// carry has to be copied here too.
hostapi::ElementRecord columnPart(const hostapi::ElementRecord& from) {
    hostapi::ElementRecord out;
    out.header = from.header;
    out.column = from.column;
    return out;
}

// The summed area or plan perimeter of the polygon's holes.
double holeSum(const CadPolygon* polygon, bool perimeter) {
    // Magnitudes are summed so that holes of opposite signed area do not cancel: -2 and 3 give 5.
    // A null polygon gives 0 and null holes are skipped.
    double sum = 0.0;
    if (polygon)
        for (int h = 0; h < polygon->getHoleCount(); ++h)
            if (const CadPolygon* hole = polygon->getHole(h))
                sum += perimeter ? hole->getPerimeter2D() : std::fabs(hole->getArea(true, false));
    return sum;
}

} // namespace

Column::Column() : Element(ElementLink(element_id(std::uint8_t(TypeCode)), 0)) {
    record.header.typeID = TypeCode;
    // During construction this virtual call runs Column's own version, even if a derived class
    // overrides it.
    loadDefaultRecord();
}

Column::Column(const hostapi::ElementRecord& source, const ElementLink& link)
    : Element(link), record(columnPart(source)) {}

// The section is left out of the copy, so the new column builds its own from the copied record on
// first use.
Column::Column(const Column& other) : Element(other), GableMemo(other), IFCMemo(other), record(other.record) {}

Column::~Column() = default;

// Returns null for a record of another type; otherwise the caller owns the new column.
Element* Column::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode ? new Column(record, link) : nullptr;
}

void Column::loadDefaultRecord() {
    hostapi::ElementRecord defaults;
    if (loadDefaults(defaults, nullptr)) {
        // The defaults bring their own header, so the column's GUID is saved and put back to keep
        // its identity.
        const hostapi::Guid guid = record.header.guid;
        record = columnPart(defaults);
        record.header.guid = guid;
    }
    // Set outside the branch, so the record is marked as a column with a memo even when no
    // defaults could be read.
    record.header.typeID = TypeCode;
    record.header.hasMemo = true;
}

hostapi::ElementRecord* Column::makeHostRecord() const {
    auto* made = new hostapi::ElementRecord(columnPart(record));
    // Runs after the copy so that the link's identity data lands on top of the copied header. The
    // caller owns the record.
    link.writeHostHeader(made->header, true);
    return made;
}

bool Column::rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare) {
    if (!readHostRecordInto(services, spare))
        return false;
    takeRecordPart(spare, &hostapi::ElementRecord::column);
    return true;
}

// ---- Storeys and placement ----

bool Column::isOnStorey(const Storey& storey, double tolerance) const {
    // Without the flag the base class decides. With it, the column's vertical extent counts: a
    // bottom at 3.0 and a height of 6.0 reach from 3.0 to 9.0.
    if (!record.column.allRelevantStoreys)
        return Element::isOnStorey(storey, tolerance);
    return overlapsStorey(getElevation(true), record.column.height, storey, tolerance);
}

CadPoint Column::getPosition() const {
    return CadPoint(record.column.origin, getElevation(true));
}

double Column::getElevation(bool absolute) const {
    // An offset of -0.2 on a home storey at 3.0 gives 2.8 absolute, or -0.2 when relative.
    return record.column.bottomOffset + (absolute ? homeLevel(*this) : 0.0);
}

void Column::setPosition(const CadPoint& point) {
    record.column.origin = point.toCoord();
    // The point's z is taken as absolute, matching what getPosition returns, so a position read
    // and set again leaves the column in place.
    setElevation(point.z, true);
}

void Column::setElevation(double value, bool absolute) {
    // The inverse of getElevation: 2.8 absolute on a home storey at 3.0 stores -0.2.
    record.column.bottomOffset = value - (absolute ? homeLevel(*this) : 0.0);
}

double Column::getDiameter() const {
    const hostapi::ColumnRecord& c = record.column;
    // Width and depth are compared exactly, so the slightest difference gives 0, as for a
    // rectangular column.
    return c.circular && c.depth == c.width ? c.depth : 0.0;
}

// The line runs half the core size to either side of the origin, without the veneer: width 0.4 at
// rotation 0 spans -0.2 to 0.2 along x. Value A, which also turns the section polygon, is not part
// of this angle. The caller owns the edge.
PolyEdge* Column::getAxisLine(bool acrossDepth) const {
    const double r = record.column.rotation;
    const double angle = acrossDepth ? r + std::numbers::pi / 2.0 : r;
    const double half = (acrossDepth ? record.column.depth : record.column.width) / 2.0;
    CadPoint start = getPosition();
    CadPoint end = start;
    start.movePolar(-half, angle);
    end.movePolar(half, angle);
    return new PolyEdge(start, PolyPoint(end, 0.0, 0));
}

CadPolygon* Column::getSectionPolygon() {
    if (!section) {
        const hostapi::ColumnRecord& c = record.column;
        double v = c.veneerThickness, w = c.width, d = c.depth;
        const double diagonal = std::cos(std::numbers::pi / 4.0);
        if (c.circular) {
            // The square inscribed in the circle: its four quarter arcs make the circle of radius
            // width / 2 + veneer.
            w *= diagonal;
            // The depth follows the width here, so a circular column's stored depth has no effect
            // on its section.
            d = w;
            v *= diagonal;
        }
        // Width 0.4 with veneer 0.05 as a circle: 0.1414 + 0.0354 = 0.1768 per axis, so the corner
        // lies 0.25 from the centre, which is 0.4 / 2 + 0.05.
        const CadPoint corner(w / 2.0 + v, d / 2.0 + v, 0.0);
        CadPoint lower = corner;
        lower *= -1.0;
        // The box is centred on zero, so turning it leaves the centre where it is; the move to the
        // column's position therefore comes last.
        section = std::make_unique<CadPolygon>(Cube(lower, corner), c.valueA + c.rotation);
        if (c.circular)
            for (PolyPoint* vertex : *section)
                vertex->setSweep(std::numbers::pi / 2.0);
        *section += getPosition();
    }
    return section.get();
}

const CadPolygon* Column::getSectionPolygon() const {
    // Even on a const column this may build and keep the polygon, which is why the member is
    // mutable.
    return const_cast<Column*>(this)->getSectionPolygon();
}

CadPolygon* Column::getFootprint() const {
    // A copy, so the caller can change or delete it without touching the kept section.
    return new CadPolygon(*getSectionPolygon());
}

int Column::getFootprintCount() const {
    return getSectionPolygon()->getHoleCount();
}

double Column::getQuantityC() const {
    return holeSum(getSectionPolygon(), false);
}

double Column::getQuantityE() const {
    // Goes through the virtual getFootprint, so a derived class's outline is measured; the
    // returned polygon is owned here and must be freed.
    const std::unique_ptr<CadPolygon> copy(getFootprint());
    return holeSum(copy.get(), true);
}

// ---- Attributes ----

Pen* Column::getPen(int part) const {
    const hostapi::ColumnRecord& c = record.column;
    switch (part) {
    case 0:
    case 1:
        return new Pen(penOf(c.pen));
    case 2:
        return new Pen(penOf(c.pen2));
    case 3:
        return new Pen(penOf(c.pen3));
    case 4:
    case 10:
        return new Pen(penOf(c.pen4));
    case 5:
        return new Pen(penOf(c.pen5));
    case 11:
        return new Pen(cutFillPen(c.ownCutFillPens, c.cutFillPen, c.material, true));
    case 12:
        return new Pen(cutFillPen(c.ownCutFillPens, c.cutFillBackgroundPen, c.material, false));
    case 13:
        // The veneer's pen is taken from its material and not from the record, so setPen has no
        // case for part 13.
        return new Pen(Material(std::int32_t{c.veneerMaterial}).getSecondPen());
    default:
        // An unknown part gets an object for pen 0, not null.
        return new Pen(penOf(0));
    }
}

LineStyle* Column::getLineStyle(int part) const {
    // Parts other than 0 and 1 have no line type of their own and get index 0.
    const std::int16_t index = part == 0 || part == 1 ? record.column.lineType : 0;
    return new LineStyle(AttributeLink(AttributeIndex(index), LineStyle::TypeCode));
}

Finish* Column::getFinish(int part) const {
    const std::int64_t* surface = part == 0 || part == 1 ? &record.column.surface : nullptr;
    return new Finish(surfaceOrMaterial(surface, record.column.material));
}

Pattern* Column::getFill(int part) const {
    if (part == 0 || part == 1 || part == 3)
        return materialFill(record.column.material);
    if (part == 2)
        return materialFill(record.column.veneerMaterial);
    // Other parts have no fill: unlike getPen, this returns null, so callers must check.
    return nullptr;
}

ComplexProfile* Column::getComplexProfile() const {
    return new ComplexProfile(AttributeLink(AttributeIndex(record.column.profile), ComplexProfile::TypeCode));
}

Material* Column::getMaterial(int) const {
    // Any structure type but 0 gives an empty material object, not null, whatever index the record
    // still holds.
    return record.column.structureType == 0 ? new Material(std::int32_t{record.column.material}) : new Material();
}

Material* Column::getVeneerMaterial() const {
    return record.column.structureType == 0 ? new Material(std::int32_t{record.column.veneerMaterial}) : new Material();
}

double Column::getMaterialVolume(std::int16_t materialIndex) const {
    if (record.column.structureType != 0)
        return 0.0;
    // Core and veneer are tested separately, so one material used for both counts twice: 1.2 of
    // core and 0.3 of veneer give 1.5.
    double volume = 0.0;
    if (record.column.material == materialIndex)
        volume += getCoreVolume();
    if (record.column.veneerMaterial == materialIndex)
        volume += getVeneerVolume();
    return volume;
}

double Column::getMaterialArea(std::int16_t materialIndex) const {
    if (record.column.structureType != 0)
        return 0.0;
    double area = 0.0;
    if (record.column.material == materialIndex)
        area += getCoreArea();
    if (record.column.veneerMaterial == materialIndex)
        area += getQuantityA();
    return area;
}

void Column::setPen(const Attribute& pen, int part) {
    const std::int16_t index = pen.getIndex().index;
    hostapi::ColumnRecord& c = record.column;
    switch (part) {
    case 0:
        // Part 0 sets the column's pens together, except pen5, which changes through part 5 alone.
        c.pen = c.cutFillPen = c.cutFillBackgroundPen = c.pen4 = c.pen2 = c.pen3 = index;
        break;
    case 1:
        c.pen = index;
        break;
    case 2:
        c.pen2 = index;
        break;
    case 3:
        c.pen3 = index;
        break;
    case 4:
    case 10:
        c.pen4 = index;
        break;
    case 5:
        c.pen5 = index;
        break;
    // Parts 6 and 8 are accepted for setting; getPen reads these two pens back as parts 11 and 12.
    case 6:
    case 11:
        c.cutFillPen = index;
        break;
    case 8:
    case 12:
        c.cutFillBackgroundPen = index;
        break;
    default:
        break;
    }
}

void Column::setLineStyle(const Attribute& style, int part) {
    if (part == 0 || part == 1)
        record.column.lineType = style.getIndex().index;
}

// Changes the surface finish of parts 0 and 1; the building material stays as it is.
void Column::setMaterial(const Attribute& surface, int part) {
    if (part == 0 || part == 1)
        record.column.surface = finishValue(surface);
}

void Column::setComplexProfile(const ComplexProfile& profile) {
    record.column.profile = profile.getIndex().index;
}

// ---- Quantities ----

double Column::columnQuantity(double hostapi::ElementQuantity::Column::*member) const {
    // The member pointer picks one value from the host's column quantities. The record is not
    // passed, so sizes edited here do not enter the result.
    return quantity(link, &hostapi::ElementQuantity::column, member);
}

double Column::getQuantityA() const {
    return columnQuantity(&hostapi::ElementQuantity::Column::quantityA);
}
double Column::getNetVolume() const {
    return columnQuantity(&hostapi::ElementQuantity::Column::netVolume);
}
double Column::getQuantityHeightA() const {
    return columnQuantity(&hostapi::ElementQuantity::Column::quantityHeightA);
}
double Column::getQuantityHeightB() const {
    return columnQuantity(&hostapi::ElementQuantity::Column::quantityHeightB);
}
double Column::getCoreVolume() const {
    return columnQuantity(&hostapi::ElementQuantity::Column::coreVolume);
}
double Column::getVeneerVolume() const {
    return columnQuantity(&hostapi::ElementQuantity::Column::veneerVolume);
}
double Column::getCoreArea() const {
    return columnQuantity(&hostapi::ElementQuantity::Column::coreArea);
}
double Column::getColumnQuantity1() const {
    return columnQuantity(&hostapi::ElementQuantity::Column::columnQuantity1);
}
double Column::getColumnQuantity2() const {
    return columnQuantity(&hostapi::ElementQuantity::Column::columnQuantity2);
}
double Column::getColumnQuantity3() const {
    return columnQuantity(&hostapi::ElementQuantity::Column::columnQuantity3);
}
double Column::getColumnQuantity4() const {
    return columnQuantity(&hostapi::ElementQuantity::Column::columnQuantity4);
}

// ---- Memo parts ----

void Column::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    // Both steps share the store by reference, so one made in the first is there for the second
    // and for the caller.
    Element::loadMemo(mask, store);
    loadGableMemo(link, *this, mask, store);
}

hostapi::ElementMemo* Column::makeMemoRecord(std::uint64_t& mask) const {
    return makeGableMemoRecord(const_cast<Column&>(*this), mask);
}

// Without gables the mask is 0, so no memo part is reported as held.
std::uint64_t Column::heldMemoMask() const {
    return const_cast<Column&>(*this).getGableCount() > 0 ? GableMemo::Mask : 0;
}

void Column::fetch(std::uint64_t mask, MemoStore*& store) {
    fetchThroughElement(*this, mask, store);
}

} // namespace kestrova
