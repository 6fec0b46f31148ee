#pragma once
// What the targets of the older binary schedule form share: the project of the schedule targets with
// its schedule database, and the check that every record read writes as XML that reads back into a
// record writing the same text (on a share of the inputs where the read is cheap beside the check).
#include "ScheduleFuzz.h"
#include "data/ScheduleDatabase.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace legacyfuzz {

inline schedulefuzz::Project& project() {
    static auto* made = new schedulefuzz::Project;
    return *made;
}

inline joinery::ScheduleDatabase& database() {
    project();
    return *joinery::findProjectSchedules();
}

inline std::string xmlOf(kestrova::XMLShipping& record) {
    kestrova::String out;
    {
        kestrova::DataBufferOut buffer(&out);
        kestrova::XMLWriter writer(&buffer);
        writer.write(&record, false, false, false, false);
    }
    return std::string(out.getText(), std::size_t(out.getByteLength()));
}

// Whether an input's records are read back from their XML (see checkAndClear): a fixed half of the
// inputs, chosen by a hash of their bytes, so that an input is always checked alike.
inline bool readsBack(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return (hash >> 16) & 1;
}

// Every record is written as XML; with readBack its XML reads back into a record that writes the same
// text. Then the database is emptied.
inline void checkAndClear(bool readBack = true) {
    joinery::ScheduleDatabase& db = database();
    for (const auto& [key, record] : db) {
        if (!record)
            continue;
        const std::string first = xmlOf(*record);
        if (!readBack)
            continue;
        joinery::Schedule back;
        kestrova::DataBufferIn in(first.data(), int(first.size()), 99);
        kestrova::XMLReader reader(&in);
        const bool read = reader.read(&back);
        const std::string second = xmlOf(back);
        if (!read || second != first) {
            std::fprintf(stderr, "a record read from the older form does not read back as XML:\n%s\n%s\n",
                         first.c_str(), second.c_str());
            std::abort();
        }
    }
    db.reset();
}

} // namespace legacyfuzz
