#pragma once
// The memo parts of a stored element as the stand-in keeps them: the bytes of each handle of the
// memo record (absent when the record has no handle there), the paragraphs with their blocks, the
// curtain-wall block and the embedded member. Reads hand out new handles of the host's memory; a
// change copies the bytes of the handles the caller gives, which stay the caller's.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "hostapi/Elements.h"
#include "hostapi/Paragraph.h"

namespace standin {

class Memory;

using Bytes = std::vector<std::uint8_t>;

struct StoredParagraph {
    hostapi::ParagraphRecord record; // its block pointers null
    std::optional<Bytes> tabs;
    std::optional<Bytes> runs;
    std::optional<Bytes> lineEnds;
    bool operator==(const StoredParagraph& other) const;
};

struct StoredContour {
    std::int32_t coordinateCount = 0;
    std::int32_t contourCount = 0;
    std::int32_t arcCount = 0;
    std::optional<Bytes> coords;
    std::optional<Bytes> contourEnds;
    std::optional<Bytes> arcs;
    std::optional<Bytes> vertexIds;
    bool operator==(const StoredContour&) const = default;
};

struct MemoParts {
    // One entry per hostapi::memoHandleMembers entry, in that order.
    std::array<std::optional<Bytes>, std::size(hostapi::memoHandleMembers)> handles;
    std::optional<std::vector<StoredParagraph>> paragraphs;
    std::optional<StoredContour> curtainWallContour;
    std::array<std::uint8_t, sizeof(hostapi::ElementMemo::embedded)> embedded{};

    bool empty() const;
    bool operator==(const MemoParts&) const = default;

    // The entry of a member in handles (the entry count for a member that is none).
    static constexpr std::size_t indexOf(char** hostapi::ElementMemo::*member) {
        for (std::size_t i = 0; i < std::size(hostapi::memoHandleMembers); ++i)
            if (hostapi::memoHandleMembers[i].member == member)
                return i;
        return std::size(hostapi::memoHandleMembers);
    }
    // The bytes of a plain handle member (null when absent), and setting them from typed entries.
    const Bytes* part(char** hostapi::ElementMemo::*member) const;
    void setPart(char** hostapi::ElementMemo::*member, Bytes bytes);
    void removePart(char** hostapi::ElementMemo::*member);
    template <class T> void set(char** hostapi::ElementMemo::*member, const std::vector<T>& entries) {
        Bytes bytes(entries.size() * sizeof(T));
        if (!bytes.empty())
            std::memcpy(bytes.data(), entries.data(), bytes.size());
        setPart(member, std::move(bytes));
    }
    // The whole entries of a member (a partial last entry is not read).
    template <class T> std::vector<T> get(char** hostapi::ElementMemo::*member) const {
        const Bytes* bytes = part(member);
        std::vector<T> out(bytes ? bytes->size() / sizeof(T) : 0);
        if (!out.empty())
            std::memcpy(out.data(), bytes->data(), out.size() * sizeof(T));
        return out;
    }
};

// Replaces the parts of `into` that the mask names by what the record holds (a part whose handle
// is null becomes absent). The parameter handle is not read here. Only whole blocks are read: every
// handle is copied by its size.
void readMemoRecord(Memory& memory, const hostapi::ElementMemo& record, std::uint64_t mask, MemoParts& into);
// Puts new handles for the parts the mask names into the record (the parameter handle is not made
// here). Parts already in the record are left as they are.
void writeMemoRecord(Memory& memory, const MemoParts& parts, std::uint64_t mask, hostapi::ElementMemo& record);
// Frees every handle and block of the record (the parameter handle as a plain handle: free its value
// handles first) and zeroes it.
void freeMemoRecord(Memory& memory, hostapi::ElementMemo& record);

} // namespace standin
