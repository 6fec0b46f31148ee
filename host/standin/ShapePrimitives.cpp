/*
 * Plays an element's stored primitives back to a receiver that the caller supplies. The request
 * handler checks its arguments and that the element exists, then stream() walks a copy of the
 * list: it works out the kind, builds the data blocks that kind needs and calls the receiver
 * through the element area. The primitives live in one process-wide map keyed by Guid, so tests
 * fill the same map that the handler reads.
 */
#include "standin/ShapePrimitives.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "hostapi/Guid.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/Memory.h"

namespace standin {
namespace {

using hostapi::Result;
namespace err = hostapi::err;
namespace primkind = hostapi::primkind;

// Maps a record type to its kind at compile time. The last branch takes whatever is left, so a
// record type added to the variant needs its own branch or it would be delivered as a polygon.
template <class R> constexpr std::int32_t kindOf() {
    if constexpr (std::is_same_v<R, hostapi::PrimitiveHotspotRecord>)
        return primkind::Hotspot;
    else if constexpr (std::is_same_v<R, hostapi::PrimitiveLineRecord>)
        return primkind::Line;
    else if constexpr (std::is_same_v<R, hostapi::PrimitiveArcRecord>)
        return primkind::Arc;
    else if constexpr (std::is_same_v<R, hostapi::PrimitiveTextRecord>)
        return primkind::Text;
    else if constexpr (std::is_same_v<R, hostapi::PrimitivePolylineRecord>)
        return primkind::Polyline;
    else if constexpr (std::is_same_v<R, hostapi::PrimitiveTriangleRecord>)
        return primkind::Triangle;
    else
        return primkind::Polygon;
}

// A plain range check, which relies on the marker kinds being numbered without a gap between the
// first and the last.
bool isMarker(std::int32_t kind) {
    return kind >= primkind::HatchStart && kind <= primkind::FillLinesEnd;
}

// Pointer blocks made for one callback and freed after it.
class Blocks {
public:
    explicit Blocks(Memory& memory) : memory_(memory) {}
    // Not copyable, because two owners would free the same blocks.
    Blocks(const Blocks&) = delete;
    Blocks& operator=(const Blocks&) = delete;
    ~Blocks() {
        for (char* b : blocks_)
            memory_.killPtr(b);
    }
    // Copies count entries into a host block, with one zero entry more on request: the 16-bit text
    // "ab" takes 3 entries, 6 bytes. Null data gives null unless a closing zero is asked for.
    template <class T> const void* of(const T* data, std::size_t count, bool closingZero = false) {
        if (!data && !closingZero)
            return nullptr;
        const std::size_t bytes = (count + (closingZero ? 1 : 0)) * sizeof(T);
        char* block = memory_.allocatePtr(std::int64_t(bytes));
        if (!block)
            return nullptr;
        // Skipped for an empty input, since memcpy must not be given a null source even for zero
        // bytes.
        if (count > 0)
            std::memcpy(block, data, count * sizeof(T));
        if (closingZero)
            std::memset(block + count * sizeof(T), 0, sizeof(T));
        blocks_.push_back(block);
        return block;
    }
    template <class T> const void* of(const std::vector<T>& list) {
        return list.empty() ? nullptr : of(list.data(), list.size());
    }

private:
    Memory& memory_;
    std::vector<char*> blocks_;
};

} // namespace

std::int32_t ShapePrimitive::kind() const {
    return std::visit(
        [](const auto& r) -> std::int32_t {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, hostapi::PrimitiveHeader>)
                return r.kind;
            else
                return kindOf<R>();
        },
        record);
}

// The pointer leads into the map, so it does not survive a reset().
const std::vector<ShapePrimitive>* ShapePrimitives::of(const hostapi::Guid& element) const {
    const auto found = primitives_.find(element);
    return found == primitives_.end() ? nullptr : &found->second;
}

Result ShapePrimitives::stream(Memory& memory, const hostapi::Guid& element, hostapi::ShapePrimitiveProc receiver,
                               const void* owner) {
    const auto found = primitives_.find(element);
    // An element without stored primitives is a success with no callbacks.
    if (found == primitives_.end())
        return err::NoError;
    // A copy: the receiver may change the fixtures (a test that ends the stream from inside).
    const std::vector<ShapePrimitive> primitives = found->second;
    for (const ShapePrimitive& p : primitives) {
        const std::int32_t kind = p.kind();
        if (std::holds_alternative<hostapi::PrimitiveHeader>(p.record) && !isMarker(kind))
            continue; // a kind that would need a record
        // Made anew for each primitive, so its blocks are freed when the pass ends, also when the
        // receiver stops the stream early.
        Blocks blocks(memory);
        const void* data[3] = {nullptr, nullptr, nullptr};
        switch (kind) {
        case primkind::Text:
            // An empty text that is present arrives as a lone zero, an absent one as null, so the
            // receiver can tell them apart.
            if (p.text8)
                data[0] = blocks.of(p.text8->data(), p.text8->size(), true);
            if (p.text16)
                data[1] = blocks.of(p.text16->data(), p.text16->size(), true);
            break;
        case primkind::Polyline:
        case primkind::Polygon:
            data[0] = blocks.of(p.coords);
            data[1] = kind == primkind::Polygon ? blocks.of(p.contourEnds) : nullptr;
            data[2] = blocks.of(p.arcs);
            break;
        case primkind::HatchStart:
            // Points into the local copy of the list rather than a host block, and so stays valid
            // throughout the callback.
            data[0] = p.fill ? &*p.fill : nullptr;
            break;
        default:
            break;
        }
        const Result answer = std::visit(
            [&](auto record) -> Result {
                using R = std::decay_t<decltype(record)>;
                hostapi::PrimitiveHeader* header;
                if constexpr (std::is_same_v<R, hostapi::PrimitiveHeader>) {
                    header = &record;
                } else {
                    // The kind follows from the record's type, so a fixture need not fill it in
                    // and a differing value is overwritten.
                    record.header.kind = kind;
                    header = &record.header;
                }
                return elementAreas().elements.callInto(owner, "primitive",
                                                        [&] { return receiver(header, data[0], data[1], data[2]); });
            },
            p.record);
        if (answer != err::NoError)
            return answer;
    }
    return err::NoError;
}

// Created on first use, so it does not depend on the order in which other statics are initialised.
ShapePrimitives& shapePrimitives() {
    static ShapePrimitives primitives;
    return primitives;
}

void installShapePrimitiveRequests(Host& host) {
    // The handler keeps a reference to the host, which therefore has to outlive it.
    host.dispatcher().add(hostapi::Family::Element, hostapi::code::ShapePrimitives, [&host](Request& r) -> Result {
        auto* header = static_cast<const hostapi::ElementHeader*>(r.p1);
        auto receiver = reinterpret_cast<hostapi::ShapePrimitiveProc>(r.p2);
        if (!header || !receiver)
            return err::BadParameter;
        r.args = hostapi::guidToText(header->guid);
        // An unknown element fails with General, unlike a known one that merely has no primitives.
        if (!elementAreas().elements.contains(header->guid))
            return err::General;
        return shapePrimitives().stream(host.memory(), header->guid, receiver, r.caller);
    });
}

} // namespace standin
