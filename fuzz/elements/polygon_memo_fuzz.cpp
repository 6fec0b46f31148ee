// Arbitrary counts and handle bytes read as host polygon handles: nothing may crash, hang or read
// outside a handle (each handle is exactly as large as its bytes, so ASan sees any read past it). A
// polygon that is read must agree with the counts: one contour per counted contour, none empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzHost.h"
#include "Src/Environment/Memory.h"
#include "elements/PolygonMemo.h"

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::int32_t count() {
        std::int8_t v = 0;
        if (at_ < size_)
            v = std::int8_t(data_[at_++]);
        return v;
    }
    // A handle of the next length byte's count of bytes (null for 255).
    char** handle() {
        const int length = at_ < size_ ? data_[at_++] : 0;
        if (length == 255)
            return nullptr;
        const int take = int(std::min<std::size_t>(std::size_t(length), size_ - at_));
        char** h = kestrova::allocateHandle(take);
        if (take > 0)
            std::memcpy(*h, data_ + at_, std::size_t(take));
        at_ += std::size_t(take);
        return h;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzhost::install();
    Bytes in(data, size);
    kestrova::PolygonCounts counts;
    counts.coordinates = in.count();
    counts.contours = in.count();
    counts.arcs = in.count();
    char** coords = in.handle();
    char** ends = in.handle();
    char** arcs = in.handle();
    kestrova::PolygonConstructor constructor;
    std::unique_ptr<kestrova::CadPolygon> made(constructor.makePolygon(counts, coords, ends, arcs));
    if (made) {
        if (made->empty() || made->getHoleCount() != counts.contours - 1)
            std::abort();
        for (int i = 0; i < made->getHoleCount(); ++i)
            if (made->getHole(i)->empty())
                std::abort();
    }
    for (char** h : {coords, ends, arcs})
        if (h)
            kestrova::freeHandle(&h);
    return 0;
}
