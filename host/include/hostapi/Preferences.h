#pragma once
// 'GPRF' (environment family): the host's preferences of one kind. p1 PreferencesRequest* (kind in, the
// kind's values out). Kind 0: working units (lengthUnit); kind 2: calculation units (areaUnit); kind 3:
// dimensions (volumeUnit); kind 5: a record of four 32-bit values whose roles are the host's (values5). Unit codes: see
// host/README.md.
#include <cstdint>

#include "hostapi/Codes.h"

namespace hostapi {

namespace code {
constexpr std::uint32_t Preferences = fourCC("GPRF");
} // namespace code

namespace prefkind {
constexpr std::int32_t WorkingUnits = 0;
constexpr std::int32_t CalculationUnits = 2;
constexpr std::int32_t Dimensions = 3;
constexpr std::int32_t Kind5 = 5;
} // namespace prefkind

struct PreferencesRequest {
    std::int32_t kind = 0;
    std::int32_t lengthUnit = 0; // kind 0: 0 metre, 1 centimetre, 2 millimetre, 3-5 feet, 6-7 inches
    std::int16_t areaUnit =
        1; // kind 2: 1 square metre, 2 square centimetre, 3 square millimetre, 9 square foot, 5 square inch
    std::int32_t volumeUnit = 0;  // kind 3: 0 cubic metre, 3-5 cubic feet, 6-7 cubic inches, 9 cubic yard, 10 gallon
    std::int32_t values5[4] = {}; // kind 5
};

} // namespace hostapi
