#pragma once
// CSVReader: reads delimited text records into a CSV container, one item per record.
#include "shipping/CSVShipping.h"

#include <cstdint>
#include <vector>

namespace kestrova {

class DataBufferIn;
class DataFile;

class CSVReader {
public:
    explicit CSVReader(DataBufferIn* source = nullptr) : source_(source) {}
    virtual ~CSVReader() = default;

    void setSource(DataBufferIn* source) { source_ = source; }

    // Reads records into the container until the data end or maxRecords records (0: no limit).
    // A record of one field sets a unit item's text; a row item takes the record's fields. A blank
    // record (nothing but spaces, tabs and line ends, as after a final line end) makes no item.
    // False for a missing source, separator or line end, a container that is not a CSV container, a
    // line that cannot be read, or an item that rejects its text; what was read before stays.
    virtual bool read(CSVShipping& container, const char* separator, bool quoted, std::uint64_t maxRecords,
                      const char* lineEnd);

    // The source's line and column counters; 0 without source.
    int getLine() const;
    int getColumn() const;

    // The separator that the file seems to use (comma, tab, colon, semicolon or space), or the empty
    // text. The file is left at position 0.
    static String detectSeparator(DataFile& file);

private:
    DataBufferIn* source_;
};

// Reads one record from source: physical lines are joined while a quotation mark is open, and the line
// breaks inside keep their characters. raw receives the record's text, fields the values of its fields
// (split at separator, each stripped of spaces, tabs, CRs and LFs; with quoted, a field that opens with
// a quotation mark runs to its closing mark, loses the enclosing pair and reads each doubled mark as
// one). At the end of the data: true with an empty raw text and one empty field. False for a null
// separator or line end, or a line that cannot be read.
bool readCSVRecord(DataBufferIn& source, const char* separator, const char* lineEnd, bool quoted, String& raw,
                   std::vector<String>& fields);

} // namespace kestrova
