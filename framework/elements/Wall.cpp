/*
 * Wraps the host's wall record: geometry and attributes are read from and written to the held
 * record, while quantities, openings and connections are asked from the host by the wall's link.
 * Elevations are stored relative to the home storey and converted on the way in and out. The
 * gables and the plan polygon are memo parts, loaded together in loadMemo and written together in
 * makeMemoRecord; when the element memo yields no polygon, the host's relation query supplies it.
 * Connections are cached after the first query that finds some, until the defaults are loaded
 * again.
 */
#include "elements/Wall.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "elements/ElementMemoStore.h"
#include "elements/HeldRecordParts.h"
#include "elements/Ruzevuv.h"
#include "geometry/CadPolygon.h"
#include "geometry/PolyEdge.h"
#include "hostapi/ElementRoles.h"
#include "model/ComplexProfile.h"
#include "model/Composite.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"
#include "model/LineStyle.h"
#include "model/Storey.h"
#include "model/Views.h"

namespace kestrova {
namespace {

using namespace heldrecord;

// An arc angle up to this size, in radians, counts as straight in getRadius.
constexpr double ArcTolerance = 1e-5;
constexpr double MoveTolerance = 1e-5;

// Takes over the header and the wall part; the other parts stay as a new record has them.
hostapi::ElementRecord wallPart(const hostapi::ElementRecord& from) {
    hostapi::ElementRecord out;
    out.header = from.header;
    out.wall = from.wall;
    return out;
}

ElementLink newWallLink() {
    return ElementLink(element_id(std::uint8_t(Wall::TypeCode)), 0);
}

} // namespace

// ---- Creation ----

Wall::Wall() : Element(newWallLink()) {
    record.header.typeID = TypeCode;
    loadDefaultRecord();
}

Wall::Wall(const hostapi::ElementRecord& source, const ElementLink& link) : Element(link), record(wallPart(source)) {}

// Neither the plan polygon nor the cached connections are copied: the copy starts with an empty
// PolygonMemo and reads its own when asked.
Wall::Wall(const Wall& other) : Element(other), GableMemo(other), PolygonMemo(), IFCMemo(other), record(other.record) {}

Wall::~Wall() = default;

Element* Wall::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode ? new Wall(record, link) : nullptr;
}

bool Wall::readThickness(const Guid& guid, double& thickness) {
    hostapi::ElementRecord record;
    return readThickness(guid, thickness, record);
}

bool Wall::readThickness(const Guid& guid, double& thickness, hostapi::ElementRecord& spare) {
    spare.header = hostapi::ElementHeader{};
    spare.header.guid = guid.getRecord();
    // The GUID may belong to an element of another type, so the type is checked before the wall
    // part is read. On failure the caller's thickness stays unchanged.
    if (host::database(hostapi::code::ElementByGuid, &spare) != hostapi::err::NoError ||
        spare.header.typeID != TypeCode)
        return false;
    thickness = spare.wall.thickness;
    return true;
}

Wall* Wall::fromElement(const Element& element) {
    Plan* plan = Host::instance().getPlan();
    if (!plan)
        return nullptr;
    Element* found = plan->getElement(element.getLink());
    // The plan hands over an element that must be deleted: a wall passes to the caller, anything
    // else is deleted here.
    if (auto* wall = dynamic_cast<Wall*>(found))
        return wall;
    delete found;
    return nullptr;
}

// ---- Storeys and placement ----

bool Wall::isOnStorey(const Storey& storey, double tolerance) const {
    // With this flag the home storey does not decide: the wall belongs to a storey that its
    // vertical extent, from the absolute bottom up by its height, overlaps.
    if (!record.wall.allRelevantStoreys)
        return Element::isOnStorey(storey, tolerance);
    return overlapsStorey(getElevation(true), record.wall.height, storey, tolerance);
}

CadPoint Wall::getPosition() const {
    return CadPoint(record.wall.begin, getElevation(true));
}

double Wall::getElevation(bool absolute) const {
    // With the home storey at 3.0 and an offset of -0.2, the absolute elevation is 2.8 and the
    // relative one -0.2.
    return record.wall.bottomOffset + (absolute ? homeLevel(*this) : 0.0);
}

void Wall::setPosition(const CadPoint& point) {
    record.wall.begin = point.toCoord();
    // The z of the point is an absolute elevation and moves the whole wall, not just its begin.
    setElevation(point.z, true);
}

void Wall::setElevation(double value, bool absolute) {
    // Inverse of getElevation: an absolute 2.8 on a storey at 3.0 stores -0.2. The home storey
    // itself stays.
    record.wall.bottomOffset = value - (absolute ? homeLevel(*this) : 0.0);
}

double Wall::getLength() const {
    const PolyEdge edge(getPosition(), getEndPoint());
    return edge.getLength2D();
}

PolyPoint Wall::getEndPoint() const {
    // The arc angle travels with the end vertex; the begin from getPosition is a plain point
    // without one.
    return PolyPoint(CadPoint(record.wall.end, getElevation(true)), getArcAngle(), 0);
}

void Wall::setEndPoint(const CadPoint& point) {
    record.wall.end = point.toCoord();
    // Begin and end share one bottom offset, so the end point's z raises or lowers the begin as
    // well.
    setElevation(point.z, true);
}

double Wall::getEndThickness() const {
    // Geometry kind 1 has its own thickness at the end; the other kinds are as thick there as at
    // the begin.
    return record.wall.geometryKind == 1 ? record.wall.endThickness : record.wall.thickness;
}

double Wall::getRadius() const {
    double a = record.wall.arcAngle;
    // A nearly straight wall would divide by a sine close to zero; 0.0 stands for no radius.
    if (std::fabs(a) <= ArcTolerance)
        return 0.0;
    // Above half a turn the complementary angle is used, which has the same half-angle sine: 3π/2
    // becomes π/2.
    if (a > std::numbers::pi)
        a = 2.0 * std::numbers::pi - a;
    const double chord = CadPoint(record.wall.begin, 0.0).distance2D(CadPoint(record.wall.end, 0.0));
    // Half the chord over the sine of half the angle: chord 2 and angle π/2 give 1 / 0.7071, about
    // 1.414. An angle of -π/2 gives -1.414, so the sign shows the side of the bend.
    return chord * 0.5 / std::sin(a / 2.0);
}

PolyEdge* Wall::getCentreLine() const {
    auto* edge = new PolyEdge(getPosition(), getEndPoint());
    // Distance from the reference line to the middle of the wall: thickness 0.3 gives 0.15 with
    // reference offset 0, and 0 with offset 0.15. A flipped wall has its body on the other side,
    // hence the change of sign. The caller owns the edge.
    const double d = record.wall.thickness / 2.0 - record.wall.referenceOffset;
    edge->offset(isFlipped() ? d : -d);
    return edge;
}

double Wall::getDirection() const {
    // The direction of the straight line from begin to end; the arc angle plays no part.
    return getPosition().angleTo(getEndPoint());
}

double Wall::setArcAngle(double value) {
    record.wall.arcAngle = value;
    return record.wall.arcAngle;
}

void Wall::setLength(double length) {
    // The begin stays and the end moves along the present direction. The arc angle is unchanged,
    // so for a curved wall the length given is that of the chord.
    CadPoint end = getPosition();
    end.movePolar(length, getDirection());
    setEndPoint(end);
}

double Wall::moveBeginTo(const CadPoint& point) {
    PolyEdge edge(getPosition(), getEndPoint());
    edge.moveStartTo(point, false, MoveTolerance);
    // setPosition and setEndPoint both take the wall's elevation from z. Levelling the edge first
    // keeps the z of the given point from moving the wall up or down.
    edge.setElevation(getElevation(true));
    setPosition(edge.getStart());
    setEndPoint(edge.getEnd());
    // Moving an end can change the sweep, so the arc angle is stored again from the edge and
    // returned.
    return setArcAngle(edge.getSweep());
}

double Wall::moveEndTo(const CadPoint& point) {
    PolyEdge edge(getPosition(), getEndPoint());
    edge.moveEndTo(point, MoveTolerance);
    // Levelled for the same reason as in moveBeginTo.
    edge.setElevation(getElevation(true));
    setPosition(edge.getStart());
    setEndPoint(edge.getEnd());
    return setArcAngle(edge.getSweep());
}

std::int32_t Wall::getPriority() const {
    const std::int32_t stored = record.wall.junctionPriority;
    // The stored form is (priority + 42) * 100: 5000 gives 50 - 42 = 8. Zero or a negative value
    // gives 0.
    return stored > 0 ? stored / 100 - 42 : 0;
}

std::int16_t Wall::getStoredNumber() const {
    const std::int32_t v = record.wall.storedNumber;
    return v > 0 ? std::int16_t(v / 100 - 42) : std::int16_t(0);
}

std::int32_t Wall::setStoredNumber(std::int16_t n) {
    // Inverse of getStoredNumber: 8 is stored as 5000. The return value is the stored form, not
    // the number passed in.
    record.wall.storedNumber = (std::int32_t(n) + 42) * 100;
    return record.wall.storedNumber;
}

Storey* Wall::getTopLinkStorey() const {
    Plan* plan = Host::instance().getPlan();
    // The link counts storeys up from the home storey: home index 1 and link 2 lead to storey 3. A
    // link of 0 means the top is not linked.
    if (record.wall.topLink == 0 || !plan)
        return nullptr;
    return plan->getStorey(std::int16_t(record.header.floorIndex + record.wall.topLink));
}

void Wall::setTopLinkStorey(const Storey* storey) {
    const std::int16_t home = record.header.floorIndex;
    // A storey at or below the home storey cannot be a top link; it clears the link, as do null
    // and a missing plan. Home 1 and storey 3 store 2.
    if (Host::instance().getPlan() && storey && storey->getIndex().index > home)
        record.wall.topLink = std::int16_t(storey->getIndex().index - home);
    else
        record.wall.topLink = 0;
}

void Wall::loadDefaultRecord() {
    hostapi::ElementRecord defaults;
    if (loadDefaults(defaults, nullptr)) {
        // The GUID is kept across the replacement, so that the wall remains the same element and
        // does not take the identity of the defaults.
        const hostapi::Guid guid = record.header.guid;
        record = wallPart(defaults);
        record.header.guid = guid;
    }
    // Set even when the defaults could not be read, in which case the other values stay. The
    // cached connections are dropped in both cases.
    record.header.typeID = TypeCode;
    record.header.hasMemo = true;
    relations.reset();
}

hostapi::ElementRecord* Wall::makeHostRecord() const {
    auto* made = new hostapi::ElementRecord(wallPart(record));
    // The header is written from the link after the copy, so the link decides over what the held
    // record says. The caller owns the record.
    link.writeHostHeader(made->header, true);
    return made;
}

bool Wall::rereadHostRecord(hostapi::ElementServices& services, hostapi::ElementRecord& spare) {
    // The read goes into the spare record, so a failure leaves the wall's own record untouched.
    if (!readHostRecordInto(services, spare))
        return false;
    takeRecordPart(spare, &hostapi::ElementRecord::wall);
    return true;
}

// ---- Attributes ----

Pen* Wall::getPen(int part) const {
    const hostapi::WallRecord& w = record.wall;
    // The pens of parts 11 and 12 depend on the own-pens flag and the building material too, so
    // the index stored in the record alone does not tell which pen results.
    switch (part) {
    case 0:
    case 1:
        return new Pen(penOf(w.pen));
    case 5:
        return new Pen(penOf(w.pen5));
    case 10:
        return new Pen(penOf(w.pen10));
    case 11:
        return new Pen(cutFillPen(w.ownCutFillPens, w.cutFillPen, w.material, true));
    case 12:
        return new Pen(cutFillPen(w.ownCutFillPens, w.cutFillBackgroundPen, w.material, false));
    default:
        return new Pen(penOf(0));
    }
}

LineStyle* Wall::getLineStyle(int part) const {
    const std::int16_t index = part == 0 || part == 1 ? record.wall.lineType : 0;
    return new LineStyle(AttributeLink(AttributeIndex(index), LineStyle::TypeCode));
}

Finish* Wall::getFinish(int part) const {
    const std::int64_t* s = record.wall.surfaces;
    // The slots match those of setMaterial: 0, 1 and 4 share the first, 2 and 3 have their own.
    // Another part passes null, which leaves the building material to go by.
    const std::int64_t* chosen = part == 0 || part == 1 || part == 4 ? &s[0]
                                 : part == 2                         ? &s[1]
                                 : part == 3                         ? &s[2]
                                                                     : nullptr;
    return new Finish(surfaceOrMaterial(chosen, record.wall.material));
}

Pattern* Wall::getFill(int part) const {
    if (part != 0 && part != 1 && part != 3)
        return nullptr;
    if (record.wall.structureType == 1) {
        // The sign of the stored index is dropped, so -12 and 12 name the same composite. Index 0
        // gives null.
        const std::int16_t index = std::int16_t(std::abs(record.wall.composite));
        return index != 0 ? new Composite(AttributeLink(AttributeIndex(index), Composite::TypeCode)) : nullptr;
    }
    if (record.wall.structureType != 0)
        return nullptr; // a profile wall has no building material of its own
    return materialFill(record.wall.material);
}

ComplexProfile* Wall::getComplexProfile() const {
    // A wall of another structure type gives an empty profile, even if the record still holds a
    // profile index.
    if (record.wall.structureType != 2)
        return new ComplexProfile();
    return new ComplexProfile(AttributeLink(AttributeIndex(record.wall.profile), ComplexProfile::TypeCode));
}

Material* Wall::getMaterial(int) const {
    return record.wall.structureType == 0 ? new Material(std::int32_t{record.wall.material}) : new Material();
}

double Wall::getMaterialArea(std::int16_t materialIndex) const {
    // A wall of one material has its whole area in that material or none of it; for the other
    // structure types the base class works it out.
    if (record.wall.structureType != 0)
        return Element::getMaterialArea(materialIndex);
    return record.wall.material == materialIndex ? getQuantityA2() : 0.0;
}

void Wall::setPen(const Attribute& pen, int part) {
    const std::int16_t index = pen.getIndex().index;
    hostapi::WallRecord& w = record.wall;
    switch (part) {
    case 0:
        // Part 0 sets four pens at once and leaves pen5 alone. The own-pens flag is not switched
        // on here, neither by this case nor by those for the cut-fill pens.
        w.pen = w.pen10 = w.cutFillPen = w.cutFillBackgroundPen = index;
        break;
    case 1:
        w.pen = index;
        break;
    case 5:
        w.pen5 = index;
        break;
    case 6:
    case 11:
        w.cutFillPen = index;
        break;
    case 8:
    case 12:
        w.cutFillBackgroundPen = index;
        break;
    case 10:
        w.pen10 = index;
        break;
    default:
        break;
    }
}

void Wall::setFill(const Attribute& fill, int part) {
    if (part != 0 && part != 3)
        return;
    // A composite also switches the structure type to 1, without which getFill would not return
    // it. Fills of another kind are ignored and leave the structure as it is.
    if (const auto* composite = dynamic_cast<const Composite*>(&fill)) {
        record.wall.structureType = 1;
        record.wall.composite = composite->getLink().index.index;
    }
}

void Wall::setLineStyle(const Attribute& style, int part) {
    if (part == 0 || part == 1)
        record.wall.lineType = style.getIndex().index;
}

void Wall::setMaterial(const Attribute& surface, int part) {
    const std::int64_t value = finishValue(surface);
    std::int64_t* s = record.wall.surfaces;
    if (part == 0 || part == 1 || part == 4)
        s[0] = value;
    else if (part == 2)
        s[1] = value;
    else if (part == 3)
        s[2] = value;
}

void Wall::setComplexProfile(const ComplexProfile& profile) {
    // Stores the index and leaves the structure type alone; getComplexProfile returns the profile
    // when that type is 2.
    record.wall.profile = profile.getIndex().index;
}

// ---- Quantities ----

double Wall::wallQuantity(double hostapi::ElementQuantity::Wall::*member) const {
    // The query gets the link and not the held record, so changes made just in the record do not
    // show in the result.
    return quantity(link, &hostapi::ElementQuantity::wall, member);
}

double Wall::getQuantityA() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::quantityA);
}
double Wall::getQuantityB() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::quantityB);
}
double Wall::getSurfaceArea() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::surfaceArea);
}
double Wall::getVolume() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::volume);
}
double Wall::getNetVolume() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::netVolume);
}
double Wall::getQuantityHeightA() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::quantityHeightA);
}
double Wall::getQuantityHeightB() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::quantityHeightB);
}
double Wall::getQuantityC() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::quantityC);
}
double Wall::getQuantityD() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::quantityD);
}
double Wall::getWallQuantity1() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::wallQuantity1);
}
double Wall::getWallQuantity2() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::wallQuantity2);
}
double Wall::getWallQuantity3() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::wallQuantity3);
}
double Wall::getWallQuantity4() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::wallQuantity4);
}
double Wall::getWallQuantity5() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::wallQuantity5);
}
double Wall::getWallQuantity6() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::wallQuantity6);
}
double Wall::getWallQuantity7() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::wallQuantity7);
}
double Wall::getWallQuantity8() const {
    return wallQuantity(&hostapi::ElementQuantity::Wall::wallQuantity8);
}
std::int32_t Wall::getWallQuantity9() const {
    // Bypasses wallQuantity, which takes members of type double, because this one is an integer.
    return quantity(link, &hostapi::ElementQuantity::wall, &hostapi::ElementQuantity::Wall::wallQuantity9);
}

// ---- Plan polygon ----

CadPolygon* Wall::getMemoPolygon() {
    // The element's own memo comes first; the relation query is the fallback when that load fails.
    // The polygon stays with the memo, so callers must not delete it.
    if (PolygonMemo::load(PolygonMemo::getLoadMask()))
        return polygon.get();
    return readRelationPolygon() ? polygon.get() : nullptr;
}

const CadPolygon* Wall::getMemoPolygon() const {
    // Asking for the polygon may load it, which is why the const form casts constness away.
    return const_cast<Wall*>(this)->getMemoPolygon();
}

bool Wall::readRelationPolygon() {
    hostapi::WallRelations relation;
    hostapi::Guid guid = getLinkGuid().getRecord();
    std::int16_t type = TypeCode;
    if (host::elementService(hostapi::code::WallRelationQuery, &guid, &type, &relation) != hostapi::err::NoError)
        return false;
    hostapi::ElementMemo memo;
    // The memo borrows these three handles from the relation record. DisposeWallRelations frees
    // them below, so the store must not dispose of them too.
    memo.coords = relation.coords;
    memo.contourEnds = relation.contourEnds;
    memo.arcs = relation.arcs;
    bool read = false;
    {
        ElementMemoStore store(&memo);
        store.release(); // the handles go back with the relation record
        // While this pointer is set, getSourceCounts recognises the store and gives the relation's
        // counts in place of the record's. It is reset before the store's scope ends, so that a
        // later store at the same address is not mistaken for it.
        relationStore = &store;
        relationCounts = PolygonCounts{relation.polygon.coordinates, relation.polygon.contours, relation.polygon.arcs};
        read = PolygonMemo::readFrom(store);
        relationStore = nullptr;
    }
    // Runs whether or not the read succeeded, and after it, because the polygon is built from the
    // relation's handles.
    host::elementService(hostapi::code::DisposeWallRelations, &relation);
    return read && PolygonMemo::isValid();
}

PolygonCounts Wall::getSourceCounts(MemoStore& store) const {
    // Counts must match the coordinates being read: the relation's polygon can differ in size from
    // the one the wall record describes.
    if (&store == relationStore)
        return relationCounts;
    const hostapi::PolygonCountsRecord& c = record.wall.polygon;
    return PolygonCounts{c.coordinates, c.contours, c.arcs};
}

CadPolygon* Wall::getFootprint() const {
    const CadPolygon* plan = getMemoPolygon();
    // A copy that the caller owns, so changing it does not touch the memo's polygon.
    return plan ? new CadPolygon(*plan) : nullptr;
}

int Wall::getFootprintCount() const {
    std::unique_ptr<CadPolygon> plan(getFootprint());
    // Counts the holes of the plan polygon and not its outer contour: an outline with two holes
    // gives 2, a missing polygon 0.
    return plan ? plan->getHoleCount() : 0;
}

// Adds up the perimeters of the holes and leaves the outer contour out: holes of 1 by 2 and 1 by 1
// give 6 + 4 = 10.
double Wall::getQuantityE() const {
    std::unique_ptr<CadPolygon> plan(getFootprint());
    double sum = 0.0;
    if (plan)
        for (int h = 0; h < plan->getHoleCount(); ++h)
            if (const CadPolygon* hole = plan->getHole(h))
                sum += hole->getPerimeter2D();
    return sum;
}

// ---- Memo parts ----

void Wall::fetch(std::uint64_t mask, MemoStore*& store) {
    fetchThroughElement(*this, mask, store);
}

void Wall::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    // Widens the request by the parts still missing or invalid, so that one host read can serve
    // both. When suppressed, just the parts asked for are read.
    if (!memoSuppressed) {
        if (!GableMemo::isLoaded() || !GableMemo::isValid())
            mask |= GableMemo::Mask;
        if (isPolygonal() && (!PolygonMemo::isLoaded() || !PolygonMemo::isValid()))
            mask |= hostapi::memomask::Polygon;
    }
    // A store passed in or made by the base class is used as it is; without one, the memo is
    // requested with the widened mask.
    if (!store)
        store = memoStoreOf(link, mask);
    // Without a memo there is nothing to read; marking the parts as loaded keeps later calls from
    // asking for them again.
    if (!store) {
        if (mask & GableMemo::Mask)
            GableMemo::setLoaded(true);
        if (isPolygonal() && (mask & hostapi::memomask::Polygon))
            PolygonMemo::setLoaded(true);
        return;
    }
    if (mask & GableMemo::Mask)
        GableMemo::readFrom(*store);
    if (isPolygonal() && (mask & hostapi::memomask::Polygon))
        PolygonMemo::readFrom(*store);
}

hostapi::ElementMemo* Wall::makeMemoRecord(std::uint64_t& mask) const {
    mask = 0;
    auto& self = const_cast<Wall&>(*this);
    ElementMemoStore store;
    // Both parts succeed or no record is made. A wall that is not polygonal skips the polygon
    // without counting that as a failure.
    if (!self.GableMemo::writeTo(store) || (isPolygonal() && !self.PolygonMemo::writeTo(store)))
        return nullptr;
    const hostapi::ElementMemo& made = store.getTarget();
    // The mask follows the handles actually present, since a successful write may still have
    // produced none.
    if (made.gables)
        mask |= GableMemo::Mask;
    if (made.coords)
        mask |= hostapi::memomask::Polygon;
    return store.release();
}

// ---- Windows and doors ----

void Wall::collectOpenings(std::uint64_t mask, ElementLinkList& list) const {
    Drawing* drawing = getDrawing();
    // On this and the next early return the list keeps what it had; a caller cannot tell this from
    // a wall without openings.
    if (!Host::instance().isProjectOpen() || !drawing)
        return;
    hostapi::ElementMemo* memo = drawing->loadElement(link, mask);
    if (!memo)
        return;
    const ElementMemoStore store(memo); // disposes of the record
    char** handle = mask == hostapi::memomask::Windows ? store.getWindows() : store.getDoors();
    // The number of openings follows from the handle's size: three GUIDs' worth of bytes give 3, a
    // missing handle 0.
    const std::size_t count = handle && *handle ? std::size_t(getHandleSize(handle)) / sizeof(hostapi::Guid) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        hostapi::Guid guid;
        std::memcpy(&guid, *handle + i * sizeof guid, sizeof guid);
        list.push_back(new ElementLink(Guid(guid), drawing));
    }
}

void Wall::getWindows(ElementLinkList& list) const {
    collectOpenings(hostapi::memomask::Windows, list);
}

int Wall::getWindowCount() const {
    ElementLinkList links(ElementLinkList::DefaultCapacity);
    // Reads the memo on each call, so a loop should keep the count. A wall whose memo cannot be
    // loaded gives 0.
    getWindows(links);
    return int(links.size());
}

void Wall::getDoors(ElementLinkList& list) const {
    collectOpenings(hostapi::memomask::Doors, list);
}

int Wall::getDoorCount() const {
    ElementLinkList links(ElementLinkList::DefaultCapacity);
    getDoors(links);
    return int(links.size());
}

bool Wall::shiftOpenings(double distance) {
    ElementLinkList links;
    getWindows(links);
    getDoors(links);
    Drawing* drawing = getDrawing();
    // Nothing to move counts as success, and is tested before the drawing so that a wall without
    // openings does not fail for lack of one.
    if (links.empty())
        return true;
    if (!drawing)
        return false;
    bool allWritten = true;
    for (const ElementLink* opening : links) {
        std::unique_ptr<Element> element(opening ? drawing->getElement(*opening) : nullptr);
        // An opening that cannot be loaded makes the result false, but the loop goes on with the
        // rest.
        if (!element) {
            allWritten = false;
            continue;
        }
        auto* placed = dynamic_cast<Ruzevuv*>(element.get());
        // An element of another class is passed over without affecting the result.
        if (!placed)
            continue;
        // The distance is signed: location 1.2 and distance -0.5 give 0.7. Openings stored before
        // a later one fails stay moved, so false can mean a partial shift.
        placed->setLocation(placed->getLocation() + distance);
        if (!drawing->storeElement(*placed, false, true))
            allWritten = false;
    }
    return allWritten;
}

// ---- Relations ----

bool Wall::loadRelations() const {
    if (relations)
        return true;
    Drawing* drawing = getDrawing();
    if (!link.getProject() || !drawing)
        return false;
    hostapi::WallRelations relation;
    hostapi::Guid guid = getLinkGuid().getRecord();
    std::int16_t type = TypeCode;
    if (host::elementService(hostapi::code::WallRelationQuery, &guid, &type, &relation) != hostapi::err::NoError)
        return false;
    // A count beyond its list's handle is inconsistent data: nothing is loaded then.
    bool consistent = true;
    for (int i = 0; i < hostapi::wallconn::Lists; ++i) {
        char** handle = relation.connections[i];
        // The number of entries the handle has room for; the host's count is checked against it
        // before the entries are copied.
        const std::int64_t held =
            handle && *handle ? std::int64_t(getHandleSize(handle)) / std::int64_t(sizeof(hostapi::WallConnection)) : 0;
        if (relation.connectionCounts[i] < 0 || relation.connectionCounts[i] > held)
            consistent = false;
    }
    auto made = std::make_unique<std::vector<Relation>>();
    if (consistent)
        for (int i = 0; i < hostapi::wallconn::Lists; ++i)
            for (std::int32_t k = relation.connectionCounts[i] - 1; k >= 0; --k) {
                // The entries are taken from last to first, so a list of three appears as 2, 1, 0.
                // The indices of getRelation follow this order, list after list.
                hostapi::WallConnection item;
                std::memcpy(&item, *relation.connections[i] + std::size_t(k) * sizeof item, sizeof item);
                // Part codes: 2 is the begin, 8 the end and 4 a place along the wall. The flag
                // tells an end of the other wall, except in the reference-side list, where it is
                // this wall's end. So an AtEnd entry with the flag off gives 8 and 8, an
                // OppositeSide entry with it on gives 4 and 2.
                const std::int32_t b = item.atBegin ? 2 : 8;
                std::int32_t thisPart = 4, otherPart = 4;
                switch (i) {
                case hostapi::wallconn::AtBegin:
                    thisPart = 2, otherPart = b;
                    break;
                case hostapi::wallconn::AtEnd:
                    thisPart = 8, otherPart = b;
                    break;
                case hostapi::wallconn::ReferenceSide:
                    thisPart = b, otherPart = 4;
                    break;
                case hostapi::wallconn::OppositeSide:
                    thisPart = 4, otherPart = b;
                    break;
                default:
                    break;
                }
                made->emplace_back(ElementLink(Guid(item.wall), drawing), thisPart, otherPart);
            }
    // Disposed of after the entries are copied and before the consistency check returns, so that
    // both outcomes release the handles.
    host::elementService(hostapi::code::DisposeWallRelations, &relation);
    if (!consistent)
        return false;
    // Without connections nothing is kept: the next call asks the host again.
    if (!made->empty())
        relations = std::move(made);
    return true;
}

int Wall::getRelationCount() const {
    // Gives 0 both for a wall without connections and for a failed query.
    return loadRelations() && relations ? int(relations->size()) : 0;
}

const Wall::Relation* Wall::getRelation(int index) const {
    // A failed query gives null, whereas a bad index throws; on a wall without connections that
    // applies to any index.
    if (!loadRelations())
        return nullptr;
    if (!relations || index < 0 || std::size_t(index) >= relations->size())
        throw std::out_of_range("invalid vector<T> subscript");
    // Points into the cache and becomes invalid when loadDefaultRecord drops the relations.
    return &(*relations)[std::size_t(index)];
}

} // namespace kestrova
