// Arbitrary text as a parameter script: the first byte chooses how many of the following bytes name
// the parameter looked up, the rest is the script. Scanning must end (no hang), read nothing outside
// the script, and give one value record per parameter name it found.
#include <cstdint>
#include <cstdlib>

#include "FuzzHost.h"
#include "libraryparts/ComponentSource.h"
#include "shipping/TextDatabase.h"
#include "shipping/TextRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrova;
    fuzzhost::install();
    if (size == 0)
        return 0;
    const std::size_t nameBytes = data[0] % 16 < size - 1 ? data[0] % 16 : size - 1;
    const String name(reinterpret_cast<const char*>(data + 1), int(nameBytes));
    const String script(reinterpret_cast<const char*>(data + 1 + nameBytes), int(size - 1 - nameBytes));

    TextDatabase lists;
    scanValueLists(script, lists);
    const std::size_t names = lists.getHeader() ? lists.getHeader()->size() : 0;
    if (names != lists.size())
        std::abort();

    ObjectSource source;
    source.setParameterScript(script);
    TextRecord* values = source.getValueList(name);
    if (values && lists.findColumn(name, false) < 0)
        std::abort();
    return 0;
}
