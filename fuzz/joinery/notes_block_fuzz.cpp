// Arbitrary bytes as an element's notes block: read, resolved by category, merged with a set, given a
// new order and written, without a crash or a hang; a block that reads writes a text that reads back
// to the same notes, description and own order.
#include "NotesFuzz.h"

#include "Src/Environment/MemoryBlock.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using notesfuzz::Guid;

namespace {

std::vector<Guid> keysOf(const joinery::ScheduleNoteList* list) {
    return list ? std::vector<Guid>(list->begin(), list->end()) : std::vector<Guid>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    notesfuzz::Notes& fixture = notesfuzz::notes();
    kestrova::MemoryBlock block(data, int(size));
    joinery::JoineryNotes notes(&fixture.database);
    const bool read = notes.readFromBlock(block);
    (void)notes.getResolvedNotes(true);
    if (read) {
        kestrova::MemoryBlock written;
        if (!notes.writeToBlock(written))
            std::abort();
        joinery::JoineryNotes back(&fixture.database);
        if (!back.readFromBlock(written) || keysOf(&back.getNotes()) != keysOf(&notes.getNotes()) ||
            !(back.getDescription() == notes.getDescription()) ||
            keysOf(back.getSortedNotes().get()) != keysOf(notes.getSortedNotes().get())) {
            std::fprintf(stderr, "the written notes do not read back:\n%.*s\n", written.getSize(), written.getData());
            std::abort();
        }
    }
    joinery::ScheduleNoteList set(&fixture.database);
    set.assign({fixture.s});
    notes.addNotes(set);
    joinery::ScheduleNoteList ordered(&fixture.database);
    ordered.assign({fixture.b1, fixture.s, fixture.x, fixture.a1});
    for (const Guid& key : notes.getNotes())
        ordered.push_back(key);
    notes.setOrderedNotes(ordered);
    (void)notes.getResolvedNotes(false);
    kestrova::MemoryBlock last;
    (void)notes.writeToBlock(last);
    return 0;
}
