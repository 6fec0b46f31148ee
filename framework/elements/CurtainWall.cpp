/*
 * Holds one curtain wall as the header and wall member of its host record, and answers pens, line
 * types and positions from that copy, but areas, height and length through quantity requests by
 * link. fetch passes to loadMemo, which collects the missing parts in a mask, obtains one store
 * for them and lets each memo base read its share. makeMemoRecord goes the other way and derives
 * its mask from the handles that were filled. The last function registers the creators that turn
 * host records into walls and their parts.
 */
#include "elements/CurtainWall.h"

#include <cstddef>

#include "elements/ElementMemoStore.h"
#include "elements/HeldRecordParts.h"
#include "model/LineStyle.h"

namespace kestrova {
namespace {

using namespace heldrecord;
namespace mm = hostapi::memomask;

constexpr std::uint64_t PolygonMask = mm::Polygon;

hostapi::ElementRecord wallPart(const hostapi::ElementRecord& from) {
    hostapi::ElementRecord out;
    out.header = from.header;
    out.curtainWall = from.curtainWall;
    return out;
}

template <class Member> double wallValue(const ElementLink& link, Member member) {
    return quantity(link, &hostapi::ElementQuantity::curtainWall, member);
}

} // namespace

CurtainWall::CurtainWall(CadPolygon* polygon)
    : CurtainWall(hostapi::ElementRecord{}, ElementLink(element_id(std::uint8_t(TypeCode)), 0, nullptr)) {
    // Taken over at once, so the polygon is freed if reload throws.
    std::unique_ptr<CadPolygon> taken(polygon);
    // A virtual call from a constructor runs this class's own reload, not an override in a derived
    // class.
    reload();
    if (taken)
        setPolygon(taken.release());
}

CurtainWall::CurtainWall(const hostapi::ElementRecord& source, const ElementLink& link)
    : Element(link), record(wallPart(source)) {}

Element* CurtainWall::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    // Only the low byte of the type id is compared; bits above it do not matter. A record of
    // another type gives null.
    return std::uint8_t(record.header.typeID & 0xFF) == TypeCode ? new CurtainWall(record, link) : nullptr;
}

double CurtainWall::getEdgeArea() const {
    return wallValue(link, &hostapi::ElementQuantity::CurtainWall::edgeArea);
}

double CurtainWall::getSurfaceArea() const {
    return wallValue(link, &hostapi::ElementQuantity::CurtainWall::surfaceArea);
}

double CurtainWall::getHeight() const {
    return wallValue(link, &hostapi::ElementQuantity::CurtainWall::height);
}

double CurtainWall::getLength() const {
    return wallValue(link, &hostapi::ElementQuantity::CurtainWall::length);
}

double CurtainWall::wallQuantity(int index) const {
    // The offset is counted from the start of the whole quantity record: index 7 lies 56 bytes
    // after the first of the values. The index is not checked here; the getters pass 0 to 7.
    return quantity(link, offsetof(hostapi::ElementQuantity, curtainWall) +
                              offsetof(hostapi::ElementQuantity::CurtainWall, values) +
                              std::size_t(index) * sizeof(double));
}

Pen* CurtainWall::getPen(int part) const {
    const hostapi::CurtainWallRecord& w = record.curtainWall;
    switch (part) {
    case 0:
    case 1:
        return new Pen(penOf(w.pen));
    case 6:
        return new Pen(cutFillPen(w.ownPens, w.pen6, w.buildingMaterial, true));
    case 8:
        return new Pen(cutFillPen(w.ownPens, w.pen8, w.buildingMaterial, false));
    default:
        // A part without a pen gets a new Pen of index 0, not null, whereas getFill returns null
        // for a part without a fill.
        return new Pen(penOf(0));
    }
}

LineStyle* CurtainWall::getLineStyle(int part) const {
    const std::int16_t index = part == 0 || part == 1 ? record.curtainWall.lineType : 0;
    return new LineStyle(AttributeLink(AttributeIndex(index), LineStyle::TypeCode));
}

Pattern* CurtainWall::getFill(int part) const {
    return part == 0 || part == 1 ? materialFill(record.curtainWall.buildingMaterial) : nullptr;
}

void CurtainWall::setPen(const Attribute& pen, int part) {
    const std::int16_t index = pen.getIndex().index;
    hostapi::CurtainWallRecord& w = record.curtainWall;
    // Separate tests, not an else chain, because part 0 has to reach all three. With pen 5, part 0
    // sets pen, pen6 and pen8 to 5, part 1 sets pen alone and part 6 sets pen6 alone.
    if (part == 0 || part == 1)
        w.pen = index;
    if (part == 0 || part == 6)
        w.pen6 = index;
    if (part == 0 || part == 8)
        w.pen8 = index;
}

void CurtainWall::setLineStyle(const Attribute& style, int part) {
    if (part == 0 || part == 1)
        record.curtainWall.lineType = style.getIndex().index;
}

void CurtainWall::setPolygon(CadPolygon* made) {
    // As an override, this also closes a polygon that is set through a PolygonMemo reference. Null
    // is passed on unchanged.
    if (made)
        made->setClosed(true);
    PolygonMemo::setPolygon(made);
}

PolygonCounts CurtainWall::getSourceCounts(MemoStore&) const {
    // The store is not consulted, so the counts fit only while the held record describes the same
    // polygon as the store being read.
    const hostapi::PolygonCountsRecord& c = record.curtainWall.polygon;
    return PolygonCounts{c.coordinates, c.contours, c.arcs};
}

hostapi::ElementRecord* CurtainWall::makeHostRecord() const {
    auto* out = new hostapi::ElementRecord(wallPart(record));
    link.writeHostHeader(out->header, true);
    PolygonCounts sizes;
    const_cast<CurtainWall*>(this)->computeCounts(sizes);
    // Only the copy gets the new counts; the held record keeps those it was read with, which
    // getSourceCounts gives out.
    out->curtainWall.polygon = {sizes.coordinates, sizes.contours, sizes.arcs};
    return out;
}

void CurtainWall::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    // With memoSuppressed set, only the parts the caller named in mask are read.
    if (!memoSuppressed) {
        // Bits are added before the store is requested, so that one request covers them all: with
        // mask 0 and only frames and segments missing, the mask becomes those two bits.
        auto missing = [&](const Memo& part, std::uint64_t bit) {
            if (!part.isLoaded() || !part.isValid())
                mask |= bit;
        };
        missing(static_cast<const AccessoryMemo&>(*this), mm::CurtainWallAccessories);
        missing(static_cast<const FrameMemo&>(*this), mm::CurtainWallFrames);
        missing(static_cast<const JunctionMemo&>(*this), mm::CurtainWallJunctions);
        missing(static_cast<const PanelMemo&>(*this), mm::CurtainWallPanels);
        missing(static_cast<const PolygonMemo&>(*this), PolygonMask);
        missing(static_cast<const SegmentMemo&>(*this), mm::CurtainWallSegments);
    }
    if (!store)
        store = memoStoreOf(link, mask);
    // Nothing can be read without a store, so all six parts are marked loaded as they are,
    // including those the mask did not name.
    if (!store) {
        AccessoryMemo::setLoaded(true);
        FrameMemo::setLoaded(true);
        JunctionMemo::setLoaded(true);
        PanelMemo::setLoaded(true);
        PolygonMemo::setLoaded(true);
        SegmentMemo::setLoaded(true);
        return;
    }
    // A part that is loaded and valid has no bit here unless the caller asked for it, so changes
    // made to it are not overwritten by a fresh read.
    if (mask & mm::CurtainWallAccessories)
        AccessoryMemo::readFrom(*store);
    if (mask & mm::CurtainWallFrames)
        FrameMemo::readFrom(*store);
    if (mask & mm::CurtainWallJunctions)
        JunctionMemo::readFrom(*store);
    if (mask & mm::CurtainWallPanels)
        PanelMemo::readFrom(*store);
    if (mask & PolygonMask)
        PolygonMemo::readFrom(*store);
    if (mask & mm::CurtainWallSegments)
        SegmentMemo::readFrom(*store);
}

void CurtainWall::fetch(std::uint64_t mask, MemoStore*& store) {
    // A local of the derived type is needed because a MemoStore pointer reference cannot bind to
    // an ElementMemoStore pointer. It starts null, so a store passed in is not used but replaced.
    ElementMemoStore* made = nullptr;
    loadMemo(mask, made);
    store = made;
}

hostapi::ElementMemo* CurtainWall::makeMemoRecord(std::uint64_t& mask) const {
    mask = 0;
    auto* self = const_cast<CurtainWall*>(this);
    ElementMemoStore store;
    // All three write into the same local store, and the first failure stops the rest. mask is
    // still 0 then.
    if (!self->PolygonMemo::writeTo(store) || !self->SegmentMemo::writeTo(store) || !self->FrameMemo::writeTo(store))
        return nullptr;
    const hostapi::ElementMemo& made = store.getTarget();
    if (made.cwAccessories)
        mask |= mm::CurtainWallAccessories;
    if (made.cwFrames)
        mask |= mm::CurtainWallFrames;
    if (made.cwJunctions)
        mask |= mm::CurtainWallJunctions;
    if (made.cwPanels)
        mask |= mm::CurtainWallPanels;
    if (made.coords)
        mask |= PolygonMask;
    // The bit follows the handle, not the successful write: an empty segment list is written
    // successfully but sets no handle, so its bit stays out.
    if (made.cwSegments)
        mask |= mm::CurtainWallSegments;
    return store.release();
}

void CurtainWall::reload() {
    // Only the record is replaced: pens or line types set since the last read are lost, while the
    // memo parts stay as they are.
    record = wallPart(reloadRecord(link));
}

void Element::registerCurtainWallCreators() {
    namespace t = hostapi::elemtype;
    // The type code here has to agree with the one the creator tests, since create returns null
    // for a record of another type.
    registerCreator(t::CurtainWallAccessory, &CurtainWallAccessory::create, false);
    registerCreator(t::CurtainWallFrame, &CurtainWallFrame::create, false);
    registerCreator(t::CurtainWallJunction, &CurtainWallJunction::create, false);
    registerCreator(t::CurtainWallPanel, &CurtainWallPanel::create, false);
    registerCreator(t::CurtainWall, &CurtainWall::create, false);
    registerCreator(t::CurtainWallSegment, &CurtainWallSegment::create, false);
}

} // namespace kestrova
