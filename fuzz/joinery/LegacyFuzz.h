#pragma once
// What the targets of the older binary schedule form share: the project of the schedule targets with
// its schedule database, and the check that every record read writes as XML that reads back into a
// record writing the same text.
#include "ScheduleFuzz.h"
#include "data/ScheduleDatabase.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataBufferOut.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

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

// Every record's XML reads back into a record that writes the same text; then the database is emptied.
inline void checkAndClear() {
    joinery::ScheduleDatabase& db = database();
    for (const auto& [key, record] : db) {
        if (!record)
            continue;
        const std::string first = xmlOf(*record);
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
