// Arbitrary bytes as the project block of the older binary form: the first byte chooses the version (0 to
// 4) and the byte order, the rest is the block. No crash and no hang; below version 2 nothing is read, and
// every record that results writes as XML, and on half of the inputs (by their bytes) reads back from it.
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
    // The read-back is most of an input's time beside the block's own read: it runs on half of them.
    legacyfuzz::checkAndClear(legacyfuzz::readsBack(data, size));
    return 0;
}
