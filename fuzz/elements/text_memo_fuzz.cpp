// The text memo's reading from memo records of arbitrary content, paragraph records (starts, ruler
// values, tab, run and line-end blocks), trailing partial records and line starts. Every handle and block
// is exactly as large as its bytes, so ASan sees any read past one. What reads must have the content's
// text, and survive a write and a second read with the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzHost.h"
#include "HandleBytes.h"
#include "Src/Environment/Memory.h"
#include "elements/ElementMemoStore.h"
#include "elements/TextMemo.h"
#include "hostapi/Paragraph.h"

namespace {

class Loose : public kestrova::TextMemo {
public:
    void fetch(std::uint64_t, kestrova::MemoStore*&) override {}
    const kestrova::StyledString& held() const { return text; }
};

// A pointer block holding the bytes of the next handle (null for a null handle).
char* block(HandleBytes& in) {
    char** handle = in.handle();
    if (!handle)
        return nullptr;
    const int size = kestrova::getHandleSize(handle);
    char* made = kestrova::allocatePointer(size);
    if (size > 0)
        std::memcpy(made, *handle, std::size_t(size));
    kestrova::freeHandle(&handle);
    return made;
}

// The paragraph handle: up to seven records with small starts (so that many lie in the text), their
// blocks, and up to a record's worth of trailing bytes that make no record.
char** paragraphs(HandleBytes& in) {
    const int count = in.byte() % 8;
    const int trailing = in.byte() % int(sizeof(hostapi::ParagraphRecord));
    const int bytes = count * int(sizeof(hostapi::ParagraphRecord)) + trailing;
    char** handle = kestrova::allocateHandle(bytes);
    if (bytes > 0)
        std::memset(*handle, 0x5A, std::size_t(bytes));
    for (int i = 0; i < count; ++i) {
        hostapi::ParagraphRecord r;
        r.start = in.count();
        r.range = in.count();
        r.alignment = in.count();
        r.value1 = in.count() / 4.0;
        r.tabs = block(in);
        r.runs = block(in);
        r.lineEnds = block(in);
        std::memcpy(*handle + i * int(sizeof r), &r, sizeof r);
    }
    return handle;
}

bool sameText(const kestrova::StyledString& a, const kestrova::StyledString& b) {
    return a.getByteLength() == b.getByteLength() &&
           std::memcmp(a.getText(), b.getText(), std::size_t(a.getByteLength())) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    HandleBytes in(data, size, 2);
    kestrova::ElementMemoStore store;
    hostapi::ElementMemo& record = store.getTarget();
    record.textContent = in.handle();
    record.paragraphs = paragraphs(in);
    record.lineStarts = in.handle();

    Loose memo;
    const bool read = memo.readFrom(store);
    if (!read)
        return 0;
    // The text is the content up to its first zero byte.
    const int contentSize = kestrova::getHandleSize(record.textContent);
    const void* zero = std::memchr(*record.textContent, 0, std::size_t(contentSize));
    const int textBytes = zero ? int(static_cast<const char*>(zero) - *record.textContent) : contentSize;
    if (memo.held().getByteLength() != textBytes ||
        std::memcmp(memo.held().getText(), *record.textContent, std::size_t(textBytes)) != 0)
        std::abort();

    kestrova::ElementMemoStore written;
    memo.writeTo(written);
    Loose again;
    if (written.getTarget().textContent && again.readFrom(written) && !sameText(again.held(), memo.held()))
        std::abort();
    return 0;
}
