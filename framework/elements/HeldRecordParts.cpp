/*
 * Shared helpers for elements that hold a copy of their host record: reloading it, loading and
 * writing memo parts, asking quantities, and small geometry and storey sums. During the read of an
 * object or lamp, a MemoReadScope keeps one memo record, and readMemoStore hands out views of it,
 * so several parts can share one host load. Scopes form a stack through innermost and must end in
 * the reverse order of their start. Outside a matching scope each request loads its own record.
 */
#include "elements/HeldRecordParts.h"

#include <cmath>
#include <cstring>

#include "elements/Element.h"
#include "elements/ElementMemoStore.h"
#include "elements/ElementQuantities.h"
#include "elements/GableMemo.h"
#include "elements/KeptBlocks.h"
#include "elements/KnownElementState.h"
#include "elements/Lamp.h"
#include "elements/Object.h"
#include "elements/PolygonMemo.h"
#include "model/Drawing.h"
#include "model/ElementAreas.h"
#include "model/Storey.h"

namespace kestrova::heldrecord {

hostapi::ElementRecord reloadRecord(const ElementLink& link) {
    hostapi::ElementRecord fresh;
    fresh.header = link.makeHostHeader();
    hostapi::ElementServices* services = host::elements();
    if (!services || services->getElement(fresh) != hostapi::err::NoError) {
        // A failed call may have filled part of the record, so everything but the header is reset.
        const hostapi::ElementHeader header = fresh.header;
        fresh = hostapi::ElementRecord{};
        fresh.header = header;
    }
    fresh.header.hasMemo = true;
    return fresh;
}

// Lets the element load itself. On failure the record is blank apart from a header written from
// the link; loadOwnRecord differs just in the flag it passes for that header.
hostapi::ElementRecord reloadRecord(Element& element) {
    hostapi::ElementRecord fresh;
    if (!element.loadHostElement(fresh, nullptr)) {
        fresh = hostapi::ElementRecord{};
        element.getLink().writeHostHeader(fresh.header, false);
    }
    fresh.header.hasMemo = true;
    return fresh;
}

// Null without a drawing or when the drawing gives no memo; otherwise a new store for the caller
// to delete.
ElementMemoStore* memoStoreOf(const ElementLink& link, std::uint64_t mask) {
    Drawing* drawing = link.getDrawing();
    hostapi::ElementMemo* memo = drawing ? drawing->loadElement(link, mask) : nullptr;
    return memo ? new ElementMemoStore(memo) : nullptr;
}

namespace {

// Top of the stack of active scopes, linked through outer; null when no scope is active.
MemoReadScope* innermost = nullptr;
// Counts up with each held record loaded, so the first token is 1 and 0 stays free to mean none.
std::uint64_t lastToken = 0;

// Storage for the stores of a read scope: an element read makes its held store and two views and drops
// them again before the next read, so their freed blocks are kept per thread and handed out again in
// place of a new allocation each time (each block to a store of its own size).
class ReusedStore : public ElementMemoStore {
public:
    using ElementMemoStore::ElementMemoStore;
    [[gnu::hot]] ~ReusedStore() override = default;
    [[gnu::hot]] static void* operator new(std::size_t size) { return KeptBlocks<ReusedStore>::take(size); }
    [[gnu::hot]] static void operator delete(void* block, std::size_t size) {
        KeptBlocks<ReusedStore>::give(block, size);
    }
};

class HeldMemoView : public ReusedStore {
public:
    explicit HeldMemoView(const hostapi::ElementMemo& held) : ReusedStore(View{}, held) {}
    // A target exists once a writer has asked for one. If it stayed empty it is taken out and
    // deleted here; one with content is left to the base destructor.
    [[gnu::hot]] ~HeldMemoView() override {
        if (!hasTarget())
            return;
        // A record asked for but left all zero bytes is told by one comparison before the member by
        // member check.
        static const hostapi::ElementMemo zero{};
        if (std::memcmp(&getTarget(), &zero, sizeof zero) == 0 || getTarget().isEmpty())
            delete release();
    }
};

// Blocks are kept by size, so equal sizes let a view take the block a held store gave back, and
// the reverse.
static_assert(sizeof(HeldMemoView) == sizeof(ReusedStore));

} // namespace

// Becomes active just for objects and lamps read with their memo and having a guid. An inactive
// scope leaves the stack alone, and its destructor does nothing.
[[gnu::hot]] MemoReadScope::MemoReadScope(const hostapi::ElementRecord& record, bool withMemo) {
    const std::int16_t type = record.header.typeID;
    if (!withMemo || (type != Object::TypeCode && type != Lamp::TypeCode) || record.header.guid == hostapi::Guid())
        return;
    guid = record.header.guid;
    outer = innermost;
    innermost = this;
    active = true;
}

[[gnu::hot]] MemoReadScope::~MemoReadScope() {
    if (!active)
        return;
    delete held;
    innermost = outer;
}

// Looks at the innermost scope alone; with another guid it loads the mask directly. In a matching
// scope partsRead decides: with parts 2 held, a request for 3 lacks bit 1, so 3 is loaded anew;
// with 3 held, a request for 2 gets a view at once.
[[gnu::hot]] ElementMemoStore* readMemoStore(const ElementLink& link, std::uint64_t mask, std::uint64_t partsRead) {
    const hostapi::Guid guid = link.getGuid().getRecord();
    if (!innermost || !(innermost->guid == guid))
        return memoStoreOf(link, mask);
    if (!innermost->held || (partsRead & ~innermost->heldParts) != 0) {
        // Joins the parts already held to the new ones, so the replacement record still serves
        // earlier requests.
        const std::uint64_t parts = partsRead | (innermost->held ? innermost->heldParts : 0);
        // A view handed out earlier may still read the record it replaces: that one stays to the end.
        if (innermost->held)
            innermost->replaced.emplace_back(innermost->held);
        // Cleared before loading, so if no memo comes the scope holds nothing and the next request
        // tries again.
        innermost->held = nullptr;
        innermost->token = 0;
        Drawing* drawing = link.getDrawing();
        hostapi::ElementMemo* memo = drawing ? drawing->loadElement(link, parts) : nullptr;
        if (!memo)
            return nullptr;
        innermost->held = new ReusedStore(memo);
        innermost->heldParts = parts;
        innermost->token = ++lastToken;
    }
    return new HeldMemoView(innermost->held->getSource());
}

// Drops the held record of every active scope, so later reads load afresh. Views read those
// records directly, so none may be in use any more. Replaced records stay with their scope.
void forgetHeldMemos() {
    knownstate::forget();
    for (MemoReadScope* scope = innermost; scope; scope = scope->outer) {
        delete scope->held;
        scope->held = nullptr;
        scope->token = 0;
    }
}

// Two equal tokens other than 0 mean the same held record, as each load takes a new number.
[[gnu::hot]] std::uint64_t heldRecordToken(const ElementLink& link) {
    if (!innermost || !innermost->held || !(innermost->guid == link.getGuid().getRecord()))
        return 0;
    return innermost->token;
}

void quantityInto(const ElementLink& link, std::size_t offset, void* out, std::size_t size) {
    ElementQuantities q;
    // The same offset picks the member's flag in the mask and its value in the result, so just
    // this member is requested. The size must be that of the member, as the bytes are copied
    // without a type.
    ElementQuantities::requestMember(q.elementMask()[offset]);
    q.query(link);
    std::memcpy(out, reinterpret_cast<const unsigned char*>(&q.getElementValues()) + offset, size);
}

double quantity(const ElementLink& link, std::size_t offset) {
    double value = 0.0;
    quantityInto(link, offset, &value, sizeof value);
    return value;
}

hostapi::ElementRecord loadOwnRecord(Element& element) {
    hostapi::ElementRecord fresh;
    if (!element.loadHostElement(fresh, nullptr)) {
        fresh = hostapi::ElementRecord{};
        element.getLink().writeHostHeader(fresh.header, true);
    }
    fresh.header.hasMemo = true;
    return fresh;
}

// Loads one part through a store that the caller passes from part to part, so the first call loads
// it and later ones reuse it. The part's own bits are added when it is not loaded or not valid,
// unless loading is suppressed.
void loadMemoPart(Memo& part, std::uint64_t own, const ElementLink& link, std::uint64_t mask,
                  ElementMemoStore*& store) {
    if (!Element::memoSuppressed && (!part.isLoaded() || !part.isValid()))
        mask |= own;
    if (!store)
        store = memoStoreOf(link, mask);
    if (!store) {
        // No store came, so a requested part counts as loaded and keeps what it has.
        if (mask & own)
            part.setLoaded(true);
        return;
    }
    if (mask & own)
        part.readFrom(*store);
}

hostapi::ElementMemo* writePolygonPart(PolygonMemo& part, std::uint64_t& mask) {
    mask = 0;
    ElementMemoStore store;
    if (!part.writeTo(store))
        return nullptr;
    // The mask follows from the handles actually written, so it names no part that the record
    // lacks.
    mask = polygonMemoMask(store.getTarget());
    return store.release();
}

double areaFromVolume(double volume, double thickness) {
    // Guards against dividing by almost nothing: volume 2 with thickness 0.25 gives 8, with
    // thickness 0.000005 it gives 0.
    return std::fabs(thickness) < 1e-5 ? 0.0 : volume / thickness;
}

CadPoint firstVertexAt(const CadPolygon* polygon, double z) {
    if (!polygon || polygon->getVertexCount() == 0)
        return CadPoint();
    const PolyPoint& first = polygon->vertexAt(0);
    return CadPoint(first.x, first.y, z);
}

void movePolygon(CadPolygon& polygon, double dx, double dy) {
    // Contour 0 is the outline and the holes follow, hence the inclusive end: two holes make
    // contours 0, 1 and 2.
    for (int c = 0; c <= polygon.getHoleCount(); ++c)
        if (CadPolygon* contour = polygon.getContour(c))
            for (PolyPoint* v : *contour) {
                v->x += dx;
                v->y += dy;
            }
}

// With 0.5 held on a storey at 3.0, the absolute value is 3.5, and elevationTo turns 3.5 back into
// 0.5. Without a storey both return the value unchanged.
double elevationFrom(double held, bool absolute, const Storey* storey) {
    return absolute && storey ? held + storey->getLevel() : held;
}

double elevationTo(double value, bool absolute, const Storey* storey) {
    return absolute && storey ? value - storey->getLevel() : value;
}

std::uint64_t polygonMemoMask(const hostapi::ElementMemo& memo) {
    namespace mm = hostapi::memomask;
    return (memo.coords ? mm::Polygon : 0) | (memo.edgeTrims ? mm::EdgeTrims : 0) |
           (memo.edgeKinds ? mm::EdgeKinds : 0) | (memo.sideSurfaces ? mm::SideSurfaces : 0);
}

void loadGableMemo(const ElementLink& link, GableMemo& gables, std::uint64_t mask, ElementMemoStore*& store) {
    loadMemoPart(gables, GableMemo::Mask, link, mask, store);
}

hostapi::ElementMemo* makeGableMemoRecord(GableMemo& gables, std::uint64_t& mask) {
    mask = 0;
    ElementMemoStore store;
    if (!gables.writeTo(store))
        return nullptr;
    // An empty list writes no handle, so the mask stays 0.
    if (store.getTarget().gables)
        mask |= GableMemo::Mask;
    return store.release();
}

void fetchThroughElement(Element& element, std::uint64_t mask, MemoStore*& store) {
    // The cast also gives null for a null store, so the test below stops just for a store of
    // another kind, which is left untouched.
    ElementMemoStore* own = dynamic_cast<ElementMemoStore*>(store);
    if (store && !own)
        return;
    element.loadMemo(mask, own);
    store = own;
}

double homeLevel(const Element& element) {
    const Storey* storey = element.getStorey();
    return storey ? storey->getLevel() : 0.0;
}

// Both overlaps must exceed the tolerance. For a storey from 3 to 6 and tolerance 0.1, an element
// from 0 to 3.05 reaches in by 0.05 and does not count; one up to 3.5 does.
bool overlapsStorey(double bottom, double height, const Storey& storey, double tolerance) {
    const double level = storey.getLevel();
    return bottom + height - level > tolerance && level + storey.getHeight() - bottom > tolerance;
}

} // namespace kestrova::heldrecord
