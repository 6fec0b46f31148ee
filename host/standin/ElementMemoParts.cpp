/*
 * Converts element memos between two forms: the host's record, whose handles and blocks live in
 * host memory, and MemoParts, which holds the same content as byte vectors. Reading copies bytes
 * out of the record, writing allocates new host memory for them, and freeing releases what a
 * record holds. All three walk hostapi::memoHandleMembers for the plain handles, and an entry's
 * index there is also its index in MemoParts::handles. Paragraphs and the curtain-wall contour
 * need their own code because they point to further blocks. An absent part and a present but empty
 * one stay distinct in both directions.
 */
#include "standin/ElementMemoParts.h"

#include <algorithm>

#include "standin/Memory.h"

namespace standin {
namespace {

// A null handle gives no value, while a handle without bytes gives an empty vector, so newHandle
// can later restore the same state.
std::optional<Bytes> handleBytes(Memory& memory, char** handle) {
    if (!handle)
        return std::nullopt;
    const std::int64_t size = memory.getHandleSize(handle);
    // Tested before the range below is built, which needs a real start address and a positive
    // length.
    if (size <= 0 || !*handle)
        return Bytes{};
    return Bytes(reinterpret_cast<std::uint8_t*>(*handle), reinterpret_cast<std::uint8_t*>(*handle) + size);
}

// The inverse of handleBytes. Null comes back both for an absent part and for a failed allocation,
// so callers cannot tell the two apart from the result.
[[gnu::hot]] char** newHandle(Memory& memory, const std::optional<Bytes>& bytes) {
    if (!bytes)
        return nullptr;
    char** handle = memory.allocateHandle(std::int64_t(bytes->size()));
    if (handle && !bytes->empty())
        std::memcpy(*handle, bytes->data(), bytes->size());
    return handle;
}

// Like handleBytes, but for a plain block: null is absence, and the length is the size the memory
// manager reports.
std::optional<Bytes> pointerBytes(Memory& memory, const char* block) {
    if (!block)
        return std::nullopt;
    const std::int64_t size = memory.getPtrSize(block);
    return Bytes(reinterpret_cast<const std::uint8_t*>(block), reinterpret_cast<const std::uint8_t*>(block) + size);
}

char* newPointer(Memory& memory, const std::optional<Bytes>& bytes) {
    if (!bytes)
        return nullptr;
    char* block = memory.allocatePtr(std::int64_t(bytes->size()));
    if (block && !bytes->empty())
        std::memcpy(block, bytes->data(), bytes->size());
    return block;
}

// Takes the pointer by reference and clears it, so a second call on the same member does nothing.
void killHandle(Memory& memory, char**& handle) {
    if (handle)
        memory.killHandle(handle);
    handle = nullptr;
}

// The paragraph records of a paragraph handle; a partial last record is not read.
std::vector<StoredParagraph> readParagraphs(Memory& memory, char** handle) {
    std::vector<StoredParagraph> out;
    const std::int64_t size = handle ? memory.getHandleSize(handle) : 0;
    // A handle with no bytes gives a count of 0 and so an empty list. One holding two and a half
    // records gives 2.
    const std::size_t count = size > 0 && *handle ? std::size_t(size) / sizeof(hostapi::ParagraphRecord) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        hostapi::ParagraphRecord r;
        // Works on a copy, so clearing the pointers below leaves the caller's record intact.
        std::memcpy(&r, *handle + i * sizeof r, sizeof r);
        StoredParagraph p;
        p.tabs = pointerBytes(memory, r.tabs);
        p.runs = pointerBytes(memory, r.runs);
        p.lineEnds = pointerBytes(memory, r.lineEnds);
        // The stored record must not keep addresses of memory it does not own. Null pointers also
        // let operator== compare records bytewise without two equal paragraphs differing by
        // address.
        r.tabs = r.runs = r.lineEnds = nullptr;
        p.record = r;
        out.push_back(std::move(p));
    }
    return out;
}

// The blocks go before the handle, because the records inside the handle hold the pointers needed
// to free them.
void freeParagraphs(Memory& memory, char**& handle) {
    if (!handle)
        return;
    const std::int64_t size = memory.getHandleSize(handle);
    const std::size_t count = size > 0 && *handle ? std::size_t(size) / sizeof(hostapi::ParagraphRecord) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto* r = reinterpret_cast<hostapi::ParagraphRecord*>(*handle + i * sizeof(hostapi::ParagraphRecord));
        memory.killPtr(r->tabs);
        memory.killPtr(r->runs);
        memory.killPtr(r->lineEnds);
    }
    killHandle(memory, handle);
}

} // namespace

bool StoredParagraph::operator==(const StoredParagraph& other) const {
    // Compares the record bytewise and the blocks by content, which relies on the record's block
    // pointers being null as readParagraphs leaves them.
    return std::memcmp(&record, &other.record, sizeof record) == 0 && tabs == other.tabs && runs == other.runs &&
           lineEnds == other.lineEnds;
}

bool MemoParts::empty() const {
    // Presence counts, not size: a handle of zero bytes or an empty paragraph list makes the memo
    // non-empty. The embedded member has no absent state, so all zeros stands for empty.
    return std::none_of(handles.begin(), handles.end(), [](const auto& h) { return h.has_value(); }) && !paragraphs &&
           !curtainWallContour && std::all_of(embedded.begin(), embedded.end(), [](std::uint8_t b) { return b == 0; });
}

const Bytes* MemoParts::part(char** hostapi::ElementMemo::*member) const {
    const std::size_t i = MemoParts::indexOf(member);
    // indexOf gives the entry count for a member outside the table, hence the range test before
    // indexing. The result points into this object and ends with the part; a present part of zero
    // bytes still gives a non-null pointer.
    return i < handles.size() && handles[i] ? &*handles[i] : nullptr;
}

void MemoParts::setPart(char** hostapi::ElementMemo::*member, Bytes bytes) {
    const std::size_t i = MemoParts::indexOf(member);
    // A member outside the table is ignored without notice and the bytes are dropped.
    if (i < handles.size())
        handles[i] = std::move(bytes);
}

void MemoParts::removePart(char** hostapi::ElementMemo::*member) {
    const std::size_t i = MemoParts::indexOf(member);
    if (i < handles.size())
        handles[i].reset();
}

void readMemoRecord(Memory& memory, const hostapi::ElementMemo& record, std::uint64_t mask, MemoParts& into) {
    namespace mm = hostapi::memomask;
    for (std::size_t i = 0; i < std::size(hostapi::memoHandleMembers); ++i)
        if (mask & hostapi::memoHandleMembers[i].mask)
            into.handles[i] = handleBytes(memory, record.*hostapi::memoHandleMembers[i].member);
    if (mask & mm::TextLayout) {
        // Cleared first, so a masked null in the record removes the old paragraphs instead of
        // keeping them.
        into.paragraphs.reset();
        if (record.paragraphs)
            into.paragraphs = readParagraphs(memory, record.paragraphs);
    }
    if (mask & mm::CurtainWallContour) {
        into.curtainWallContour.reset();
        if (const hostapi::CurtainWallContour* c = record.curtainWallContour) {
            StoredContour s;
            // The counts are taken as the record states them, not derived from the handle sizes.
            s.coordinateCount = c->coordinateCount;
            s.contourCount = c->contourCount;
            s.arcCount = c->arcCount;
            s.coords = handleBytes(memory, c->coords);
            s.contourEnds = handleBytes(memory, c->contourEnds);
            s.arcs = handleBytes(memory, c->arcs);
            s.vertexIds = handleBytes(memory, c->vertexIds);
            into.curtainWallContour = std::move(s);
        }
    }
    if (mask & mm::Embedded)
        std::memcpy(into.embedded.data(), record.embedded, into.embedded.size());
}

[[gnu::hot]] void writeMemoRecord(Memory& memory, const MemoParts& parts, std::uint64_t mask,
                                  hostapi::ElementMemo& record) {
    namespace mm = hostapi::memomask;
    for (std::size_t i = 0; i < std::size(hostapi::memoHandleMembers); ++i) {
        char**& handle = record.*hostapi::memoHandleMembers[i].member;
        // Filling only null members matters for ownership: overwriting a handle would lose the
        // pointer needed to free it.
        if ((mask & hostapi::memoHandleMembers[i].mask) && !handle)
            handle = newHandle(memory, parts.handles[i]);
    }
    if ((mask & mm::TextLayout) && parts.paragraphs && !record.paragraphs) {
        record.paragraphs =
            memory.allocateHandle(std::int64_t(parts.paragraphs->size() * sizeof(hostapi::ParagraphRecord)));
        // If the allocation failed, the loop ends at once and no paragraph blocks are made that
        // nothing could reach.
        for (std::size_t i = 0; record.paragraphs && i < parts.paragraphs->size(); ++i) {
            const StoredParagraph& p = (*parts.paragraphs)[i];
            // Each paragraph gets its own new blocks, and their addresses are put into a copy of
            // the stored record. From then on the record's handle leads to them, and
            // freeParagraphs releases them.
            hostapi::ParagraphRecord r = p.record;
            r.tabs = newPointer(memory, p.tabs);
            r.runs = newPointer(memory, p.runs);
            r.lineEnds = newPointer(memory, p.lineEnds);
            std::memcpy(*record.paragraphs + i * sizeof r, &r, sizeof r);
        }
    }
    if ((mask & mm::CurtainWallContour) && parts.curtainWallContour && !record.curtainWallContour) {
        const StoredContour& s = *parts.curtainWallContour;
        char* block = memory.allocatePtr(sizeof(hostapi::CurtainWallContour));
        if (block) {
            // The allocated block is raw memory, so the struct is constructed in place.
            // freeMemoRecord gives it back with killPtr, not delete.
            auto* c = new (block) hostapi::CurtainWallContour;
            c->coordinateCount = s.coordinateCount;
            c->contourCount = s.contourCount;
            c->arcCount = s.arcCount;
            c->coords = newHandle(memory, s.coords);
            c->contourEnds = newHandle(memory, s.contourEnds);
            c->arcs = newHandle(memory, s.arcs);
            c->vertexIds = newHandle(memory, s.vertexIds);
            record.curtainWallContour = c;
        }
    }
    // Embedded bytes sit inside the record and own nothing, so unlike the handles they are
    // overwritten whatever was there.
    if (mask & mm::Embedded)
        std::memcpy(record.embedded, parts.embedded.data(), parts.embedded.size());
}

[[gnu::hot]] void freeMemoRecord(Memory& memory, hostapi::ElementMemo& record) {
    for (const hostapi::MemoHandleMember& m : hostapi::memoHandleMembers)
        killHandle(memory, record.*m.member);
    killHandle(memory, record.params);
    freeParagraphs(memory, record.paragraphs);
    if (hostapi::CurtainWallContour* c = record.curtainWallContour) {
        // The inner handles are freed before the block that holds their pointers.
        for (char** h : {c->coords, c->contourEnds, c->arcs, c->vertexIds})
            if (h)
                memory.killHandle(h);
        memory.killPtr(c);
    }
    // Leaves no stale pointers, so the record can be filled again or passed here a second time.
    record = hostapi::ElementMemo{};
}

} // namespace standin
