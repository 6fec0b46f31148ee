/*
 * Represents a slab by a copy of the host record's header and slab part, together with the outline
 * polygon in its BorderedPolygonMemo base. Quantities are asked from the host through the link,
 * while pens, fills, finishes and elevation are worked out from the record, with the building
 * material or the composite's cores used where no own value is set. Setters change only the copy
 * or the outline; makeHostRecord and makeMemoRecord turn these into host records, and reload and
 * rereadHostRecord refresh the copy from the host.
 */
#include "elements/Slab.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "elements/ElementMemoStore.h"
#include "elements/HeldRecordParts.h"
#include "model/Composite.h"
#include "model/LineStyle.h"
#include "model/Storey.h"

namespace kestrova {
namespace {

using namespace heldrecord;

constexpr std::uint16_t CoreFaceBit = 0x20;

// Parts of the record other than the header and slab keep their default state, so the copy never
// carries data of another element type.
hostapi::ElementRecord slabPart(const hostapi::ElementRecord& from) {
    hostapi::ElementRecord out;
    out.header = from.header;
    out.slab = from.slab;
    return out;
}

// The building material of the composite's first or last core; 0 without cores.
std::int16_t coreMaterial(Composite& composite, bool last) {
    const int n = composite.getCoreCount();
    const ConstructionMemo::Core* core = n > 0 ? composite.getCore(last ? n - 1 : 0) : nullptr;
    return core ? core->record.buildingMaterial : 0;
}

// The thickness of the consecutive cores with the core-face bit, from the first or from the last.
double coreFaceThickness(Composite& composite, bool fromLast) {
    // Counting stops at the first core without the bit, so a flagged core further in is not added.
    // With thicknesses 0.05 and 0.02 flagged, 0.20 unflagged and 0.01 flagged, the sum is 0.07
    // from the first core and 0.01 from the last.
    const int n = composite.getCoreCount();
    double sum = 0.0;
    for (int k = 0; k < n; ++k) {
        const ConstructionMemo::Core* core = composite.getCore(fromLast ? n - 1 - k : k);
        if (!core || !(core->record.flags & CoreFaceBit))
            break;
        sum += core->record.thickness;
    }
    return sum;
}

} // namespace

// The link has the slab type but no drawing; reload then fills the record through loadOwnRecord.
Slab::Slab() : Element(ElementLink(element_id(std::uint8_t(SlabType)), 0, nullptr)) {
    reload();
}

Slab::Slab(const hostapi::ElementRecord& source, const ElementLink& link) : Element(link), record(slabPart(source)) {}

// Each base is named because a user-written copy constructor default-constructs those left out,
// and the copy would then lose their data.
Slab::Slab(const Slab& other) : Element(other), BorderedPolygonMemo(other), IFCMemo(other), record(other.record) {}

Slab::~Slab() = default;

Element* Slab::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return std::uint8_t(record.header.typeID & 0xFF) == SlabType ? new Slab(record, link) : nullptr;
}

// ---- Quantities ----

double Slab::slabQuantity(double hostapi::ElementQuantity::Slab::*member) const {
    return quantity(link, &hostapi::ElementQuantity::slab, member);
}

double Slab::getVolume() const {
    return slabQuantity(&hostapi::ElementQuantity::Slab::volume);
}
double Slab::getGrossVolume() const {
    return slabQuantity(&hostapi::ElementQuantity::Slab::grossVolume);
}
double Slab::getHoleArea() const {
    return slabQuantity(&hostapi::ElementQuantity::Slab::holeArea);
}
double Slab::getHolePerimeter() const {
    return slabQuantity(&hostapi::ElementQuantity::Slab::holePerimeter);
}
double Slab::getFootprintPerimeter() const {
    return slabQuantity(&hostapi::ElementQuantity::Slab::perimeter);
}
double Slab::getTopArea() const {
    return slabQuantity(&hostapi::ElementQuantity::Slab::topArea);
}
double Slab::getBottomArea() const {
    return slabQuantity(&hostapi::ElementQuantity::Slab::bottomArea);
}
double Slab::getSideArea() const {
    return slabQuantity(&hostapi::ElementQuantity::Slab::sideArea);
}
double Slab::getQuantityA() const {
    return slabQuantity(&hostapi::ElementQuantity::Slab::quantityA);
}
double Slab::getQuantityB() const {
    return slabQuantity(&hostapi::ElementQuantity::Slab::quantityB);
}
double Slab::getQuantityC() const {
    return slabQuantity(&hostapi::ElementQuantity::Slab::quantityC);
}

int Slab::getHoleCount() const {
    const CadPolygon* outline = BorderedPolygonMemo::getPolygon();
    return outline ? outline->getHoleCount() : 0;
}

double Slab::getMaterialArea(std::int16_t materialIndex) const {
    // A composite has several materials, so its areas come from the base class; otherwise the area
    // is derived from the material's volume and the slab thickness.
    if (getStructureType() == 1)
        return Element::getMaterialArea(materialIndex);
    return areaFromVolume(getMaterialVolume(materialIndex), getThickness());
}

// ---- Fill settings and orientation ----

FillSettings Slab::getFillSettings(bool second) const {
    // The fill settings exist once per side, but fillTail is a single field, so both sides return
    // the same tail.
    return FillSettings{record.slab.fillSettings[second ? 1 : 0], record.slab.fillTail};
}

void Slab::setFillSettings(const FillSettings& settings, bool second) {
    record.slab.fillSettings[second ? 1 : 0] = settings.settings;
}

int Slab::getFillKind(bool second) const {
    return fillKind(record.slab.fillSettings[second ? 1 : 0].flags, 257);
}

void Slab::setFillFlags(bool on, bool second) {
    std::uint8_t* flags = record.slab.fillSettings[second ? 1 : 0].flags;
    flags[0] = flags[1] = flags[2] = on ? 1 : 0;
}

bool Slab::getFillOrientation(std::int32_t& kind) const {
    // When no orientation is set, kind is left as the caller passed it; test the result before
    // using it.
    if (!record.slab.orientationSet)
        return false;
    kind = record.slab.orientationKind;
    return true;
}

CadPoint Slab::getFillOrigin() const {
    const hostapi::Coord& o = record.slab.fillOrigin;
    // The host coordinates are planar, so z is 0; without an orientation the stored values are
    // ignored and a default point is returned.
    return record.slab.orientationSet ? CadPoint(o.x, o.y, 0.0) : CadPoint();
}

Vector3 Slab::getFillAxisX() const {
    const hostapi::Coord& a = record.slab.fillAxisX;
    return record.slab.orientationSet ? Vector3(a.x, a.y, 0.0) : Vector3();
}

Vector3 Slab::getFillAxisY() const {
    const hostapi::Coord& a = record.slab.fillAxisY;
    return record.slab.orientationSet ? Vector3(a.x, a.y, 0.0) : Vector3();
}

// ---- Attributes ----

Pen* Slab::getPen(int part) const {
    const hostapi::SlabRecord& s = record.slab;
    const bool first = part == 11;
    switch (part) {
    case 0:
    case 1:
        return new Pen(penOf(s.pen));
    case 6:
        return new Pen(penOf(s.pen6));
    case 8:
        return new Pen(penOf(s.pen8));
    case 10:
        return new Pen(penOf(s.pen10));
    case 11:
    case 12: {
        // Own pens win over the material's. For a composite, parts 11 and 12 both take their pen
        // from the first core's material, and a missing or coreless composite gives pen 0.
        if (s.ownCutFillPens)
            return new Pen(penOf(first ? s.sectionPen : s.sectionBackgroundPen));
        std::int16_t material = s.material;
        if (getStructureType() == 1) {
            // getFill returns a new object on each call, so the temporary has to be owned here or
            // it would leak.
            std::unique_ptr<Pattern> fill(getFill(1));
            auto* composite = dynamic_cast<Composite*>(fill.get());
            if (!composite || composite->getCoreCount() == 0)
                return new Pen(penOf(0));
            material = coreMaterial(*composite, false);
        }
        return new Pen(cutFillPen(0, 0, material, first));
    }
    default:
        return new Pen(penOf(0));
    }
}

LineStyle* Slab::getLineStyle(int part) const {
    const std::int16_t index = part == 0 || part == 1 ? record.slab.lineType : 0;
    return new LineStyle(AttributeLink(AttributeIndex(index), LineStyle::TypeCode));
}

Finish* Slab::getFinish(int part) const {
    const hostapi::SlabRecord& s = record.slab;
    const bool top = part == 0 || part == 1 || part == 6;
    const std::int32_t* chosen = top         ? &s.topMaterial
                                 : part == 5 ? &s.sideMaterial
                                 : part == 7 ? &s.bottomMaterial
                                             : nullptr;
    // Bits 16 to 23 of the stored value tell whether an override is set: 0x00010005 gives 1 and is
    // used as it is, while 0x00000005 gives 0 and falls through to the material.
    if (chosen && ((*chosen >> 16) & 0xFF) != 0)
        return new Finish(*chosen);
    if (getStructureType() == 0)
        return new Finish(Material(std::int32_t{s.material}).getFinish());
    // From here on the slab is not of structure 0. Only the top parts and part 7 can be matched to
    // an outer core; a side has no single core and gets an empty finish.
    if (!top && part != 7)
        return new Finish();
    std::unique_ptr<Pattern> fill(getFill(1));
    auto* composite = dynamic_cast<Composite*>(fill.get());
    // Top parts take the first core and part 7 the last, so cores are ordered from top to bottom.
    // Material 0 means none was found.
    const std::int16_t material = composite ? coreMaterial(*composite, part == 7) : 0;
    return material ? new Finish(Material(std::int32_t{material}).getFinish()) : new Finish();
}

Pattern* Slab::getFill(int part) const {
    if (part < 0 || part > 3)
        return nullptr;
    if (part == 2)
        return record.slab.fill ? new Fill(AttributeLink(AttributeIndex(record.slab.fill), Fill::TypeCode)) : nullptr;
    if (getStructureType() == 1) {
        // The composite index may be stored with a sign, so -12 and 12 name the same composite; 0
        // means none and gives null.
        const std::int16_t index = std::int16_t(std::abs(record.slab.composite));
        return index ? new Composite(AttributeLink(AttributeIndex(index), Composite::TypeCode)) : nullptr;
    }
    return materialFill(record.slab.material);
}

Material* Slab::getMaterial(int) const {
    // A slab with another structure type has no single material, hence the default Material.
    return getStructureType() == 0 ? new Material(std::int32_t{record.slab.material}) : new Material();
}

void Slab::setPen(const Attribute& pen, int part) {
    const std::int16_t index = pen.getIndex().index;
    hostapi::SlabRecord& s = record.slab;
    switch (part) {
    case 0:
        // Part 0 sets four pens at once but leaves pen6 and pen8 alone. getPen reads the two
        // section pens only while ownCutFillPens is set, and this method does not change that
        // flag.
        s.pen = s.pen10 = s.sectionPen = s.sectionBackgroundPen = index;
        break;
    case 1:
        s.pen = index;
        break;
    case 6:
        s.pen6 = index;
        break;
    case 8:
        s.pen8 = index;
        break;
    case 10:
        s.pen10 = index;
        break;
    case 11:
        s.sectionPen = index;
        break;
    case 12:
        s.sectionBackgroundPen = index;
        break;
    default:
        break;
    }
}

void Slab::setFill(const Attribute& fill, int part) {
    // The sign is dropped before storing. An index of 0 is refused, so a fill without an index
    // cannot clear the present one.
    const std::int16_t index = std::int16_t(std::abs(fill.getLink().index.index));
    if (index <= 0)
        return;
    if (part == 2) {
        record.slab.fill = index;
        return;
    }
    if ((part == 0 || part == 3) && dynamic_cast<const Composite*>(&fill)) {
        // The structure kind must change along with the index, because getFill reads the composite
        // only when the kind is 1. Plain fills are ignored for these parts.
        record.slab.structureKind = 1;
        record.slab.composite = index;
    }
}

void Slab::setLineStyle(const Attribute& style, int part) {
    if (part == 0 || part == 1)
        record.slab.lineType = style.getIndex().index;
}

void Slab::setFinish(const Attribute& finish, int part) {
    hostapi::SlabRecord& s = record.slab;
    // The parts map to the same three fields as in getFinish, so a finish set for part 0, 1 or 6
    // shows on all three.
    std::int32_t* chosen = part == 0 || part == 1 || part == 6 ? &s.topMaterial
                           : part == 5                         ? &s.sideMaterial
                           : part == 7                         ? &s.bottomMaterial
                                                               : nullptr;
    if (chosen)
        *chosen = finishValue(finish);
}

// ---- Geometry ----

CadPoint Slab::getPosition() const {
    return firstVertexAt(BorderedPolygonMemo::getPolygon(), getElevation(true));
}

double Slab::getElevation(bool absolute) const {
    // The stored level belongs to the reference plane; adding topDistance gives the slab's top.
    return elevationFrom(record.slab.level + record.slab.topDistance, absolute, getStorey());
}

void Slab::setElevation(double top, bool absolute) {
    // Works back from the top to the level of the reference plane. Take a top of 3.0, thickness
    // 0.30, and flagged cores of 0.07 at the first end and 0.02 at the last: plane 1 gives 2.93,
    // plane 2 gives 2.72 and plane 3 gives 2.70. Other planes keep 3.0, as do planes 1 and 2
    // without a composite. topDistance is not changed, so getElevation returns the given top only
    // if it matches the amount subtracted.
    double level = elevationTo(top, absolute, getStorey());
    const std::int32_t location = record.slab.referencePlane;
    if ((location == 1 || location == 2) && getStructureType() == 1) {
        std::unique_ptr<Pattern> fill(getFill(1));
        if (auto* composite = dynamic_cast<Composite*>(fill.get())) {
            if (location == 1)
                level -= coreFaceThickness(*composite, false);
            else
                level += coreFaceThickness(*composite, true) - record.slab.thickness;
        }
    } else if (location == 3) {
        level -= record.slab.thickness;
    }
    record.slab.level = level;
}

CadPolygon* Slab::getFootprint() const {
    const CadPolygon* outline = BorderedPolygonMemo::getPolygon();
    return outline ? new CadPolygon(*outline) : nullptr;
}

void Slab::setPosition(const CadPoint& point) {
    // The old position must be read before the move, since it comes from the outline's first
    // vertex. From (2, 3) to (5, 7) the whole polygon shifts by (3, 4); the height is then set
    // separately as an absolute value.
    const CadPoint from = getPosition();
    if (CadPolygon* outline = BorderedPolygonMemo::getPolygon())
        movePolygon(*outline, point.x - from.x, point.y - from.y);
    setElevation(point.z, true);
}

// ---- Records and memo ----

PolygonCounts Slab::getSourceCounts(MemoStore&) const {
    const hostapi::PolygonCountsRecord& c = record.slab.polygon;
    return PolygonCounts{c.coordinates, c.contours, c.arcs};
}

hostapi::ElementRecord* Slab::makeHostRecord() const {
    auto* out = new hostapi::ElementRecord(slabPart(record));
    link.writeHostHeader(out->header, true);
    PolygonCounts counts;
    // The polygon counts are computed anew instead of being copied from the record, whose counts
    // may be older than the outline. The const_cast is needed because computeCounts is called on a
    // non-const object.
    const_cast<Slab*>(this)->computeCounts(counts);
    out->slab.polygon = hostapi::PolygonCountsRecord{counts.coordinates, counts.contours, counts.arcs};
    return out;
}

bool Slab::rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare) {
    // The slab part is taken from spare only after a successful read; callers must check the
    // result before relying on fresh values.
    if (!readHostRecordInto(services, spare))
        return false;
    takeRecordPart(spare, &hostapi::ElementRecord::slab);
    return true;
}

void Slab::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    // The base class loads first, and the outline then works with the same store pointer, passed
    // by reference, so it sees whatever the base call left there.
    Element::loadMemo(mask, store);
    BorderedPolygonMemo& outline = *this;
    loadMemoPart(outline, outline.getLoadMask(), link, mask, store);
}

void Slab::fetch(std::uint64_t mask, MemoStore*& store) {
    heldrecord::fetchThroughElement(*this, mask, store);
}

hostapi::ElementMemo* Slab::makeMemoRecord(std::uint64_t& mask) const {
    return writePolygonPart(static_cast<BorderedPolygonMemo&>(const_cast<Slab&>(*this)), mask);
}

void Slab::reload() {
    // The whole record is replaced, so values set on this copy and not yet written to the host are
    // lost.
    record = slabPart(loadOwnRecord(*this));
}

} // namespace kestrova
