#pragma once
// Text taken from the bytes of a table: every byte is kept. A String made from a byte count drops a lead
// byte at the very end as a cut character; such bytes (from files in a code page other than UTF-8) are
// handed over as a NUL-terminated text instead, which keeps them.
#include "Src/Environment/String.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace kestrova {

struct TextBytes {
    // The String of count bytes that hold no NUL and end in an ASCII byte, so that no character is cut:
    // the bytes are taken as they are and their characters are counted when first asked for, which gives
    // what assign(bytes, count) gives without walking the bytes twice.
    static void assignWhole(String& out, const char* bytes, std::size_t count) {
        out.setBytes(bytes, static_cast<int>(count), -1);
    }
};

inline void assignBytes(String& out, const char* bytes, std::size_t count, std::string& scratch) {
    if (count == 0) {
        out.assign(bytes, 0);
        return;
    }
    if (static_cast<unsigned char>(bytes[count - 1]) < 0x80) {
        if (!std::memchr(bytes, 0, count))
            TextBytes::assignWhole(out, bytes, count);
        else
            out.assign(bytes, static_cast<int>(count)); // the text ends at its NUL
        return;
    }
    scratch.assign(bytes, count);
    out.assign(scratch.c_str(), -1);
}

// As assignBytes, for bytes cut from a String's text, which holds no NUL.
inline void assignTextBytes(String& out, const char* bytes, std::size_t count, std::string& scratch) {
    if (count != 0 && static_cast<unsigned char>(bytes[count - 1]) < 0x80)
        TextBytes::assignWhole(out, bytes, count);
    else
        assignBytes(out, bytes, count, scratch);
}

} // namespace kestrova
