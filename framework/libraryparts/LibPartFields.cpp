/*
 * Converts the record's fixed-size text fields to String and back, bounding each read by the field
 * or handle size so that text without a terminating 0 stays inside.
 */
#include "libraryparts/LibPartFields.h"

#include <cstring>

#include "Src/Environment/FixedText.h"
#include "Src/Environment/Memory.h"

namespace kestrova::libpart {

String readName(const unsigned short (&field)[hostapi::LibPartNameUnits]) {
    unsigned units = 0;
    while (units < hostapi::LibPartNameUnits && field[units])
        ++units;
    // The length is passed in bytes, so 5 units give 10.
    return String(field, units * 2);
}

void writeName(const String& name, unsigned short (&field)[hostapi::LibPartNameUnits]) {
    // Clearing first keeps units of a longer old name from staying behind a shorter one.
    std::memset(field, 0, sizeof field);
    name.copyToUnicode(field, sizeof field);
    field[hostapi::LibPartNameUnits - 1] = 0;
}

String readFamily(const char (&field)[hostapi::FamilyIdBytes]) {
    return String(field, int(strnlen(field, sizeof field)));
}

void writeFamily(const String& text, char (&field)[hostapi::FamilyIdBytes]) {
    writeFixedText(text, field);
}

String readLocation(char** location) {
    const int size = location ? getHandleSize(location) : 0;
    if (size <= 0)
        return String();
    return String(*location, int(strnlen(*location, std::size_t(size))));
}

} // namespace kestrova::libpart
