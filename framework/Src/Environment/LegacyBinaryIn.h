#pragma once
// LegacyBinaryIn: reads the binary data that older versions of the products wrote on either platform:
// numbers in the byte order of the writing platform, texts as NUL-terminated bytes in its code page,
// dates as texts "day/month/year/hour/minute/second/". Only reads; nothing writes this format.
#include "Src/Environment/CadIO.h"
#include "Src/Environment/String.h"

#include <cstdint>

namespace kestrova {

class DataBufferIn;
class DateTime;

class LegacyBinaryIn : public virtual CadIO {
public:
    // Platform signs of stored data: little-endian ('mm') and big-endian ('MM').
    static constexpr std::uint16_t SignLittleEndian = 0x6D6D;
    static constexpr std::uint16_t SignBigEndian = 0x4D4D;

    // The code page of the legacy texts that are not UTF-8 already.
    enum class TextEncoding {
        Windows1252, // written on Windows ("Win")
        MacRoman,    // written on the Mac ("Mac", "Mtl")
    };

    // byteOrderMode 2: little-endian data ('mm'); any other value: big-endian ('MM'). The texts' code
    // page follows the mode (Windows-1252 for 2, Mac Roman otherwise) until setTextEncoding changes it;
    // for data with texts, give the platform text instead.
    explicit LegacyBinaryIn(DataBufferIn* source = nullptr, int byteOrderMode = 1);
    // The platform text of the file's header ("Win", "Mac" or "Mtl") sets both the byte order and the
    // texts' code page: "Mtl" data are little-endian with Mac Roman texts.
    LegacyBinaryIn(DataBufferIn* source, const String& platform);
    ~LegacyBinaryIn() override = default;

    // Re-aim the reader; the state is cleared first.
    void open(DataBufferIn* source, int byteOrderMode);
    void open(DataBufferIn* source, const String& platform);

    std::uint16_t getPlatformSign() const { return byteOrderMode_ == 2 ? SignLittleEndian : SignBigEndian; }
    int getByteOrderMode() const { return byteOrderMode_; }
    TextEncoding getTextEncoding() const { return encoding_; }
    void setTextEncoding(TextEncoding encoding) { encoding_ = encoding; }

    // The byte-order mode and the text code page for the platform text of a legacy file's header ("Win",
    // "Mtl" or "Mac").
    static int byteOrderModeFor(const String& platform);
    static TextEncoding textEncodingFor(const String& platform);

    // The source's last host error; 1 without source.
    int getError() const override;

    // Each read does nothing when there is no source or the source's state is set, and copies the
    // source's state afterwards. A number read short of its bytes keeps them 0.
    LegacyBinaryIn& operator>>(double& value);
    LegacyBinaryIn& operator>>(int& value);
    LegacyBinaryIn& operator>>(unsigned int& value);
    LegacyBinaryIn& operator>>(short& value);
    LegacyBinaryIn& operator>>(unsigned short& value);
    LegacyBinaryIn& operator>>(bool& value);
    LegacyBinaryIn& operator>>(char& value);
    // The bytes up to a NUL (or the end of the data). Bytes that are valid UTF-8 are taken as they are;
    // others are converted from the text code page, so the text is always UTF-8.
    LegacyBinaryIn& operator>>(String& value);
    // A text as above, parsed into the date and time when the source is still fine after it; the target
    // first becomes the empty DateTime, and each valid component is stored until one fails.
    LegacyBinaryIn& operator>>(DateTime& value);

    // The legacy bytes as UTF-8 text (see operator>> of String).
    static String decodeText(const char* bytes, int length, TextEncoding encoding);

private:
    bool canRead() const;
    void takeState();
    template <class T> LegacyBinaryIn& readNumber(T& value);

    DataBufferIn* source_ = nullptr;
    int byteOrderMode_ = 1;
    TextEncoding encoding_ = TextEncoding::MacRoman;
};

} // namespace kestrova
