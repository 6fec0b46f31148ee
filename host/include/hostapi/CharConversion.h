#pragma once
// The host's code-page conversion: between a host character code and UTF-16, in two passes (ask for the
// size with a null buffer, then convert), with caches that the caller frees. Codes: 11-16, 21, 22, 31-35
// (Windows code pages), 99 UTF-8, 100 UTF-16, 101 UTF-32 (little-endian); 0 and 2 read as 99.
#include <cstdint>

namespace hostapi {

struct ConversionCache; // opaque, made on first use through the cache pointer

class CharConversionServices {
public:
    virtual ~CharConversionServices() = default;
    // Bytes of one character at text in code (at most available bytes looked at); 0 for NUL, for bytes that
    // start no character, and for a character cut off by the end.
    virtual int charBytes(const char* text, int available, int code) = 0;
    // Code units written (or needed, with a null units) for byteCount bytes of text in code. A byte that the
    // code page leaves undefined reads as the code point of the same value.
    virtual int ansiToUnicode(const char* text, int byteCount, char16_t* units, int capacity, int code,
                              ConversionCache** cache) = 0;
    // Bytes written (or needed, with a null bytes) for count code units; with replace, a character that the
    // code page cannot hold becomes "?", else the conversion stops before it.
    virtual int unicodeToAnsi(const char16_t* units, int count, char* bytes, int capacity, int code, bool replace,
                              ConversionCache** cache) = 0;
    virtual void freeCache(ConversionCache* cache) = 0;
    virtual bool isKnownCode(int code) = 0;
};

} // namespace hostapi
