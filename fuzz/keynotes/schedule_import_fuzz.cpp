// Arbitrary old schedule objects (either layout: the parameters' rows, columns and cell texts from the
// input, kept small) imported into a keynote database: no crash, no exception, and afterwards the parent
// keys from any keynote end at a null key or a missing parent.
#include "data/KeynoteDatabase.h"
#include "tests/BareHost.h"

#include "libraryparts/ParameterList.h"
#include "libraryparts/TypedParameters.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t next() { return at < size ? data[at++] : 0; }
};

// A cell: a text of a small pool (Guid texts, keys, a category with its title) or a few input letters.
std::string cellText(Input& in) {
    static const char* const pool[] = {"",
                                       "1",
                                       "1.1",
                                       "2",
                                       "3. Doors",
                                       ".7.",
                                       "11111111-1111-1111-1111-111111111111",
                                       "22222222-2222-2222-2222-222222222222",
                                       "not-a-guid",
                                       "Ch\xC3\xA8ne"};
    const std::uint8_t choice = in.next();
    if (choice < 200)
        return pool[choice % (sizeof pool / sizeof pool[0])];
    std::string text;
    for (int n = in.next() % 8; n > 0; --n)
        text.push_back(char(' ' + in.next() % 95)); // printable ASCII: always UTF-8
    return text;
}

void addParameter(kestrova::ParameterList& list, const char* name, Input& in) {
    if (in.next() % 16 == 0)
        return; // sometimes missing
    const std::uint64_t rows = in.next() % 6;
    const std::uint64_t columns = 1 + in.next() % 8;
    auto* p = new kestrova::StringParameter(kestrova::String(name), kestrova::String(), kestrova::String(), 0, rows,
                                            columns, true);
    for (std::uint64_t r = 0; r < p->getDim1(); ++r)
        for (std::uint64_t c = 0; c < p->getDim2(); ++c)
            p->putValue(kestrova::String(cellText(in).c_str()), r, c);
    list.addParameter(p);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    standin::Host& host = keynotestest::startBareHost();
    Input in{data, size};
    kestrova::ParameterList schedule;
    static const char* const newer[] = {"noteGUID",          "noteKey",         "noteTitle",   "noteDescription",
                                        "noteSpecReference", "noteCategoryKey", "noteCategory"};
    static const char* const older[] = {"all_keys_guid", "all_keys_desc"};
    if (in.next() % 2)
        for (const char* name : newer)
            addParameter(schedule, name, in);
    else
        for (const char* name : older)
            addParameter(schedule, name, in);
    keynotes::KeynoteDatabase database;
    if (in.next() % 2) // a keynote already under a row's Guid
        database.insertRecord(
            keynotes::TaggedIndex(), kestrova::String("1.1"),
            keynotes::TaggedIndex(kestrova::Guid(kestrova::String("11111111-1111-1111-1111-111111111111"))));
    try {
        database.importScheduleKeynotes(schedule);
    } catch (...) {
        std::fprintf(stderr, "the import threw\n");
        std::abort();
    }
    for (const auto& [key, keynote] : database.getRecords()) {
        keynotes::TaggedIndex at = key;
        for (std::size_t steps = 0;; ++steps) {
            const auto record = database.findRecord(at, false);
            if (!record || record->getParent().isNull())
                break;
            if (steps > database.size()) {
                std::fprintf(stderr, "a parent cycle\n");
                std::abort();
            }
            at = record->getParent();
        }
    }
    host.model().alerts.clear();
    return 0;
}
