#pragma once
// The roof-edge model of the edge editor: a roof covering's edges gathered into sides (one straight
// edge, or a run of short edges following one curve), each side classified against the covered
// plane's pivot line and slope and carrying an edge detail, and the covering's roof configuration.
// Details and configurations are read from and written to the covering's parameters; the tables
// below are the values its library part understands.
#include "geometry/CadPoint.h"
#include "geometry/PolyEdge.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace kestrova {
class Cube;
class PolyList;
class PrimitiveSet;
class RenderContext;
class Roof;
class Shelter;
class String;
} // namespace kestrova

namespace coverings {

class RoofCovering;

// The class of a side; the value is the position (from 1) in the edge type texts. Types 6 to 10 are
// the same classes on a hole's contour: value - 5 gives the outline class.
namespace edgetype {
enum EdgeType : std::int32_t {
    Unclassified = 0,
    Ridge = 1,
    Hip = 2,
    Valley = 3,
    Gable = 4,
    Eaves = 5,
    HoleRidge = 6,
    HoleHip = 7,
    HoleValley = 8,
    HoleGable = 9,
    HoleEaves = 10,
};
} // namespace edgetype
using edgetype::EdgeType;

// What finishes a side; the value is the position (from 1) in the detail texts.
namespace edgedetail {
enum EdgeDetail : std::int32_t {
    None = 1,
    Gutter = 2,
    BargeFascia = 3,
    Apron = 4,
    Junction = 5,
};
} // namespace edgedetail
using edgedetail::EdgeDetail;

// A covering's roof configuration; the value is the position (from 0) in the configuration texts.
namespace roofconfig {
enum RoofConfiguration : std::int32_t {
    HipGable = 0,
    Monopitch = 1,
    Parapet = 2,
    Curved = 3,
    Custom = 4,
    Invalid = 5,
};
} // namespace roofconfig
using roofconfig::RoofConfiguration;

// A side throughout the editor: the covering's position among the shown coverings and the side's
// position among its covering's sides.
struct SideKey {
    std::int32_t covering = -1;
    std::int16_t side = -1;
    bool operator==(const SideKey&) const = default;
};

struct CoveringSide {
    // Edge numbers in chain order.
    std::vector<std::uint64_t> edges;
    SideKey key;
    EdgeType type = edgetype::Unclassified;
    EdgeDetail detail = edgedetail::None;

    // One edge: that edge, straight. Several: the plan arc from the first edge's start through the
    // point of the side nearest the middle of its chord to the last edge's end (straight when those
    // three points are in line). False for a side without edges.
    bool getEdge(const std::vector<kestrova::PolyEdge>& all, kestrova::PolyEdge& out) const;
};

// One side's label, collected on each paint: the text direction, the side's midpoint (model), its
// type and detail, and the distance across the text direction (model units).
struct EdgeLabel {
    double angle = 0.0;
    kestrova::CadPoint position;
    EdgeType type = edgetype::Unclassified;
    EdgeDetail detail = edgedetail::None;
    double offset = 0.0;
};

class RenderedCovering {
public:
    // Builds the model of the covering over the roof, which becomes owned (it may be null: then the
    // covering has no edges, faces or sides). The covering is not owned.
    RenderedCovering(RoofCovering* covering, kestrova::Shelter* roof);
    virtual ~RenderedCovering();
    RenderedCovering(const RenderedCovering&) = delete;
    RenderedCovering& operator=(const RenderedCovering&) = delete;

    // Forms one side from the run of linked edges from edge start; remaining holds the edge numbers in
    // no side yet. True when a side was formed or the run merged into sides.
    virtual bool collectRun(std::uint64_t start, std::set<std::uint64_t>& remaining);
    // Gives the side the detail when its type allows it, with the side's edges' angles.
    void setDetail(const SideKey& key, EdgeDetail detail);
    // The configuration; other than Custom, its defaults are written and taken by every side.
    void setConfiguration(RoofConfiguration configuration);
    // One line or arc per side with edges, keyed (coveringKey, side position); the sides take the keys.
    void addPrimitives(kestrova::PrimitiveSet& set, std::int32_t coveringKey);

    // The faces, their holes in white and the eaves arrows, the faces' points moved by the offset.
    void draw(kestrova::RenderContext& context, double scale, const kestrova::CadPoint& offset) const;
    // Appends a label for each side long enough against the box's larger plan extent whose midpoint
    // has none yet.
    void collectLabels(std::vector<EdgeLabel>& labels, const kestrova::Cube& box, double scale) const;

    // Appends the keys of every side of one of the types.
    void selectSidesOfTypes(const std::set<EdgeType>& types, std::vector<SideKey>& keys) const;
    // The first contour (a face's holes before the face) holding the model point strictly inside
    // within the tolerance: appends the keys of the sides starting on it (a face: on its outline or a
    // hole). False when no contour holds it.
    bool selectInsideFace(const kestrova::CadPoint& point, double tolerance, std::vector<SideKey>& keys) const;

    RoofCovering* getCovering() const { return covering; }
    const std::vector<kestrova::PolyEdge>& getEdges() const { return edges; }
    const std::vector<CoveringSide>& getSides() const { return sides; }
    const kestrova::PolyList& getFaces() const { return *faces; }
    RoofConfiguration getConfiguration() const { return configuration; }

private:
    void groupSides();
    void splitClosedSides();
    void classify(const kestrova::Roof& plane);
    void readDetails();

    RoofCovering* covering;
    std::vector<kestrova::PolyEdge> edges;
    std::vector<CoveringSide> sides;
    std::unique_ptr<kestrova::PolyList> faces;
    std::unique_ptr<kestrova::Shelter> roof;
    RoofConfiguration configuration = roofconfig::Invalid;
};

// Whether two edges may be one side: both shorter than 1 in plan and of the same chord angle within
// 0.26 rad.
bool canShareSide(const kestrova::PolyEdge& a, const kestrova::PolyEdge& b);

// The edge angle that stands for a detail of a side type in the covering's edge_set.
double edgeSetAngle(EdgeType type, EdgeDetail detail);
// The detail an edge angle stands for on a side type.
EdgeDetail detailFromEdgeSetAngle(double angle, EdgeType type);
// The details a side type allows, in menu order.
std::vector<EdgeDetail> allowedDetails(EdgeType type);
// Each type's default detail under a configuration, indexed by type 0 to 10.
std::vector<EdgeDetail> defaultDetails(RoofConfiguration configuration);
// The name of a default setting, written into the defaultRidge to defaultGutter parameters; "" for
// none.
const char* edgeSettingName(EdgeType type, EdgeDetail detail);
// The text a configuration is stored as in defaultType ("invalid" for none).
const char* configurationText(RoofConfiguration configuration);

// A label's text: the type and a colon for the outline types, then the detail.
kestrova::String edgeLabelText(const EdgeLabel& label);

} // namespace coverings
