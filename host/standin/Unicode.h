/*
 * Declares a stateless implementation of the host's text services: the virtual methods take text
 * with a code number and rely for letter case and character class on the static ones, which work
 * on single code points.
 */
#pragma once
// The stand-in host's Unicode string and character functions (see hostapi/Unicode.h for the rules).
#include "hostapi/Unicode.h"

namespace standin {

class Unicode : public hostapi::UnicodeServices {
public:
    // Gives 0 for null and at the terminator.
    int charBytes(const char* text, int code) override;
    const char* nextChar(const char* text, int code) override;
    const char* lastChar(const char* text, int byteCount, int code) override;
    int compareTexts(const char* a, int aBytes, const char* b, int bBytes, int caseType, int code) override;
    // Returns the bytes the whole result takes, even when capacity is smaller or out is null.
    int toUpper(const char* text, int byteCount, char* out, int capacity, int code) override;
    int toLower(const char* text, int byteCount, char* out, int capacity, int code) override;
    bool isAlpha(const char* text, int code) override;
    bool isDigit(const char* text, int code) override;
    bool isAlnum(const char* text, int code) override;
    // byteCount counts bytes, while capacity and the result count 16-bit units.
    int toUnicode(const char* text, int byteCount, int code, char16_t* out, int capacity) override;
    int fromUnicode(const char16_t* units, int count, int code, char* out, int capacity) override;

    // Code-point services behind them.
    static char32_t upperCase(char32_t c);
    static char32_t lowerCase(char32_t c);
    static bool isLetter(char32_t c);
    static bool isDecimalDigit(char32_t c);
};

} // namespace standin
