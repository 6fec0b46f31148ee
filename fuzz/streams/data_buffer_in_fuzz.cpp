// Arbitrary bytes through DataBufferIn: the first byte chooses the data's character code and byte order and
// the second the order of reads; every read must end, stay inside the data and keep the counters sane.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzHost.h"
#include "Src/Environment/DataBufferIn.h"

using namespace kestrova;

namespace {

const int kCodes[] = {99, 100, 101, 11, 14, 21, 32, 33, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    if (size < 2)
        return 0;
    const int code = kCodes[data[0] % (sizeof kCodes / sizeof kCodes[0])];
    const bool big = data[0] & 0x80;
    std::uint8_t plan = data[1];
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    const int length = int(size - 2);

    DataBufferIn in(bytes, length, 99);
    in.setDataCodePage(code);
    in.setDataBigEndian(big);
    if (plan & 0x40)
        in.setFlags(CadIO::FlagBooleanWords);
    String text;
    const String delimiters(";,<>\xC3\xA9");
    for (int step = 0; step < 4 * length + 16 && !in.isAtEnd() && !in.isBad(); ++step) {
        const int before = in.getPosition();
        text.clear();
        int result = 0;
        switch ((plan + step) % 9) {
        case 0:
            in.readLine(text, step & 1);
            break;
        case 1:
            result = in.readUntilAny(delimiters, text, step & 1);
            break;
        case 2: {
            int v = 0;
            in >> v;
            break;
        }
        case 3: {
            unsigned v = 0;
            in >> v;
            break;
        }
        case 4: {
            double v = 0;
            in >> v;
            break;
        }
        case 5: {
            bool v = false;
            in >> v;
            break;
        }
        case 6: {
            int cursor = in.getPosition();
            result = in.readCharacter(text, cursor);
            if (result == 0)
                in.setPosition(cursor);
            break;
        }
        case 7:
            in.readCharacters(text, 3);
            break;
        default: {
            char c = 0;
            in.readByte(c);
            break;
        }
        }
        if (in.getPosition() < 0 || in.getPosition() > in.getSize() || in.getLine() < 1 || in.getColumn() < 0)
            std::abort();
        if (result == DataBufferIn::ReadNoCharacter && in.getPosition() >= in.getSize())
            std::abort(); // an undecodable byte stays unread
        if (in.getPosition() == before && !in.isAtEnd() && !in.isBad()) {
            char c = 0;
            in.readByte(c); // step over what no text read takes
        }
    }
    return 0;
}
