/*
 * Turns numbers into texts and back without using the locale. Angles are radians as doubles but
 * degrees in text, so doubleToString and stringToDouble convert in opposite directions.
 */
#include "standin/NumberFormats.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace standin {

namespace {

const char* const kDegree = "\xC2\xB0"; // °

std::string fixed(double value, int decimals) {
    // The largest double has 309 digits before the point, so 400 bytes hold it with a sign and the
    // few decimals used here.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1); // no "-0.00"
    return text;
}

std::string general(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string NumberFormats::doubleToString(double value, short format) {
    // Infinities and NaN leave early, or the Angle case would put a degree sign after them.
    if (!std::isfinite(value))
        return general(value);
    switch (format) {
    case hostapi::numberformat::Integer:
        // Rounding first sends halves away from zero: 2.5 gives "3", where to_chars alone would
        // give "2".
        return fixed(std::round(value), 0);
    case hostapi::numberformat::Real:
        return fixed(value, 2);
    case hostapi::numberformat::Angle:
        return fixed(value * 180.0 / std::numbers::pi, 2) + kDegree;
    case hostapi::numberformat::Length:
        return fixed(value, 3);
    default:
        return general(value);
    }
}

std::string NumberFormats::longToString(long value, short format) {
    // A whole number is taken as degrees already, so 90 gives "90°" with no conversion.
    if (format == hostapi::numberformat::Angle)
        return std::to_string(value) + kDegree;
    return std::to_string(value);
}

hostapi::Result NumberFormats::stringToDouble(const std::string& text, short format, double& value) {
    value = 0;
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return hostapi::err::General;
    size_t end = text.find_last_not_of(" \t") + 1;
    std::string body = text.substr(begin, end - begin);
    bool degrees = false;
    if (body.size() >= 2 && body.compare(body.size() - 2, 2, kDegree) == 0) {
        body.resize(body.size() - 2);
        degrees = true;
    }
    if (degrees && format != hostapi::numberformat::Angle)
        return hostapi::err::General;
    const char* first = body.data();
    // from_chars accepts no leading plus sign, so it is stepped over.
    if (!body.empty() && body[0] == '+')
        ++first;
    double parsed = 0;
    auto result = std::from_chars(first, body.data() + body.size(), parsed);
    // The whole body must be used up, which rejects "12abc" and "1,5"; from_chars does read "inf"
    // and "nan", hence the finite check. On failure `value` stays 0.
    if (result.ec != std::errc() || result.ptr != body.data() + body.size() || !std::isfinite(parsed))
        return hostapi::err::General;
    value = format == hostapi::numberformat::Angle ? parsed * std::numbers::pi / 180.0 : parsed;
    return 0;
}

} // namespace standin
