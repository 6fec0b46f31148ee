/*
 * Turns numbers into text and text into numbers, and reads the host's unit preferences for the
 * scales that go with them. Plain conversions rely on String's own number writing and reading,
 * while those taking a format number go to the host's formatter. Two-decimal text is built here
 * from whole hundredths. Parsing reports failure through the valid flag of its result, so callers
 * must test that flag before using the value.
 */
#include "Src/Environment/NumberText.h"

#include <charconv>
#include <cmath>

#include "Src/Environment/Guid.h"
#include "Src/Environment/HostAreas.h"
#include "hostapi/Preferences.h"
#include "hostapi/Requests.h"

namespace kestrova {

namespace {

template <typename T> String numberText(T value) {
    String text;
    text.assignNumber(value);
    return text;
}

// On failure the value is forced to 0, whatever the reading left in the local variable.
template <typename T> ParseResult<T> parsed(const String& text) {
    ParseResult<T> result;
    T value = 0;
    result.valid = text.readNumber(value);
    result.value = result.valid ? value : 0;
    return result;
}

// The request is wiped before it is filled, so one structure can serve several kinds in a row, as
// WorkingUnitScales does. Its fields are meaningful only when this gives true.
bool preferences(std::int32_t kind, hostapi::PreferencesRequest& out) {
    hostapi::ServiceTable* services = hostServices();
    if (!services || !services->requests)
        return false;
    out = {};
    out.kind = kind;
    return services->requests->request(hostapi::Family::Environment, hostapi::code::Preferences, &out) == 0;
}

// Rounds to the nearest multiple, with halves going up: 1.13 with step 0.25 gives floor(4.52 +
// 0.5) = 5 steps, hence 1.25, and -2.5 with step 1 gives -2. A step of 0 turns rounding off.
double rounded(double value, double step) {
    return step != 0 ? std::floor(value / step + 0.5) * step : value;
}

} // namespace

// Writes six significant digits, so 1234567 becomes 1.23457e+06. The buffer must hold 32
// characters; no NUL is added, and the returned length marks the end.
int writeGeneral(double value, char* buffer) {
    auto result = std::to_chars(buffer, buffer + 32, value, std::chars_format::general, 6);
    return int(result.ptr - buffer);
}

String toString(bool value) {
    return String(value ? "1" : "0");
}
String toString(short value) {
    return numberText(value);
}
String toString(unsigned short value) {
    return numberText(value);
}
String toString(int value) {
    return numberText(value);
}
String toString(unsigned int value) {
    return numberText(value);
}
String toString(long long value) {
    return numberText(value);
}
String toString(unsigned long long value) {
    return numberText(value);
}
String toString(double value, double step) {
    return numberText(rounded(value, step));
}

String toString(const Guid& guid) {
    return guid.toString();
}

// Rounding comes before the conversion, so the step applies to the unconverted value: an area of
// 2.4 with step 0.5 becomes 2.5, then about 26.91 if the factor applies. When the preference
// cannot be read the value is not converted.
String formatAreaOrVolume(double value, bool volume, double step) {
    value = rounded(value, step);
    hostapi::PreferencesRequest units;
    if (preferences(hostapi::prefkind::WorkingUnits, units) && units.lengthUnit >= 3)
        value *= volume ? 35.31466672148859 : 10.763910416709724;
    return numberText(value);
}

// Without the host's formatter the result is an empty text, not a plain number; formatLong does
// the same.
String formatDouble(double value, short format) {
    hostapi::NumberFormatServices* formats = host::numberFormats();
    if (!formats)
        return String();
    const std::string text = formats->doubleToString(value, format);
    return String(text.c_str(), int(text.size()));
}

String formatLong(int value, short format) {
    hostapi::NumberFormatServices* formats = host::numberFormats();
    if (!formats)
        return String();
    const std::string text = formats->longToString(value, format);
    return String(text.c_str(), int(text.size()));
}

// Works on whole hundredths: -0.05 gives -5, whose single digit is padded to 005 and written as
// -0.05. The sign comes from the rounded hundredths, so -0.001 gives 0.00 without a minus.
String formatTwoDecimals(double value) {
    // Beyond the range of exact hundredths (and for values that are not numbers) the fixed form does.
    if (!(std::fabs(value) < 1e15)) {
        // The largest double has 309 integer digits; with sign, point and two decimals it still
        // fits.
        char text[400];
        const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr;
        return String(text, int(end - text));
    }
    const long long hundredths = (long long)std::floor(value * 100 + 0.5);
    // Negating in unsigned arithmetic avoids signed overflow.
    const unsigned long long magnitude =
        hundredths < 0 ? 0ull - (unsigned long long)hundredths : (unsigned long long)hundredths;
    char digits[24];
    const int n = int(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    // The digits padded to at least three, the point before the last two.
    const int width = n < 3 ? 3 : n;
    char text[32];
    int k = 0;
    if (hundredths < 0)
        text[k++] = '-';
    for (int j = 0; j < width; ++j) {
        if (j == width - 2)
            text[k++] = '.';
        text[k++] = j < width - n ? '0' : digits[j - (width - n)];
    }
    return String(text, k);
}

String formatVersion(double value) {
    // The hundredths with the point after the integer digits of the rounded value (so 9.999 gives
    // "10.00"), and below 1 a leading 0: exactly the two-decimal form.
    return formatTwoDecimals(value);
}

// Reads the code's four bytes from the highest down and accepts only A to Z. 0x41424344 gives
// ABCD; 0x41424300 stops at the last byte, giving the text ABC with valid false.
CodeText codeToText(int code) {
    CodeText result;
    result.valid = true;
    char letters[5] = {};
    int n = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((unsigned(code) >> shift) & 0xFF);
        if (c < 'A' || c > 'Z') {
            result.valid = false;
            break;
        }
        letters[n++] = c;
    }
    result.text = String(letters, n);
    return result;
}

ParseResult<int> parseInt(const String& text) {
    return parsed<int>(text);
}
ParseResult<unsigned int> parseUnsigned(const String& text) {
    return parsed<unsigned int>(text);
}
ParseResult<double> parseDouble(const String& text) {
    return parsed<double>(text);
}
ParseResult<long long> parseLongLong(const String& text) {
    return parsed<long long>(text);
}
ParseResult<unsigned long long> parseUnsignedLongLong(const String& text) {
    return parsed<unsigned long long>(text);
}

// The value is taken over only when the host's formatter exists and reports 0.
ParseResult<double> parseFormattedDouble(const String& text, short format) {
    ParseResult<double> result;
    hostapi::NumberFormatServices* formats = host::numberFormats();
    double value = 0;
    if (formats && formats->stringToDouble(text.getText(), format, value) == 0) {
        result.value = value;
        result.valid = true;
    }
    return result;
}

// Accepts digits and capital letters without a prefix: 1F gives 1 * 16 + 15 = 31. An empty text is
// invalid, and an unaccepted character makes the whole text invalid, not just the rest. The value
// holds sixteen digits; with more, the leading ones shift out.
ParseResult<std::uint64_t> parseHex(const String& text) {
    ParseResult<std::uint64_t> result;
    const char* p = text.getText();
    if (!*p)
        return result;
    std::uint64_t value = 0;
    for (; *p; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            return result; // lower-case hex letters and everything else end the reading
        value = value * 16 + std::uint64_t(digit);
    }
    result.value = value;
    result.valid = true;
    return result;
}

// Asks for three preference kinds in turn, independently of one another. Kind and factor are set
// as a pair, so a refused request or an unlisted unit leaves that pair as it was. The kinds are
// the framework's own numbering, not the host's: length units 3, 4 and 5 all become kind 3.
WorkingUnitScales::WorkingUnitScales() {
    hostapi::PreferencesRequest p;
    if (preferences(hostapi::prefkind::WorkingUnits, p)) {
        switch (p.lengthUnit) {
        case 1:
            lengthKind = 1, lengthFactor = 100.0;
            break;
        case 2:
            lengthKind = 2, lengthFactor = 1000.0;
            break;
        case 3:
        case 4:
        case 5:
            lengthKind = 3, lengthFactor = 3.2808398950131235;
            break;
        case 6:
        case 7:
            lengthKind = 4, lengthFactor = 39.37007874015748;
            break;
        default:
            break;
        }
    }
    if (preferences(hostapi::prefkind::CalculationUnits, p)) {
        switch (p.areaUnit) {
        case 2:
            areaKind = 1, areaFactor = 10000.0;
            break;
        case 3:
            areaKind = 2, areaFactor = 1000000.0;
            break;
        // The host's area unit 9 maps to kind 3 and its unit 5 to kind 4, so the cases follow the
        // kinds, not the host's numbers.
        case 9:
            areaKind = 3, areaFactor = 10.763910416709724;
            break;
        case 5:
            areaKind = 4, areaFactor = 1550.0031000062002;
            break;
        default:
            break;
        }
    }
    if (preferences(hostapi::prefkind::Dimensions, p)) {
        switch (p.volumeUnit) {
        case 1:
            volumeKind = 1, volumeFactor = 10000000.0;
            break;
        case 2:
            volumeKind = 2, volumeFactor = 100000000.0;
            break;
        case 3:
        case 4:
        case 5:
            volumeKind = 4, volumeFactor = 35.31466672148859;
            break;
        case 6:
        case 7:
            volumeKind = 5, volumeFactor = 61023.74409473229;
            break;
        case 9:
            volumeKind = 3, volumeFactor = 1.3079506193143924;
            break;
        case 10:
            volumeKind = 6, volumeFactor = 264.172051;
            break;
        default:
            break;
        }
    }
}

} // namespace kestrova
