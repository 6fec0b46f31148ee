#pragma once
// 'GTLL' (goodies): the length of one line of text in millimetres. p1 TextLineRecord*, p2 double* (out).
#include <cstdint>

#include "hostapi/Unicode.h"

namespace hostapi {

struct TextLineRecord {
    std::int16_t value = 0; // the caller's two values, passed on
    std::uint8_t flag = 0;
    std::int16_t fontIndex = 0;
    std::uint16_t face = 0; // bit 0x1 bold
    double slant = 0.0;
    double size = 0.0; // millimetres
    const UniString* text = nullptr;
};

} // namespace hostapi

namespace hostapi {

// The compact text record: pen, font and size of a plain text.
struct CompactTextRecord {
    std::int16_t penIndex = 0;
    std::int16_t fontIndex = 0;
    double size = 0.0;
    bool operator==(const CompactTextRecord&) const = default;
};

// One style run of a text memo's paragraph.
struct TextRunRecord {
    std::int32_t position1 = 0; // the run's start and length
    std::int32_t position2 = 0;
    std::int16_t penIndex = 0;
    std::uint16_t face = 0;
    std::int16_t fontIndex = 0;
    std::int16_t extraStyle = 0;
    double size = 0.0;
};

} // namespace hostapi
