// Arbitrary polygons and covering positions through the covering's edge coordinates and back: nothing
// may crash or hang, and every edge that getEdges gives joins two consecutive rows of one contour of
// ac_coords. The same polygons go through mergeOutlineVertices, with and without the plane heights.
//
// Bytes: the covering's position and angle, then the face (an outline and up to three holes on a coarse
// grid, arcs now and then, repeated and collinear vertices common), then the host polygon and a flag.
#include "data/OutlineMerge.h"
#include "data/RoofCovering.h"

#include "geometry/CadPolygon.h"
#include "geometry/PolyEdge.h"
#include "libraryparts/TypedParameters.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"

#include "CoveringsFuzzHost.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace kestrova;
using coveringsfuzz::Bytes;

// A contour of up to 12 vertices on a grid of quarter units, one edge in eight an arc.
CadPolygon* contour(Bytes& in, int& id) {
    const int n = 1 + in.next() % 12;
    auto* ring = new CadPolygon(n, 0, true);
    for (int i = 0; i < n && !in.empty(); ++i) {
        const double x = (in.next() % 41) / 4.0 - 5.0, y = (in.next() % 41) / 4.0 - 5.0;
        const int s = in.next();
        const double sweep = (s & 0xE0) == 0xE0 ? ((s & 0x1F) - 16) / 8.0 : 0.0;
        ring->push_back(new PolyPoint(CadPoint(x, y, (s & 3) * 0.5), sweep, ++id));
    }
    return ring;
}

CadPolygon* polygon(Bytes& in) {
    int id = 0;
    CadPolygon* outline = contour(in, id);
    for (int holes = in.next() % 4; holes > 0 && !in.empty(); --holes)
        outline->addHole(contour(in, id));
    outline->setLastVertexId(id);
    return outline;
}

// The add-on started once, in a folder of the run's own.
standin::Host& startedHost() {
    return coveringsfuzz::startedHost("covering-edges-fuzz", false);
}

bool near(const CadPoint& p, double x, double y) {
    return std::fabs(p.x - x) <= 1e-6 && std::fabs(p.y - y) <= 1e-6;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startedHost();
    Bytes in(data, size);
    coverings::RoofCovering covering;
    covering.setPosition(CadPoint(in.next() % 9 - 4.0, in.next() % 9 - 4.0, 0.0));
    covering.setAngle((in.next() % 16) * kTwoPi / 16.0);
    std::unique_ptr<CadPolygon> face(polygon(in));
    std::unique_ptr<CadPolygon> host(polygon(in));
    const bool toPlane = in.next() & 1;

    PolyList faces;
    faces.append(new CadPolygon(*face));
    covering.setEdgeCoordinates(faces, *host);
    std::vector<PolyEdge> edges;
    covering.getEdges(edges, false);
    if (!edges.empty()) {
        const auto* coords = dynamic_cast<const LengthParameter*>(covering.findParameter(String("ac_coords")));
        if (!coords || coords->getDim2() < 3)
            std::abort();
        const std::vector<double>& v = coords->getValues();
        const std::uint64_t columns = coords->getDim2();
        for (const PolyEdge& e : edges) {
            bool found = false;
            for (std::uint64_t r = 0; r + 1 < coords->getDim1() && !found; ++r) {
                const double* a = &v[std::size_t(r * columns)];
                const double* b = a + columns;
                // A row coded 0.0508 closes its contour: the next row starts another one.
                found = std::fabs(a[0] - 2 * coverings::Covering::kIntegerUnit) > 1e-9 && near(e.start, a[1], a[2]) &&
                        near(e.end, b[1], b[2]);
            }
            if (!found) {
                std::fprintf(stderr, "an edge from (%g, %g) to (%g, %g) joins no consecutive rows\n", e.start.x,
                             e.start.y, e.end.x, e.end.y);
                std::abort();
            }
        }
    }

    coverings::mergeOutlineVertices(*face, *host, toPlane);
    coverings::mergeOutlineVertices(*host, *face, !toPlane);
    return 0;
}
