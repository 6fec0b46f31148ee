// The stand-in's shape-primitive stream: which kinds reach the receiver, with which data pointers, and
// that the receiver's first error ends the stream as its answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/Host.h"
#include "standin/Memory.h"
#include "standin/ShapePrimitives.h"

namespace {

using standin::ShapePrimitive;
namespace primkind = hostapi::primkind;

struct Delivered {
    std::int32_t kind;
    std::int64_t sizes[3];
    std::string text;
};
std::vector<Delivered> delivered;
standin::Host* currentHost = nullptr;
std::int32_t failKind = 0;

hostapi::Result receive(const hostapi::PrimitiveHeader* h, const void* d1, const void* d2, const void* d3) {
    Delivered d{h->kind, {}, {}};
    const void* data[3] = {d1, d2, d3};
    for (int i = 0; i < 3; ++i)
        d.sizes[i] = data[i] && h->kind != primkind::HatchStart ? currentHost->memory().getPtrSize(data[i])
                     : data[i]                                  ? -1
                                                                : 0;
    if (h->kind == primkind::Text && d1)
        d.text = static_cast<const char*>(d1);
    delivered.push_back(d);
    return h->kind == failKind ? hostapi::err::Cancelled : hostapi::err::NoError;
}

ShapePrimitive marker(std::int32_t kind) {
    hostapi::PrimitiveHeader h;
    h.kind = kind;
    return ShapePrimitive(h);
}

} // namespace

TEST(ShapePrimitivesTest, KindsInOrderWithTheirDataUntilTheReceiverFails) {
    standin::Host host;
    currentHost = &host;
    delivered.clear();
    const hostapi::Guid guid{7, 7};
    hostapi::PrimitiveTextRecord text;
    ShapePrimitive t(text);
    t.text8 = "ab";
    hostapi::PrimitivePolygonRecord polygon;
    ShapePrimitive p(polygon);
    p.coords.resize(5);
    p.contourEnds = {0, 4};
    ShapePrimitive hatch = marker(primkind::HatchStart);
    hatch.fill = hostapi::PrimitiveFillRecord{};
    standin::shapePrimitives().set(guid, {t, marker(9), marker(primkind::Hotspot), p, hatch,
                                          marker(primkind::FillLinesEnd), marker(primkind::HatchEnd)});
    failKind = primkind::FillLinesEnd;
    const int liveBefore = host.memory().liveBlocks();
    EXPECT_EQ(standin::shapePrimitives().stream(host.memory(), guid, &receive, nullptr), hostapi::err::Cancelled);
    EXPECT_EQ(host.memory().liveBlocks(), liveBefore); // every block was freed after its callback

    // Kind 9 and a record-less hotspot are not streamed; the stream stops at the failing marker.
    ASSERT_EQ(delivered.size(), 4u);
    EXPECT_EQ(delivered[0].kind, primkind::Text);
    EXPECT_EQ(delivered[0].text, "ab");
    EXPECT_EQ(delivered[0].sizes[0], 3); // with its closing 0
    EXPECT_EQ(delivered[0].sizes[1], 0); // no 16-bit text
    EXPECT_EQ(delivered[1].kind, primkind::Polygon);
    EXPECT_EQ(delivered[1].sizes[0], 5 * std::int64_t(sizeof(hostapi::Coord)));
    EXPECT_EQ(delivered[1].sizes[1], 2 * std::int64_t(sizeof(std::int32_t)));
    EXPECT_EQ(delivered[1].sizes[2], 0); // no arcs: null
    EXPECT_EQ(delivered[2].kind, primkind::HatchStart);
    EXPECT_EQ(delivered[2].sizes[0], -1); // the fill record
    EXPECT_EQ(delivered[3].kind, primkind::FillLinesEnd);

    failKind = 0;
    delivered.clear();
    EXPECT_EQ(standin::shapePrimitives().stream(host.memory(), hostapi::Guid{8, 8}, &receive, nullptr),
              hostapi::err::NoError);
    EXPECT_TRUE(delivered.empty());
    standin::shapePrimitives().reset();
    currentHost = nullptr;
}
