#pragma once
// CharCodeConverter: text from one host character code into another, through the host's code-page
// conversion (UTF-16 in between). 0 and 2 read as 99 (UTF-8).
#include "Src/Environment/String.h"

namespace kestrova {

class CharCodeConverter {
public:
    explicit CharCodeConverter(int target = 99);
    int getTarget() const { return target_; }

    // out receives text converted from the code from; empty when the host cannot convert it.
    void convert(String& out, const String& text, int from) const;
    // The same for byteCount bytes; false (out empty) when bytes were given and nothing came out.
    bool convert(String& out, const char* bytes, int byteCount, int from) const;

    static int normalise(int code) { return code == 0 || code == 2 ? 99 : code; }

private:
    int target_;
};

} // namespace kestrova
