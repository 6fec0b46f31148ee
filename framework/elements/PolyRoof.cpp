/*
 * Moves the pivot polygon between a host memo record and a CadPolygon, and answers plane questions
 * from the host's decomposition of the roof. PolygonMemo runs the read and write walks and calls
 * back into PivotPolygonMemo for handles, vertices and edge entries. Those entries sit in a table
 * looked up by vertex, so they have to be dropped or carried over whenever the polygon is
 * replaced. PolyRoof adds this part to the Shelter's contour in one memo record. Its pivot counts
 * must be set from the element record before the pivot handles are read.
 */
#include "elements/PolyRoof.h"

#include "Src/Environment/HostRequests.h"
#include "elements/ElementMemoStore.h"
#include "elements/HandleEntries.h"
#include "elements/HeldRecordParts.h"
#include "model/Project.h"
#include "model/Views.h"

namespace kestrova {
namespace {

constexpr std::uint64_t PivotMask = hostapi::memomask::PivotPolygon;

PolygonCounts countsOf(const hostapi::PolygonCountsRecord& c) {
    return PolygonCounts{c.coordinates, c.contours, c.arcs};
}

hostapi::PolygonCountsRecord recordOf(const PolygonCounts& c) {
    return hostapi::PolygonCountsRecord{c.coordinates, c.contours, c.arcs};
}

} // namespace

// ---- PivotPolygonMemo ----

PivotPolygonMemo::PivotPolygonMemo(const PivotPolygonMemo& other) : PolygonMemo(other), pivotCounts(other.pivotCounts) {
    // The base constructor has already made a new polygon with its own vertices, so the entries
    // are carried from the other polygon's vertices to these.
    pivots.copyFrom(other.pivots, other.polygon.get(), polygon.get());
}

PivotPolygonMemo& PivotPolygonMemo::operator=(const PivotPolygonMemo& other) {
    if (this != &other) {
        PolygonMemo::operator=(other);
        pivotCounts = other.pivotCounts;
        // Must follow the base assignment, which replaces the polygon; entries set earlier would
        // belong to the old vertices.
        pivots.copyFrom(other.pivots, other.polygon.get(), polygon.get());
    }
    return *this;
}

PivotPolygonMemo::~PivotPolygonMemo() = default;

PolyPoint* PivotPolygonMemo::makeVertex(MemoStore& store, int index, const CadPoint& point, int id, double angle) {
    PolyPoint* vertex = PolygonMemo::makeVertex(store, index, point, id, angle);
    // Set only while readFrom runs. Without a pivot-edge handle the vertex gets no entry at all,
    // which prepareStore tells apart from a zero one.
    if (readEntries) {
        PivotPoint pivot;
        if (index >= 0 && std::size_t(index) < readCount)
            pivot.entry = readEntries[index];
        pivots.set(*vertex, pivot);
    }
    return vertex;
}

bool PivotPolygonMemo::readFrom(MemoStore& store) {
    // The base read destroys the old polygon, so entries for its vertices go first.
    pivots.clear();
    char** entries = handles::optional([&] { return store.getPivotEdges(); });
    readEntries = handles::data<hostapi::PivotEdge>(entries);
    readCount = handles::count<hostapi::PivotEdge>(entries);
    // Clears the pointer on every way out, exceptions included, because it points into the store's
    // handle and makeVertex tests it.
    struct Leave {
        hostapi::PivotEdge*& entries;
        ~Leave() { entries = nullptr; }
    } leave{readEntries};
    return PolygonMemo::readFrom(store);
}

void PivotPolygonMemo::setPolygon(CadPolygon* made) {
    // Setting the polygon already held keeps its entries; for another one they go before the base
    // frees the old vertices.
    if (made != polygon.get())
        pivots.clear();
    PolygonMemo::setPolygon(made);
}

bool PivotPolygonMemo::prepareStore(const PolygonCounts& wanted, MemoStore& store) {
    if (!polygon)
        return false;
    // One vertex with an entry is enough. The extra element is the unused slot 0 of one-based
    // coordinates: 5 coordinates give 6 entries, 0 to 5.
    if (pivots.any(*polygon, [](const PivotPoint&) { return true; }))
        handles::make<hostapi::PivotEdge>(store.targetPivotEdges(), std::int64_t(wanted.coordinates) + 1);
    return true;
}

// Runs for every coordinate written, including the one that closes a contour. A single contour of
// four vertices stores its first vertex's entry at index 1 and again at 5.
void PivotPolygonMemo::vertexWritten(const PolyPoint& vertex, MemoStore& store, int index) {
    char** entries = *store.targetPivotEdges();
    auto* data = handles::data<hostapi::PivotEdge>(entries);
    if (!data || index < 0 || std::size_t(index) >= handles::count<hostapi::PivotEdge>(entries))
        return;
    const PivotPoint* pivot = pivots.find(vertex);
    // A vertex without an entry still writes a zero one, so its slot has a defined value.
    data[index] = pivot ? pivot->entry : hostapi::PivotEdge{};
}

bool PivotPolygonMemo::allocateHandles(MemoStore& store, const PolygonCounts& wanted, PolygonHandles& out) {
    if (wanted.coordinates < 1 || wanted.contours < 1)
        return false;
    // Coordinates and ids start at index 1 and contour ends have a leading 0, hence one more
    // element for each; arcs start at 0 and need none.
    const std::int64_t coordinates = std::int64_t(wanted.coordinates) + 1;
    handles::make<std::uint32_t>(store.targetPivotVertexIds(), coordinates);
    handles::make<hostapi::Coord>(store.targetPivotCoords(), coordinates);
    handles::make<std::int32_t>(store.targetPivotContourEnds(), std::int64_t(wanted.contours) + 1);
    if (wanted.arcs > 0)
        handles::make<hostapi::PolygonArc>(store.targetPivotArcs(), wanted.arcs);
    return getHandles(store, wanted, out);
}

// Heights stay null here, so readFrom gives the pivot vertices height 0.
bool PivotPolygonMemo::getHandles(MemoStore& store, const PolygonCounts& wanted, PolygonHandles& out) {
    out = PolygonHandles{};
    if (wanted.coordinates < 1 || wanted.contours < 1)
        return false;
    char** coords = store.getPivotCoords();
    char** ends = store.getPivotContourEnds();
    char** arcs = wanted.arcs > 0 ? store.getPivotArcs() : nullptr;
    // Arcs are required only when the counts name some.
    if (!coords || !*coords || !ends || !*ends || (wanted.arcs > 0 && (!arcs || !*arcs)))
        return false;
    // Ids are not part of the check above: with no id entries, readFrom renumbers the vertices.
    char** ids = store.getPivotVertexIds();
    out.coords = handles::data<hostapi::Coord>(coords);
    out.coordCount = handles::count<hostapi::Coord>(coords);
    out.contourEnds = handles::data<std::int32_t>(ends);
    out.endCount = handles::count<std::int32_t>(ends);
    out.arcs = handles::data<hostapi::PolygonArc>(arcs);
    out.arcCount = handles::count<hostapi::PolygonArc>(arcs);
    out.vertexIds = handles::data<std::uint32_t>(ids);
    out.idCount = handles::count<std::uint32_t>(ids);
    return true;
}

// ---- PolyRoof ----

PolyRoof::PolyRoof() : Shelter(ElementLink(element_id(std::uint8_t(RoofType)), 1, nullptr)) {
    reload();
}

PolyRoof::PolyRoof(const hostapi::ElementRecord& record, const ElementLink& link) : Shelter(record, link) {
    // getSourceCounts hands these to readFrom; left at zero, getHandles would refuse the read.
    setPivotCounts(countsOf(record.roof.pivotPolygon));
}

PolyRoof::PolyRoof(const PolyRoof& other) : Shelter(other), PivotPolygonMemo(other) {}

PolyRoof::~PolyRoof() = default;

Element* PolyRoof::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    if (std::uint8_t(record.header.typeID & 0xFF) != RoofType || record.roof.roofClass != 1)
        return nullptr;
    ElementLink own = link;
    own.hostVariation = 1;
    return new PolyRoof(record, own);
}

hostapi::ElementRecord* PolyRoof::makeHostRecord() const {
    hostapi::ElementRecord* out = makeRecordCopy();
    // computeCounts may load a polygon and renumber its vertices, so it cannot run on a const
    // object.
    auto* self = const_cast<PolyRoof*>(this);
    PolygonCounts contour, pivot;
    self->BorderedPolygonMemo::computeCounts(contour);
    self->PivotPolygonMemo::computeCounts(pivot);
    out->roof.contour = recordOf(contour);
    out->roof.pivotPolygon = recordOf(pivot);
    return out;
}

void PolyRoof::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    // The pivot polygon's bit goes with a store the contour fetches, so that one read serves both.
    if (!memoSuppressed && (!PivotPolygonMemo::isLoaded() || !PivotPolygonMemo::isValid()))
        mask |= PivotMask;
    Shelter::loadMemo(mask, store);
    heldrecord::loadMemoPart(static_cast<PivotPolygonMemo&>(*this), PivotMask, link, mask, store);
}

void PolyRoof::fetch(std::uint64_t mask, MemoStore*& store) {
    heldrecord::fetchThroughElement(*this, mask, store);
}

hostapi::ElementMemo* PolyRoof::makeMemoRecord(std::uint64_t& mask) const {
    hostapi::ElementMemo* contour = Shelter::makeMemoRecord(mask);
    if (!contour)
        return nullptr;
    ElementMemoStore store(contour);
    // Fails when the pivot polygon cannot be loaded or is invalid. The contour is then given up
    // too, and the mask is cleared to match the null result.
    if (!const_cast<PolyRoof*>(this)->PivotPolygonMemo::writeTo(store)) {
        mask = 0;
        return nullptr;
    }
    if (store.getTarget().pivotCoords)
        mask |= PivotMask;
    return store.release();
}

bool PolyRoof::decompose() {
    // The list is made before the host is asked, so an empty result also counts as done and is not
    // requested again.
    if (!planes) {
        planes = std::make_unique<RoofList>();
        PolyRoofConverter converter(*planes, link.getProject());
        hostapi::Guid guid = link.getGuid().getRecord();
        host::elementService(hostapi::code::Decompose, &guid, static_cast<hostapi::ElementDecomposer*>(&converter));
    }
    return !planes->empty();
}

int PolyRoof::getPlaneCount() {
    // The result can be ignored, as the list exists after the call even when it has no planes.
    decompose();
    return int(planes->size());
}

Roof* PolyRoof::getPlane(int index) {
    decompose();
    return index >= 0 && std::size_t(index) < planes->size() ? (*planes)[std::size_t(index)] : nullptr;
}

double PolyRoof::getPitch() {
    if (!decompose())
        return 0.0;
    double sum = 0.0;
    for (Roof* plane : *planes)
        sum += plane ? plane->getPitch() : 0.0;
    // A null plane adds 0 but still counts: pitches 30 and 40 give 35, with a null third 23.3. The
    // early return rules out a division by zero.
    return sum / double(planes->size());
}

void PolyRoof::reload() {
    reloadRecord();
    // Comes after reloadRecord, so that the next memo read uses the counts of the new record.
    setPivotCounts(countsOf(record.roof.pivotPolygon));
}

// ---- PolyRoofConverter ----

hostapi::Result PolyRoofConverter::generatePart(const hostapi::ElementPartId& id, const hostapi::ElementRecord& record,
                                                const hostapi::ElementMemo& memo) {
    if (std::uint8_t(record.header.typeID & 0xFF) == Shelter::RoofType) {
        // Without a project the link has no floor plan.
        const ElementLink link(record.header, project ? project->getPlan() : nullptr);
        list.push_back(new Roof(record, link, &memo, id));
    }
    // Skipped parts report success as well.
    return hostapi::err::NoError;
}

} // namespace kestrova
