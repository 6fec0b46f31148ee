/*
 * Implements the five part lists of a curtain wall with one template, the contour of a segment,
 * and the part elements themselves. PartKind ties each part class to its store handle, mask bit
 * and record member; with it readFrom turns packed entries into owned part objects and writeTo
 * packs them again. A part holds only the header and its own member of a host record. The segment
 * also carries a contour and a frame list, which its loadMemo reads from one store and its
 * makeMemoRecord writes into one record.
 */
#include "elements/CurtainWallParts.h"

#include <cstring>

#include "Src/Environment/ContainerErrors.h"
#include "Src/Environment/Memory.h"
#include "elements/ElementMemoStore.h"
#include "elements/HandleEntries.h"
#include "elements/HeldRecordParts.h"

namespace kestrova {
namespace {

using namespace heldrecord;
namespace mm = hostapi::memomask;

// The header and one part member of a record; the rest of a host record is not the part's.
template <auto Member> hostapi::ElementRecord partOf(const hostapi::ElementRecord& from) {
    hostapi::ElementRecord out;
    out.header = from.header;
    out.*Member = from.*Member;
    return out;
}

// An entry is just a header and a part side by side; this puts them back into the record shape
// that the parts hold. entryOf below is the inverse.
template <auto Member, class Part> hostapi::ElementRecord entryRecord(const hostapi::CurtainWallEntry<Part>& entry) {
    hostapi::ElementRecord out;
    out.header = entry.header;
    out.*Member = entry.part;
    return out;
}

// What a list memo needs to know of its part kind: the entry, the handle with its mask bit, and the
// record member the entry's part is.
template <class Part> struct PartKind;

// The Handle argument is pasted into the accessor names, so Segments yields getSegments and
// targetSegments.
#define KESTROVA_PART_KIND(Class, Record, member, Handle, MaskBit)                                                     \
    template <> struct PartKind<Class> {                                                                               \
        using Entry = hostapi::CurtainWallEntry<hostapi::Record>;                                                      \
        static constexpr std::uint64_t Mask = MaskBit;                                                                 \
        static char** handle(MemoStore& store) { return store.get##Handle(); }                                         \
        static char*** target(MemoStore& store) { return store.target##Handle(); }                                     \
        static Entry entryOf(const hostapi::ElementRecord& r) { return Entry{r.header, r.member}; }                    \
    };

// A further kind needs a line here, an explicit instantiation after the list memo and its own
// constructors at the end.
KESTROVA_PART_KIND(CurtainWallSegment, CurtainWallSegmentRecord, cwSegment, Segments, mm::CurtainWallSegments)
KESTROVA_PART_KIND(CurtainWallFrame, CurtainWallFrameRecord, cwFrame, Frames, mm::CurtainWallFrames)
KESTROVA_PART_KIND(CurtainWallPanel, CurtainWallPanelRecord, cwPanel, Panels, mm::CurtainWallPanels)
KESTROVA_PART_KIND(CurtainWallJunction, CurtainWallJunctionRecord, cwJunction, Junctions, mm::CurtainWallJunctions)
KESTROVA_PART_KIND(CurtainWallAccessory, CurtainWallAccessoryRecord, cwAccessory, Accessories,
                   mm::CurtainWallAccessories)

#undef KESTROVA_PART_KIND

constexpr std::uint64_t ContourMask = mm::CurtainWallContour;
// The same bit serves the frames of a whole wall and those of a single segment; which frames
// arrive depends on the link the store is requested for.
constexpr std::uint64_t FramesMask = mm::CurtainWallFrames;

} // namespace

// ---- List memos ----

template <class Part> CurtainWallPartMemo<Part>::List::~List() = default;

template <class Part> void CurtainWallPartMemo<Part>::reserveParts(List& parts, std::size_t count) {
    // A count no list can hold is reported before reserve is tried.
    if (count > parts.max_size())
        throwVectorTooLong();
    parts.reserve(count);
}

template <class Part>
std::unique_ptr<typename CurtainWallPartMemo<Part>::List> CurtainWallPartMemo<Part>::copyList(const List* from) {
    // No list is copied as no list, not as an empty one.
    if (!from)
        return nullptr;
    auto copy = std::make_unique<List>();
    reserveParts(*copy, from->size());
    for (const Part* part : *from) {
        std::unique_ptr<Element> made(part ? part->clone() : nullptr);
        // A clone that is not a Part is entered as null and freed by its unique_ptr. Null entries
        // are kept so that indexes agree: A, null, C becomes a copy of A, null and a copy of C.
        Part* typed = dynamic_cast<Part*>(made.get());
        copy->push_back(typed);
        // Ownership passes only after the entry is in the list; the space reserved above keeps
        // push_back from having to grow it in between.
        if (typed)
            made.release();
    }
    return copy;
}

template <class Part>
CurtainWallPartMemo<Part>::CurtainWallPartMemo(const CurtainWallPartMemo& other)
    : Memo(other), list(copyList(other.list.get())) {}

template <class Part>
CurtainWallPartMemo<Part>& CurtainWallPartMemo<Part>::operator=(const CurtainWallPartMemo& other) {
    if (this != &other) {
        // Cloning comes first, so if a clone throws, this memo still has its old list and state.
        std::unique_ptr<List> copy = copyList(other.list.get());
        Memo::operator=(other);
        list = std::move(copy);
    }
    return *this;
}

template <class Part> CurtainWallPartMemo<Part>::~CurtainWallPartMemo() = default;

template <class Part> std::uint64_t CurtainWallPartMemo<Part>::getMemoMask() const {
    return PartKind<Part>::Mask;
}

template <class Part> bool CurtainWallPartMemo<Part>::writeTo(MemoStore& store) {
    using Entry = typename PartKind<Part>::Entry;
    // Loaded before writing, so that a list not read yet is not mistaken for an empty one.
    const bool ready = Memo::load(getMemoMask());
    char*** target = PartKind<Part>::target(store);
    if (ready && list && !list->empty()) {
        // Filled apart from the store, whose present handle stays until the loop has ended.
        char** buffer = nullptr;
        handles::replace<Entry>(&buffer, std::int64_t(list->size()));
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Part* part = (*list)[i];
            // The call is virtual, but only the header and the part member go into the entry: the
            // contour counts that a segment adds to its record are not carried along.
            const std::unique_ptr<hostapi::ElementRecord> made(part ? part->makeHostRecord() : nullptr);
            // One null part, or one without a record, abandons the whole list. The target then
            // receives what freeHandle left in buffer, and the result relies on that being null.
            if (!made) {
                freeHandle(&buffer);
                break;
            }
            const Entry entry = PartKind<Part>::entryOf(*made);
            std::memcpy(*buffer + i * sizeof(Entry), &entry, sizeof entry);
        }
        freeHandle(target);
        *target = buffer;
    }
    // An empty list succeeds without a handle, while a filled one needs a handle in the store: 4
    // good parts give 4 entries and true, 4 parts with one null among them give false.
    return !list || list->empty() || *target != nullptr;
}

template <class Part> bool CurtainWallPartMemo<Part>::readFrom(MemoStore& store) {
    using Entry = typename PartKind<Part>::Entry;
    // The old parts go first, so a repeated read replaces the list and does not append to it.
    if (list)
        list->deleteAll();
    else
        list = std::make_unique<List>();
    char** handle = PartKind<Part>::handle(store);
    // An entry names its part by header only; the drawing has to come from the element that owns
    // this memo.
    Drawing* drawing = getLink().getDrawing();
    const std::size_t count = handles::count<Entry>(handle);
    // A missing handle is not a failure: the list stays empty, counts as loaded and the result is
    // true.
    if (count > 0 && *handle) {
        reserveParts(*list, count);
        for (std::size_t i = 0; i < count; ++i) {
            Entry entry;
            // Copied into a local because the handle's bytes need not be aligned for an Entry.
            std::memcpy(&entry, *handle + i * sizeof(Entry), sizeof entry);
            auto part = std::make_unique<Part>(entry, drawing);
            list->push_back(part.get());
            // Released only after push_back has succeeded, so the part has an owner throughout.
            part.release();
        }
    }
    setLoaded(true);
    return true;
}

template <class Part> Part* CurtainWallPartMemo<Part>::getPart(std::uint32_t index) {
    // A failed load or an empty list gives null for any index, whereas a filled list treats a bad
    // index as an error: index 3 gives null on an empty list and reaches throwSubscriptError on a
    // list of 3.
    if (!Memo::load(getMemoMask()) || !list || list->empty())
        return nullptr;
    if (index >= list->size())
        throwSubscriptError();
    return (*list)[index];
}

template <class Part> std::size_t CurtainWallPartMemo<Part>::getPartCount() {
    // The result of the load is not needed: without a list the count is 0.
    Memo::load(getMemoMask());
    return list ? list->size() : 0;
}

template <class Part> void CurtainWallPartMemo<Part>::addPart(Part* part) {
    // The memo takes the part over on entry, so it is freed if making or growing the list throws.
    std::unique_ptr<Part> taken(part);
    if (!taken)
        return;
    if (!list)
        list = std::make_unique<List>();
    list->push_back(taken.get());
    taken.release();
    // The host's parts are not loaded first. On a memo without a list, the list then holds just
    // the added part and counts as loaded; a caller that wants the host's parts as well loads them
    // beforehand, for instance through getPartCount.
    setLoaded(true);
}

// The member bodies are in this source file only, so other sources can link just to the kinds
// instantiated here.
template class CurtainWallPartMemo<CurtainWallSegment>;
template class CurtainWallPartMemo<CurtainWallFrame>;
template class CurtainWallPartMemo<CurtainWallPanel>;
template class CurtainWallPartMemo<CurtainWallJunction>;
template class CurtainWallPartMemo<CurtainWallAccessory>;

// ---- Segment contour ----

void CurtainWallSegmentContour::setPolygon(CadPolygon* made) {
    if (made)
        made->setClosed(true);
    PolygonMemo::setPolygon(made);
}

bool CurtainWallSegmentContour::prepareStore(const PolygonCounts& sizes, MemoStore& store) {
    // A segment's contour keeps its counts in the contour block of the store, where
    // getSourceCounts finds them again; the base polygon of a wall takes them from the wall's
    // record instead.
    hostapi::CurtainWallContour* block = store.targetCurtainWallContour();
    block->coordinateCount = sizes.coordinates;
    block->contourCount = sizes.contours;
    block->arcCount = sizes.arcs;
    return true;
}

PolygonCounts CurtainWallSegmentContour::getSourceCounts(MemoStore& store) const {
    const hostapi::CurtainWallContour* block = store.getCurtainWallContour();
    return block ? PolygonCounts{block->coordinateCount, block->contourCount, block->arcCount} : PolygonCounts{};
}

bool CurtainWallSegmentContour::allocateContourHandles(MemoStore& store, const PolygonCounts& sizes,
                                                       PolygonHandles& out) {
    // A contour needs at least one coordinate and one contour; otherwise the block is left as it
    // is.
    if (sizes.coordinates < 1 || sizes.contours < 1)
        return false;
    hostapi::CurtainWallContour* block = store.targetCurtainWallContour();
    if (!block)
        return false;
    // Coordinates, vertex ids and contour ends get one element more than their count, arcs do not:
    // 5 coordinates, 1 contour and 2 arcs give 6 coordinates, 6 ids, 2 ends and 2 arcs.
    const std::int64_t coordinates = std::int64_t(sizes.coordinates) + 1;
    handles::replace<std::uint32_t>(&block->vertexIds, coordinates);
    handles::replace<hostapi::Coord>(&block->coords, coordinates);
    handles::replace<std::int32_t>(&block->contourEnds, std::int64_t(sizes.contours) + 1);
    if (sizes.arcs > 0)
        handles::replace<hostapi::PolygonArc>(&block->arcs, sizes.arcs);
    else
        freeHandle(&block->arcs);
    // Uses the reading path to fill out, so that writing and reading see the handles in the same
    // way.
    return fetchContourHandles(store, sizes, out);
}

bool CurtainWallSegmentContour::allocateArcHandle(MemoStore& store, std::int32_t count, PolygonHandles& out) {
    hostapi::CurtainWallContour* block = store.targetCurtainWallContour();
    if (!block)
        return false;
    // Only the arcs are replaced; the coordinate, contour end and id fields of out keep their
    // values.
    handles::replace<hostapi::PolygonArc>(&block->arcs, count);
    out.arcs = handles::data<hostapi::PolygonArc>(block->arcs);
    out.arcCount = handles::count<hostapi::PolygonArc>(block->arcs);
    return out.arcs != nullptr;
}

bool CurtainWallSegmentContour::fetchContourHandles(MemoStore& store, const PolygonCounts& sizes, PolygonHandles& out) {
    // Emptied first, so a false result never leaves pointers from an earlier call in out.
    out = PolygonHandles{};
    if (sizes.coordinates < 1 || sizes.contours < 1)
        return false;
    const hostapi::CurtainWallContour* block = store.getCurtainWallContour();
    // Coordinates and contour ends are required, arcs only when sizes counts some. Vertex ids may
    // be missing and then have a count of 0.
    if (!block || !handles::data<hostapi::Coord>(block->coords) || !handles::data<std::int32_t>(block->contourEnds) ||
        (sizes.arcs > 0 && !handles::data<hostapi::PolygonArc>(block->arcs)))
        return false;
    out.coords = handles::data<hostapi::Coord>(block->coords);
    // The counts come from the handles, not from sizes, and so include the extra element: 5
    // coordinates allocated above are reported as 6.
    out.coordCount = handles::count<hostapi::Coord>(block->coords);
    out.contourEnds = handles::data<std::int32_t>(block->contourEnds);
    out.endCount = handles::count<std::int32_t>(block->contourEnds);
    if (sizes.arcs > 0) {
        out.arcs = handles::data<hostapi::PolygonArc>(block->arcs);
        out.arcCount = handles::count<hostapi::PolygonArc>(block->arcs);
    }
    out.vertexIds = handles::data<std::uint32_t>(block->vertexIds);
    out.idCount = out.vertexIds ? handles::count<std::uint32_t>(block->vertexIds) : 0;
    return true;
}

// ---- Parts ----

ElementLink CurtainWallPart::getOwnerLink() const {
    // The record names the owner by Guid alone; the owner is looked for in the part's own drawing.
    return ElementLink(Guid(ownerGuid()), link.getDrawing());
}

hostapi::ElementRecord* CurtainWallPart::makeHostRecord() const {
    auto* out = new hostapi::ElementRecord(record);
    // The header is written from the link, so the part's identity follows the link even where the
    // held header differs.
    link.writeHostHeader(out->header, true);
    return out;
}

void CurtainWallPart::reload() {
    // heldPart is virtual, so each kind cuts its own member out of the full record and this one
    // reload serves them all.
    record = heldPart(reloadRecord(link));
}

// Segment

CurtainWallSegment::CurtainWallSegment(CadPolygon* contour)
    : CurtainWallPart(ElementLink(element_id(std::uint8_t(TypeCode)), 0, nullptr), hostapi::ElementRecord{}) {
    std::unique_ptr<CadPolygon> taken(contour);
    // The base class is complete by now, so reload reaches the segment's own heldPart. The contour
    // is set afterwards and is freed if the reload throws.
    reload();
    if (taken)
        setPolygon(taken.release());
}

CurtainWallSegment::CurtainWallSegment(const hostapi::ElementRecord& source, const ElementLink& link)
    : CurtainWallPart(link, partOf<&hostapi::ElementRecord::cwSegment>(source)) {}

CurtainWallSegment::CurtainWallSegment(const hostapi::CurtainWallSegmentEntry& entry, Drawing* drawing)
    : CurtainWallPart(ElementLink(entry.header, drawing), entryRecord<&hostapi::ElementRecord::cwSegment>(entry)) {}

hostapi::ElementRecord CurtainWallSegment::heldPart(const hostapi::ElementRecord& from) const {
    return partOf<&hostapi::ElementRecord::cwSegment>(from);
}

Element* CurtainWallSegment::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return std::uint8_t(record.header.typeID & 0xFF) == TypeCode ? new CurtainWallSegment(record, link) : nullptr;
}

CadPoint CurtainWallSegment::getPosition() const {
    const hostapi::Coord3D& p = record.cwSegment.position;
    return CadPoint(p.x, p.y, p.z);
}

PolyPoint CurtainWallSegment::getEndPoint() const {
    const hostapi::Coord3D& p = record.cwSegment.end;
    // The arc angle travels with the end point, which is how getReferenceLine passes it to the
    // edge.
    return PolyPoint(CadPoint(p.x, p.y, p.z), getArcAngle(), 0);
}

PolyEdge CurtainWallSegment::getReferenceLine() const {
    return PolyEdge(getPosition(), getEndPoint());
}

CadPolygon* CurtainWallSegment::getFootprint() const {
    const CadPolygon* contour = const_cast<CurtainWallSegment*>(this)->CurtainWallSegmentContour::getPolygon();
    // A copy for the caller to own, so changing or deleting it does not affect the held contour.
    return contour ? new CadPolygon(*contour) : nullptr;
}

hostapi::ElementRecord* CurtainWallSegment::makeHostRecord() const {
    std::unique_ptr<hostapi::ElementRecord> out(CurtainWallPart::makeHostRecord());
    PolygonCounts sizes;
    const_cast<CurtainWallSegment*>(this)->computeCounts(sizes);
    // The counts go into a separate member beside cwSegment that partOf does not carry over, so
    // they are computed for each record made.
    out->cwSegmentContour = {sizes.coordinates, sizes.contours, sizes.arcs};
    return out.release();
}

void CurtainWallSegment::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    if (!memoSuppressed) {
        // With mask 0, a loaded contour and missing frames, only the frames bit is added and only
        // the frames are read below; the contour keeps its changes.
        if (!CurtainWallSegmentContour::isLoaded() || !CurtainWallSegmentContour::isValid())
            mask |= ContourMask;
        if (!FrameMemo::isLoaded() || !FrameMemo::isValid())
            mask |= FramesMask;
    }
    // A store that is already there is used as it is, with no request for the added bits.
    if (!store)
        store = memoStoreOf(link, mask);
    if (!store) {
        // Both parts are marked loaded with what they hold, since there is nothing to read them
        // from.
        CurtainWallSegmentContour::setLoaded(true);
        FrameMemo::setLoaded(true);
        return;
    }
    if (mask & ContourMask)
        CurtainWallSegmentContour::readFrom(*store);
    if (mask & FramesMask)
        FrameMemo::readFrom(*store);
}

void CurtainWallSegment::fetch(std::uint64_t mask, MemoStore*& store) {
    ElementMemoStore* made = nullptr;
    loadMemo(mask, made);
    // Handed out as the base type; it is null when loadMemo found no store.
    store = made;
}

hostapi::ElementMemo* CurtainWallSegment::makeMemoRecord(std::uint64_t& mask) const {
    // Set before the writes, so a failed one returns null with mask 0.
    mask = 0;
    auto* self = const_cast<CurtainWallSegment*>(this);
    ElementMemoStore store;
    if (!self->CurtainWallSegmentContour::writeTo(store) || !self->FrameMemo::writeTo(store))
        return nullptr;
    const hostapi::ElementMemo& made = store.getTarget();
    // The block alone proves nothing, because prepareStore can put counts into it without any
    // coordinates; the coordinates handle decides.
    if (made.curtainWallContour && made.curtainWallContour->coords)
        mask |= ContourMask;
    if (made.cwFrames)
        mask |= FramesMask;
    return store.release();
}

// Frame, panel, junction, accessory

#define KESTROVA_PART_CONSTRUCTORS(Class, member)                                                                      \
    Class::Class(const hostapi::ElementRecord& source, const ElementLink& link)                                        \
        : CurtainWallPart(link, partOf<&hostapi::ElementRecord::member>(source)) {}                                    \
    Class::Class(const PartKind<Class>::Entry& entry, Drawing* drawing)                                                \
        : CurtainWallPart(ElementLink(entry.header, drawing), entryRecord<&hostapi::ElementRecord::member>(entry)) {}  \
    hostapi::ElementRecord Class::heldPart(const hostapi::ElementRecord& from) const {                                 \
        return partOf<&hostapi::ElementRecord::member>(from);                                                          \
    }                                                                                                                  \
    Element* Class::create(const hostapi::ElementRecord& record, const ElementLink& link) {                            \
        return std::uint8_t(record.header.typeID & 0xFF) == TypeCode ? new Class(record, link) : nullptr;              \
    }

// These four kinds share the same two constructors, heldPart and create, and differ only in the
// record member; the segment's are written out above beside its contour constructor.
KESTROVA_PART_CONSTRUCTORS(CurtainWallFrame, cwFrame)
KESTROVA_PART_CONSTRUCTORS(CurtainWallPanel, cwPanel)
KESTROVA_PART_CONSTRUCTORS(CurtainWallJunction, cwJunction)
KESTROVA_PART_CONSTRUCTORS(CurtainWallAccessory, cwAccessory)

#undef KESTROVA_PART_CONSTRUCTORS

CadPoint CurtainWallFrame::getPosition() const {
    const hostapi::Coord3D& p = record.cwFrame.position;
    return CadPoint(p.x, p.y, p.z);
}

PolyPoint CurtainWallFrame::getEndPoint() const {
    const hostapi::Coord3D& p = record.cwFrame.end;
    // A frame's end point has angle 0, so unlike a segment's it describes a straight line.
    return PolyPoint(CadPoint(p.x, p.y, p.z), 0.0, 0);
}

double CurtainWallPanel::getSurfaceArea() const {
    // Asked for by link, not taken from the held record.
    return quantity(link, &hostapi::ElementQuantity::panel, &hostapi::ElementQuantity::Panel::surfaceArea);
}

} // namespace kestrova
