// Arbitrary note parameters of a keynote label (each sometimes missing or of another type; rows,
// columns and cell texts from the input, the cells as the host hands them over, UTF-16 made UTF-8) read
// through readNote, readNotes, collectNoteKeys and LabelAttachment::read: no crash, no exception, no
// parameter grown by a read, and readNotes keeps at most one keynote per row.
#include "data/KeynoteDatabase.h"
#include "data/KeynoteList.h"
#include "data/KeynotesLabel.h"
#include "data/LabelAttachment.h"
#include "tests/BareHost.h"

#include "libraryparts/ParameterList.h"
#include "libraryparts/TypedParameters.h"
#include "model/Project.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t next() { return at < size ? data[at++] : 0; }
};

const char kGuid1[] = "11111111-1111-1111-1111-111111111111";
const char kGuid2[] = "22222222-2222-2222-2222-222222222222";

// A cell: a Guid or key of a small pool, or up to 16 UTF-16 units of the input as the host would convert
// them (unpaired surrogates included).
kestrova::String cellText(Input& in) {
    static const char* const pool[] = {"", kGuid1, kGuid2, "1.2", "not a Guid", "Ch\xC3\xA8ne"};
    const std::uint8_t choice = in.next();
    if (choice < 128)
        return kestrova::String(pool[choice % (sizeof pool / sizeof pool[0])]);
    std::vector<unsigned short> units;
    for (int n = in.next() % 17; n > 0; --n) {
        const unsigned short unit = static_cast<unsigned short>(in.next() << 8 | in.next());
        if (unit)
            units.push_back(unit);
    }
    units.push_back(0);
    return kestrova::String(units.data(), unsigned(-1));
}

void addParameter(kestrova::ParameterList& list, const char* name, Input& in) {
    const std::uint8_t shape = in.next();
    if (shape % 8 == 0)
        return; // missing
    const std::uint64_t rows = in.next() % 6;
    const std::uint64_t columns = 1 + in.next() % 6;
    if (shape % 8 == 1) {
        list.addParameter(new kestrova::IntegerParameter(kestrova::String(name), kestrova::String(), short(in.next()),
                                                         0, rows, columns, true));
        return;
    }
    auto* p = new kestrova::StringParameter(kestrova::String(name), kestrova::String(), kestrova::String(), 0, rows,
                                            columns, shape % 8 != 2);
    for (std::uint64_t r = 0; r < p->getDim1(); ++r)
        for (std::uint64_t c = 0; c < p->getDim2(); ++c)
            p->putValue(cellText(in), r, c);
    list.addParameter(p);
}

// The shape of every parameter, to see that reading changed none.
std::vector<std::pair<std::uint64_t, std::uint64_t>> shapes(const kestrova::ParameterList& list) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
    for (std::uint64_t i = 0; i < list.getCount(); ++i)
        if (const kestrova::Parameter* p = list.getParameter(i))
            out.emplace_back(p->getDim1(), p->getDim2());
    return out;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keynotestest::startBareHost();
    Input in{data, size};
    kestrova::ParameterList parameters;
    for (const char* name : {"noteGUID", "noteKey", "noteTitle", "noteDescription", "noteSpecReference",
                             "noteCategoryKey", "noteCategory", "updateSettings"})
        addParameter(parameters, name, in);

    hostapi::ElementRecord record;
    record.header.typeID = kestrova::Label::TypeCode;
    record.label.labelKind = kestrova::Label::SymbolClass;
    keynotes::KeynotesLabel label(record, kestrova::ElementLink());
    label.kestrova::ParameterMemo::setLoaded(true);
    label.setParameters(parameters);
    const auto before = shapes(label.getParameters());
    try {
        const auto* guids = dynamic_cast<const kestrova::StringParameter*>(
            label.getParameters().findParameter(kestrova::String("noteGUID")));
        const unsigned rows = guids ? unsigned(guids->getDim1()) : 0;
        for (unsigned row = 0; row <= rows + 1; ++row) {
            keynotes::TaggedIndex key;
            keynotes::Keynote keynote;
            keynotes::CategoryPath path;
            if (label.readNote(row, key, keynote, path))
                for (const auto& [categoryKey, title] : path)
                    if (categoryKey.isEmpty() || title.isEmpty())
                        fail("a category path holds an empty key or title");
        }
        keynotes::KeynoteDatabase shown;
        label.readNotes(shown);
        if (shown.getRecords().size() > rows)
            fail("readNotes added more keynotes than the label has rows");
        keynotes::KeynoteList keys;
        label.collectNoteKeys(keys);
        keynotes::LabelAttachment attachment;
        keynotes::LabelAttachment::read(attachment, label);
    } catch (...) {
        fail("a read threw");
    }
    if (shapes(label.getParameters()) != before)
        fail("a read changed a parameter's shape");
    return 0;
}
