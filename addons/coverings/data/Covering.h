#pragma once
// Covering: a library-part object that dresses one host element (a column, a roof plane, a slab or a
// run of wall). The add-on places it and writes the host's geometry and attributes into its "ac_"
// parameters; the library part builds the cladding from them. Each kind answers the host type it
// covers and derives placement, geometry and parameters from its host.
#include "Src/Environment/Event.h"
#include "elements/Object.h"

#include <cstdint>
#include <vector>

namespace kestrova {
class BorderedPolygonMemo;
class CadPolygon;
class Drawing;
class PolyEdge;
class PolyList;
} // namespace kestrova

namespace coverings {

class Covering : public kestrova::Object {
public:
    // Integers in a length array travel as the integer times this.
    static constexpr double kIntegerUnit = 0.0254;

    // The current settings of the kind's host tool, memo included.
    explicit Covering(std::int32_t variation);
    Covering(const hostapi::ElementRecord& record, const kestrova::ElementLink& link);
    Covering(const Covering& other) = default;

    // Copies the host's renovation status, then places, shapes and fills the covering in memory.
    virtual bool updateFromHost(const kestrova::Element& host);
    // Builds the covering from the host and writes it into the plan: created, or written over its
    // element when it is one already; then takes the host's links and relations.
    virtual bool createFromHost(const kestrova::Element& host);
    virtual std::int16_t getHostType() const = 0;
    // The host's storey.
    virtual bool placeFromHost(const kestrova::Element& host);
    // ac_whole_poly: the box of the host's plan polygon in the covering's frame.
    virtual bool setGeometryFromHost(const kestrova::Element& host);
    virtual bool setParametersFromHost(const kestrova::Element& host);
    // Moves the covering's link into the drawing.
    virtual void setDrawing(kestrova::Drawing& drawing);

    // ac_coords (and ac_edge_angle when the part declares it) from faces in model coordinates. The
    // host polygon's vertices on the faces' edges become vertices too; trims, when given, hold the
    // side angles of the host polygon's edges.
    void setEdgeCoordinates(const kestrova::PolyList& faces, const kestrova::CadPolygon& hostPolygon,
                            const kestrova::BorderedPolygonMemo* trims = nullptr);
    // The straight edges of ac_coords, in the covering's frame or in model coordinates.
    void getEdges(std::vector<kestrova::PolyEdge>& edges, bool inModel) const;

    // Helpers of the kinds' parameter tables: each writes cell (0, 0) of a parameter that exists.
    bool putLength(const char* name, double value);
    bool putAngle(const char* name, double value);
    bool putBool(const char* name, bool value);
    bool putInt(const char* name, std::int32_t value);

protected:
    // Copies the host's renovation status when it is new or demolished (create) or always (update).
    void takePhaseFrom(const kestrova::Element& host, bool always);
};

// Whether b is present in the renovation phase of a.
bool phasesCoexist(const kestrova::Element& a, const kestrova::Element& b);

} // namespace coverings
