#include "libraryparts/ParameterText.h"

#include <cstring>

#include "hostapi/Unicode.h"

namespace kestrova::parametertext {

namespace {
bool isAscii(const char* bytes, int count) {
    for (int i = 0; i < count; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}
} // namespace

void writeName(const String& name, char (&field)[hostapi::ParameterNameBytes]) {
    std::memset(field, 0, sizeof field);
    const char* text = name.getText();
    const int bytes = name.getByteLength();
    int taken = 0;
    while (taken < bytes) {
        const int width = hostapi::utf8::charBytes(text + taken);
        if (width <= 0 || taken + width > hostapi::ParameterNameBytes)
            break;
        taken += width;
    }
    std::memcpy(field, text, std::size_t(taken));
}

String readName(const char (&field)[hostapi::ParameterNameBytes]) {
    int n = 0;
    while (n < hostapi::ParameterNameBytes && field[n])
        ++n;
    return String(field, n);
}

void writeUnits(const String& text, unsigned short (&field)[hostapi::ParameterTextUnits]) {
    text.copyToUnicode(field, sizeof field);
}

String readUnits(const unsigned short (&field)[hostapi::ParameterTextUnits]) {
    std::size_t n = 0;
    while (n < std::size_t(hostapi::ParameterTextUnits) && field[n])
        ++n;
    return fromUnits(reinterpret_cast<const unsigned char*>(field), n);
}

std::size_t toUnits(const String& text, unsigned short* out) {
    const char* bytes = text.getText();
    const int count = text.getByteLength();
    if (isAscii(bytes, count)) {
        if (out)
            for (int i = 0; i < count; ++i)
                out[i] = static_cast<unsigned char>(bytes[i]);
        return std::size_t(count);
    }
    const hostapi::UniString units = text.toUniString();
    if (out)
        std::memcpy(out, units.units.data(), units.units.size() * 2);
    return units.units.size();
}

String fromUnits(const unsigned char* units, std::size_t count) {
    if (count == 0)
        return String();
    // ASCII narrows unit by unit.
    char small[256];
    if (count <= sizeof small) {
        bool ascii = true;
        for (std::size_t i = 0; i < count && ascii; ++i) {
            unsigned short unit;
            std::memcpy(&unit, units + 2 * i, 2);
            ascii = unit != 0 && unit < 0x80;
            small[i] = char(unit);
        }
        if (ascii)
            return String(small, int(count));
    }
    hostapi::UniString text;
    text.units.resize(count);
    std::memcpy(text.units.data(), units, count * 2);
    return String(text);
}

} // namespace kestrova::parametertext
