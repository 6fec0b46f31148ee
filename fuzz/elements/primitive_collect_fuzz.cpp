// An element's 2D drawing collected from a shape-primitive stream of arbitrary records and data: the
// kinds, the records' members and counts, and the sizes and bytes of the coordinate, contour-end, arc
// and text blocks all come from the input. Each block is exactly as large as its bytes, so
// AddressSanitizer sees any read past one. Nothing may crash or hang; the collection ends with the
// call (the receiver then answers that no collection is under way), and every primitive kept is
// flagged by where it came.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzHost.h"
#include "elements/DraftingLines.h"
#include "elements/PrimitiveCollect.h"
#include "hostapi/ServiceTable.h"
#include "standin/MemoryAndUnicode.h"
#include "standin/ShapePrimitives.h"

namespace {

// A cursor over the fuzzer's bytes, which it borrows and does not copy. Past the end byte() keeps
// giving 0, so a record cut short is completed with zeros and no reader needs an end test of its
// own.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int16_t int16() { return std::int16_t(byte() << 8 | byte()); }
    // Signed on purpose of range: the result runs from -128 to 127, so a byte of 0xFF gives a
    // count of -1.
    std::int32_t count() { return std::int8_t(byte()); }
    // Mostly small values; with the high bit of the first byte any 8 bytes.
    double real() {
        const std::uint8_t first = byte();
        // The low seven bits are a signed number of quarters, and the next byte adds 256ths. Bytes
        // 0x05 and 0x80 give 5 / 4 + 128 / 256 = 1.75, while a first byte of 0x7F stands for -1
        // and gives -0.25 before the fraction. The range is -16 to just under 17.
        if (!(first & 0x80))
            return double(std::int8_t(first << 1) / 2) / 4.0 + double(byte()) / 256.0;
        // The first byte only selects this path and is no part of the value, so nine bytes are
        // used in all. Any bit pattern can result, including NaN and the infinities.
        double value = 0;
        std::uint8_t bytes[8];
        for (std::uint8_t& b : bytes)
            b = byte();
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    // The braces fix the order of evaluation, so the first coordinate is read before the second.
    hostapi::Coord coord() { return {real(), real()}; }
    // Draws a length of 0 to 23 and then that many entries with the given member. The length has
    // no tie to the counts in a record, and once the input is used up the list is empty.
    template <class T> std::vector<T> list(T (Input::*entry)()) {
        std::vector<T> out(byte() % 24);
        for (T& e : out)
            e = (this->*entry)();
        return out;
    }
    std::int32_t index() { return count(); }
    hostapi::PolygonArc arc() { return {count(), count(), real()}; }
    // list takes its element type from the return type of the member, so a text of char needs this
    // reader: byte() would give a vector of std::uint8_t.
    char character() { return char(byte()); }
    char16_t unit() { return char16_t(int16()); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Fills the pen and line type only. The kind is left as constructed, and the default branch of
// primitive() sets it itself.
hostapi::PrimitiveHeader header(Input& in) {
    hostapi::PrimitiveHeader h;
    h.pen = in.int16();
    h.lineType = in.int16();
    return h;
}

// Turns the next bytes into one primitive: a kind, the record for it and the blocks that go with
// it. It takes at least one byte while any are left, which the loop in the fuzz entry needs to
// come to an end.
standin::ShapePrimitive primitive(Input& in) {
    // Kinds 0 to 13; a byte of 17 gives kind 3.
    const std::uint8_t kind = in.byte() % 14;
    standin::ShapePrimitive p;
    switch (kind) {
    case hostapi::primkind::Hotspot: {
        hostapi::PrimitiveHotspotRecord r;
        r.header = header(in);
        r.location = in.coord();
        p.record = r;
        break;
    }
    case hostapi::primkind::Line: {
        hostapi::PrimitiveLineRecord r;
        r.header = header(in);
        r.start = in.coord();
        r.end = in.coord();
        p.record = r;
        break;
    }
    case hostapi::primkind::Arc: {
        hostapi::PrimitiveArcRecord r;
        r.header = header(in);
        r.centre = in.coord();
        r.radius = in.real();
        r.startAngle = in.real();
        r.endAngle = in.real();
        r.clockwise = in.byte() & 1;
        r.axisRatio = in.real();
        r.axisAngle = in.real();
        p.record = r;
        break;
    }
    case hostapi::primkind::Text: {
        hostapi::PrimitiveTextRecord r;
        r.header = header(in);
        r.anchor = in.coord();
        r.angle = in.real();
        p.record = r;
        // Bit 0 adds the 8-bit text and bit 1 the 16-bit text, so a primitive may carry either,
        // both or neither.
        const std::uint8_t texts = in.byte();
        if (texts & 1) {
            const std::vector<char> t = in.list(&Input::character);
            // Built from a pair of iterators, so zero characters inside the text are kept and do
            // not end it.
            p.text8 = std::string(t.begin(), t.end());
        }
        if (texts & 2) {
            const std::vector<char16_t> t = in.list(&Input::unit);
            p.text16 = std::u16string(t.begin(), t.end());
        }
        break;
    }
    case hostapi::primkind::Polyline: {
        hostapi::PrimitivePolylineRecord r;
        r.header = header(in);
        // The counts are drawn apart from the lists below and may disagree with them. A count byte
        // of 5 followed by a list length byte of 27 claims five coordinates where the block holds
        // 27 % 24 = 3.
        r.coordCount = in.count();
        r.arcCount = in.count();
        p.record = r;
        p.coords = in.list(&Input::coord);
        p.arcs = in.list(&Input::arc);
        break;
    }
    case hostapi::primkind::Triangle: {
        hostapi::PrimitiveTriangleRecord r;
        r.header = header(in);
        for (hostapi::Coord& c : r.corners)
            c = in.coord();
        r.filled = in.byte() & 1;
        p.record = r;
        break;
    }
    case hostapi::primkind::Polygon: {
        hostapi::PrimitivePolygonRecord r;
        r.header = header(in);
        r.coordCount = in.count();
        r.contourCount = in.count();
        r.arcCount = in.count();
        r.filled = in.byte() & 1;
        p.record = r;
        p.coords = in.list(&Input::coord);
        // Contour ends are signed bytes too, so they can be negative or lie beyond the at most 23
        // coordinates, and they need not ascend.
        p.contourEnds = in.list(&Input::index);
        p.arcs = in.list(&Input::arc);
        break;
    }
    default: {
        // The markers, and kinds 8, 9 and 0 that the host never streams.
        hostapi::PrimitiveHeader h = header(in);
        h.kind = kind;
        p.record = h;
        // The extra byte is drawn for a hatch start only. When its lowest bit is clear, the hatch
        // starts without a fill record.
        if (kind == hostapi::primkind::HatchStart && (in.byte() & 1)) {
            hostapi::PrimitiveFillRecord fill;
            fill.fillPen = in.int16();
            fill.backgroundPen = in.int16();
            fill.fillType = in.int16();
            fill.contour = in.byte() & 1;
            fill.gradient = in.byte() & 1;
            fill.linearGradient = in.byte() & 1;
            fill.distortion = in.count();
            fill.origin = in.coord();
            for (double& m : fill.matrix)
                m = in.real();
            fill.innerRadius = in.real();
            p.fill = fill;
        }
        break;
    }
    }
    return p;
}

// Links the two halves of the harness: the fuzz entry stores the stream here and Requests plays it
// back, both under the guid Element.
standin::ShapePrimitives fixtures;
const hostapi::Guid Element{0xF022, 1};

// The stream of the one element; other requests find no project.
class Requests : public hostapi::RequestServices {
public:
    explicit Requests(standin::Memory& memory) : memory_(memory) {}
    // Answers only the shape-primitive request of the element family. The receiver of the
    // primitives arrives as p2 and is cast back to its function type before the stream is sent to
    // it.
    hostapi::Result request(hostapi::Family family, std::uint32_t code, void*, void* p2, void*) override {
        if (family != hostapi::Family::Element || code != hostapi::code::ShapePrimitives)
            return hostapi::err::NoProject;
        return fixtures.stream(memory_, Element, reinterpret_cast<hostapi::ShapePrimitiveProc>(p2), nullptr);
    }

private:
    standin::Memory& memory_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Set up once per process. Requests goes into the table after installEnvironmentAreas has
    // worked on it and before setHostServices publishes it. services is static because Requests
    // keeps a reference to its memory.
    static Requests* requests = [] {
        static standin::BasicServices services;
        standin::installEnvironmentAreas(*services.table());
        auto* r = new Requests(services.memory());
        services.table()->requests = r;
        kestrova::setHostServices(services.table());
        return r;
    }();
    (void)requests;
    Input in(data, size);
    const bool includeFillLines = in.byte() & 1;
    std::vector<standin::ShapePrimitive> stream;
    // Stops at the end of the input or at 64 primitives, whichever comes first, which bounds the
    // work of one run.
    while (in.more() && stream.size() < 64)
        stream.push_back(primitive(in));
    fixtures.set(Element, std::move(stream));

    kestrova::LineElement element;
    kestrova::PrimitiveList list;
    element.collectPrimitives(list, includeFillLines);
    // No entry may be null, and a hatch line may be kept only if fill lines were asked for. With
    // includeFillLines set, only the null test remains.
    for (const auto& p : list)
        if (!p || (p->hatchLine && !includeFillLines))
            std::abort();
    hostapi::PrimitiveHeader marker;
    marker.kind = hostapi::primkind::HatchStart;
    // Calls the receiver directly, with no collection open. Any answer but PrimitiveCallback would
    // mean that the collection above had left its state behind.
    if (kestrova::collectShapePrimitive(&marker, nullptr, nullptr, nullptr) != hostapi::err::PrimitiveCallback)
        std::abort();
    return 0;
}
