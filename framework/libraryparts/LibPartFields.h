#pragma once
// The text fields of the host's library-part record: names in UTF-16 fields of 128 units and family
// identifiers in 128-byte fields, each written with a terminating 0 and cut after whole characters.
#include "Src/Environment/String.h"
#include "hostapi/LibraryParts.h"

namespace kestrova::libpart {

String readName(const unsigned short (&field)[hostapi::LibPartNameUnits]);
void writeName(const String& name, unsigned short (&field)[hostapi::LibPartNameUnits]);
String readFamily(const char (&field)[hostapi::FamilyIdBytes]);
void writeFamily(const String& text, char (&field)[hostapi::FamilyIdBytes]);
// The location handle's path ("" without one).
String readLocation(char** location);

} // namespace kestrova::libpart
