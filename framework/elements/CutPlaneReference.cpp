/*
 * Keeps the state of a cut-plane marker in a host record, of which the header and the cut-plane
 * part are used, and takes its section line from SectionLineMemo. Position, direction and moves
 * combine the two: the line gives the plan coordinates, the record the absolute base and top.
 * Loading goes through loadMemo, which fetch also calls; makeHostRecord and makeMemoRecord build
 * new records for the way back. The two concrete markers add their type check and host defaults,
 * and CutPlane::findReference searches the plan for the marker whose database Guid matches the
 * view.
 */
#include "elements/CutPlaneReference.h"

#include <memory>

#include "elements/DrawingIterator.h"
#include "elements/ElementMemoStore.h"
#include "geometry/Line.h"
#include "model/Drawing.h"
#include "model/Pen.h"
#include "model/Project.h"
#include "model/Storey.h"
#include "model/Views.h"

namespace kestrova {
namespace {

// The bits a written memo record is reported with: the section line, the parameters and the polygon
// coordinates (a marker writes only the first).
constexpr std::uint64_t SectionLineBit = 0x8000;
constexpr std::uint64_t ParametersBit = 0x4;
constexpr std::uint64_t CoordinatesBit = 0x4000;

bool isMarkerPart(int part) {
    return part == 0 || part == 1;
}

} // namespace

CutPlaneReference::CutPlaneReference(const ElementLink& link) : Element(link) {
    record.header.typeID = link.getTypeID().toCode();
}

CutPlaneReference::CutPlaneReference(const hostapi::ElementRecord& source, const ElementLink& link) : Element(link) {
    record.header = source.header;
    record.cutPlane = source.cutPlane;
}

CutPlaneReference::CutPlaneReference(const CutPlaneReference& other)
    : Element(other), SectionLineMemo(other), record(other.record) {}

CutPlaneReference::~CutPlaneReference() = default;

// Just the cut-plane part is taken from the defaults, so the type code set by the constructor
// stays. The memo flag is set even when the host gives no defaults.
void CutPlaneReference::loadHostDefaults() {
    hostapi::ElementRecord defaults;
    if (Element::loadDefaults(defaults, nullptr))
        record.cutPlane = defaults.cutPlane;
    record.header.hasMemo = true;
}

// ---- Element ----

Pen* CutPlaneReference::getPen(int part) const {
    return isMarkerPart(part) ? new Pen(AttributeLink(record.cutPlane.pen, Pen::TypeCode)) : new Pen();
}

// The pen's index is returned for other parts too, although the record then stays unchanged.
std::int32_t CutPlaneReference::setPen(const Pen& pen, std::int32_t part) {
    const std::int16_t index = pen.getIndex().index;
    if (isMarkerPart(part))
        record.cutPlane.pen = index;
    return index;
}

void CutPlaneReference::setPen(const Attribute& pen, int part) {
    if (const auto* p = dynamic_cast<const Pen*>(&pen))
        setPen(*p, part);
}

CadPoint CutPlaneReference::getPosition() const {
    const CadPolygon* line = getSectionLine();
    if (!line || line->getVertexCount() == 0)
        return CadPoint();
    return CadPoint(line->vertexAt(0), getElevation(true));
}

// With a base of 3.5 and a storey level of 3.0, the absolute value is 3.5 and the relative one
// 0.5. setElevation does the reverse.
double CutPlaneReference::getElevation(bool absolute) const {
    const double base = record.cutPlane.base;
    if (absolute)
        return base;
    const Storey* storey = getStorey();
    return storey ? base - storey->getLevel() : base;
}

double CutPlaneReference::getHeight() const {
    return record.cutPlane.top - record.cutPlane.base;
}

// The line is shifted by the plan difference to its first point: from (2, 1) to a target of (5, 3)
// every vertex moves by (3, 2). The z shift is 0 because the height is held in the record, not in
// the line.
void CutPlaneReference::setPosition(const CadPoint& point) {
    if (CadPolygon* line = getSectionLine()) {
        const CadPoint from = getPosition();
        *line += CadPoint(point.getX() - from.getX(), point.getY() - from.getY(), 0.0);
    }
    setElevation(point.getZ(), true);
}

void CutPlaneReference::setElevation(double value, bool absolute) {
    if (!absolute)
        if (const Storey* storey = getStorey())
            value += storey->getLevel();
    record.cutPlane.base = value;
}

hostapi::ElementRecord* CutPlaneReference::makeHostRecord() const {
    auto* made = new hostapi::ElementRecord;
    made->header = record.header;
    made->cutPlane = record.cutPlane;
    link.writeHostHeader(made->header, true);
    return made;
}

void CutPlaneReference::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    if (!memoSuppressed && (!SectionLineMemo::isLoaded() || !SectionLineMemo::isValid()))
        mask |= getMask();
    if (!store) {
        Drawing* drawing = getDrawing();
        // A marker without a drawing or with a null Guid has nothing to load, so the host is not
        // asked.
        hostapi::ElementMemo* memo = drawing && !getLinkGuid().isNull() ? drawing->loadElement(link, mask) : nullptr;
        if (memo)
            store = new ElementMemoStore(memo);
    }
    if (!store) {
        // Counts as loaded although nothing came, so that later calls do not add the section line
        // to the mask merely because it is unloaded.
        SectionLineMemo::setLoaded(true);
        return;
    }
    if (mask & getMask()) {
        SectionLineMemo::readFrom(*store);
        // What the host holds, no line included: it is not asked again.
        SectionLineMemo::setLoaded(true);
    }
}

// The incoming mask is ignored and rebuilt from the handles actually written: section segments
// alone give 0x8000, with parameters as well 0x8004. The cast is needed because writeTo is not
// const.
hostapi::ElementMemo* CutPlaneReference::makeMemoRecord(std::uint64_t& mask) const {
    mask = 0;
    ElementMemoStore store;
    if (!const_cast<CutPlaneReference*>(this)->SectionLineMemo::writeTo(store))
        return nullptr;
    const hostapi::ElementMemo& written = store.getTarget();
    if (written.sectionSegments)
        mask |= SectionLineBit;
    if (written.params)
        mask |= ParametersBit;
    if (written.coords)
        mask |= CoordinatesBit;
    return store.release();
}

// ---- memo ----

void CutPlaneReference::fetch(std::uint64_t mask, MemoStore*& store) {
    // A store of another class is left untouched; a null one goes on as null, so that loadMemo can
    // create it and hand it back through the reference.
    auto* own = dynamic_cast<ElementMemoStore*>(store);
    if (store && !own)
        return;
    loadMemo(mask, own);
    store = own;
}

PolygonCounts CutPlaneReference::getCountRecord() const {
    PolygonCounts counts;
    counts.coordinates = record.cutPlane.pointCount;
    return counts;
}

// ---- own ----

ElementLink CutPlaneReference::getLinkedMarker() const {
    return ElementLink(Guid(record.cutPlane.linkedMarker), getDrawing());
}

// The fallback segment runs along the x axis. The reversal swaps the ends of whichever segment was
// chosen: a first segment from (0, 0) to (0, 2) gives pi/2, reversed 3 pi/2.
double CutPlaneReference::getDirectionAngle() const {
    Line segment(CadPoint(), CadPoint(1.0, 0.0, 0.0));
    const CadPolygon* line = getSectionLine();
    if (line && line->isValid(false, kTolerance))
        segment = Line(line->vertexAt(0), line->vertexAt(1));
    if (!isForward())
        segment = Line(segment.getEnd(), segment.getStart());
    return segment.getAngle();
}

// Uses the base as it is now, so set the elevation first: base 2.0 and height 3.0 give a top of
// 5.0, which a later setElevation does not move.
void CutPlaneReference::setHeight(double height) {
    record.cutPlane.top = record.cutPlane.base + height;
}

// ---- the two markers ----

SectionReference::SectionReference(const ElementLink& link) : CutPlaneReference(link) {
    // During construction this virtual call runs SectionReference's own version, even if a derived
    // class overrides it.
    loadDefaultRecord();
}

Element* SectionReference::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode ? new SectionReference(record, link) : nullptr;
}

ElevationReference::ElevationReference(const ElementLink& link) : CutPlaneReference(link) {
    loadDefaultRecord();
}

Element* ElevationReference::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == TypeCode ? new ElevationReference(record, link) : nullptr;
}

// ---- finding a view's marker ----

namespace {

// Passes the markers that generate the view of the database Guid.
class IsCutPlaneRef : public Drawing::Filter {
public:
    IsCutPlaneRef(const element_id& markerType, const Guid& database)
        : Filter(markerType, false, true, false), database(database) {}
    IsCutPlaneRef* clone() const override { return new IsCutPlaneRef(*this); }
    bool accept(const Element& element) const override {
        const auto* marker = dynamic_cast<const CutPlaneReference*>(&element);
        return marker && marker->getDatabaseGuid() == database;
    }

private:
    Guid database;
};

} // namespace

// Takes the first match the iterator yields; null without a project, a plan or a matching marker.
CutPlaneReference* CutPlane::findReference() {
    Plan* plan = getProject() ? getProject()->getPlan() : nullptr;
    if (!plan)
        return nullptr;
    const IsCutPlaneRef filter(getMarkerType(), getGuid());
    Drawing::iterator it = plan->makeIterator(filter, false);
    auto* marker = dynamic_cast<CutPlaneReference*>(it.get());
    if (marker)
        it.dropCurrent(false); // the caller owns it from now on
    return marker;
}

} // namespace kestrova
