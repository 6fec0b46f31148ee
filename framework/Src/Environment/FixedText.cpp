#include "Src/Environment/FixedText.h"

#include <cstring>

namespace kestrova {

int fittingBytes(const String& text, int maxBytes) {
    const int length = text.getByteLength();
    if (length <= maxBytes)
        return length;
    if (maxBytes <= 0)
        return 0;
    // Every byte that is no continuation byte starts a character, and a character spans at most four bytes:
    // the character holding byte maxBytes starts at the last such byte within three before it.
    const char* bytes = text.getText();
    int start = maxBytes;
    while (start > maxBytes - 3 && start > 0 && hostapi::utf8::isContinuation(static_cast<unsigned char>(bytes[start])))
        --start;
    if (start == maxBytes)
        return maxBytes;
    // A stray continuation byte is a character of its own: the one at maxBytes starts a character when the
    // character before it ends at or before it.
    return start + hostapi::utf8::charBytes(bytes + start) <= maxBytes ? maxBytes : start;
}

void writeFixedText(const String& text, char* field, std::size_t fieldBytes) {
    if (!field || fieldBytes == 0)
        return;
    const int bytes = fittingBytes(text, int(fieldBytes - 1));
    std::memcpy(field, text.getText(), std::size_t(bytes));
    std::memset(field + bytes, 0, fieldBytes - std::size_t(bytes));
}

} // namespace kestrova
