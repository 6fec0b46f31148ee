// Arbitrary stair and railing parameter values through the stair's design, its railing sides and the
// railing's fit: nothing may crash or hang, nothing but a parameter's std::out_of_range (an array
// shorter than its count says) may leave them, and every railing fitted has "legN" + 1 rows in each of
// its node arrays.
//
// Bytes: the path (node count, per node a point on a coarse grid, a kind and now and then a sweep) and
// the join flag; the stair's side arrays (counts, sizes and values); the railing's arrays, "omitNLegs"
// and "legType"; the dimensions; then the side and whether the railing is updated or placed.
#include "data/PartParameters.h"
#include "data/Railing.h"
#include "data/Stair.h"

#include "FuzzInput.h"
#include "geometry/CadPolygon.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;
using namespace stairs;

// The add-on started once, in a folder of the run's own.
standin::Host& startedHost() {
    static standin::Host* host = [] {
        standin::environmentAreas().system.setFolderRoot(
            (std::filesystem::temp_directory_path() / ("kestrova-stairs-fuzz-" + std::to_string(::getpid())))
                .string());
        auto* h = new standin::Host();
        h->log().setEnabled(false);
        h->startUp(h->loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "stairs"));
        return h;
    }();
    return *host;
}

// A cell's value from the input: a small whole number for an integer array, mostly a few units (now and
// then any double) for a length.
short value(fuzzinput::Input& in, const IntegerParameter*) {
    return short(std::int8_t(in.byte()) % 12);
}
double value(fuzzinput::Input& in, const LengthParameter*) {
    return in.real();
}

// rows x columns of the parameter (up to 2 x 8), every cell from the input.
template <class P> void fill(fuzzinput::Input& in, P* p, std::uint64_t rows) {
    if (!p)
        return;
    const std::uint64_t columns = 1 + in.byte() % 8;
    p->setDim1(rows);
    p->setDim2(columns);
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < columns; ++c)
            p->putValue(value(in, p), r, c);
}

// A one-column array of up to 9 rows.
template <class P> void column(fuzzinput::Input& in, P* p) {
    if (!p)
        return;
    const std::uint64_t rows = in.byte() % 10;
    p->setDim1(rows);
    p->setDim2(1);
    for (std::uint64_t r = 0; r < rows; ++r)
        p->putValue(value(in, p), r, 0);
}

void run(fuzzinput::Input& in) {
    Stair stair(true, std::int32_t(Stair::Variation));
    Railing railing;

    // The path and its design.
    StairNodes path;
    const int nodes = in.byte() % 8;
    for (int i = 0; i < nodes; ++i) {
        const double x = (in.byte() % 41) / 4.0 - 5.0, y = (in.byte() % 41) / 4.0 - 5.0;
        const int s = in.byte();
        const double sweep = (s & 0xE0) == 0xE0 ? ((s & 0x1F) - 16) / 8.0 : 0.0;
        path.push_back(std::make_unique<StairPoint>(PolyPoint(CadPoint(x, y, 0), sweep, i + 1), (s >> 1) & 1));
    }
    const bool join = in.byte() & 1;
    try {
        StairParameters(stair.getParameters(), join).writeDesign(path);
    } catch (const std::out_of_range&) {
    }

    // The sides the part would report, of any sizes and values.
    ParameterList& sp = stair.getParameters();
    fill(in, findTyped<IntegerParameter>(sp, "railingLegN"), 1 + in.byte() % 2);
    for (const char* name : {"railingLegX", "railingLegY", "railingLegZ", "railingLegArcOffset"})
        fill(in, findTyped<LengthParameter>(sp, name), 1 + in.byte() % 2);
    for (const char* name : {"zzyzx", "riserHeight"})
        if (auto* p = findTyped<LengthParameter>(sp, name))
            p->putValue(value(in, p), 0, 0);
    column(in, findTyped<LengthParameter>(sp, "breakHeight"));
    try {
        std::vector<CadPolygon> sides;
        stair.exportRailingLegs(sides);
    } catch (const std::out_of_range&) {
    }

    // The railing's own arrays.
    ParameterList& rp = railing.getParameters();
    if (auto* legN = findTyped<IntegerParameter>(rp, "legN"))
        legN->putValue(short(std::int8_t(in.byte()) % 10), 0, 0);
    for (const char* name : {"legX", "legY", "legZ", "legArcOffset"})
        column(in, findTyped<LengthParameter>(rp, name));
    column(in, findTyped<IntegerParameter>(rp, "legType"));
    column(in, findTyped<IntegerParameter>(rp, "omitNLegs"));
    const int side = in.byte() & 1;
    const bool updating = in.byte() & 1;
    bool fitted = false;
    try {
        fitted = railing.updateFromStair(stair, side, updating);
    } catch (const std::out_of_range&) {
        return;
    }
    if (!fitted)
        return;
    const auto* legN = findTyped<IntegerParameter>(rp, "legN");
    const std::uint64_t rows = std::uint64_t(cellOf(*legN, 0, 0)) + 1;
    for (const char* name : {"legX", "legY", "legZ", "legArcOffset", "legType"}) {
        const Parameter* p = rp.findParameter(String(name));
        if (!p || p->getDim1() != rows) {
            std::fprintf(stderr, "%s has %llu rows for %llu nodes\n", name,
                         p ? static_cast<unsigned long long>(p->getDim1()) : 0ULL,
                         static_cast<unsigned long long>(rows));
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startedHost();
    fuzzinput::Input in(data, size);
    run(in);
    return 0;
}
