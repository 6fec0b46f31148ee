/*
 * Decodes numbers, flags, texts and dates from a byte source it does not own, so the source must
 * outlive the reader. Opening fixes the byte order and the code page, and both steer the reads
 * that follow. The operators pull single bytes from the source, look at its state after the byte,
 * and finish by mirroring that state, so callers test the reader after a read rather than the
 * source. Dates are read through the text operator, and texts go through decodeText, which picks
 * one of the two converters only when the bytes are not UTF-8.
 */
#include "Src/Environment/LegacyBinaryIn.h"

#include "Src/Environment/CharCodeConverter.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DateTime.h"
#include "Src/Environment/NumberText.h"
#include "Src/Environment/Windows1252.h"

#include <bit>
#include <cstring>
#include <string>

namespace kestrova {
namespace {

// The host's character code of Windows-1252.
constexpr int CodeWindows1252 = 11;

// Mac Roman 0x80-0xFF as code points.
constexpr char16_t MacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// ASCII bytes pass unchanged; the others index the table by their distance from 0x80. Byte 0x8E is
// entry 14, U+00E9, and becomes the two bytes C3 A9. The reserve covers two bytes per character;
// entries such as U+2020 need three, so the string may still grow.
std::string macRomanToUtf8(const char* bytes, int length) {
    std::string out;
    out.reserve(static_cast<std::size_t>(length) * 2);
    char encoded[4];
    for (int i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        const int n = hostapi::utf8::encode(MacRomanHigh[b - 0x80], encoded);
        out.append(encoded, static_cast<std::size_t>(n));
    }
    return out;
}

// Windows-1252 as the host converts it; bytes it leaves undefined read as the code points of their value.
std::string windows1252ToUtf8(const char* bytes, int length) {
    String converted;
    // The host's result counts only if it succeeded, is not empty and is well-formed UTF-8;
    // otherwise the text is converted again from the start with the table below.
    if (CharCodeConverter(99).convert(converted, bytes, length, CodeWindows1252) && !converted.isEmpty() &&
        String::isWellFormed(converted.getText(), converted.getByteLength()))
        return std::string(converted.getText(), static_cast<std::size_t>(converted.getByteLength()));
    // Without the host's conversion: the same mapping, from the framework's own table.
    std::string out;
    char encoded[4];
    for (int i = 0; i < length; ++i) {
        const int n = hostapi::utf8::encode(windows1252CodePoint(static_cast<unsigned char>(bytes[i])), encoded);
        out.append(encoded, static_cast<std::size_t>(n));
    }
    return out;
}

} // namespace

LegacyBinaryIn::LegacyBinaryIn(DataBufferIn* source, int byteOrderMode) {
    open(source, byteOrderMode);
}

// Copying the source's state at once makes a source that has already failed show up before the
// first read. Without a source the reader starts in the fail state.
void LegacyBinaryIn::open(DataBufferIn* source, int byteOrderMode) {
    clearState();
    source_ = source;
    byteOrderMode_ = byteOrderMode;
    encoding_ = byteOrderMode == 2 ? TextEncoding::Windows1252 : TextEncoding::MacRoman;
    if (source_)
        state_ = source_->getState();
    else
        setState(StateFail);
}

LegacyBinaryIn::LegacyBinaryIn(DataBufferIn* source, const String& platform) {
    open(source, platform);
}

void LegacyBinaryIn::open(DataBufferIn* source, const String& platform) {
    open(source, byteOrderModeFor(platform));
    // This must follow the other open, which derives the code page from the mode alone. "Win" and
    // "Mtl" both give mode 2, so only the platform text can tell their code pages apart.
    encoding_ = textEncodingFor(platform);
}

// Only "Mac" selects big-endian, while in textEncodingFor only "Win" selects Windows-1252. An
// unknown platform text therefore reads as little-endian with Mac Roman texts.
int LegacyBinaryIn::byteOrderModeFor(const String& platform) {
    return platform == "Mac" ? 1 : 2;
}

LegacyBinaryIn::TextEncoding LegacyBinaryIn::textEncodingFor(const String& platform) {
    return platform == "Win" ? TextEncoding::Windows1252 : TextEncoding::MacRoman;
}

int LegacyBinaryIn::getError() const {
    return source_ ? source_->getError() : 1;
}

bool LegacyBinaryIn::canRead() const {
    return source_ && source_->getState() == 0;
}

// Without a source the reader's own state stays as it is, which keeps the failure that open
// recorded.
void LegacyBinaryIn::takeState() {
    if (source_)
        state_ = source_->getState();
}

// The bytes are gathered in stored order, reversed if data and machine differ, and then copied
// into the value. Big-endian 00 00 01 02 read as an int on a little-endian machine becomes 02 01
// 00 00, which is 258. If the source was unusable before the read the value is untouched; if it
// fails midway the value is still overwritten, so 12 34 followed by the end gives 0x12340000.
template <class T> LegacyBinaryIn& LegacyBinaryIn::readNumber(T& value) {
    if (!canRead()) {
        takeState();
        return *this;
    }
    unsigned char bytes[sizeof(T)] = {};
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        char c = 0;
        source_->readByte(c);
        if (source_->getState() != 0)
            break;
        bytes[i] = static_cast<unsigned char>(c);
    }
    // Data of the other byte order than the running platform's is turned around.
    const bool bigEndianData = getPlatformSign() == SignBigEndian;
    if (bigEndianData != (std::endian::native == std::endian::big)) {
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    }
    // Copying bytes avoids reading the array through a pointer of another type.
    std::memcpy(&value, bytes, sizeof(T));
    takeState();
    return *this;
}

LegacyBinaryIn& LegacyBinaryIn::operator>>(double& value) {
    return readNumber(value);
}
LegacyBinaryIn& LegacyBinaryIn::operator>>(int& value) {
    return readNumber(value);
}
LegacyBinaryIn& LegacyBinaryIn::operator>>(unsigned int& value) {
    return readNumber(value);
}
LegacyBinaryIn& LegacyBinaryIn::operator>>(short& value) {
    return readNumber(value);
}
LegacyBinaryIn& LegacyBinaryIn::operator>>(unsigned short& value) {
    return readNumber(value);
}

// Unlike the numbers, a flag whose byte cannot be read keeps its former value; the same holds for
// char. Any byte other than 0 means true.
LegacyBinaryIn& LegacyBinaryIn::operator>>(bool& value) {
    if (canRead()) {
        char c = 0;
        source_->readByte(c);
        if (source_->getState() == 0)
            value = c != 0;
    }
    takeState();
    return *this;
}

LegacyBinaryIn& LegacyBinaryIn::operator>>(char& value) {
    if (canRead()) {
        char c = 0;
        source_->readByte(c);
        if (source_->getState() == 0)
            value = c;
    }
    takeState();
    return *this;
}

String LegacyBinaryIn::decodeText(const char* bytes, int length, TextEncoding encoding) {
    if (length <= 0)
        return String();
    // The UTF-8 test comes first because the stored bytes carry no mark of their encoding. The
    // bytes C3 A9 therefore read as one accented letter, whichever code page was chosen; a lone E9
    // fails the test and is converted.
    if (String::isWellFormed(bytes, length))
        return String(bytes, length);
    const std::string text =
        encoding == TextEncoding::Windows1252 ? windows1252ToUtf8(bytes, length) : macRomanToUtf8(bytes, length);
    return String(text.data(), static_cast<int>(text.size()));
}

LegacyBinaryIn& LegacyBinaryIn::operator>>(String& value) {
    if (!canRead()) {
        takeState();
        return *this;
    }
    std::string bytes;
    for (;;) {
        char c = 0;
        source_->readByte(c);
        // The NUL is consumed but not stored, leaving the source at the next item. At the end of
        // the data the bytes gathered so far still become the value, and the state tells the
        // caller.
        if (source_->getState() != 0 || c == 0)
            break;
        bytes += c;
    }
    value = decodeText(bytes.data(), static_cast<int>(bytes.size()), encoding_);
    takeState();
    return *this;
}

LegacyBinaryIn& LegacyBinaryIn::operator>>(DateTime& value) {
    if (!canRead()) {
        takeState();
        return *this;
    }
    String text;
    *this >> text;
    // A text cut off by the end of the data leaves the date unchanged, since the target is emptied
    // only below.
    if (getState() != 0)
        return *this;
    value = DateTime(false);
    // day/month/year/hour/minute/second/, each component stored as soon as it is valid.
    static constexpr int low[6] = {1, 1, 1, 0, 0, 0};
    static constexpr int high[6] = {31, 12, 2100, 23, 59, 59};
    // Day, month and year start from the empty date, so storing a day alone has values to pass for
    // the other two.
    int parts[6] = {value.getDay(), value.getMonth(), value.getYear(), 0, 0, 0};
    int from = 0;
    for (int i = 0; i < 6; ++i) {
        // A component counts only if a slash follows it. For "5/3/1999/25/" the first three are
        // stored, 25 exceeds the hour limit of 23 and ends the loop, and the time stays 0:0:0.
        const int slash = text.findChar('/', static_cast<unsigned>(from));
        if (slash < 0)
            break;
        const ParseResult<int> number =
            parseInt(text.getSubstring(static_cast<unsigned>(from), unsigned(slash - from)));
        if (!number.valid || number.value < low[i] || number.value > high[i])
            break;
        parts[i] = number.value;
        value.set(parts[2], parts[1], parts[0], parts[3], parts[4], parts[5]);
        from = slash + 1;
    }
    return *this;
}

} // namespace kestrova
