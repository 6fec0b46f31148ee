#pragma once
// Windows-1252 as the host maps it, kept here for the places that must turn stray bytes into text
// without asking the host (the XML writer, the legacy reader without the host's conversion): the five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are the C1 code points of the same
// value.

namespace kestrova {

// The code point of a Windows-1252 byte.
char32_t windows1252CodePoint(unsigned char byte);

} // namespace kestrova
