/*
 * Keeps a placed drawing in two places: plain values in the drawing part of the host record, and
 * the frame polygon and data block in two memo bases that are filled on demand. Reading goes
 * through load and loadMemo, which decide by mask and loaded state what to take from the store.
 * Writing goes through makeMemoRecord and makeHostRecord, where the record's polygon counts have
 * to agree with the frame. What the drawing shows is not stored but asked of the host on each
 * call.
 */
#include "elements/PlacedDrawing.h"

#include <cstring>
#include <memory>

#include "Src/Environment/HostRequests.h"
#include "elements/ElementMemoStore.h"
#include "geometry/Cube.h"
#include "libraryparts/ComponentLink.h"
#include "model/Pen.h"

namespace kestrova {
namespace {

// A text member of up to 256 bytes, read up to its first zero byte; empty when not UTF-8.
String textOf(const char (&bytes)[256]) {
    // The bound matters for a full member: 256 bytes without a zero give length 256 instead of a
    // read past the end.
    const int length = int(strnlen(bytes, sizeof bytes));
    return String::isWellFormed(bytes, length) ? String(bytes, length) : String();
}

bool isMainPart(int part) {
    return part == 0 || part == 1;
}

} // namespace

PlacedDrawing::PlacedDrawing(const hostapi::ElementRecord& source, const ElementLink& link)
    : DraftingElement(source, link) {
    record.drawing = source.drawing;
}

PlacedDrawing::PlacedDrawing() : DraftingElement(hostapi::elemtype::Drawing) {
    // A new drawing has no stored memo to fetch, so both parts count as loaded from the start,
    // though they are empty.
    DrawingDataMemo::setLoaded(true);
    PolygonMemo::setLoaded(true);
    loadDefaultRecord();
}

// Delegating first matters: the defaults are in the record before the source Guid is written, so
// they cannot overwrite it.
PlacedDrawing::PlacedDrawing(const Guid& source) : PlacedDrawing() {
    record.drawing.sourceGuid = source.getRecord();
}

Element* PlacedDrawing::create(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == hostapi::elemtype::Drawing ? new PlacedDrawing(record, link) : nullptr;
}

bool PlacedDrawing::load(std::uint64_t mask) {
    // The frame bit wins: a mask of 0x801 takes this branch and leaves the data alone. The casts
    // choose which memo base has its loaded state tested.
    if (mask & hostapi::memomask::Polygon) {
        fetchUnlessLoaded(static_cast<PolygonMemo&>(*this), hostapi::memomask::Polygon);
        return PolygonMemo::isLoaded() && PolygonMemo::isValid();
    }
    fetchUnlessLoaded(static_cast<DrawingDataMemo&>(*this), hostapi::memomask::DrawingData);
    return DrawingDataMemo::isLoaded();
}

void PlacedDrawing::fetch(std::uint64_t mask, MemoStore*& store) {
    fetchMemo(mask, store);
}

void PlacedDrawing::loadMemo(std::uint64_t mask, ElementMemoStore*& store) {
    Element::loadMemo(mask, store);
    namespace mm = hostapi::memomask;
    std::uint64_t wanted = mm::forRead(mask) & (mm::Polygon | mm::DrawingData);
    // A part the program gave (loaded) is not read over, also when it holds no frame.
    if (!memoSuppressed) {
        // Parts not yet loaded join the request, so one store serves both. With neither loaded, a
        // mask of 0x800 becomes 0x801. When memoSuppressed is set, only what the mask asks for is
        // read.
        if (!PolygonMemo::isLoaded())
            wanted |= mm::Polygon;
        if (!DrawingDataMemo::isLoaded())
            wanted |= mm::DrawingData;
    }
    if (wanted == 0)
        return;
    if (!memoStoreFor(wanted, store)) {
        // Without a store both parts are marked loaded even though nothing was read; otherwise
        // each later call would add them to the request again.
        DrawingDataMemo::setLoaded(true);
        PolygonMemo::setLoaded(true);
        return;
    }
    if (wanted & mm::Polygon) {
        PolygonMemo::readFrom(*store);
        PolygonMemo::setLoaded(true); // a drawing without frame has none to read
    }
    if (wanted & mm::DrawingData)
        DrawingDataMemo::readFrom(*store);
}

hostapi::ElementMemo* PlacedDrawing::makeMemoRecord(std::uint64_t& mask) const {
    mask = 0;
    // The memo getters and writeTo may load on demand and so are not const; the cast lets this
    // const method use them.
    auto* self = const_cast<PlacedDrawing*>(this);
    ElementMemoStore store;
    if (self->PolygonMemo::getPolygon() && !self->PolygonMemo::writeTo(store))
        return nullptr;
    if (!self->DrawingDataMemo::writeTo(store))
        return nullptr;
    const hostapi::ElementMemo& made = store.getTarget();
    // The mask is built from the handles actually present in the store, so its bits match the
    // record returned. A failure above returns null with the mask still 0.
    if (made.coords)
        mask |= hostapi::memomask::Polygon;
    if (made.drawingData)
        mask |= hostapi::memomask::DrawingData;
    return store.release();
}

hostapi::ElementRecord* PlacedDrawing::makeHostRecord() const {
    auto* self = const_cast<PlacedDrawing*>(this);
    PolygonCounts written;
    self->computeCounts(written);
    // The counts go into this element's own record before the base makes the new one, so that the
    // result carries the counts of the current frame.
    self->record.drawing.polygon = hostapi::PolygonCountsRecord{written.coordinates, written.contours, written.arcs};
    std::unique_ptr<hostapi::ElementRecord> made(DraftingElement::makeHostRecord());
    // Set on the new record only; the element's own header keeps its flag.
    made->header.hasMemo = self->PolygonMemo::getPolygon() != nullptr || self->DrawingDataMemo::getData() != nullptr;
    return made.release();
}

Pen* PlacedDrawing::getPen(int part) const {
    return isMainPart(part) ? new Pen(AttributeLink(record.drawing.pen, Pen::TypeCode)) : new Pen();
}

void PlacedDrawing::setPen(const Attribute& pen, int part) {
    if (isMainPart(part))
        record.drawing.pen = pen.getIndex().index;
}

CadPolygon* PlacedDrawing::getFootprint() const {
    const CadPolygon* frame = PolygonMemo::getPolygon();
    return frame ? frame->clone() : nullptr;
}

void PlacedDrawing::setPolygon(CadPolygon* polygon) {
    // The caller's polygon itself is closed, not a copy. Null is passed on without being touched.
    if (polygon)
        polygon->setClosed(true);
    PolygonMemo::setPolygon(polygon);
}

PolygonCounts PlacedDrawing::getSourceCounts(MemoStore&) const {
    // The counts come from the record and not from the store, so the record must belong to the
    // memo being read.
    const hostapi::PolygonCountsRecord& c = record.drawing.polygon;
    return PolygonCounts{c.coordinates, c.contours, c.arcs};
}

bool PlacedDrawing::prepareStore(const PolygonCounts& written, MemoStore&) {
    record.drawing.polygon = hostapi::PolygonCountsRecord{written.coordinates, written.contours, written.arcs};
    return true;
}

CadPolygon* PlacedDrawing::getBoundary() const {
    const std::vector<hostapi::Coord>& points = record.drawing.boundary;
    // Two points enclose no area, so they count as no boundary; three are the least that give a
    // polygon. This outline comes from the record and is separate from the frame that getFootprint
    // copies.
    if (points.size() < 3)
        return nullptr;
    auto* polygon = new CadPolygon(int(points.size()));
    for (const hostapi::Coord& point : points)
        polygon->addVertex(new PolyPoint(point, 0.0, polygon->makeVertexId()), kNotFound);
    return polygon;
}

String PlacedDrawing::getNumber() const {
    return record.drawing.numberKind == 2 ? textOf(record.drawing.customNumber) : String();
}

String PlacedDrawing::getName() const {
    return record.drawing.nameKind == 2 ? textOf(record.drawing.name) : String();
}

bool PlacedDrawing::queryLink(hostapi::DrawingLinkInfo& info) const {
    hostapi::Guid guid = link.getGuid().getRecord();
    info = hostapi::DrawingLinkInfo{};
    if (host::database(hostapi::code::DrawingLinkInfo, &guid, &info) == hostapi::err::NoError)
        return true;
    // Cleared again because the host may have filled part of it before refusing.
    // getDrawingLinkGuid and getDrawingLinkKind ignore the result and rely on these empty values.
    info = hostapi::DrawingLinkInfo{};
    return false;
}

Guid PlacedDrawing::getDrawingLinkGuid() const {
    hostapi::DrawingLinkInfo info;
    queryLink(info);
    return Guid(info.guid);
}

std::int32_t PlacedDrawing::getDrawingLinkKind() const {
    hostapi::DrawingLinkInfo info;
    queryLink(info);
    return info.kind;
}

void PlacedDrawing::setBox(const Cube& box) {
    record.drawing.box = box.toBox2D();
}

void PlacedDrawing::loadDefaultRecord() {
    loadHostDefaults(false);
    // Both values must follow the host defaults, which would otherwise replace them.
    record.drawing.doubleValue = 1.0;
    record.drawing.intValue = 4;
}

void PlacedDrawing::setTitlePart(const String& name) {
    // An empty name skips the library lookup and stores 0, which removes the title part.
    record.drawing.libraryPartIndex = name.isEmpty() ? 0 : ComponentLink(name, 0, nullptr).index;
}

} // namespace kestrova
