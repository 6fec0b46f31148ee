// Arbitrary UTF-8 texts (input that is not UTF-8 is taken as UTF-16 units, as the host converts them)
// written in pieces into a row of 1 to 12 columns and joined back: every piece holds at most 255
// characters and 255 bytes, the joined row is a prefix of the text ending at a character boundary, and
// a text that fits whole comes back whole.
#include "data/KeynotesLabel.h"
#include "tests/BareHost.h"

#include "libraryparts/TypedParameters.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

kestrova::String textOf(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    if (kestrova::String::isWellFormed(bytes, int(size)))
        return kestrova::String(bytes, int(size));
    std::vector<unsigned short> units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        if (const unsigned short unit = static_cast<unsigned short>(data[i] << 8 | data[i + 1]))
            units.push_back(unit);
    units.push_back(0);
    return kestrova::String(units.data(), unsigned(-1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keynotestest::startBareHost();
    if (size < 2)
        return 0;
    const std::uint64_t columns = 1 + data[0] % 12;
    const unsigned row = data[1] % 3;
    const kestrova::String text = textOf(data + 2, size - 2);
    kestrova::StringParameter parameter(kestrova::String("noteDescription"), kestrova::String(),
                                        kestrova::String("old"), 0, 2, columns, true);
    keynotes::writeTextColumns(text, parameter, row);
    if (parameter.getDim2() != columns || parameter.getDim1() < row + 1)
        fail("the row or its columns are missing");
    std::string joined;
    for (std::uint64_t column = 0; column < columns; ++column) {
        const kestrova::String piece = parameter.getText(row, column);
        if (piece.getLength() > 255 || piece.getByteLength() > 255)
            fail("a piece is longer than 255 characters or bytes");
        joined.append(piece.getText(), std::size_t(piece.getByteLength()));
    }
    const kestrova::String read = keynotes::readTextColumns(parameter, row);
    if (std::string(read.getText(), std::size_t(read.getByteLength())) != joined)
        fail("the joined row differs from its pieces");
    const std::string whole(text.getText(), std::size_t(text.getByteLength()));
    if (whole.compare(0, joined.size(), joined) != 0)
        fail("the joined row is not a prefix of the text");
    if (!kestrova::String::isWellFormed(joined.data(), int(joined.size())))
        fail("the joined row ends inside a character");
    if (whole.size() <= 252 * columns && joined != whole)
        fail("a text that fits came back cut");
    return 0;
}
