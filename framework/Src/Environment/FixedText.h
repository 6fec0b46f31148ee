#pragma once
// UTF-8 text in the fixed byte fields of host records: cut after the last whole character that fits, so
// that a field never holds part of a character and nothing is written past it.
#include <cstddef>

#include "Src/Environment/String.h"

namespace kestrova {

// Bytes of the leading characters of text that end at or before byte maxBytes (the whole text when it fits).
int fittingBytes(const String& text, int maxBytes);

// Writes text into a field of fieldBytes bytes: the whole characters that fit before a terminating 0, and
// zeros up to the end of the field.
void writeFixedText(const String& text, char* field, std::size_t fieldBytes);

template <std::size_t N> void writeFixedText(const String& text, char (&field)[N]) {
    writeFixedText(text, field, N);
}

} // namespace kestrova
