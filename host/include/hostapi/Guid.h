#pragma once
// Text form and generation of the host's Guid (the record itself, two 64-bit halves, is declared with
// the element records). Text: 36 upper-case hexadecimal digits of high then low, in the groups
// 8-4-4-4-12, without braces. Order: high, then low, as unsigned numbers; this is also the order of
// the texts.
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

// Reads the text form (either case, braces optional); the null Guid when the text is not one.
inline Guid guidFromText(std::string_view t) {
    if (t.size() == 38 && t.front() == '{' && t.back() == '}')
        t = t.substr(1, 36);
    if (t.size() != 36 || t[8] != '-' || t[13] != '-' || t[18] != '-' || t[23] != '-')
        return {};
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::uint8_t bytes[16];
    int n = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            continue;
        int hi = hex(t[i]), lo = hex(t[i + 1]);
        if (hi < 0 || lo < 0)
            return {};
        bytes[n++] = std::uint8_t(hi * 16 + lo);
        ++i;
    }
    Guid g;
    for (int i = 0; i < 8; ++i) {
        g.high = (g.high << 8) | bytes[i];
        g.low = (g.low << 8) | bytes[8 + i];
    }
    return g;
}

class GuidServices {
public:
    virtual ~GuidServices() = default;
    virtual Guid newGuid() = 0; // seeded and reproducible in the stand-in
};

} // namespace hostapi
