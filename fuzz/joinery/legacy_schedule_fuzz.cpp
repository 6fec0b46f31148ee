// Arbitrary bytes as one page layout's schedule data of the older binary form: the first byte chooses the
// version (0 to 4) and the platform ('MM', 'mm' or 'WW'), the rest is read as a name and a body. No crash
// and no hang, and every record that results reads back from its XML.
#include "LegacyFuzz.h"

#include "Src/Environment/LegacyBinaryIn.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    joinery::ScheduleDatabase& db = legacyfuzz::database();
    const int version = data[0] % 5;
    const int platform = (data[0] >> 4) % 3;
    kestrova::DataBufferIn source(reinterpret_cast<const char*>(data + 1), int(size - 1), 99);
    kestrova::LegacyBinaryIn in(&source, platform == 0 ? 1 : 2);
    in.setTextEncoding(platform == 2 ? kestrova::LegacyBinaryIn::TextEncoding::Windows1252
                                     : kestrova::LegacyBinaryIn::TextEncoding::MacRoman);
    (void)db.readLegacySchedule(in, version);
    legacyfuzz::checkAndClear();
    return 0;
}
