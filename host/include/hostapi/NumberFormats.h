#pragma once
// The dialog manager's number texts: fixed, locale-free forms by format id (host/README.md lists them).
#include <string>

#include "hostapi/Codes.h"

namespace hostapi {

namespace numberformat {
constexpr short Integer = 1; // "1234", "-5"
constexpr short Real = 3;    // two decimals: "12.50"
constexpr short Angle = 4;   // radians shown as degrees with two decimals and "°": "90.00°"
constexpr short Length = 6;  // metres with three decimals: "1.250"
constexpr short General = 8; // general form, six significant digits: "0.1", "1.23457e+06"
} // namespace numberformat

class NumberFormatServices {
public:
    virtual ~NumberFormatServices() = default;
    virtual std::string doubleToString(double value, short format) = 0;
    virtual std::string longToString(long value, short format) = 0;
    // 0 and the value when the text reads as a number in that format; an error code and 0 otherwise.
    virtual Result stringToDouble(const std::string& text, short format, double& value) = 0;
};

} // namespace hostapi
