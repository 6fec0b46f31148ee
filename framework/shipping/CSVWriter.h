#pragma once
// CSVWriter: writes a CSV container as delimited text, one line per enabled item.
#include "shipping/CSVShipping.h"

namespace kestrova {

class DataBufferOut;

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

private:
    DataBufferOut* sink_;
};

} // namespace kestrova
