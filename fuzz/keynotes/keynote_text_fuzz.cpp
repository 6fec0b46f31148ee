// Arbitrary texts through the natural order and the key and title split: the order is irreflexive and
// asymmetric, and a split key holds no blank and no "." at either end.
#include "KeynoteFuzzHost.h"
#include "data/KeynoteText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keynotefuzz::startHost();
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
    (void)keynotes::splitRuns(x);
    kestrova::String key(x), rest(y);
    keynotes::splitKeyAndTitle(key, rest);
    const std::string k(key.getText(), static_cast<std::size_t>(key.getByteLength()));
    if (k.find_first_of(" \t\r\n") != std::string::npos)
        fail("a split key holds a blank");
    if (!k.empty() && (k.front() == '.' || k.back() == '.'))
        fail("a split key starts or ends with a dot");
    return 0;
}
