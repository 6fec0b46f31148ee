#pragma once
// What the user-database fuzz targets share: the stand-in's services, the check that every entry holds a
// record, and the text of a database in the project's memory form.
#include "FuzzHost.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "presets/DeletedDatabase.h"
#include "presets/tests/TestDatabase.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace userdbfuzz {

using namespace kestrova;

template <class Database> void checkEntries(const Database& database, const char* what) {
    for (const auto& entry : database.getRecords()) {
        if (!entry.second) {
            std::fprintf(stderr, "%s: an entry without a record after a read\n", what);
            std::abort();
        }
    }
}

inline std::string textOf(XMLShipping* root) {
    String text;
    {
        DataBufferOut out(&text);
        XMLWriter(&out).write(root, false, false, false, false);
    }
    return std::string(text.getText(), static_cast<std::size_t>(text.getByteLength()));
}

inline bool readInto(const std::string& text, XMLShipping* target) {
    DataBufferIn in(text.data(), static_cast<int>(text.size()), 99);
    return XMLReader(&in).read(target);
}

// Reads text into a fresh database in store form and fails when it does not give the same text back.
template <class Database> void checkRoundTrip(const std::string& first, const char* what) {
    Database again;
    again.reset();
    if (!readInto(first, &again)) {
        std::fprintf(stderr, "%s: written text does not read back:\n%s\n", what, first.c_str());
        std::abort();
    }
    checkEntries(again, what);
    if (const std::string second = textOf(&again); second != first) {
        std::fprintf(stderr, "%s: first (%zu):  %s\nsecond (%zu): %s\n", what, first.size(), first.c_str(),
                     second.size(), second.c_str());
        std::abort();
    }
}

} // namespace userdbfuzz
