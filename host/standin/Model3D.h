#pragma once
// The stand-in's 3D model: the host's 3D component list of bodies, the bodies of each element in it,
// and the model export as ModelerAPI objects over the same bodies. No modeller: bodies come from
// fixtures built in code (Model3D::cube, boxWithPocket, sphere, or fromFaces for any closed shape).
// Requests (family Model3D, hostapi/Model3D.h), each through the one dispatcher, so logged and
// failable: 'G3DI' an element's first and last body, 'G3DC' one component (a body record makes that
// body the one whose parts the next reads address), 'EXPM' the exported model.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/Elements.h"
#include "hostapi/GeometryRecords.h"
#include "hostapi/Model3D.h"
#include "hostapi/ModelerAPI.h"
#include "hostapi/Requests.h"

namespace standin {

class Host;
class LibraryParts;
struct Request;
struct PartParameter;

// One body of the component list: vertices as stored (the transformation applies to them), edges and
// polygons with 1-based indices, vectors; status 1 solid, 2 curved.
struct Body3D {
    struct Edge {
        std::int32_t vertex1 = 0, vertex2 = 0;
        std::int32_t status = 0;
        std::int16_t pen = 1;
    };
    struct Polygon {
        std::vector<std::int32_t> edges; // signed edge numbers, 0 between contours
        std::int32_t normal = 0;         // signed 1-based vector index
        std::int32_t status = 0;
        std::int16_t material = 0;
    };
    std::vector<hostapi::Coord3D> vertices;
    std::vector<hostapi::Vector3D> vectors;
    std::vector<Edge> edges;
    std::vector<Polygon> polygons;
    std::int32_t status = 1;
    std::int16_t pen = 1;
    std::int16_t material = 0;
    hostapi::TransformMatrix transform;

    hostapi::Coord3D transformed(const hostapi::Coord3D& vertex) const;
};

// A body rule (standin/BodyRules.h): the bodies of a placed element from its record, its parameters
// and the level of its home storey.
using BodyRule = std::function<std::vector<Body3D>(const hostapi::ElementRecord& record,
                                                   const std::vector<PartParameter>& parameters, double storeyLevel)>;

// A body as its component records, answered as they stand: the body record's counts, the polygons'
// ranges and every index in the records may disagree with what the lists hold, as in a damaged
// model. Entry i of a list is the component of index i + 1; indices past a list are refused.
struct BodyRecords3D {
    hostapi::BodyComponent body;
    std::vector<hostapi::PolygonComponent> polygons;
    std::vector<hostapi::PolygonEdgeComponent> polygonEdges;
    std::vector<hostapi::EdgeComponent> edges;
    std::vector<hostapi::VertexComponent> vertices;
    std::vector<hostapi::NormalComponent> vectors;
};

class Model3D {
public:
    // A body of faces, each a list of contours (the outline, then its holes) of 0-based vertex
    // indices, counter-clockwise seen from outside (holes the other way). Edges are made once per
    // vertex pair in the order of first use and keep the direction first met; each face's normal
    // (Newell's, of the outline) is shared with every face of the same or the opposite direction,
    // the opposite one by a negative index.
    static Body3D fromFaces(const std::vector<hostapi::Coord3D>& vertices,
                            const std::vector<std::vector<std::vector<std::int32_t>>>& faces, bool solid = true);
    // An axis-aligned cube from the corner with the given edge length: 8 vertices, 12 edges, 6 faces.
    static Body3D cube(const hostapi::Coord3D& corner, double size);
    // A 4 x 4 x 4 box whose top face has a 2 x 2 hole opening into a pocket 2 deep: 11 faces.
    static Body3D boxWithPocket();
    // A sphere of stacks x slices faces (triangles at the poles, quads between).
    static Body3D sphere(double radius, std::int32_t stacks, std::int32_t slices);

    // Appends the bodies to the component list as the element's bodies (replacing none) and the
    // element to the exported model.
    void setElementBodies(const hostapi::Guid& element, std::vector<Body3D> bodies);
    const std::vector<Body3D>& bodies() const { return bodies_; }
    // The records a body is answered with: its polygons' edge lists one after the other as the polygon
    // edges, its vertices as stored, the box of the transformed vertices.
    static BodyRecords3D records(const Body3D& body);
    // A damaged model: the bodies' records are appended to the component list, and 'G3DI' answers
    // the element's range of bodies as given, whatever the list holds (the first body appended has
    // the index bodies().size() + 1). Neither is part of the exported model.
    void setElementRecords(const hostapi::Guid& element, std::int32_t first, std::int32_t last,
                           std::vector<BodyRecords3D> bodies);

    // Body rules (standin/BodyRules.h) by part name or own family; a family's rule also serves the parts
    // that descend from it. A part without one may name one itself (StoredPart::body).
    void setBodyRule(const std::string& nameOrFamily, BodyRule rule);
    // Makes the element's bodies afresh by its part's rule, the earlier ones dropped; true when the
    // part has a rule (the element database calls it whenever it stores an object or lamp).
    bool applyBodyRule(const hostapi::Guid& element, const hostapi::ElementRecord& record,
                       const std::vector<PartParameter>& parameters, const LibraryParts& library, double storeyLevel);
    // The element has no bodies any more (deleted).
    void dropElement(const hostapi::Guid& element);

    // Fixture bodies first, then the modeller's bodies of an element without any.
    hostapi::Result elementInfo(const hostapi::Guid& element, hostapi::Element3DInfo& info);
    hostapi::Result readComponent(hostapi::Component3D& component);
    // The fixtures' elements, then those the modeller makes.
    void exportModel(ModelerAPI::Model& model);

    // The modeller (standin/Modeller.h): bodies made from the current records of an element without
    // fixture bodies, each time the model is asked; null switches it off. Bodies made again for an
    // element replace its earlier ones in the component list when their number is the same.
    using BodyMaker = std::function<std::vector<Body3D>(const hostapi::Guid&)>;
    using ElementLister = std::function<std::vector<hostapi::Guid>()>;
    void setModeller(BodyMaker bodies, ElementLister elements) {
        modeller_ = std::move(bodies);
        modelled_ = std::move(elements);
    }
    bool hasModeller() const { return bool(modeller_); }

    // The model's materials and textures (indices from 1) and its bounding box; without a box set the
    // export gives the box of all bodies' transformed vertices (zero without bodies).
    void setMaterials(std::vector<ModelerAPI::Material> materials) { materials_ = std::move(materials); }
    void setTextures(std::vector<ModelerAPI::Texture> textures) { textures_ = std::move(textures); }
    void setBounds(std::optional<hostapi::Box3D> bounds) { bounds_ = bounds; }
    // The current sight: 'G3DS' requests answered and references held.
    int sightRequests() const { return sightRequests_; }
    int sightReferences() const { return sightReferences_; }

    void install(Host& host);
    void reset();

private:
    struct ElementBodies {
        hostapi::Guid guid;
        std::int32_t first = 0, last = 0;
    };
    // The 'G3DC' handler (context: the model) and its direct form.
    static hostapi::Result componentRequest(void* model, Request& request);
    static hostapi::Result componentDirect(void* model, hostapi::Family, std::uint32_t, void* component, void*, void*);
    hostapi::Result readBody(hostapi::Component3D& component);
    hostapi::Result readPart(hostapi::Component3D& component);
    bool hasFixtureBodies(const hostapi::Guid& element) const;
    // The modeller's bodies of the element put into the component list; its entry, or null without bodies.
    const ElementBodies* makeBodies(const hostapi::Guid& element);
    static void exportElement(const ElementBodies& e, const std::vector<Body3D>& bodies, ModelerAPI::Model& model);

    std::vector<Body3D> bodies_; // bodies given as records stand here as empty bodies
    std::vector<ElementBodies> elements_;
    std::vector<ElementBodies> recordElements_;
    std::map<std::string, BodyRule> rules_;
    std::vector<ElementBodies> modelledElements_;
    BodyMaker modeller_;
    ElementLister modelled_;
    std::map<std::int32_t, BodyRecords3D> records_; // by 1-based index in the component list
    std::int32_t currentBody_ = 0;                  // 1-based; 0 none read yet
    BodyRecords3D current_;                         // the records of the current body
    // The sizes of current_'s lists, kept beside them: every part read checks its index against one.
    struct PartCounts {
        std::size_t polygons = 0, polygonEdges = 0, edges = 0, vertices = 0, vectors = 0;
    } currentCounts_;
    bool currentKept_ = false; // current_ still matches its body: read again as is
    std::vector<ModelerAPI::Material> materials_;
    std::vector<ModelerAPI::Texture> textures_;
    std::optional<hostapi::Box3D> bounds_;
    int sightRequests_ = 0;
    int sightReferences_ = 0;
};

} // namespace standin
