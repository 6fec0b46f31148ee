// Arbitrary bytes read as a keynote schedule's attachment block: no crash and no hang; after a read
// that succeeds every linked layout is a layout with a Guid, and writing the attachment and reading it
// back gives the same members.
#include "exchange/ScheduleAttachment.h"
#include "tests/BareHost.h"

#include "Src/Environment/MemoryBlock.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool sameKeys(const keynotes::KeynoteList& a, const keynotes::KeynoteList& b) {
    if (a.size() != b.size() || a.isSorted() != b.isSorted())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].getGuid() != b[i].getGuid())
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keynotestest::startBareHost();
    kestrova::MemoryBlock block(data, static_cast<int>(size));
    keynotes::ScheduleAttachment attachment;
    if (!attachment.readBlock(block))
        return 0;
    for (const kestrova::DrawingLink& link : attachment.linkedLayouts)
        if (link.kind != 5 || link.databaseGuid.isNull())
            fail("a linked layout that is no layout was kept");
    kestrova::MemoryBlock written;
    if (!attachment.writeBlock(written))
        fail("a read attachment did not write");
    keynotes::ScheduleAttachment back;
    if (!back.readBlock(written))
        fail("a written attachment did not read back");
    const keynotes::PageMargin& m = attachment.pageMargin;
    const keynotes::PageMargin& n = back.pageMargin;
    const bool sameMargin =
        m.isZero() ? n.isZero() : m.left == n.left && m.right == n.right && m.lower == n.lower && m.upper == n.upper;
    if (back.criteria != attachment.criteria || back.external != attachment.external ||
        back.isFirstPage != attachment.isFirstPage || back.linkedLayouts != attachment.linkedLayouts ||
        !sameKeys(back.customKeynotes, attachment.customKeynotes) || !sameMargin)
        fail("the attachment read back differs");
    return 0;
}
