#pragma once
// SlabEdge: a profiled member along one edge of a slab (fascias, nosings, edge boards), an object of
// the slab-edge template (FILE 138) or a part descending from it. It follows the slab it is related
// to, and the edge whose end vertex has the id in "edge_index" (the edge of a vertex runs to it from
// the previous vertex). The part reads the edge in the member's frame: origin at the edge's start, x
// along its chord, y to its left.
#include <cstdint>

#include "Src/Environment/Event.h"
#include "geometry/CadPolygon.h"
#include "timber/TimberKinds.h"

namespace kestrova {
class Slab;
}

namespace halvenk {

// The subtype of the slab-edge tool's objects.
constexpr std::int32_t kSlabEdgeVariation = kestrova::fourCC("SLEG");

class SlabEdge : public Profiled {
public:
    SlabEdge(const hostapi::ElementRecord& record, const ElementLink& link);
    SlabEdge(const SlabEdge&) = default;
    // A copy of any object as a slab edge.
    explicit SlabEdge(const Object& other) : Profiled(other) {}
    ~SlabEdge() override = default;

    SlabEdge* clone() const override { return new SlabEdge(*this); }

    // The element factory of host objects: a slab edge when the part's family descends from the
    // template's, else null.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // Places the member on the edge ending at the vertex of the id (-1: the id in "edge_index", which
    // a given id is written into) and writes the edge parameters; false without "edge_index" or the
    // vertex. On a clockwise outline (or a counter-clockwise hole) the member is mirrored, with the y
    // values and angles negated.
    bool placeOnEdge(const CadPolygon& polygon, int edgeId);
    // The slab's storey, its underside as the elevation, and its thickness, finishes, pens and fills.
    void copySlabAttributes(const Slab& slab);
    // "isNew"; false without it.
    bool isNew();

private:
    // Each skipped when the part lacks the parameter.
    void writeInteger(const char* name, std::int32_t value);
    void writeReal(const char* name, double value, std::uint64_t row = 0);
};

} // namespace halvenk
