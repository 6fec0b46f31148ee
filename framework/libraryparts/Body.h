#pragma once
// The 3D body model: a body is a boundary representation of vertices, edges and faces (polygons),
// read either from the host's exported model (ModelerAPI objects, held in shared pointers) or from
// data held here (BodyData, built from the host's 3D component records by the Builder). Body, Face,
// SimpleFace and Edge are small views that answer from whichever of the two they hold.
//
// Indices count from 0 here and from 1 at the host. A face lists its edges as signed edge numbers
// from 1 (negative: the edge runs from its second to its first vertex), with INT_MAX between the
// outline and each hole. INT_MAX also marks an edge side without a polygon, and asks the counting
// operations for the whole body. Held lists are read with bounds checks (std::out_of_range
// "invalid vector<T> subscript").
#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/CadPoint.h"
#include "geometry/Cube.h"
#include "geometry/InterPoint.h"
#include "geometry/Line.h"
#include "geometry/Matrix4x4.h"
#include "geometry/Vector3.h"
#include "hostapi/Model3D.h"
#include "hostapi/ModelerAPI.h"
#include "hostapi/Requests.h"
#include "model/AttributeLink.h"

namespace kestrova {

class CadPolygon;
class Finish;
class FinishLookup;
class Pen;
class Plane;
class PolyList;

class BodyData;

class SimpleFace {
public:
    class Data {
    public:
        void addVertexIndex(std::int32_t index) { vertices.push_back(index); }
        std::vector<std::int32_t> vertices;
    };

    explicit SimpleFace(std::shared_ptr<ModelerAPI::ConvexPolygon> host) : host(std::move(host)) {}
    explicit SimpleFace(std::shared_ptr<Data> data) : data(std::move(data)) {}

    int getVertexCount() const;
    int getVertexIndex(int i) const;
    // Facets of host faces only; the zero vector for held data.
    Vector3 getVertexNormal(int i) const;

private:
    std::shared_ptr<ModelerAPI::ConvexPolygon> host;
    std::shared_ptr<Data> data;
};

class Edge {
public:
    struct Data {
        std::int32_t status = 0; // bit 0 invisible, bit 1 curved
        std::int32_t vertex1 = 0;
        std::int32_t vertex2 = 0;
        std::int32_t polygon1 = INT_MAX;
        std::int32_t polygon2 = INT_MAX;
        AttributeIndex pen;
    };

    Edge() = default; // a contour separator
    explicit Edge(std::shared_ptr<ModelerAPI::Edge> host) : host(std::move(host)) {}
    // A held edge, copied: the view stays valid whatever becomes of the body.
    explicit Edge(const Data& data) : data(data), held(true) {}

    bool isSeparator() const { return !host && !held; }
    bool isInvisible() const { return (getStatus() & 1) != 0; }
    bool isCurved() const { return (getStatus() & 2) != 0; }
    std::int32_t getStatus() const { return host ? hostStatus() : data.status; }
    int getVertexIndex1() const { return host ? host->GetVertexIndex1() - 1 : data.vertex1; }
    int getVertexIndex2() const { return host ? host->GetVertexIndex2() - 1 : data.vertex2; }
    // The 0-based polygons on either side; INT_MAX where none.
    int getPolygonIndex1() const;
    int getPolygonIndex2() const;
    Pen getPen() const;
    // The held edge's record; null for a host edge or a separator.
    const Data* getData() const { return held ? &data : nullptr; }

private:
    std::int32_t hostStatus() const;

    std::shared_ptr<ModelerAPI::Edge> host;
    Data data; // a separator's reads as no edge: vertices 0, no polygons
    bool held = false;
};

class Face {
public:
    // A held face: its entries are the range [firstEntry, firstEntry + entryCount) of its body's entry
    // list, so that a body's faces share one list. Plain values only (its facets are its body's), so
    // that a body's faces are one compact block that needs nothing done when it is freed.
    class Data {
    public:
        class FacetList : public std::vector<std::shared_ptr<SimpleFace>> {
        public:
            virtual ~FacetList() = default;
        };

        hostapi::Vector3D normal;
        std::int32_t firstEntry = 0;
        std::int32_t entryCount = 0;
        std::int32_t hostPolygon = 0;
        std::int32_t status = 0; // bit 0 invisible, bit 1 curved, bits 4 and 5 complex
        AttributeIndex material;
        std::int32_t facets = 0; // its facet list in the body's, from 1; 0 none
    };

    // The host body's face of the index, its normal read with it.
    Face(const ModelerAPI::Body& body, int index, FinishLookup* lookup);
    // The held body's face of the index (within its faces); the view shares the body.
    Face(std::shared_ptr<const BodyData> body, int index, FinishLookup* lookup)
        : body(std::move(body)), index(index), lookup(lookup) {}

    bool isInvisible() const;
    bool isCurved() const;
    bool isComplex() const;
    std::int32_t getStatus() const;
    Vector3 getNormal() const;
    AttributeIndex getMaterialIndex() const;
    // The finish of the material through the finish lookup; the empty finish (index 0) without one.
    void getMaterial(Finish& finish) const;
    int getEdgeCount() const;
    // Entry k: signed, the edge number from 1 (INT_MAX between contours); unsigned, the 0-based edge
    // (INT_MAX stays). A host polygon's contour break (0) reads as INT_MAX in both forms.
    int getEdgeIndex(int k, bool isSigned) const;
    int countZeroEntries() const;
    int getFacetCount() const;
    SimpleFace getFacet(int i) const;
    CadPoint getTextureCoordinate(const CadPoint& point) const;
    // The held face's record in its body (valid until the body gets another face); null for a host face.
    const Data* getData() const;

private:
    const Data& held() const;

    std::shared_ptr<ModelerAPI::Polygon> host;
    Vector3 hostNormal;
    std::shared_ptr<const BodyData> body;
    int index = 0;
    FinishLookup* lookup = nullptr;
};

// A body held here: each kind of element in one list (faces, edges, vertices, and the faces' edge
// entries one face after the other), so that building, walking and freeing a body touch a few blocks.
class BodyData {
public:
    BodyData() = default; // without lists; a copy copies them
    // Reads the body of the 0-based index of the host's 3D component list (the host's body index + 1);
    // a host error or a failed build leaves it without lists. Its lists take the blocks the last body
    // freed on this thread left, so that a model read again and again takes no new memory.
    explicit BodyData(int hostIndex);
    BodyData(const BodyData&) = default;
    BodyData(BodyData&&) = default;
    BodyData& operator=(const BodyData&) = default;
    BodyData& operator=(BodyData&&) = default;
    // Leaves its lists' blocks, emptied, to the next body read on this thread (the larger of those of
    // the bodies freed since the last read).
    ~BodyData();

    // A new last face whose entries start at the end of the entry list; addEdgeIndex appends to it.
    Face::Data& addFace();
    void addEdgeIndex(std::int32_t entry);
    // Appends a facet to the face's facet list, made on first use; std::out_of_range "invalid
    // vector<T> subscript" outside the faces.
    void addFacet(int face, std::shared_ptr<SimpleFace> facet);
    // The face's facet list; null when it has none.
    const Face::Data::FacetList* facetsOf(const Face::Data& face) const;
    // Turns the face's entries around in place.
    void reverseEdges(int face);
    // The first of the face's entries (entryCount of them); std::out_of_range "invalid vector<T>
    // subscript" when its range leaves the entry list.
    const std::int32_t* faceEntries(const Face::Data& face) const;

    Cube box;
    // The lists' elements are plain values: a list is written once and freed without a walk.
    std::vector<Face::Data> faces;
    std::vector<Edge::Data> edges;
    std::vector<hostapi::Coord3D> vertices;
    std::vector<std::int32_t> entries;
    std::vector<Face::Data::FacetList> facetLists;
    // False without lists: nothing read, a host error or a failed build.
    bool held = false;
    std::int32_t status = 0; // bit 0 solid, bit 1 curved
    AttributeIndex pen;
    AttributeIndex material;
};

class Body {
public:
    using Data = BodyData;

    Body(std::shared_ptr<Data> data, FinishLookup* lookup) : data(std::move(data)), lookup(lookup) {}
    // The host element's body of the 0-based index.
    Body(const ModelerAPI::Element& element, int index, FinishLookup* lookup);
    Body(const ModelerAPI::Body& body, FinishLookup* lookup);

    bool isSolid() const { return (getStatus() & 1) != 0; }
    bool isCurved() const { return (getStatus() & 2) != 0; }
    std::int32_t getStatus() const;
    bool isEmpty() const;
    AttributeIndex getMaterialIndex() const;
    void getMaterial(Finish& finish) const;
    Pen getPen() const;
    // A new box (the caller owns it); null without vertices.
    Cube* getBounds() const;
    int getFaceCount() const;
    // INT_MAX: the body's counts; a face index: that face's entry count.
    int getVertexCount(int face = INT_MAX) const;
    int getEdgeCount(int face = INT_MAX) const;
    Face getFace(int i) const;
    Edge getEdge(int i) const;
    // The edge of entry k of the face; a separator Edge for a contour break.
    Edge getFaceEdge(int face, int k) const;
    CadPoint getVertex(int i) const;
    // The first vertex of entry k in the entry's direction.
    CadPoint getFaceVertex(int face, int k) const;
    // The host body's vector of the host index; the zero vector for held data.
    Vector3 getVector(int i) const;
    Line getEdgeLine(int i) const;
    Line getFaceEdgeLine(int face, int k) const;
    Line getEdgeLine(const Edge& edge) const;
    // The face's outline with its holes (holes of fewer than three vertices dropped), straight
    // edges, repeated vertices removed.
    void getFacePolygon(int face, CadPolygon& polygon) const;
    // The points where the edges cross the plane, last edge first; the number the list kept.
    int intersectPlane(const Plane& plane, List<InterPoint>& list, double tolerance) const;
    // The polygons of the faces lying in the plane (levelled into plan with level), last face first;
    // the number appended to the list, which owns them.
    int collectPlaneFaces(const Plane& plane, PolyList& list, bool level, double tolerance) const;
    // Clears marks to the vertex count and sets each vertex's mark to 1, then to 0 for each vertex that
    // starts an edge of a face's hole (an entry after the face's first contour break); edges whose first
    // vertex lies outside the body's vertices mark nothing. The number of vertices marked 0.
    int markHoleVertices(std::vector<char>& marks) const;

    const std::shared_ptr<Data>& getData() const { return data; }
    FinishLookup* getFinishLookup() const { return lookup; }

private:
    std::shared_ptr<ModelerAPI::Body> host;
    std::shared_ptr<Data> data;
    FinishLookup* lookup = nullptr;
};

// Turns the component records of one host body into held data: every polygon in order, each edge and
// vertex once in the order of first use (merged by host index), vertices transformed. The records'
// counts and indices are checked against what the host answers: a count below 1, a polygon edge
// range starting below 1, an edge or vertex number outside the body's counts, or a record the host
// refuses fails the build (the body has no lists).
class Builder {
public:
    Builder(const hostapi::BodyComponent& body, Body::Data& target);
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    // Leaves its index lists to the next builder on this thread.
    ~Builder();

    bool build();
    bool addPolygon(std::int32_t polygon);
    // The target's signed edge number of the host's signed edge; INT_MAX on a host error or an edge
    // outside the body's edge count. Every polygon edge asks, and most edges were added before.
    std::int32_t addEdge(std::int32_t edge) {
        // Edge numbers lie within the body's edge count (which also refuses the magnitude of the least
        // 32-bit value).
        const std::int64_t m = edge < 0 ? -std::int64_t(edge) : std::int64_t(edge);
        if (m > body.edgeCount)
            return INT_MAX;
        std::int32_t number = std::size_t(m) < edgeLinks.size() ? edgeLinks[std::size_t(m)] : 0;
        if (number == 0 && (number = readEdge(std::int32_t(m))) == 0)
            return INT_MAX;
        return edge < 0 ? -number : number;
    }
    // The target's 0-based vertex of the host's vertex; INT_MAX on a host error or a vertex outside
    // the body's vertex count.
    std::int32_t addVertex(std::int32_t vertex) {
        if (vertex < 1 || vertex > body.vertexCount)
            return INT_MAX;
        return vertexOf(vertex);
    }

private:
    // The edge of the host's unsigned edge number m read and added: its number in the target, 0 on a
    // host error or an end outside the body's vertex count.
    std::int32_t readEdge(std::int32_t m);
    // The vertex read and added: its 0-based index in the target, INT_MAX on a host error.
    std::int32_t readVertex(std::int32_t vertex);
    // addVertex while building (the body's vertex count is at least 1).
    std::int32_t vertexOf(std::int32_t vertex);
    // One component into scratch, as readComponent reads it, through the request area taken when the
    // builder is made (the host's table stays the same while a body is read).
    hostapi::Result read(std::int32_t type, std::int32_t index);

    const hostapi::BodyComponent& body;
    Body::Data& target;
    // Host index -> index in the target (signed edge number for edges), 0 where not yet added. Grown
    // only to indices the host has answered, so a count the host cannot back allocates nothing.
    std::vector<std::int32_t> edgeLinks;
    std::vector<std::int32_t> vertexLinks;
    // vertexLinks' last index, at most the body's vertex count: a vertex up to it has its link.
    std::uint32_t vertexLinkTop = 0;
    // The normal vectors read so far by unsigned host index (polygons facing the same or the opposite
    // way share one), grown to at most twice the largest index the host has answered.
    std::vector<hostapi::Vector3D> normals;
    std::vector<char> normalRead;
    // The one record every read fills (readComponent clears the part it reads first); each step
    // copies what it needs out of it before the next read.
    hostapi::Component3D scratch;
    hostapi::RequestServices* requests; // the host's request area; null without one (nothing is built)
    Matrix4x4 transform;
    bool identity = false;
};

// Reads one host 3D component (type, 1-based index) into the record's part of that type, cleared
// first; its other parts are left as they were.
hostapi::Result readComponent(hostapi::Component3D& component, std::int32_t type, std::int32_t index);

} // namespace kestrova
