#pragma once
// ByteFinder: finds the first byte of a small set in a run of bytes. The table readers cut lines and fields
// with it: sixteen bytes are compared at a time where the processor has SSE2, so a short field costs a
// compare or two instead of a library call or a loop over its bytes.
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrova {

class ByteFinder {
public:
    ByteFinder() = default;

    void add(unsigned char byte) {
        if (table_[byte])
            return;
        table_[byte] = true;
        if (count_ < Lanes)
            bytes_[count_] = byte;
        ++count_;
#if defined(__SSE2__)
        // Unused lanes repeat the first byte, so every lane can be compared.
        for (int i = 0; i < Lanes; ++i)
            lanes_[i] = _mm_set1_epi8(static_cast<char>(bytes_[i < count_ ? i : 0]));
#endif
    }

    bool has(unsigned char byte) const {
        return table_[byte];
    }
    bool empty() const {
        return count_ == 0;
    }

    // The first byte in [p, end) that is in the set; end when there is none.
    const char* find(const char* p, const char* end) const {
#if defined(__SSE2__)
        if (count_ == 1) {
            for (; end - p >= 16; p += 16) {
                if (const int mask = hits<true>(p))
                    return p + __builtin_ctz(static_cast<unsigned>(mask));
            }
        } else if (count_ <= Lanes) {
            for (; end - p >= 16; p += 16) {
                if (const int mask = hits<false>(p))
                    return p + __builtin_ctz(static_cast<unsigned>(mask));
            }
        }
#endif
        while (p < end && !table_[static_cast<unsigned char>(*p)])
            ++p;
        return p;
    }

    // How many bytes of [p, end) are in the set.
    std::size_t count(const char* p, const char* end) const {
        std::size_t n = 0;
#if defined(__SSE2__)
        if (count_ != 0 && count_ <= Lanes && end - p >= 16) {
            // The last block may overlap the one before; its bits for bytes already counted are dropped.
            const char* last = end - 16;
            for (; p < last; p += 16)
                n += bits(hits<false>(p));
            return n + bits(hits<false>(last) & ~((1u << (p - last)) - 1));
        }
#endif
        for (; p < end; ++p)
            n += table_[static_cast<unsigned char>(*p)];
        return n;
    }

private:
    static constexpr int Lanes = 4;

#if defined(__SSE2__)
    // One bit per byte of the sixteen at p that is in the set (a set of at most Lanes bytes; Single: of one).
    template <bool Single> int hits(const char* p) const {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i found = _mm_cmpeq_epi8(block, lanes_[0]);
        if (!Single) {
            found = _mm_or_si128(found, _mm_cmpeq_epi8(block, lanes_[1]));
            found = _mm_or_si128(found, _mm_cmpeq_epi8(block, lanes_[2]));
            found = _mm_or_si128(found, _mm_cmpeq_epi8(block, lanes_[3]));
        }
        return _mm_movemask_epi8(found);
    }

    // Bits set in a mask that has few of them.
    static std::size_t bits(unsigned mask) {
        std::size_t n = 0;
        for (; mask; mask &= mask - 1)
            ++n;
        return n;
    }
#endif

    bool table_[256] = {};
    unsigned char bytes_[Lanes] = {};
    int count_ = 0;
#if defined(__SSE2__)
    __m128i lanes_[Lanes] = {};
#endif
};

class TextRecord;

// Appends one field per piece of the bytes between bytes of delimiters, the piece after the last one
// included. Without mayHoldNul the caller knows the bytes hold no NUL, and the pieces are not looked at
// for one.
void appendDelimitedFields(TextRecord& record, const char* bytes, std::size_t length, const ByteFinder& delimiters,
                           bool mayHoldNul);

} // namespace kestrova
