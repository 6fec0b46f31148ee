// Arbitrary XML read into the keynote database in its project form. A read that succeeds has repaired
// the database: every entry holds a keynote, and following parent keys from any keynote reaches a null
// key or a missing parent without meeting a key twice. A failed read stops before the repair.
#include "Src/Environment/DataBufferIn.h"
#include "data/KeynoteDatabase.h"
#include "shipping/XMLReader.h"
#include "tests/BareHost.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

using namespace keynotes;

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void checkRepaired(const KeynoteDatabase& database) {
    std::unordered_map<kestrova::Guid, int, GuidHash> state; // 1 on the walk at hand, 2 known to end
    std::vector<kestrova::Guid> walk;
    for (const auto& entry : database.getRecords()) {
        if (!entry.second)
            fail("an entry without a keynote after a read");
        walk.clear();
        for (const TaggedIndex* at = &entry.first; at->isValid();) {
            int& s = state[at->getGuid()];
            if (s == 2)
                break;
            if (s == 1)
                fail("a parent cycle survived the read");
            s = 1;
            walk.push_back(at->getGuid());
            const auto keynote = database.findRecord(*at, false);
            if (!keynote)
                break;
            at = &keynote->getParent();
        }
        for (const kestrova::Guid& g : walk)
            state[g] = 2;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keynotestest::startBareHost();
    KeynoteDatabase database;
    database.reset();
    kestrova::DataBufferIn in(reinterpret_cast<const char*>(data), static_cast<int>(size), 99);
    if (kestrova::XMLReader(&in).read(&database))
        checkRepaired(database);
    return 0;
}
