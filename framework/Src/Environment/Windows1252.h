#pragma once
// Windows-1252 as the host maps it, kept here for the places that must turn stray bytes into text
// without asking the host: the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// are the C1 code points of the same value.
#include <string>

namespace kestrova {

// The code point of a Windows-1252 byte.
char32_t windows1252CodePoint(unsigned char byte);

// Appends bytes to out as well-formed UTF-8: whole UTF-8 characters as they are, every other byte as the
// Windows-1252 character of that byte (a text exported in that code page reads as it was meant).
void appendAsUtf8(std::string& out, const char* bytes, int length);

} // namespace kestrova
