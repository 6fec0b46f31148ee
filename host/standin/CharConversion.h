#pragma once
// The stand-in's code-page conversion: the single-byte code pages through tables built once from iconv,
// the double-byte ones (32-35) through iconv itself.
#include "hostapi/CharConversion.h"

namespace standin {

class CharConversion : public hostapi::CharConversionServices {
public:
    int charBytes(const char* text, int available, int code) override;
    int ansiToUnicode(const char* text, int byteCount, char16_t* units, int capacity, int code,
                      hostapi::ConversionCache** cache) override;
    int unicodeToAnsi(const char16_t* units, int count, char* bytes, int capacity, int code, bool replace,
                      hostapi::ConversionCache** cache) override;
    void freeCache(hostapi::ConversionCache* cache) override;
    bool isKnownCode(int code) override;

    // The iconv charset of a host code, null when unknown.
    static const char* charsetName(int code);
    int liveCaches() const { return liveCaches_; }

private:
    int liveCaches_ = 0;
};

} // namespace standin
