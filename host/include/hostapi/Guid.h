#pragma once
// Text form and generation of the host's Guid (the record itself, two 64-bit halves, is declared with
// the element records). Text: 36 upper-case hexadecimal digits of high then low, in the groups
// 8-4-4-4-12, without braces. Order: high, then low, as unsigned numbers; this is also the order of
// the texts.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "hostapi/Elements.h"

namespace hostapi {

inline std::string guidToText(const Guid& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08X-%04X-%04X-%04X-%012llX", unsigned(g.high >> 32),
                  unsigned((g.high >> 16) & 0xFFFF), unsigned(g.high & 0xFFFF), unsigned(g.low >> 48),
                  (unsigned long long)(g.low & 0xFFFFFFFFFFFFull));
    return buf;
}

namespace detail {
// The value of each hex digit, -1 for any other byte.
inline constexpr std::array<signed char, 256> hexDigits = [] {
    std::array<signed char, 256> digits{};
    digits.fill(-1);
    for (int c = 0; c < 10; ++c)
        digits[std::size_t('0' + c)] = static_cast<signed char>(c);
    for (int c = 0; c < 6; ++c) {
        digits[std::size_t('a' + c)] = static_cast<signed char>(10 + c);
        digits[std::size_t('A' + c)] = static_cast<signed char>(10 + c);
    }
    return digits;
}();

// Appends count hex digits to value; bad turns negative at a byte that is none.
inline void appendHex(const char* text, int count, std::uint64_t& value, int& bad) {
    for (int i = 0; i < count; ++i) {
        const int digit = hexDigits[static_cast<unsigned char>(text[i])];
        bad |= digit;
        value = (value << 4) | std::uint64_t(digit & 15);
    }
}
} // namespace detail

// Reads the text form (either case, braces optional); the null Guid when the text is not one. By a
// table, as readers of stored lists parse tens of thousands.
inline Guid guidFromText(std::string_view t) {
    if (t.size() == 38 && t.front() == '{' && t.back() == '}')
        t = t.substr(1, 36);
    if (t.size() != 36 || t[8] != '-' || t[13] != '-' || t[18] != '-' || t[23] != '-')
        return {};
    Guid g;
    int bad = 0;
    detail::appendHex(t.data(), 8, g.high, bad);
    detail::appendHex(t.data() + 9, 4, g.high, bad);
    detail::appendHex(t.data() + 14, 4, g.high, bad);
    detail::appendHex(t.data() + 19, 4, g.low, bad);
    detail::appendHex(t.data() + 24, 12, g.low, bad);
    return bad < 0 ? Guid() : g;
}

class GuidServices {
public:
    virtual ~GuidServices() = default;
    virtual Guid newGuid() = 0; // seeded and reproducible in the stand-in
};

} // namespace hostapi
