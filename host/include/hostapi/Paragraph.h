#pragma once
// The host's paragraph record of a text memo: where the paragraph lies in the text, its style runs and line
// ends, and its ruler (alignment, six ruler values and the tab stops). The meaning of the alignment code and
// of the ruler and tab values is the host's; the framework carries them one to one.
#include <cstdint>

namespace hostapi {

// One tab stop of a paragraph's tab array.
struct TabEntry {
    double value1 = 0.0;
    double value2 = 0.0;
};

struct ParagraphRecord {
    std::int32_t start = 0; // first character of the paragraph
    std::int32_t range = 0; // characters of the paragraph
    std::int32_t alignment = 0;
    double value1 = 0.0;
    double value2 = 0.0;
    double value3 = 0.0;
    double value4 = 0.0;
    double value5 = 0.0;
    double value6 = 0.0;
    char* tabs = nullptr;     // host pointer block of TabEntry, one per tab stop
    char* runs = nullptr;     // host pointer block of the paragraph's style-run records
    char* lineEnds = nullptr; // host pointer block of 32-bit line-end offsets
};

} // namespace hostapi
