#pragma once
// Helpers of the element classes that hold a host record with their own pens, finishes and fills by
// part: attributes from record indices with the building material as the fallback.
#include <cstdint>
#include <memory>
#include <vector>

#include "hostapi/Elements.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/Material.h"
#include "model/Pen.h"

#include "geometry/CadPolygon.h"

namespace kestrova {
class Element;
class ElementLink;
class GableMemo;
class Memo;
class MemoStore;
class ElementMemoStore;
class PolygonMemo;
class Storey;
} // namespace kestrova

namespace kestrova::heldrecord {

// The element's record from the host (only the header, from the link, when the host refuses), with its
// memo flag set.
hostapi::ElementRecord reloadRecord(const ElementLink& link);
// The element's record from the host (Element::loadHostElement: the defaults of its type for a link
// without a Guid; only the header, from the link, when the host refuses), with its memo flag set.
hostapi::ElementRecord reloadRecord(Element& element);
// A store over the memo record the link's drawing reads for the mask (the store owns it); null without
// a drawing or when the host refuses.
ElementMemoStore* memoStoreOf(const ElementLink& link, std::uint64_t mask);
// While getElement reads an object or lamp, its memo record is fetched from the host once, with the
// parts its class reads, and shared by the factories' parameter reads and the memo load after them: a scope per read
// (scopes nest, as a factory may read another element). Any store, change, refresh or deletion drops
// every held record, so a read after a write goes to the host again.
class MemoReadScope {
public:
    // Holds nothing for a record of another type (or without a Guid), nor when the read takes no memo.
    explicit MemoReadScope(const hostapi::ElementRecord& record, bool withMemo = true);
    MemoReadScope(const MemoReadScope&) = delete;
    MemoReadScope& operator=(const MemoReadScope&) = delete;
    ~MemoReadScope();

private:
    hostapi::Guid guid;
    ElementMemoStore* held = nullptr;
    std::uint64_t heldParts = 0;                             // the parts the held record was fetched with
    std::uint64_t token = 0;                                 // names the held record, 0 while none is held
    std::vector<std::unique_ptr<ElementMemoStore>> replaced; // records held before, fetched with fewer parts
    MemoReadScope* outer = nullptr;
    bool active = false;
    friend ElementMemoStore* readMemoStore(const ElementLink&, std::uint64_t, std::uint64_t);
    friend void forgetHeldMemos();
    friend std::uint64_t heldRecordToken(const ElementLink&);
};
// A store over the element's memo parts of the mask (the caller deletes it); null without a drawing or
// when the host refuses. Within a read scope of the element, reads come from the held record, which
// holds the parts the caller reads (partsRead): it is fetched with them, and again with the parts
// already held when a later caller reads others (a new record, with a new token).
ElementMemoStore* readMemoStore(const ElementLink& link, std::uint64_t mask, std::uint64_t partsRead);
// Drops the records held by the read scopes in progress (before anything writes to an element).
void forgetHeldMemos();
// A number naming the memo record the innermost read scope holds for the link's element, new for each
// record fetched; 0 when none is held for it (no scope of the element, or the record was dropped).
std::uint64_t heldRecordToken(const ElementLink& link);
// One quantity of the element: the value of size bytes at the byte offset of the host's quantity
// record, asked alone (0 on a host error).
void quantityInto(const ElementLink& link, std::size_t offset, void* out, std::size_t size);
double quantity(const ElementLink& link, std::size_t offset);
template <class Section, class T>
T quantity(const ElementLink& link, Section hostapi::ElementQuantity::*section, T Section::*member) {
    const hostapi::ElementQuantity probe;
    const auto* base = reinterpret_cast<const unsigned char*>(&probe);
    const auto* at = reinterpret_cast<const unsigned char*>(&((probe.*section).*member));
    T value{};
    quantityInto(link, std::size_t(at - base), &value, sizeof value);
    return value;
}

// The element's record as its link reads it (loadHostElement: the type's defaults without a Guid) with
// its memo flag set; only the header, from the link, when the host refuses.
hostapi::ElementRecord loadOwnRecord(Element& element);
// A memo part of an element (its bits own) read from the store when the mask names them; without a
// store one is fetched for the link and mask (handed back), and without one either the part counts as
// loaded. Unless memo reading is suppressed, an unloaded or invalid part adds its bits to the mask.
void loadMemoPart(Memo& part, std::uint64_t own, const ElementLink& link, std::uint64_t mask, ElementMemoStore*& store);
// A new memo record the polygon part writes itself into (the caller owns it), with the mask of the
// polygon parts it holds (polygonMemoMask); null, mask 0, when the part does not write.
hostapi::ElementMemo* writePolygonPart(PolygonMemo& part, std::uint64_t& mask);
// The area of a single building material from its volume: 0 for a thickness within 1e-5 of 0.
double areaFromVolume(double volume, double thickness);
// The polygon's first vertex with z, the origin without a polygon or vertex.
CadPoint firstVertexAt(const CadPolygon* polygon, double z);
// Moves every contour of the polygon in the plan.
void movePolygon(CadPolygon& polygon, double dx, double dy);
// An elevation held relative to the home storey, as asked (absolute adds the storey's level).
double elevationFrom(double held, bool absolute, const Storey* storey);
// The value to hold for an elevation given absolute (the storey's level taken off) or relative.
double elevationTo(double value, bool absolute, const Storey* storey);
// The mask bits of the polygon parts a memo record holds: polygon 1, edge trims 8, edge kinds
// 0x80000000, side surfaces 0x100000000.
std::uint64_t polygonMemoMask(const hostapi::ElementMemo& memo);

// The memo of an element whose only memo part is its gables: read from the store (the memo record of
// the link's drawing when none is given, handed back through store), or marked loaded without one.
void loadGableMemo(const ElementLink& link, GableMemo& gables, std::uint64_t mask, ElementMemoStore*& store);
// A new memo record of the gables with mask 2 when it holds some; null (mask 0) when they cannot be
// written.
hostapi::ElementMemo* makeGableMemoRecord(GableMemo& gables, std::uint64_t& mask);

// A memo part's fetch answered by its element's loadMemo (a store of another kind reads nothing).
void fetchThroughElement(Element& element, std::uint64_t mask, MemoStore*& store);

// The level of the element's home storey; 0 without one.
double homeLevel(const Element& element);
// An element from bottom up to bottom + height overlaps the storey by more than the tolerance at both
// ends (bottom absolute).
bool overlapsStorey(double bottom, double height, const Storey& storey, double tolerance);

inline Pen penOf(std::int16_t index) {
    return Pen(AttributeLink(AttributeIndex(index), Pen::TypeCode));
}

// The own cut-fill pen when the switch is on, else the building material's first or second pen.
inline Pen cutFillPen(std::uint8_t ownPens, std::int16_t own, std::int16_t material, bool first) {
    if (ownPens)
        return penOf(own);
    const Material m(std::int32_t{material});
    return first ? m.getFirstPen() : m.getSecondPen();
}

// A finish value with a non-zero override byte, else (or without a value) the material's finish.
inline Finish finishOrMaterial(const std::int32_t* value, std::int16_t material) {
    if (value && ((*value >> 16) & 0xFF) != 0)
        return Finish(*value);
    return Material(std::int32_t{material}).getFinish();
}

// The same for a 64-bit surface member, whose low 24 bits hold the index and override byte.
inline Finish surfaceOrMaterial(const std::int64_t* surface, std::int16_t material) {
    const std::int32_t value = surface ? std::int32_t(*surface & 0xFFFFFF) : 0;
    return finishOrMaterial(surface ? &value : nullptr, material);
}

// The 24-bit value of a finish link (index and override byte).
inline std::int32_t finishValue(const Attribute& finish) {
    const AttributeIndex index = finish.getIndex();
    return (std::int32_t(std::uint16_t(index.index)) | (std::int32_t(index.flag) << 16)) & 0xFFFFFF;
}

// A new fill of the building material's fill index (the caller owns it); null when it has none.
inline Fill* materialFill(std::int16_t material) {
    const Fill fill = Material(std::int32_t{material}).getFill();
    return fill.getIndex().index != 0 ? new Fill(fill) : nullptr;
}

// The fill kind of a fill-settings block: allOn when its three flags are set, else allOn - 1.
inline int fillKind(const std::uint8_t* flags, int allOn) {
    return flags[0] && flags[1] && flags[2] ? allOn : allOn - 1;
}

} // namespace kestrova::heldrecord
