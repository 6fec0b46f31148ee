// Arbitrary "kestNotes" parameters of an older element (the first two bytes give rows and columns, kept
// small; the rest, split at NUL bytes, the texts) imported with create: no crash, no exception, the
// parameters unchanged, and every note made holds its row as its "original" pair.
#include "NotesFuzz.h"

#include "libraryparts/ParameterList.h"
#include "libraryparts/TypedParameters.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

using notesfuzz::Guid;
using notesfuzz::String;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::uint64_t rows = data[0] % 9, columns = 1 + data[1] % 3;
    std::vector<String> texts;
    const char* at = reinterpret_cast<const char*>(data + 2);
    const char* end = reinterpret_cast<const char*>(data + size);
    while (at < end && texts.size() < rows * columns) {
        const char* nul = static_cast<const char*>(std::memchr(at, 0, std::size_t(end - at)));
        const char* stop = nul ? nul : end;
        if (!String::isWellFormed(at, int(stop - at)))
            return 0;
        texts.emplace_back(at, int(stop - at));
        at = nul ? nul + 1 : end;
    }
    notesfuzz::Notes& fixture = notesfuzz::notes();
    std::set<Guid> before;
    for (const auto& entry : fixture.database)
        before.insert(entry.first);

    auto* parameter = new kestrova::StringParameter(String("kestNotes"), String(), String(), 0, rows, columns, true);
    for (std::size_t i = 0; i < texts.size(); ++i)
        parameter->putValue(texts[i], i / columns, i % columns);
    const std::vector<String> values = parameter->getValues();
    kestrova::ParameterList parameters;
    parameters.addParameter(parameter);

    std::set<std::pair<String, String>> pairs;
    for (std::uint64_t row = 0; row < parameter->getDim1(); ++row)
        pairs.emplace(kestrova::textAt(*parameter, row, 0), kestrova::textAt(*parameter, row, 1));
    joinery::JoineryNotes notes(&fixture.database);
    try {
        notes.importLegacyParameters(parameters, true);
    } catch (...) {
        std::abort();
    }
    if (parameter->getValues() != values || parameter->getDim2() != columns)
        std::abort();
    for (const auto& [key, record] : fixture.database) {
        const auto* note = dynamic_cast<const joinery::ScheduleNote*>(record.get());
        if (!note || before.count(key))
            continue;
        String category, text;
        note->getSourceTexts(category, text);
        if (!pairs.count({category, text})) {
            std::fprintf(stderr, "a note made holds no row as its original pair\n");
            std::abort();
        }
    }
    // The next input starts from the fixture's records.
    for (auto entry = fixture.database.begin(); entry != fixture.database.end();) {
        const Guid key = entry->first;
        ++entry;
        if (!before.count(key))
            fixture.database.removeRecord(key);
    }
    return 0;
}
