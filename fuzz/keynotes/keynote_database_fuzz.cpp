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
#include <string_view>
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

// Whether the document's top element is the database's own: only then does the read end with the database's
// check and repair. (A document whose top element is one of its members, such as "records", is read into
// that member alone, as the lattice reads any target; the project's data always names the package.)
bool namesTheDatabase(const std::uint8_t* data, std::size_t size) {
    static const std::string_view root = "<keynoteDatabase";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (at + 1 < text.size() && (text[at + 1] == '?' || text[at + 1] == '!'))
            continue; // the declaration, an instruction or a comment
        const std::string_view rest = text.substr(at);
        return rest.substr(0, root.size()) == root &&
               (rest.size() == root.size() ||
                std::string_view(" \t\r\n/>").find(rest[root.size()]) != std::string_view::npos);
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keynotestest::startBareHost();
    KeynoteDatabase database;
    database.reset();
    kestrova::DataBufferIn in(reinterpret_cast<const char*>(data), static_cast<int>(size), 99);
    if (kestrova::XMLReader(&in).read(&database) && namesTheDatabase(data, size))
        checkRepaired(database);
    return 0;
}
