#pragma once
// PolyExtrusion: a profiled member swept along a path of straight and curved edges, an object of the
// extrusion template (FILE 132) or a part descending from it. The add-on writes a drawn path into the
// part's path parameters once; the part draws the body from them.
//
// The path parameters: "pathNEdges" (edges: the nodes of a closed path, one less for an open one),
// "pathEdgeCoor" (a row x, y, z per node, relative to the first node) and "pathEdgeArcOffset" (a row
// per edge: 0 straight; for an arc of chord c and sweep s, -(c / 2) tan(s / 4), the sagitta with the
// sign opposite to the sweep's). Edge i runs from node i to node i + 1; a closed path's last edge
// returns to node 0 with the sweep stored on node 0.
#include <cstdint>

#include "Src/Environment/Event.h"
#include "geometry/CadPolygon.h"
#include "timber/TimberKinds.h"

namespace halvenk {

// The subtype of the extrusion tool's objects.
constexpr std::int32_t kExtrusionVariation = kestrova::fourCC("POLE");

class PolyExtrusion : public Profiled {
public:
    // The template part named by the add-on's texts.
    PolyExtrusion();
    explicit PolyExtrusion(const ComponentLink& part);
    PolyExtrusion(const hostapi::ElementRecord& record, const ElementLink& link);
    PolyExtrusion(const PolyExtrusion&) = default;
    // A copy of any object as an extrusion.
    explicit PolyExtrusion(const Object& other) : Profiled(other) {}
    ~PolyExtrusion() override = default;

    PolyExtrusion* clone() const override { return new PolyExtrusion(*this); }

    // The element factory of host objects: an extrusion when the part's family descends from the
    // template's, else null.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);

    // Writes the path (a copy moved to its first node) and resets the member's orientation; false when
    // a path parameter is missing or the path has no node. The placement point stays.
    static bool writePath(PolyExtrusion& extrusion, const CadPolygon& path);
    // "isNew"; true without it.
    bool isNew();
    // "runCalculations" set and "editFraming" 2 made 1, each through the part's parameter cycle; only
    // when both exist.
    void requestRecalculation();

private:
    // The parameter through the part's parameter cycle; every other value stays as it is here.
    bool applyNamedParameter(const char* name);
};

} // namespace halvenk
