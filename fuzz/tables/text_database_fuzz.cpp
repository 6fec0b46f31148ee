// TextDatabase on arbitrary bytes from a pointer block: the first byte picks the delimiter and the header;
// what is written is read back as the same records.
#include "FuzzHost.h"
#include "Src/Environment/Memory.h"
#include "shipping/TextDatabase.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool sameFields(const kestrova::TextRecord& a, const kestrova::TextRecord& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const kestrova::String& x = a[i]->getText();
        const kestrova::String& y = b[i]->getText();
        if (x.getByteLength() != y.getByteLength() ||
            std::memcmp(x.getText(), y.getText(), static_cast<std::size_t>(x.getByteLength())) != 0)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    if (size < 1)
        return 0;
    static const char* const delimiters[] = {"", "\t", ",", "::", ";"};
    const char* delimiter = delimiters[data[0] % 5];
    const bool hasHeader = (data[0] & 0x80) != 0;
    if (size == 1)
        return 0;
    char* block = kestrova::allocatePointer(static_cast<int>(size - 1));
    std::memcpy(block, data + 1, size - 1);
    kestrova::TextDatabase database;
    database.parse(&block, hasHeader, (data[0] & 0x40) ? static_cast<unsigned>(size) : 0, kestrova::String(delimiter),
                   kestrova::String("\r\n"));
    kestrova::freePointer(&block);
    database.findColumn(kestrova::String("name"), false);

    const kestrova::String written = *delimiter ? kestrova::String(delimiter) : kestrova::String("\t");
    kestrova::String text;
    if (!database.writeString(text, written))
        return 0; // refused whole: a value holds the delimiter or a line break
    kestrova::TextDatabase back;
    char* again = kestrova::allocatePointer(text.getByteLength());
    std::memcpy(again, text.getText(), static_cast<std::size_t>(text.getByteLength()));
    back.parse(&again, database.getHeader() != nullptr, 0, written, kestrova::String("\r\n"));
    kestrova::freePointer(&again);
    // Records of one empty field write blank lines, which read as no record.
    auto kept = [](const kestrova::TextRecord& r) { return !(r.size() == 1 && r[0]->getText().isEmpty()); };
    if (database.getHeader() && !kept(*database.getHeader()))
        return 0; // the header's blank line is gone: the first record took its place
    if (database.getHeader() && (!back.getHeader() || !sameFields(*database.getHeader(), *back.getHeader())))
        std::abort();
    auto it = back.begin();
    for (const kestrova::TextRecord* record : database) {
        if (!kept(*record))
            continue;
        if (it == back.end() || !sameFields(*record, **it))
            std::abort();
        ++it;
    }
    return 0;
}
