// Script writing speed: writeCoordinates2D into a memory DataBufferOut beside std::to_chars (general
// form, 6 digits: the bytes of "%.6g") of the same rounded values into a std::string, and PrimitiveBody::writeScript3D
// of sphere bodies read from the stand-in's 3D components.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PairCheck.h"
#include "Src/Environment/DataBufferOut.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/MemoryBlock.h"
#include "geometry/CadPoint.h"
#include "libraryparts/Element3D.h"
#include "libraryparts/Primitive.h"
#include "libraryparts/PrimitiveBody.h"
#include "standin/Host.h"
#include "standin/TestAddon.h"

using namespace kestrova;

namespace {

// Coordinates of mixed magnitudes: plan lengths, small offsets, values that round to exponent forms
// (below 1e-4 and from 1e6 up) and negative ones.
const std::vector<CadPoint>& points(std::size_t count) {
    // Lists are kept per count and built from a fixed seed, so both sides and the agreement check
    // read identical points. References into a std::map stay valid when another count is added, so
    // the returned list can be held.
    static std::map<std::size_t, std::vector<CadPoint>> made;
    auto& list = made[count];
    if (list.empty()) {
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        const double scales[] = {1.0, 100.0, 0.001, 0.00009, 3.0e6, 12345.678};
        list.reserve(count);
        // The y scale runs three places ahead of the x scale, so magnitudes mix within a line:
        // point 0 pairs 1.0 with 0.00009, point 1 pairs 100.0 with 3.0e6.
        for (std::size_t i = 0; i < count; ++i)
            list.emplace_back(unit(random) * scales[i % 6], unit(random) * scales[(i + 3) % 6], 0.0);
    }
    return list;
}

std::string ours(const std::vector<CadPoint>& list) {
    MemoryBlock block;
    DataBufferOut out(&block);
    const CadPoint origin;
    for (const CadPoint& p : list) {
        Primitive::writeCoordinates2D(out, p, origin, false);
        out << '\n';
    }
    // The block is read directly below, so whatever the stream still holds has to reach it first.
    out.flush();
    return std::string(block.getData(), std::size_t(block.getSize()));
}

// Rounds to the nearest multiple of the step, halves upward: 2.5 steps become 3, and -2.5 steps
// become -2. The peer needs this before formatting to produce the same bytes as ours.
double rounded(double value) {
    return std::floor(value / Primitive::NumberStep + 0.5) * Primitive::NumberStep;
}

std::string peer(const std::vector<CadPoint>& list) {
    std::string text;
    // At six significant digits a finite number takes at most 13 characters, as in
    // "-1.23457e-308", so a line needs at most 29 and the to_chars error codes can go unchecked.
    char line[64];
    char* const last = line + sizeof line;
    for (const CadPoint& p : list) {
        char* at = std::to_chars(line, last, rounded(p.x), std::chars_format::general, 6).ptr;
        *at++ = ',';
        *at++ = ' ';
        at = std::to_chars(at, last, rounded(p.y), std::chars_format::general, 6).ptr;
        *at++ = '\n';
        // to_chars writes no terminator, so the length comes from the end pointer.
        text.append(line, std::size_t(at - line));
    }
    return text;
}

void WriteCoordinates_kestrova(benchmark::State& state) {
    const auto& list = points(std::size_t(state.range(0)));
    // Runs ahead of the timing loop; if the texts differ, nothing is timed.
    if (!paircheck::agreedAtSize(state, "WriteCoordinates",
                                 [&] { return paircheck::difference(ours(list), peer(list)); }))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(ours(list));
    // An item is one point, that is a line of two coordinates.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void WriteCoordinates_peer(benchmark::State& state) {
    const auto& list = points(std::size_t(state.range(0)));
    if (!paircheck::agreedAtSize(state, "WriteCoordinates",
                                 [&] { return paircheck::difference(ours(list), peer(list)); }))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(peer(list));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(WriteCoordinates_kestrova)
    ->Name("WriteCoordinates/kestrova")
    ->Arg(1000000)
    ->Arg(2000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WriteCoordinates_peer)
    ->Name("WriteCoordinates/peer")
    ->Arg(1000000)
    ->Arg(2000000)
    ->Unit(benchmark::kMillisecond);

// Set in main before the benchmarks run, because sphere() has no other way to reach the host.
standin::Host* theHost = nullptr;

hostapi::Result installHost(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

// A sphere of about the given number of faces, read through the stand-in's components once.
std::shared_ptr<Element3D> sphere(std::int64_t faces) {
    static std::map<std::int64_t, std::shared_ptr<Element3D>> made;
    auto& element = made[faces];
    if (!element) {
        // 20000 faces give 100 stacks of 200 slices, 40000 give 200 of 200. Another count is cut
        // to a multiple of 200 by the integer division.
        const std::int32_t stacks = faces == 20000 ? 100 : 200;
        const std::int32_t slices = std::int32_t(faces / stacks);
        // The face count is the low half of the guid, which keeps the spheres of different sizes
        // apart in the one model.
        const hostapi::Guid guid{0x454C454D00000000ull, std::uint64_t(faces)};
        theHost->model3D().setElementBodies(guid, {standin::Model3D::sphere(1.0, stacks, slices)});
        ElementLink link;
        link.elementGuid = Guid(guid);
        element = std::make_shared<Element3D>(link, nullptr);
    }
    return element;
}

void BodyScript(benchmark::State& state) {
    // Built once outside the loop, so reading the sphere is not timed; each pass then writes into
    // a fresh block.
    PrimitiveBody body(sphere(state.range(0)), false, true);
    for (auto _ : state) {
        MemoryBlock block;
        DataBufferOut out(&block);
        body.writeScript3D(out, nullptr, CadPoint(), 1);
        out.flush();
        benchmark::DoNotOptimize(block.getSize());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BodyScript)->Name("BodyScript/kestrova")->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    standin::Host host;
    theHost = &host;
    host.log().setEnabled(false);
    standin::ResourceBuilder resources;
    // Has to precede the benchmark run, since installHost passes on the service table here.
    standin::loadBareAddon(host, "bench", resources.module(), &installHost);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The services are withdrawn while the host still exists; it is destroyed when main returns.
    setHostServices(nullptr);
    return 0;
}
