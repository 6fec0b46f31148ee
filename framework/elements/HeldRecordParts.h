#pragma once
// Helpers of the element classes that hold a host record with their own pens, finishes and fills by
// part: attributes from record indices with the building material as the fallback.
#include <cstdint>

#include "hostapi/Elements.h"
#include "model/Fill.h"
#include "model/Finish.h"
#include "model/Material.h"
#include "model/Pen.h"

namespace kestrova {
class ElementLink;
class ElementMemoStore;
} // namespace kestrova

namespace kestrova::heldrecord {

// The element's record from the host (only the header, from the link, when the host refuses), with its
// memo flag set.
hostapi::ElementRecord reloadRecord(const ElementLink& link);
// A store over the memo record the link's drawing reads for the mask (the store owns it); null without
// a drawing or when the host refuses.
ElementMemoStore* memoStoreOf(const ElementLink& link, std::uint64_t mask);
// One quantity of the element: the double at the byte offset of the host's quantity record, asked
// alone (0 on a host error).
double quantity(const ElementLink& link, std::size_t offset);
template <class Section>
double quantity(const ElementLink& link, Section hostapi::ElementQuantity::*section, double Section::*member) {
    const hostapi::ElementQuantity probe;
    const auto* base = reinterpret_cast<const unsigned char*>(&probe);
    const auto* at = reinterpret_cast<const unsigned char*>(&((probe.*section).*member));
    return quantity(link, std::size_t(at - base));
}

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
