#pragma once
// CSVWriter: writes a CSV container as delimited text, one line per enabled item.
#include "shipping/CSVShipping.h"

namespace kestrova {

class DataBufferOut;

// How the writer encloses fields in quotation marks: never, always, or only a field that holds the
// separator, a quotation mark, a carriage return or a line feed (other readers take such a field whole).
enum class CSVQuoting { None, All, Needed };

class CSVWriter {
public:
    explicit CSVWriter(DataBufferOut* sink = nullptr) : sink_(sink) {}
    virtual ~CSVWriter() = default;

    // Flushes the old sink when there is one, then stores the new one.
    void setSink(DataBufferOut* sink);

    // Writes the container's items as lines: a row's fields joined by separator, a unit's text alone,
    // each line ended by lineEnd. Every quotation mark is doubled; with quote, each field is also
    // enclosed in quotation marks. False for a missing sink, separator or line end, a container that
    // is not a CSV container, an item or field that cannot give its text, or a sink that refused a write
    // or the flush; the lines written before stay in the sink.
    virtual bool write(const CSVShipping& container, const char* separator, const char* lineEnd, bool quote);
    // The same with Needed as a third way: only the enclosed fields have their quotation marks doubled,
    // every other field is written as it is.
    bool write(const CSVShipping& container, const char* separator, const char* lineEnd, CSVQuoting quoting);

private:
    DataBufferOut* sink_;
};

} // namespace kestrova
