// Arbitrary roof coverings through the roof's covering index, the pairing of edges and the moving of
// the edge arrays: ac_coords of any size and codes, the five edge arrays of any sizes and kinds (or
// missing), data blocks of any bytes as plane keys. Nothing may crash or throw, a pairing is empty or
// pairs every edge with one in range, and an edge array too short for the map is never written.
//
// Bytes: the covering count; per covering its ac_coords rows, then per edge array its kind and size,
// then its data block; then a map of edge numbers.
#include "data/RoofCovering.h"
#include "tools/RepairCoverings.h"
#include "tools/UpdateCoverings.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/Roof.h"
#include "elements/Shelter.h"
#include "geometry/PolyEdge.h"
#include "libraryparts/TypedParameters.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"

#include "CoveringsFuzzHost.h"
#include "standin/Modeller.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

using namespace kestrova;
using coverings::Covering;
using coverings::RoofCovering;
using coveringsfuzz::Bytes;

standin::Host& startedHost() {
    return coveringsfuzz::startedHost("roof-repair-fuzz", true);
}

const char* const kArrays[] = {"edge_set", "eave_widths", "soffit_widths", "Edge_Type_", "eName"};
// The same names folded once: each pair of coverings looks every array up several times.
const ParameterName kArrayNames[] = {ParameterName(kArrays[0]), ParameterName(kArrays[1]), ParameterName(kArrays[2]),
                                     ParameterName(kArrays[3]), ParameterName(kArrays[4])};

// A parameter of the name of one of five kinds (or none), 1 to 8 rows and columns.
Parameter* arrayOf(const char* name, Bytes& in) {
    const int kind = in.next() % 5;
    const std::uint64_t rows = 1 + in.next() % 8, columns = 1 + in.next() % 8;
    Parameter* p = nullptr;
    switch (kind) {
    case 0:
        p = new AngleParameter(String(name), 0.5);
        break;
    case 1:
        p = new LengthParameter(String(name), 1.5);
        break;
    case 2:
        p = new StringParameter(String(name), String("text"));
        break;
    case 3:
        p = new LongParameter(String(name), 7);
        break;
    default:
        return nullptr;
    }
    p->setArrayColumns(columns);
    p->setDim1(rows);
    p->setDim2(columns);
    return p;
}

// A new covering takes its template's parameters from the tool's defaults, the same for every input:
// each input's coverings are copies of one made at the first input (a copy owns its parameters).
std::unique_ptr<RoofCovering> covering(Bytes& in) {
    static const RoofCovering* const made = new RoofCovering; // kept to the end of the run
    std::unique_ptr<RoofCovering> k(made->clone());
    static const ParameterName kCoords("ac_coords");
    if (auto* coords = dynamic_cast<LengthParameter*>(k->findParameter(kCoords))) {
        const std::uint64_t rows = in.next() % 12;
        coords->setDim1(rows == 0 ? 1 : rows);
        for (std::uint64_t r = 0; r < rows; ++r) {
            const int code = in.next();
            coords->assignValue((code & 1) ? RoofCovering::kIntegerUnit : (code >> 1) * 0.0254, r, 0);
            coords->assignValue((in.next() % 21) / 2.0, r, 1);
            coords->assignValue((in.next() % 21) / 2.0, r, 2);
        }
    }
    for (const char* name : kArrays)
        if (Parameter* p = arrayOf(name, in))
            k->addParameter(p);
    std::string block;
    for (int n = in.next() % 8; n > 0; --n)
        block.push_back(char(" 0123456789-x\t"[in.next() % 14]));
    if (!block.empty())
        k->setUserData(new MemoryBlock(block.data(), int(block.size())));
    return k;
}

// Whether the map could read and write entries of every edge array it names.
bool fitsEveryArray(Covering& k, const std::map<int, int>& map) {
    std::uint64_t needed = map.size();
    for (const auto& [edge, old] : map) {
        if (old < 0)
            return false;
        needed = std::max<std::uint64_t>(needed, std::uint64_t(old) + 1);
    }
    for (std::size_t a = 0; a < std::size(kArrays); ++a) {
        const std::string_view name = kArrays[a];
        Parameter* p = k.findParameter(kArrayNames[a]);
        const bool byColumn = name == "eName";
        const bool kind = name == "edge_set" ? dynamic_cast<AngleParameter*>(p) != nullptr
                          : name.find("widths") != std::string_view::npos
                              ? dynamic_cast<LengthParameter*>(p) != nullptr
                              : dynamic_cast<StringParameter*>(p) != nullptr;
        if (!kind || (byColumn ? p->getDim2() : p->getDim1()) < needed)
            return false;
    }
    return true;
}

void checkMigration(Covering& k, const std::map<int, int>& map) {
    std::vector<std::unique_ptr<Parameter>> before;
    for (const ParameterName& name : kArrayNames) {
        Parameter* p = k.findParameter(name);
        before.emplace_back(p ? p->clone() : nullptr);
    }
    const bool fits = fitsEveryArray(k, map);
    const bool moved = coverings::migrateRoofEdgeArrays(k, map);
    for (std::size_t a = 0; a < before.size(); ++a) {
        Parameter* p = k.findParameter(kArrayNames[a]);
        if (!before[a])
            continue;
        if (p->getDim1() != before[a]->getDim1() || p->getDim2() != before[a]->getDim2()) {
            std::fprintf(stderr, "%s changed its size\n", kArrays[a]);
            std::abort();
        }
        if (!moved && !p->isEqual(*before[a])) {
            std::fprintf(stderr, "%s was written although the move was refused\n", kArrays[a]);
            std::abort();
        }
    }
    if (moved != fits) {
        std::fprintf(stderr, "the move %s a map the arrays %s\n", moved ? "took" : "refused",
                     fits ? "hold" : "do not hold");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startedHost();
    standin::ElementDatabase& db = standin::elementAreas().elements;
    {
        std::vector<hostapi::Guid> all;
        db.listElements(0, all);
        db.deleteElements(all);
    }
    Bytes in(data, size);
    // A single-plane roof over a 10 x 6 rectangle.
    hostapi::ElementRecord r;
    r.header.typeID = hostapi::elemtype::Roof;
    r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    r.roof.pitch = 0.5;
    r.roof.thickness = 0.2;
    r.roof.elevation = 3.0;
    r.roof.pivotEnd = {10, 0};
    r.roof.side = 1;
    r.roof.polygon = hostapi::PolygonCountsRecord{5, 1, 0};
    standin::MemoParts memo;
    memo.set(&hostapi::ElementMemo::coords,
             std::vector<hostapi::Coord>{{0, 0}, {0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}});
    memo.set(&hostapi::ElementMemo::contourEnds, std::vector<std::int32_t>{0, 5});
    memo.set(&hostapi::ElementMemo::vertexIds, std::vector<std::uint32_t>{4, 1, 2, 3, 4, 1});
    const hostapi::Guid roofGuid = db.addElement(r, memo);
    Plan& plan = *kestrova::Host::instance().getPlan();
    std::unique_ptr<Element> element(plan.getElement(ElementLink(Guid(roofGuid), &plan)));
    auto* roof = dynamic_cast<Shelter*>(element.get());
    if (!roof)
        return 0;

    std::vector<std::unique_ptr<RoofCovering>> made;
    for (int n = 1 + in.next() % 3; n > 0; --n) {
        made.push_back(covering(in));
        RoofCovering& k = *made.back();
        if (plan.storeElement(k, false, true)) {
            k.relateTo(*roof, std::uint32_t(in.next() % 3));
            roof->relateTo(k, 0);
        }
    }
    // Each covering's plane is looked for in an index of its own, made afresh, which takes from the
    // roof's one plane as an index taking from every plane would.
    for (const auto& k : made)
        coverings::RoofCoveringIndex(*roof).findPlane(*k);

    for (const auto& a : made)
        for (const auto& b : made) {
            std::map<int, int> map;
            coverings::matchRoofEdges(*a, *b, map);
            std::vector<PolyEdge> edges;
            a->getEdges(edges, true);
            std::vector<PolyEdge> old;
            b->getEdges(old, true);
            if (!map.empty() && map.size() != edges.size()) {
                std::fprintf(stderr, "a pairing of %zu of %zu edges\n", map.size(), edges.size());
                std::abort();
            }
            for (const auto& [edge, partner] : map)
                if (partner < 0 || std::size_t(partner) >= old.size()) {
                    std::fprintf(stderr, "edge %d paired with %d of %zu\n", edge, partner, old.size());
                    std::abort();
                }
            checkMigration(*b, map);
        }
    // A map of any numbers.
    std::map<int, int> any;
    for (int n = in.next() % 10, i = 0; i < n; ++i)
        any[i] = in.next() % 12 - 2;
    checkMigration(*made.front(), any);
    return 0;
}
