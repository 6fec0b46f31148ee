// Arbitrary UTF-8 texts through KeynotesPrefs::getCasedText with arbitrary case types and exception
// lists: no crash, and the cased text has as many characters as the text. The input: a byte of settings
// (case type, whether the exceptions apply), then NUL-separated parts: each exception a position byte and
// its text, the last part the text. Texts that are not well-formed UTF-8 are skipped.
#include "data/KeynotePrefs.h"
#include "tests/BareHost.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keynotestest::startBareHost();
    if (size == 0)
        return 0;
    keynotes::KeynotesPrefs prefs;
    prefs.textCaseType = static_cast<keynotes::KeynotesPrefs::CaseType>(data[0] % 6); // 5: names no case
    prefs.isCaseApplied = (data[0] & 0x80) == 0;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    std::size_t left = size - 1;
    for (;;) {
        const void* nul = std::memchr(bytes, 0, left);
        if (!nul)
            break;
        const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
        if (length > 0) {
            if (!kestrova::String::isWellFormed(bytes + 1, static_cast<int>(length - 1)))
                return 0;
            const auto position = static_cast<keynotes::CaseException::Position>(static_cast<unsigned char>(bytes[0]) %
                                                                                 8); // 7: names no position
            prefs.getCaseExceptions().push_back(
                new keynotes::CaseException(kestrova::String(bytes + 1, static_cast<int>(length - 1)), position));
        }
        bytes += length + 1;
        left -= length + 1;
    }
    if (!kestrova::String::isWellFormed(bytes, static_cast<int>(left)))
        return 0;
    const kestrova::String text(bytes, static_cast<int>(left));
    if (text.getByteLength() != static_cast<int>(left))
        return 0; // a NUL cut it
    const kestrova::String cased = prefs.getCasedText(text);
    if (cased.countCharacters() != text.countCharacters()) {
        std::fprintf(stderr, "the cased text has %d characters, the text %d\n", cased.countCharacters(),
                     text.countCharacters());
        std::abort();
    }
    return 0;
}
