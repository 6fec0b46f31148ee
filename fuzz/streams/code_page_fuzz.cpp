// Arbitrary bytes through the host's code-page conversion and CharCodeConverter: the size pass and the
// convert pass agree, and converting to a code page and back through UTF-8 never grows the text unboundedly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzHost.h"
#include "Src/Environment/CharCodeConverter.h"

using namespace kestrova;

namespace {

// The first input byte, modulo the 16 entries here, picks the code, so byte 17 gives index 1 and
// code 12.
const int kCodes[] = {11, 12, 13, 14, 15, 16, 21, 22, 31, 32, 33, 34, 35, 99, 100, 101};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    if (size < 1)
        return 0;
    const int code = kCodes[data[0] % (sizeof kCodes / sizeof kCodes[0])];
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const int length = int(size - 1);
    hostapi::CharConversionServices& host = standin::environmentAreas().charConversion;

    // Both passes of a direction get the same cache pointer, which starts null and is freed below
    // only if a call set it.
    hostapi::ConversionCache* in = nullptr;
    hostapi::ConversionCache* out = nullptr;
    const int units = host.ansiToUnicode(bytes, length, nullptr, 0, code, &in);
    // The extra unit keeps data() non-null when the size pass gives 0, so the second call still
    // differs from a size query.
    std::vector<char16_t> buffer(size_t(units) + 1);
    if (host.ansiToUnicode(bytes, length, buffer.data(), units, code, &in) != units)
        std::abort();
    const int back = host.unicodeToAnsi(buffer.data(), units, nullptr, 0, code, true, &out);
    std::vector<char> encoded(size_t(back) + 1);
    if (host.unicodeToAnsi(buffer.data(), units, encoded.data(), back, code, true, &out) != back)
        std::abort();
    for (int w = 0; w < length;) {
        const int n = host.charBytes(bytes + w, length - w, code);
        if (n < 0 || n > 4)
            std::abort();
        // A width of 0 still moves on by one byte, or the loop would never end.
        w += n > 0 ? n : 1;
    }
    if (in)
        host.freeCache(in);
    if (out)
        host.freeCache(out);

    String text;
    text.assign(bytes, length);
    String utf8, again;
    CharCodeConverter(99).convert(utf8, bytes, length, code);
    CharCodeConverter(code).convert(again, utf8, 99);
    // The bound allows four bytes for each input byte and four more: 10 bytes in may give at most
    // 44 back, and empty input at most 4.
    if (again.getByteLength() > 4 * length + 4)
        std::abort();
    return 0;
}
