#pragma once
// Text taken from the bytes of a table: every byte is kept. A String made from a byte count drops a lead
// byte at the very end as a cut character; such bytes (from files in a code page other than UTF-8) are
// handed over as a NUL-terminated text instead, which keeps them.
#include "Src/Environment/String.h"

#include <cstddef>
#include <string>

namespace kestrova {

inline void assignBytes(String& out, const char* bytes, std::size_t count, std::string& scratch) {
    if (count == 0 || static_cast<unsigned char>(bytes[count - 1]) < 0x80) {
        out.assign(bytes, static_cast<int>(count));
        return;
    }
    scratch.assign(bytes, count);
    out.assign(scratch.c_str(), -1);
}

} // namespace kestrova
