// Arbitrary bytes as the project block of the older binary form: the first byte chooses the version (0 to
// 4) and the byte order, the rest is the block. No crash and no hang; below version 2 nothing is read, and
// every record that results reads back from its XML.
#include "LegacyFuzz.h"

#include "Src/Environment/MemoryBlock.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    joinery::ScheduleDatabase& db = legacyfuzz::database();
    const int version = data[0] % 5;
    const int mode = (data[0] & 0x80) ? 1 : 2;
    kestrova::MemoryBlock block(data + 1, int(size - 1));
    const bool read = db.readLegacyBlock(block, version, mode);
    if (version < 2 && (!read || db.begin() != db.end()))
        std::abort();
    legacyfuzz::checkAndClear();
    return 0;
}
