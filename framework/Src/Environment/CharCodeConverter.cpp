/*
 * Converts text in two steps, from the source code to UTF-16 units and from those to the target
 * code. Each host conversion is called twice, first without a buffer to learn the size and then to
 * fill one of that size. Codes that are equal after normalising skip the host, and the bytes are
 * copied. The two cache handles are kept across the paired calls and freed at the end.
 */
#include "Src/Environment/CharCodeConverter.h"

#include <string>
#include <vector>

#include "Src/Environment/HostAreas.h"

namespace kestrova {

CharCodeConverter::CharCodeConverter(int target) : target_(normalise(target)) {}

void CharCodeConverter::convert(String& out, const String& text, int from) const {
    convert(out, text.getText(), text.getByteLength(), from);
}

bool CharCodeConverter::convert(String& out, const char* bytes, int byteCount, int from) const {
    from = normalise(from);
    if (from == target_) {
        // A text takes whole characters only up to a NUL: copy the bytes with one behind them.
        const std::string copy(bytes ? bytes : "", bytes && byteCount > 0 ? size_t(byteCount) : 0);
        out.assign(copy.c_str(), int(copy.size()) + 1);
        return true;
    }
    // Cleared up front, so that a failure below leaves out empty. Empty input still counts as
    // success, since there was nothing to convert.
    out.clear();
    if (!bytes || byteCount <= 0)
        return true;
    hostapi::CharConversionServices* host = host::charConversion();
    if (!host)
        return false;
    hostapi::ConversionCache* toUnicode = nullptr;
    hostapi::ConversionCache* fromUnicode = nullptr;
    try {
        // A count the host gives back outside what was asked for (negative, or beyond the room given)
        // is a failed conversion.
        bool failed = false;
        std::vector<char16_t> units;
        if (from == 100) {
            // The input is already 16-bit units, low byte first, so this step needs no host call.
            // An odd last byte is dropped: 5 bytes give 2 units.
            units.resize(size_t(byteCount / 2));
            for (size_t i = 0; i < units.size(); ++i)
                units[i] = char16_t((unsigned char)bytes[2 * i] | ((unsigned char)bytes[2 * i + 1] << 8));
        } else {
            const int count = host->ansiToUnicode(bytes, byteCount, nullptr, 0, from, &toUnicode);
            if (count > 0) {
                units.resize(size_t(count));
                const int written = host->ansiToUnicode(bytes, byteCount, units.data(), count, from, &toUnicode);
                failed = written < 0 || written > count;
                units.resize(failed ? 0 : size_t(written));
            }
        }
        if (!failed && !units.empty()) {
            const int n = host->unicodeToAnsi(units.data(), int(units.size()), nullptr, 0, target_, true, &fromUnicode);
            if (n > 0) {
                std::vector<char> result(static_cast<size_t>(n) + 1, 0); // NUL-terminated for String::assign
                const int written =
                    host->unicodeToAnsi(units.data(), int(units.size()), result.data(), n, target_, true, &fromUnicode);
                if (written >= 0 && written <= n) {
                    // The extra element keeps this index in range even when written equals n.
                    result[size_t(written)] = 0;
                    out.assign(result.data(), written + 1);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes a failed conversion; catching it here lets the caches
        // still be freed.
        out.clear();
    }
    if (toUnicode)
        host->freeCache(toUnicode);
    if (fromUnicode)
        host->freeCache(fromUnicode);
    return !out.isEmpty();
}

} // namespace kestrova
