// Arbitrary slab polygons (vertex counts, ids repeated or missing, arcs, empty holes) through the slab
// edge's placing on an edge, the boundary test of the slab found at a point, and an extrusion's path
// written from the outline. No crash, no hang.
#include "FuzzInput.h"
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "timber/PolyExtrusion.h"
#include "timber/SlabEdge.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "geometry/CadPolygon.h"
#include "libraryparts/Library.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/LibraryParts.h"
#include "standin/TestAddon.h"

namespace {

using namespace kestrova;

// Handed to loadBareAddon as its callback. It passes the service table on to setHostServices and
// answers 0.
hostapi::Result installServices(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

// Builds a one-column parameter whose cells are all zero. One row gives a plain value; more rows
// set the array flag, so parameter("pathEdgeCoor", t::Length, 3) is an array of three zeros.
standin::PartParameter parameter(const char* name, std::int32_t type, std::int32_t rows = 1) {
    standin::PartParameter p;
    p.name = name;
    p.typeID = type;
    p.array = rows > 1;
    p.rows = rows;
    p.columns = 1;
    p.values.assign(std::size_t(rows), 0.0);
    return p;
}

// Set-up shared by all inputs: built on the first call and kept for the life of the process.
// Whatever an input adds to the host has to be taken out again before the next one.
struct Run {
    Run() {
        static standin::ResourceBuilder resources;
        resources.strings(32700, standin::frameworkTexts());
        Library::installProjectHooks();
        Library::registerFrameworkSourceCreators();
        standin::loadBareAddon(host, "bare", resources.module(), &installServices);
        Drawing::registerDrawingCreators();
        host.log().setEnabled(false);
        host.openProject("/tmp/kestrova-slabedge-fuzz.pln");
        standin::StoredPart part;
        part.documentName = "Edge and path";
        part.ownId = "{00000000-0000-0000-0000-000000000062}";
        namespace t = hostapi::paramtypeid;
        part.parameters = {parameter("edge_index", t::Integer),     parameter("ac_edge_angle", t::Real),
                           parameter("ac_prev_edge", t::Length, 2), parameter("ac_next_edge", t::Length, 2),
                           parameter("editFraming", t::Integer),    parameter("isNew", t::Boolean),
                           parameter("length", t::Length),          parameter("pathNEdges", t::Integer),
                           parameter("pathEdgeCoor", t::Length, 3), parameter("pathEdgeArcOffset", t::Length, 2),
                           parameter("runCalculations", t::Boolean)};
        partIndex = host.library().addPart(part);
        Element::memoSuppressed = true;
    }
    standin::Host host;
    std::int32_t partIndex = 0;
};

using fuzzinput::Input;

// A contour of up to 15 vertices; ids small so that they repeat or go missing, some edges arcs.
CadPolygon* contour(Input& in) {
    // The caller takes ownership of the polygon. Its vertex count can be zero, and input that runs
    // out early ends the contour with fewer vertices than count asked for.
    auto* p = new CadPolygon(0, 0, true);
    const int count = in.byte() % 16;
    for (int i = 0; i < count && !in.done(); ++i) {
        const double x = in.real(), y = in.real();
        // One byte carries two choices: the low bit makes the edge an arc and reads a sweep for
        // it, the upper four bits are the vertex id. So 0x31 is an arc with id 3, and 0x20 a
        // straight edge with id 2.
        const std::uint8_t shape = in.byte();
        const double sweep = shape & 1 ? in.real() : 0.0;
        p->push_back(new PolyPoint(CadPoint(x, y, 0.0), sweep, int(shape >> 4)));
    }
    return p;
}

// Swallows std::out_of_range alone; any other exception leaves the fuzz target and ends the run as
// a failure. An operation cut short this way is not undone, so the next one starts from the state
// it left.
template <class F> void guarded(F&& f) {
    try {
        f();
    } catch (const std::out_of_range&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Run* run = new Run();
    Input in(data, size);
    std::unique_ptr<CadPolygon> slab(contour(in));
    const int holes = in.byte() % 4;
    for (int h = 0; h < holes; ++h) {
        CadPolygon* hole = slab->addHole(contour(in)); // may be empty
        // Replaces the ids that contour gave with fresh ones from 0 to 15, the same range as the
        // outline's, so an id may occur in both.
        for (int i = 0; i < hole->getVertexCount(); ++i)
            hole->vertexAt(i).setId(int(in.byte() % 16));
    }

    standin::ElementDatabase& elements = standin::elementAreas().elements;
    hostapi::ElementRecord r;
    r.header.typeID = Object::TypeCode;
    r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    r.header.layer = 1;
    r.header.hasMemo = true;
    r.object.libraryPartIndex = run->partIndex;
    // The new element's parameter table is then overwritten with the part's, so every input starts
    // from the zeros set in Run.
    const hostapi::Guid guid = elements.addElement(r);
    *elements.parameters(guid) = run->host.library().part(run->partIndex)->parameters;
    Plan* plan = Host::instance().getPlan();
    const ElementLink link(Guid(guid), plan);

    halvenk::SlabEdge edge(*elements.stored(guid), link);
    // The signed cast gives edge indices from -128 to 127: byte 0xFF becomes -1, and 0x7F lies far
    // beyond the at most 15 vertices of the outline.
    guarded([&] { edge.placeOnEdge(*slab, int(std::int8_t(in.byte()))); });
    // Index -1 is tried for every input rather than left to the one byte value that gives it.
    guarded([&] { edge.placeOnEdge(*slab, -1); });
    guarded([&] { slab->classifyPoint(CadPoint(in.real(), in.real(), 0.0), 1e-5); });
    halvenk::PolyExtrusion extrusion(*elements.stored(guid), link);
    // The path is written from a copy, so dropping the holes and changing the closed flag are done
    // on the outline and not on the slab.
    CadPolygon outline(*slab);
    outline.setHoles(nullptr);
    outline.setClosed(in.byte() & 1);
    guarded([&] { halvenk::PolyExtrusion::writePath(extrusion, outline); });
    // The element database outlives this call; without the removal it would grow by one element
    // with each input.
    elements.deleteElements({guid});
    return 0;
}
