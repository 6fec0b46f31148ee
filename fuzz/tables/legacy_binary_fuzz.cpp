// LegacyBinaryIn on arbitrary bytes: the first byte picks the byte order and the text code page and the
// order of the reads. Every text it gives is UTF-8.
#include "FuzzHost.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DateTime.h"
#include "Src/Environment/LegacyBinaryIn.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Walks the text by the width that each lead byte announces. A width of 1 is right only for bytes
// below 0x80, so a lone 0xE9 reported as one byte fails here. Empty text passes.
bool isUtf8(const kestrova::String& text) {
    const char* p = text.getText();
    const char* end = p + text.getByteLength();
    while (p < end) {
        const int width = hostapi::utf8::charBytes(p);
        if (width == 0 || (width == 1 && static_cast<unsigned char>(*p) >= 0x80))
            return false;
        p += width;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    if (size < 1)
        return 0;
    // Bit 0 picks the reader's second argument, bit 1 the text encoding, and the bits above them
    // the first kind of read. Mode 14 gives 1, Windows1252 and a start at case 3.
    const std::uint8_t mode = data[0];
    kestrova::DataBufferIn in(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1), 99);
    kestrova::LegacyBinaryIn reader(&in, (mode & 1) ? 2 : 1);
    reader.setTextEncoding((mode & 2) ? kestrova::LegacyBinaryIn::TextEncoding::Windows1252
                                      : kestrova::LegacyBinaryIn::TextEncoding::MacRoman);
    // The kinds of read rotate from that start, for at most 64 steps. The state is tested only
    // between steps, so a text is checked even when its own read failed, and the chained reads
    // below carry on after one of them fails.
    for (int step = 0; step < 64 && reader.getState() == 0; ++step) {
        switch (((mode >> 2) + step) % 4) {
        default:
        case 0: {
            kestrova::String text;
            reader >> text;
            if (!isUtf8(text))
                std::abort();
            break;
        }
        case 1: {
            kestrova::DateTime date(false);
            reader >> date;
            break;
        }
        case 2: {
            double d = 0;
            int i = 0;
            reader >> d >> i;
            break;
        }
        case 3: {
            short s = 0;
            unsigned short u = 0;
            unsigned int w = 0;
            bool b = false;
            char c = 0;
            reader >> s >> u >> w >> b >> c;
            break;
        }
        }
    }
    return 0;
}
