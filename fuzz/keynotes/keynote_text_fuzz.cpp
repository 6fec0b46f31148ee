// Arbitrary texts through the natural order and the key and title split: the order is irreflexive and
// asymmetric, prepared texts sort as the texts do, and a split key of well-formed UTF-8 holds no blank and no "." at
// either end (a byte that is no character may swallow the next one).
#include "data/KeynoteText.h"
#include "tests/BareHost.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool wellFormed(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                return false;
        }
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keynotestest::startBareHost();
    // Two texts: the bytes before the first NUL, and the bytes after it.
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(bytes, 0, size);
    const std::size_t first = nul ? static_cast<const char*>(nul) - bytes : size;
    const kestrova::String x(bytes, static_cast<int>(first));
    const kestrova::String y(first < size ? bytes + first + 1 : "",
                             first < size ? static_cast<int>(size - first - 1) : 0);
    if (keynotes::naturalLess(x, x) || keynotes::naturalLess(y, y))
        fail("a text sorts before itself");
    if (keynotes::naturalLess(x, y) && keynotes::naturalLess(y, x))
        fail("two texts sort before each other");
    if (keynotes::naturalLess(keynotes::naturalKey(x), keynotes::naturalKey(y)) != keynotes::naturalLess(x, y))
        fail("prepared texts sort otherwise");
    (void)keynotes::splitRuns(x);
    kestrova::String key(x), rest(y);
    keynotes::splitKeyAndTitle(key, rest);
    const std::string k(key.getText(), static_cast<std::size_t>(key.getByteLength()));
    if (!wellFormed(std::string(x.getText(), static_cast<std::size_t>(x.getByteLength()))) ||
        !wellFormed(std::string(y.getText(), static_cast<std::size_t>(y.getByteLength()))))
        return 0;
    if (k.find_first_of(" \t\r\n") != std::string::npos)
        fail("a split key holds a blank");
    if (!k.empty() && (k.front() == '.' || k.back() == '.'))
        fail("a split key starts or ends with a dot");
    return 0;
}
