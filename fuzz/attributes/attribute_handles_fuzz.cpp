// Arbitrary bytes as attribute definition handles: the first two bytes split the rest into a
// layer-state handle, a skins handle and a lines handle. LayerMap and ConstructionMemo::readFrom must
// read whole records only; what they read must write back and read again to the same lists.
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "FuzzHost.h"
#include "Src/Environment/Memory.h"
#include "elements/AttributeMemoStore.h"
#include "elements/ConstructionMemo.h"
#include "model/LayerCombination.h"

namespace {

// A construction memo on its own: fetching finds nothing more.
class Skins : public kestrova::ConstructionMemo {
public:
    void fetch(std::uint64_t, kestrova::MemoStore*&) override { setLoaded(true); }
};

char** handleOf(const std::uint8_t* bytes, std::size_t size) {
    char** handle = kestrova::allocateHandle(int(size));
    if (size)
        std::memcpy(*handle, bytes, size);
    return handle;
}

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    if (size < 2)
        return 0;
    const std::size_t rest = size - 2;
    const std::size_t first = data[0] % (rest + 1);
    const std::size_t second = data[1] % (rest - first + 1);
    const std::uint8_t* states = data + 2;
    const std::uint8_t* skins = states + first;
    const std::uint8_t* lines = skins + second;
    const std::size_t linesSize = rest - first - second;

    {
        char** handle = handleOf(states, first);
        const kestrova::LayerMap map(handle);
        check(map.getCount() <= int(first / sizeof(hostapi::LayerStateRecord)));
        kestrova::AttributeMemoStore store;
        *store.targetLayerStates() = handle; // the store frees it
    }

    kestrova::AttributeMemoStore store;
    *store.targetSkins() = handleOf(skins, second);
    *store.targetLines() = handleOf(lines, linesSize);
    Skins memo;
    const bool read = memo.readFrom(store);
    const int n = int(second / sizeof(hostapi::CompositeSkin));
    const int m = int(linesSize / sizeof(hostapi::CompositeLine));
    check(read == (n > 0 && m == n + 1));
    if (!read) {
        check(!memo.isValid());
        return 0;
    }
    check(memo.getCoreCount() == n && memo.getEdgeCount() == n + 1);
    kestrova::AttributeMemoStore written;
    check(memo.writeTo(written));
    Skins again;
    check(again.readFrom(written));
    check(again.getCoreCount() == n && again.getEdgeCount() == n + 1);
    for (int i = 0; i < n; ++i) {
        const hostapi::CompositeSkin& a = again.getCore(i)->record;
        const hostapi::CompositeSkin& b = memo.getCore(i)->record;
        check(a.buildingMaterial == b.buildingMaterial && a.framePen == b.framePen && a.flags == b.flags &&
              std::memcmp(&a.thickness, &b.thickness, sizeof a.thickness) == 0);
    }
    return 0;
}
