/*
 * Implements the beam element on a held copy of the host record: getters build pens, finishes and
 * points from its fields, and setters change that copy alone. Records enter through the
 * constructors, the defaults or a reread, and leave through makeHostRecord(), which adds the
 * link's header data. Elevations are stored relative to the home level and converted at the edges
 * of the class. Quantities come from the host by link, not from the held record, and gables travel
 * through the memo methods at the end.
 */
#include "elements/Beam.h"

#include <cmath>
#include <memory>

#include "elements/ElementMemoStore.h"
#include "elements/HeldRecordParts.h"
#include "geometry/PolyEdge.h"
#include "model/ComplexProfile.h"
#include "model/LineStyle.h"

namespace kestrova {
namespace {

using namespace heldrecord;

// Widths up to this size count as zero, which keeps getMaterialArea() from dividing by almost
// nothing.
constexpr double WidthTolerance = 1e-5;

// Copies the header and the beam part, leaving the rest of the new record at its initial state, so
// data of other element types in the source is not carried along.
hostapi::ElementRecord beamPart(const hostapi::ElementRecord& from) {
    hostapi::ElementRecord out;
    out.header = from.header;
    out.beam = from.beam;
    return out;
}

// The record's surfaces in order: part 2, parts 0 and 1, part 3, part 7, part 5; -1 for another part.
int surfaceSlot(int part) {
    switch (part) {
    case 2:
        return 0;
    case 0:
    case 1:
        return 1;
    case 3:
        return 2;
    case 7:
        return 3;
    case 5:
        return 4;
    default:
        return -1;
    }
}

} // namespace

// loadDefaultRecord() is virtual, but called from a constructor it runs the version of this class,
// even while a derived object is being built.
Beam::Beam() : Element(ElementLink(element_id(std::uint8_t(TypeCode)), 0)) {
    record.header.typeID = TypeCode;
    loadDefaultRecord();
}

Beam::Beam(const hostapi::ElementRecord& source, const ElementLink& link) : Element(link), record(beamPart(source)) {}

Beam::Beam(const Beam& other) : Element(other), GableMemo(other), IFCMemo(other), record(other.record) {}

Beam::~Beam() = default;

// Gives null for a record of another type; otherwise the caller receives a newly allocated beam.
Element* Beam::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode ? new Beam(record, link) : nullptr;
}

void Beam::loadDefaultRecord() {
    hostapi::ElementRecord defaults;
    if (loadDefaults(defaults, nullptr)) {
        // The defaults bring their own header, so the beam's guid is set aside and put back to
        // keep its identity.
        const hostapi::Guid guid = record.header.guid;
        record = beamPart(defaults);
        record.header.guid = guid;
    }
    // Set whether or not the defaults loaded, so the record is marked as a beam with a memo in
    // both cases.
    record.header.typeID = TypeCode;
    record.header.hasMemo = true;
}

hostapi::ElementRecord* Beam::makeHostRecord() const {
    auto* made = new hostapi::ElementRecord(beamPart(record));
    // Done after the copy, so what the link writes replaces the held header values. The caller
    // gets a new record, separate from the held one.
    link.writeHostHeader(made->header, true);
    return made;
}

// On a failed read it returns before the held beam part is replaced. The spare record is just the
// buffer that the host's data passes through.
bool Beam::rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare) {
    if (!readHostRecordInto(services, spare))
        return false;
    takeRecordPart(spare, &hostapi::ElementRecord::beam);
    return true;
}

// ---- Placement ----

CadPoint Beam::getPosition() const {
    return CadPoint(record.beam.begin, getElevation(true));
}

// With a stored offset of 0.5 and a home level at 3.0, the absolute elevation is 3.5 and the
// relative one 0.5. setElevation() is the inverse: an absolute 4.0 stores 1.0.
double Beam::getElevation(bool absolute) const {
    return record.beam.bottomOffset + (absolute ? homeLevel(*this) : 0.0);
}

void Beam::setPosition(const CadPoint& point) {
    record.beam.begin = point.toCoord();
    setElevation(point.z, true);
}

void Beam::setElevation(double value, bool absolute) {
    record.beam.bottomOffset = value - (absolute ? homeLevel(*this) : 0.0);
}

PolyPoint Beam::getEndPoint() const {
    const hostapi::BeamRecord& b = record.beam;
    double z = getElevation(true);
    // The rise is the straight plan distance times the tangent of the slant: a distance of 4 and a
    // tangent of 0.5 lift the end by 2. The arc angle does not enter this distance.
    if (b.slanted)
        z += CadPoint(b.begin, 0.0).distance2D(CadPoint(b.end, 0.0)) * std::tan(b.slantAngle);
    return PolyPoint(CadPoint(b.end, z), b.arcAngle, 0);
}

// Both ends share the one stored bottom offset, so the z given here moves the begin point's
// elevation as well.
void Beam::setEndPoint(const CadPoint& point) {
    record.beam.end = point.toCoord();
    setElevation(point.z, true);
}

PolyEdge* Beam::getReferenceEdge() const {
    return new PolyEdge(getPosition(), getEndPoint());
}

double Beam::getLength() const {
    // getReferenceEdge() hands over a new edge, which the smart pointer frees once the length is
    // taken.
    const std::unique_ptr<PolyEdge> edge(getReferenceEdge());
    return edge->getLength();
}

// ---- Attributes ----

Pen* Beam::getPen(int part) const {
    // The caller receives a new pen for any part; an unlisted part gives the pen made from 0. The
    // two cut fill pens also depend on the beam's own-pens flag and its material.
    const hostapi::BeamRecord& b = record.beam;
    switch (part) {
    case 0:
    case 1:
        return new Pen(penOf(b.pen));
    case 2:
        return new Pen(penOf(b.pen2));
    case 4:
        return new Pen(penOf(b.pen4));
    case 10:
        return new Pen(penOf(b.pen10));
    case 11:
        return new Pen(cutFillPen(b.ownCutFillPens, b.cutFillPen, b.material, true));
    case 12:
        return new Pen(cutFillPen(b.ownCutFillPens, b.cutFillBackgroundPen, b.material, false));
    default:
        return new Pen(penOf(0));
    }
}

LineStyle* Beam::getLineStyle(int part) const {
    // Parts other than 0, 1 and 2 fall back to index 0, so the result is a new object and not
    // null.
    const std::int16_t index = part == 0 || part == 1 ? record.beam.lineType : part == 2 ? record.beam.lineType2 : 0;
    return new LineStyle(AttributeLink(AttributeIndex(index), LineStyle::TypeCode));
}

Finish* Beam::getFinish(int part) const {
    const int slot = surfaceSlot(part);
    return new Finish(surfaceOrMaterial(slot >= 0 ? &record.beam.surfaces[slot] : nullptr, record.beam.material));
}

// Null for parts other than 0, 1 and 3, so callers have to test the result.
Pattern* Beam::getFill(int part) const {
    return part == 0 || part == 1 || part == 3 ? materialFill(record.beam.material) : nullptr;
}

ComplexProfile* Beam::getComplexProfile() const {
    return new ComplexProfile(AttributeLink(AttributeIndex(record.beam.profile), ComplexProfile::TypeCode));
}

Material* Beam::getMaterial(int) const {
    // The material index is used just for structure type 0; other types get a default-constructed
    // material.
    return record.beam.structureType == 0 ? new Material(std::int32_t{record.beam.material}) : new Material();
}

// A volume of 0.6 over a width of 0.3 gives an area of 2. The tolerance is tested on the absolute
// width, so the sign does not matter for it.
double Beam::getMaterialArea(std::int16_t materialIndex) const {
    const double width = record.beam.width;
    return std::fabs(width) <= WidthTolerance ? 0.0 : getMaterialVolume(materialIndex) / width;
}

void Beam::setPen(const Attribute& pen, int part) {
    const std::int16_t index = pen.getIndex().index;
    hostapi::BeamRecord& b = record.beam;
    switch (part) {
    case 0:
        // Part 0 sets five pens at once but leaves pen4, which has to be set through part 4.
        b.pen = b.pen2 = b.pen10 = b.cutFillPen = b.cutFillBackgroundPen = index;
        break;
    case 1:
        b.pen = index;
        break;
    case 2:
        b.pen2 = index;
        break;
    case 4:
        b.pen4 = index;
        break;
    case 6:
    case 11:
        b.cutFillPen = index;
        break;
    case 8:
    case 12:
        b.cutFillBackgroundPen = index;
        break;
    case 10:
        b.pen10 = index;
        break;
    default:
        break;
    }
}

void Beam::setLineStyle(const Attribute& style, int part) {
    if (part == 0 || part == 1)
        record.beam.lineType = style.getIndex().index;
    else if (part == 2)
        record.beam.lineType2 = style.getIndex().index;
}

// Part 7 writes surfaces[3], while part 4 has no slot and changes nothing. Part 6 is turned into
// part 1 after the first test, so it writes slot 1 alone instead of all five.
void Beam::setMaterial(const Attribute& surface, int part) {
    const std::int64_t value = finishValue(surface);
    std::int64_t* s = record.beam.surfaces;
    if (part == 0 || part == 1) {
        for (int i = 0; i < 5; ++i)
            s[i] = value;
    } else if (const int slot = surfaceSlot(part == 6 ? 1 : part); slot >= 0)
        s[slot] = value;
}

void Beam::setComplexProfile(const ComplexProfile& profile) {
    record.beam.profile = profile.getIndex().index;
}

// ---- Quantities ----

double Beam::beamQuantity(double hostapi::ElementQuantity::Beam::*member) const {
    // The member pointer picks one field of the beam quantities, so the getters below differ only
    // in the field they name.
    return quantity(link, &hostapi::ElementQuantity::beam, member);
}

double Beam::getQuantityA() const {
    return beamQuantity(&hostapi::ElementQuantity::Beam::quantityA);
}
double Beam::getQuantityB() const {
    return beamQuantity(&hostapi::ElementQuantity::Beam::quantityB);
}
double Beam::getSurfaceArea() const {
    return beamQuantity(&hostapi::ElementQuantity::Beam::surfaceArea);
}
double Beam::getVolume() const {
    return beamQuantity(&hostapi::ElementQuantity::Beam::volume);
}
double Beam::getQuantityC() const {
    return beamQuantity(&hostapi::ElementQuantity::Beam::quantityC);
}
double Beam::getQuantityD() const {
    return beamQuantity(&hostapi::ElementQuantity::Beam::quantityD);
}
double Beam::getBeamQuantity1() const {
    return beamQuantity(&hostapi::ElementQuantity::Beam::beamQuantity1);
}
double Beam::getBeamQuantity2() const {
    return beamQuantity(&hostapi::ElementQuantity::Beam::beamQuantity2);
}
double Beam::getBeamQuantity3() const {
    return beamQuantity(&hostapi::ElementQuantity::Beam::beamQuantity3);
}
double Beam::getBeamQuantity4() const {
    return beamQuantity(&hostapi::ElementQuantity::Beam::beamQuantity4);
}
double Beam::getBeamQuantity5() const {
    return beamQuantity(&hostapi::ElementQuantity::Beam::beamQuantity5);
}
double Beam::getBeamQuantity6() const {
    return beamQuantity(&hostapi::ElementQuantity::Beam::beamQuantity6);
}

// ---- Memo parts ----

void Beam::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    // The store pointer is passed by reference to both steps, so a store set by the element's own
    // load is at hand for the gables.
    Element::loadMemo(mask, store);
    loadGableMemo(link, *this, mask, store);
}

hostapi::ElementMemo* Beam::makeMemoRecord(std::uint64_t& mask) const {
    return makeGableMemoRecord(const_cast<Beam&>(*this), mask);
}

std::uint64_t Beam::heldMemoMask() const {
    // The cast lets this const method use the gable memo's interface. Without gables the mask is
    // 0.
    return const_cast<Beam&>(*this).getGableCount() > 0 ? GableMemo::Mask : 0;
}

void Beam::fetch(std::uint64_t mask, MemoStore*& store) {
    fetchThroughElement(*this, mask, store);
}

} // namespace kestrova
