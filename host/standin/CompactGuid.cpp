/*
 * Writes a Guid as 22 base-64 digits, reads it back, and installs both directions as dispatcher
 * requests.
 */
#include "standin/CompactGuid.h"

#include <cstring>

#include "standin/Dispatcher.h"

namespace standin {

namespace {
// A character's position is its digit value: 'A' is 10, 'a' 36, '_' 62 and '$' 63.
constexpr char Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
constexpr std::size_t CompactLength = 22;

// Bits [shift, shift + 6) of the 128-bit number high:low, counted from the lowest bit.
unsigned sixBits(const hostapi::Guid& g, int shift) {
    unsigned bits = 0;
    for (int k = shift + 5; k >= shift; --k) {
        // The first character asks for bits 126 to 131. Those above 127 read as 0, which leaves it
        // a value of 0 to 3.
        const std::uint64_t word = k >= 128 ? 0 : k >= 64 ? g.high >> (k - 64) : g.low >> k;
        bits = bits << 1 | unsigned(word & 1);
    }
    return bits;
}
} // namespace

std::string compactGuidText(const hostapi::Guid& guid) {
    std::string text(CompactLength, '0');
    for (std::size_t i = 0; i < CompactLength; ++i)
        text[i] = Alphabet[sixBits(guid, int(6 * (CompactLength - 1 - i)))];
    return text;
}

std::optional<hostapi::Guid> guidFromCompactText(const std::string& text) {
    if (text.size() != CompactLength)
        return std::nullopt;
    hostapi::Guid guid;
    for (std::size_t i = 0; i < CompactLength; ++i) {
        // strchr would find the alphabet's closing NUL for a NUL in the text and give the value
        // 64, so that is ruled out first.
        const char* at = text[i] ? std::strchr(Alphabet, text[i]) : nullptr;
        if (!at || (i == 0 && at - Alphabet > 3))
            return std::nullopt;
        // The high word must go first, as it takes the top six bits of low before the next line
        // shifts them out.
        guid.high = guid.high << 6 | guid.low >> 58;
        guid.low = guid.low << 6 | std::uint64_t(at - Alphabet);
    }
    return guid;
}

void installCompactGuidRequests(Dispatcher& dispatcher) {
    namespace err = hostapi::err;
    dispatcher.add(hostapi::Family::Goodies, hostapi::code::GuidToCompactText, [](Request& r) -> hostapi::Result {
        auto* guid = static_cast<const hostapi::Guid*>(r.p1);
        auto* out = static_cast<std::string*>(r.p2);
        if (!guid || !out)
            return err::BadParameter;
        *out = compactGuidText(*guid);
        return err::NoError;
    });
    dispatcher.add(hostapi::Family::Goodies, hostapi::code::CompactTextToGuid, [](Request& r) -> hostapi::Result {
        auto* text = static_cast<const std::string*>(r.p1);
        auto* out = static_cast<hostapi::Guid*>(r.p2);
        if (!text || !out)
            return err::BadParameter;
        r.args = "\"" + *text + "\"";
        const std::optional<hostapi::Guid> guid = guidFromCompactText(*text);
        // The caller's Guid keeps its value when the text cannot be read.
        if (!guid)
            return err::General;
        *out = *guid;
        return err::NoError;
    });
}

} // namespace standin
