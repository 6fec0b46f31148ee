#pragma once
// Texts of numbers, Guids and four-character codes, and the readers of numbers. Plain texts never depend
// on the process locale; the display formats are the host dialog manager's.
#include <cstdint>

#include "Src/Environment/String.h"

namespace kestrova {

class Guid;

template <typename T> struct ParseResult {
    T value = 0;
    bool valid = false;
};

struct CodeText {
    String text;
    bool valid = false;
};

String toString(bool value);
String toString(short value);
String toString(unsigned short value);
String toString(int value);
String toString(unsigned int value);
String toString(long long value);
String toString(unsigned long long value);
// Rounded to a multiple of step (when not 0), then the general format with 6 significant digits.
String toString(double value, double step = 0);
String toString(const Guid& guid);
// An area (or volume) rounded to step, in square feet (cubic feet) when the host's length unit is imperial.
String formatAreaOrVolume(double value, bool volume, double step);
String formatDouble(double value, short format);
String formatLong(int value, short format);
String formatTwoDecimals(double value);
// The text of a version number: value x 100 rounded half up, with "." after the integer digits of
// the rounded value (6.06 gives "6.06", 12.5 "12.50", 9.999 "10.00"); below 1 the digits are padded to
// three ("0.50", "0.05").
String formatVersion(double value);
CodeText codeToText(int code);

ParseResult<int> parseInt(const String& text);
ParseResult<unsigned int> parseUnsigned(const String& text);
ParseResult<double> parseDouble(const String& text);
ParseResult<long long> parseLongLong(const String& text);
ParseResult<unsigned long long> parseUnsignedLongLong(const String& text);
ParseResult<double> parseFormattedDouble(const String& text, short format);
ParseResult<std::uint64_t> parseHex(const String& text);

// Writes the general form of value (6 significant digits, as standard stream output) into buffer (at least
// 32 bytes); gives its byte count.
int writeGeneral(double value, char* buffer);

// Conversion factors of the host's working units ('GPRF').
struct WorkingUnitScales {
    double lengthFactor = 1.0;
    double areaFactor = 1.0;
    double volumeFactor = 1.0;
    std::int32_t lengthKind = 0;
    std::int32_t areaKind = 0;
    std::int32_t volumeKind = 0;

    WorkingUnitScales();
};

} // namespace kestrova
