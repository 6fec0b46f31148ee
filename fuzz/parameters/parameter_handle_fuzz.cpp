// Parameter handles made from the input, read with ParameterList::readFromHandle. Each record takes its
// type code, kind, dimensions (mostly small, some far beyond what a short value handle holds), flags,
// index, name bytes, description units and value bytes from the input; an array record gets a value
// handle of arbitrary bytes (unterminated UTF-16 included) of a length the input chooses. No exception
// may leave the read: a record whose handle cannot bear its dimensions is refused. AddressSanitizer
// catches any read past a handle. A list that reads is written to a new handle and read again: the two
// lists have the same parameters, and every host block is given back at the end (an array without rows
// comes back with one row, or is refused when that row is too wide to be padded).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzHost.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/Memory.h"
#include "libraryparts/ParameterList.h"

namespace {

using namespace kestrova;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    void bytes(void* out, std::size_t n) {
        auto* o = static_cast<std::uint8_t*>(out);
        for (std::size_t i = 0; i < n; ++i)
            o[i] = byte();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Mostly small dimensions (-1 to 8); now and then one at or past what a short handle is padded to.
std::int32_t dimension(std::uint8_t b) {
    static const std::int32_t large[] = {1025, 2048, 4097, 4098, 46340, 65536, INT32_MAX, INT32_MIN};
    return b < 240 ? std::int32_t(b % 10) - 1 : large[b % 8];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    Input in(data, size);
    std::vector<hostapi::ParameterRecord> records;
    while (!in.empty() && records.size() < 16) {
        hostapi::ParameterRecord r;
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        r.typeID = in.byte() % 17;
        r.kind = std::int16_t(in.byte() % 4);
        r.dim1 = dimension(in.byte());
        r.dim2 = dimension(in.byte());
        in.bytes(&r.flags, sizeof r.flags);
        in.bytes(&r.index, sizeof r.index);
        const std::size_t nameBytes = in.byte() % (sizeof r.name + 1);
        in.bytes(r.name, nameBytes);
        const std::size_t units = in.byte() % (hostapi::ParameterTextUnits + 1);
        in.bytes(r.description, units * 2);
        if (r.kind == hostapi::paramkind::Array) {
            const std::uint8_t length = in.byte();
            if (length != 0) {
                r.value.array = allocateHandle(length - 1);
                in.bytes(*r.value.array, std::size_t(length - 1));
            }
        } else {
            const std::size_t valueBytes = in.byte() % (sizeof r.value + 1);
            in.bytes(&r.value, valueBytes);
        }
        records.push_back(r);
    }
    // A handle of the records and a few stray bytes after the last whole one.
    const std::size_t stray = in.byte() % sizeof(hostapi::ParameterRecord);
    char** handle = allocateHandle(int(records.size() * sizeof(hostapi::ParameterRecord) + stray));
    if (!records.empty())
        std::memcpy(*handle, records.data(), records.size() * sizeof(hostapi::ParameterRecord));

    {
        ParameterList list;
        if (list.readFromHandle(handle)) {
            // An array without rows is written with an empty value handle, which reads back as one row of
            // default cells: refused when that row is wider than a short handle may be padded (4096 cells).
            bool wideEmptyRow = false;
            for (std::uint64_t i = 0; i < list.getCount(); ++i)
                if (list.getParameter(i)->getDim1() == 0 && list.getParameter(i)->getDim2() > 4096)
                    wideEmptyRow = true;
            char** written = nullptr;
            ParameterList again;
            if (!list.writeToHandle(&written)) {
                std::fprintf(stderr, "a list read from a handle does not write\n");
                std::abort();
            }
            if (!again.readFromHandle(written)) {
                if (!wideEmptyRow) {
                    std::fprintf(stderr, "a list read from a handle does not read back\n");
                    std::abort();
                }
            } else if (again.getCount() != list.getCount()) {
                std::fprintf(stderr, "a list read from a handle reads back with another count\n");
                std::abort();
            }
            // An array without rows reads back with one: a value handle always counts at least one row.
            for (std::uint64_t i = 0; i < again.getCount(); ++i)
                if (again.getParameter(i)->getType() != list.getParameter(i)->getType() ||
                    (list.getParameter(i)->getDim1() != 0 &&
                     (again.getParameter(i)->getDim1() != list.getParameter(i)->getDim1() ||
                      again.getParameter(i)->getDim2() != list.getParameter(i)->getDim2()))) {
                    std::fprintf(stderr, "parameter %llu changed in the round trip\n", (unsigned long long)i);
                    std::abort();
                }
            freeParameterHandle(&written);
        }
    }
    freeHandle(&handle);
    for (hostapi::ParameterRecord& r : records)
        if (r.kind == hostapi::paramkind::Array && r.value.array)
            freeHandle(&r.value.array);
    return 0;
}
