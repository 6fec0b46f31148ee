// CSVReader on arbitrary bytes: the first byte picks the separator and the quoting, the rest is the text.
// Reading a table back after writing it must give the same rows.
#include "FuzzHost.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "shipping/CSVReader.h"
#include "shipping/CSVWriter.h"
#include "shipping/GenericCSV.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    if (size < 1)
        return 0;
    static const char* const separators[] = {",", "\t", ";", " ", "::", "\"", "\r"};
    const char* separator = separators[data[0] % 7];
    const bool quoted = (data[0] & 0x80) != 0;
    kestrova::DataBufferIn in(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1), 99);
    kestrova::GenericCSV table;
    kestrova::CSVReader(&in).read(table, separator, quoted, (data[0] & 0x40) ? 3 : 0, "\r\n");
    table.getColumnCount();

    // A written table reads back as the same rows (fields without a NUL, which no text read gives).
    if (table.rows.empty() || std::strlen(separator) != 1 || *separator == '"' || *separator == '\r')
        return 0;
    kestrova::String text;
    {
        kestrova::DataBufferOut out(&text);
        kestrova::CSVWriter(&out).write(table, separator, "\n", true);
    }
    kestrova::DataBufferIn back(text);
    kestrova::GenericCSV again;
    if (!kestrova::CSVReader(&back).read(again, separator, true, 0, "\r\n"))
        std::abort();
    // Rows without fields write blank lines, which read as no row; the others come back as they were.
    std::size_t j = 0;
    for (const auto& row : table.rows) {
        if (row.fields.empty())
            continue;
        if (j >= again.rows.size() || again.rows[j].fields.size() != row.fields.size())
            std::abort();
        for (std::size_t f = 0; f < row.fields.size(); ++f) {
            const kestrova::String& a = row.fields[f];
            const kestrova::String& b = again.rows[j].fields[f];
            if (a.getByteLength() != b.getByteLength() ||
                std::memcmp(a.getText(), b.getText(), static_cast<std::size_t>(a.getByteLength())) != 0)
                std::abort();
        }
        ++j;
    }
    if (j != again.rows.size())
        std::abort();
    return 0;
}
