#include "libraryparts/Body.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Src/Environment/ContainerErrors.h"
#include "Src/Environment/HostRequests.h"
#include "elements/FinishLookup.h"
#include "geometry/CadPolygon.h"
#include "geometry/Leveller.h"
#include "geometry/Plane.h"
#include "model/Finish.h"
#include "model/Pen.h"

namespace kestrova {

namespace {

template <class List> const typename List::value_type& heldAt(const List& list, int i) {
    if (i < 0 || std::size_t(i) >= list.size())
        throwSubscriptError();
    return list[std::size_t(i)];
}

Pen penOf(std::int32_t index) {
    return Pen(AttributeLink(AttributeIndex(std::int16_t(index)), Pen::TypeCode));
}

void finishOf(FinishLookup* lookup, const AttributeIndex& index, Finish& finish) {
    if (lookup)
        lookup->lookupFinish(finish, index.index);
    else
        finish = Finish();
}

constexpr double PolygonTolerance = 0.00001;

// The counts and ranges of the host's records are trusted only as far as its records answer: the
// builder reserves no more than this up front, and a longer list grows as its records are read.
constexpr std::int64_t ReserveLimit = 1 << 16;

template <class List> void reserveAtMost(List& list, std::int64_t count) {
    list.reserve(std::size_t(std::clamp<std::int64_t>(count, 0, ReserveLimit)));
}

// |value| in 64 bits, so that the least 32-bit value has one.
std::int64_t magnitude(std::int32_t value) {
    return value < 0 ? -std::int64_t(value) : std::int64_t(value);
}

// The first contour break in [entry, end), or end: four entries to a compare where the processor has
// SSE2 (most faces have a few entries and no break).
const std::int32_t* firstBreak(const std::int32_t* entry, const std::int32_t* end) {
#if defined(__SSE2__)
    const __m128i breaks = _mm_set1_epi32(INT_MAX);
    for (; end - entry >= 4; entry += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entry));
        if (const int hit = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, breaks))))
            return entry + std::countr_zero(unsigned(hit));
    }
#endif
    while (entry != end && *entry != INT_MAX)
        ++entry;
    return entry;
}

// Sets the type and index and clears the part of that type. Only the record of the type asked for is
// answered, so only it is cleared: the others are large (a body record holds its matrix) and a read
// is made per polygon, edge and vertex.
void askComponent(hostapi::Component3D& component, std::int32_t type, std::int32_t index) {
    component.type = type;
    component.index = index;
    switch (type) {
    case hostapi::component3d::Body:
        component.body = {};
        break;
    case hostapi::component3d::Polygon:
        component.polygon = {};
        break;
    case hostapi::component3d::PolygonEdge:
        component.polygonEdge = {};
        break;
    case hostapi::component3d::Edge:
        component.edge = {};
        break;
    case hostapi::component3d::Vertex:
        component.vertex = {};
        break;
    case hostapi::component3d::Vector:
        component.vector = {};
        break;
    default:
        break;
    }
}

// The lists of bodies freed on this thread, emptied, with their blocks: the next body read takes
// them, so that a model freed and read again on every update takes no new memory and touches no
// pages the system has taken back. One block per list: a freed list replaces the kept one only when
// it is larger, and a read takes what is kept, so no more than the largest body freed since the last
// read is held. The builder's index lists are kept the same way.
struct BodyBlocks {
    std::vector<Face::Data> faces;
    std::vector<Edge::Data> edges;
    std::vector<hostapi::Coord3D> vertices;
    std::vector<std::int32_t> entries;
    std::vector<std::int32_t> edgeLinks;
    std::vector<std::int32_t> vertexLinks;
    std::vector<hostapi::Vector3D> normals;
    std::vector<char> normalRead;

    ~BodyBlocks();
};

// Kept and cleared lists are not walked element by element.
static_assert(std::is_trivially_destructible_v<Face::Data> && std::is_trivially_destructible_v<Edge::Data> &&
              std::is_trivially_destructible_v<hostapi::Coord3D>);

// Set once the thread's blocks are gone (a body freed while the thread ends then frees its own).
thread_local bool blocksGone = false;

BodyBlocks::~BodyBlocks() {
    blocksGone = true;
}

BodyBlocks* bodyBlocks() {
    if (blocksGone)
        return nullptr;
    thread_local BodyBlocks blocks;
    return &blocks;
}

template <class T> void keepBlock(std::vector<T>& kept, std::vector<T>& freed) noexcept {
    freed.clear();
    if (freed.capacity() > kept.capacity())
        kept.swap(freed);
}

// Only an empty list takes the kept block (whose elements were cleared when it was kept).
template <class T> void takeBlock(std::vector<T>& list, std::vector<T>& kept) noexcept {
    if (list.empty() && kept.capacity() > list.capacity())
        list.swap(kept);
}

void keepBlocks(BodyData& data) noexcept {
    if (data.faces.capacity() == 0 && data.edges.capacity() == 0 && data.vertices.capacity() == 0 &&
        data.entries.capacity() == 0)
        return;
    if (BodyBlocks* blocks = bodyBlocks()) {
        keepBlock(blocks->faces, data.faces);
        keepBlock(blocks->edges, data.edges);
        keepBlock(blocks->vertices, data.vertices);
        keepBlock(blocks->entries, data.entries);
    }
}

} // namespace

hostapi::Result readComponent(hostapi::Component3D& component, std::int32_t type, std::int32_t index) {
    askComponent(component, type, index);
    return host::request(hostapi::Family::Model3D, hostapi::code::Component3D, &component);
}

// ---- SimpleFace ----

int SimpleFace::getVertexCount() const {
    return host ? host->GetVertexNum() : int(data->vertices.size());
}

int SimpleFace::getVertexIndex(int i) const {
    return host ? host->GetVertexIndex(i + 1) - 1 : heldAt(data->vertices, i);
}

Vector3 SimpleFace::getVertexNormal(int i) const {
    if (!host)
        return Vector3();
    const ModelerAPI::Vector v = host->GetNormalVectorByVertex(i + 1);
    return Vector3(v.x, v.y, v.z);
}

// ---- Edge ----

std::int32_t Edge::hostStatus() const {
    return (host->IsInvisible() ? 1 : 0) + (host->IsCurved() ? 2 : 0);
}

int Edge::getPolygonIndex1() const {
    if (host)
        return host->GetPolygonIndex1() == 0 ? INT_MAX : host->GetPolygonIndex1() - 1;
    return data.polygon1;
}

int Edge::getPolygonIndex2() const {
    if (host)
        return host->GetPolygonIndex2() == 0 ? INT_MAX : host->GetPolygonIndex2() - 1;
    return data.polygon2;
}

Pen Edge::getPen() const {
    return penOf(host ? host->GetColorIndex() : data.pen.index);
}

// ---- Face ----

Face::Face(const ModelerAPI::Body& body, int index, FinishLookup* lookup)
    : host(std::make_shared<ModelerAPI::Polygon>()), lookup(lookup) {
    body.GetPolygon(index + 1, host.get());
    if (host->GetNormalVectorIndex() >= 1) {
        ModelerAPI::Vector v;
        body.GetVector(host->GetNormalVectorIndex(), &v);
        hostNormal = Vector3(v.x, v.y, v.z);
    }
}

const Face::Data& Face::held() const {
    return body->faces[std::size_t(index)];
}

const Face::Data* Face::getData() const {
    return host ? nullptr : &held();
}

bool Face::isInvisible() const {
    return host ? host->IsInvisible() : (held().status & 1) != 0;
}

bool Face::isCurved() const {
    return host ? host->IsCurved() : (held().status & 2) != 0;
}

bool Face::isComplex() const {
    return host ? host->IsComplex() : (held().status & 48) != 0;
}

std::int32_t Face::getStatus() const {
    if (host)
        return (host->IsInvisible() ? 1 : 0) + (host->IsCurved() ? 2 : 0) + (host->IsComplex() ? 48 : 0);
    return held().status;
}

Vector3 Face::getNormal() const {
    if (host)
        return hostNormal;
    const hostapi::Vector3D& normal = held().normal;
    return Vector3(normal.x, normal.y, normal.z);
}

AttributeIndex Face::getMaterialIndex() const {
    return host ? AttributeIndex(std::int16_t(host->GetMaterialIndex())) : held().material;
}

void Face::getMaterial(Finish& finish) const {
    finishOf(lookup, getMaterialIndex(), finish);
}

int Face::getEdgeCount() const {
    return host ? host->GetEdgeNum() : held().entryCount;
}

int Face::getEdgeIndex(int k, bool isSigned) const {
    std::int32_t entry;
    if (host) {
        entry = host->GetEdgeIndex(k + 1);
        if (entry == 0)
            return INT_MAX; // the contour break
    } else {
        const Data& face = held();
        const std::size_t at = std::size_t(face.firstEntry) + std::size_t(k);
        if (k < 0 || k >= face.entryCount || at >= body->entries.size())
            throwSubscriptError();
        entry = body->entries[at];
    }
    return isSigned || entry == INT_MAX ? entry : std::abs(entry) - 1;
}

int Face::countZeroEntries() const {
    int zeros = 0;
    for (int k = 0, n = getEdgeCount(); k < n; ++k)
        zeros += getEdgeIndex(k, true) == 0 ? 1 : 0;
    return zeros;
}

int Face::getFacetCount() const {
    if (host)
        return host->GetConvexPolygonNum();
    const Data::FacetList* facets = body->facetsOf(held());
    return facets ? int(facets->size()) : 0;
}

SimpleFace Face::getFacet(int i) const {
    if (host) {
        auto facet = std::make_shared<ModelerAPI::ConvexPolygon>();
        host->GetConvexPolygon(i + 1, facet.get());
        return SimpleFace(facet);
    }
    const Data::FacetList* facets = body->facetsOf(held());
    if (!facets)
        throwOutOfRange();
    return *heldAt(*facets, i);
}

CadPoint Face::getTextureCoordinate(const CadPoint& point) const {
    if (!host)
        return CadPoint();
    const ModelerAPI::Vertex v{point.x, point.y, point.z};
    ModelerAPI::TextureCoordinate t;
    host->GetTextureCoordinate(&v, &t);
    return CadPoint(t.u, t.v, 0.0);
}

// ---- Body ----

BodyData::BodyData(int hostIndex) {
    hostapi::Component3D record;
    if (readComponent(record, hostapi::component3d::Body, hostIndex + 1) != hostapi::err::NoError)
        return;
    const hostapi::BodyComponent body = record.body;
    if (BodyBlocks* blocks = bodyBlocks()) {
        takeBlock(faces, blocks->faces);
        takeBlock(edges, blocks->edges);
        takeBlock(vertices, blocks->vertices);
        takeBlock(entries, blocks->entries);
    }
    Builder builder(body, *this);
    if (!builder.build()) {
        // Nothing half built is kept.
        keepBlocks(*this);
        *this = BodyData();
        return;
    }
    held = true;
    status = body.status;
    pen = AttributeIndex(body.pen);
    material = AttributeIndex(body.material);
    box = Cube(CadPoint(body.xMin, body.yMin, body.zMin), CadPoint(body.xMax, body.yMax, body.zMax));
}

BodyData::~BodyData() {
    keepBlocks(*this);
}

Face::Data& BodyData::addFace() {
    Face::Data& face = faces.emplace_back();
    face.firstEntry = std::int32_t(entries.size());
    held = true;
    return face;
}

void BodyData::addEdgeIndex(std::int32_t entry) {
    // Only the last face's range ends at the end of the entry list.
    if (faces.empty() || faces.back().firstEntry + faces.back().entryCount != std::int32_t(entries.size()))
        throwOutOfRange();
    entries.push_back(entry);
    ++faces.back().entryCount;
}

void BodyData::addFacet(int face, std::shared_ptr<SimpleFace> facet) {
    if (face < 0 || std::size_t(face) >= faces.size())
        throwSubscriptError();
    Face::Data& f = faces[std::size_t(face)];
    if (f.facets <= 0 || std::size_t(f.facets) > facetLists.size()) {
        facetLists.emplace_back();
        f.facets = std::int32_t(facetLists.size());
    }
    facetLists[std::size_t(f.facets - 1)].push_back(std::move(facet));
}

const Face::Data::FacetList* BodyData::facetsOf(const Face::Data& face) const {
    if (face.facets <= 0 || std::size_t(face.facets) > facetLists.size())
        return nullptr;
    return &facetLists[std::size_t(face.facets - 1)];
}

const std::int32_t* BodyData::faceEntries(const Face::Data& face) const {
    // A negative start or count wraps past the list.
    const std::size_t first = std::size_t(face.firstEntry), n = std::size_t(face.entryCount);
    if (first > entries.size() || n > entries.size() - first)
        throwSubscriptError();
    return entries.data() + first;
}

void BodyData::reverseEdges(int face) {
    const Face::Data& f = heldAt(faces, face);
    const auto first = entries.begin() + (faceEntries(f) - entries.data());
    std::reverse(first, first + f.entryCount);
}

Body::Body(const ModelerAPI::Element& element, int index, FinishLookup* lookup)
    : host(std::make_shared<ModelerAPI::Body>()), lookup(lookup) {
    element.GetBody(index + 1, host.get());
}

Body::Body(const ModelerAPI::Body& body, FinishLookup* lookup)
    : host(std::make_shared<ModelerAPI::Body>(body)), lookup(lookup) {}

std::int32_t Body::getStatus() const {
    if (host)
        return (host->IsSolidBody() ? 1 : 0) + (host->IsCurved() ? 2 : 0);
    return data ? data->status : 0;
}

bool Body::isEmpty() const {
    if (host)
        return getVertexCount(INT_MAX) == 0;
    return !data || !data->held;
}

AttributeIndex Body::getMaterialIndex() const {
    if (host)
        return AttributeIndex(std::int16_t(host->GetMaterialIndex()));
    return data ? data->material : AttributeIndex();
}

void Body::getMaterial(Finish& finish) const {
    finishOf(lookup, getMaterialIndex(), finish);
}

Pen Body::getPen() const {
    return penOf(host ? host->GetColorIndex() : data ? data->pen.index : 0);
}

Cube* Body::getBounds() const {
    if (host) {
        hostapi::Box3D box;
        host->GetBounds(&box);
        return new Cube(box);
    }
    if (!data || data->vertices.empty())
        return nullptr;
    const CadPoint last(data->vertices.back());
    auto* box = new Cube(last, last);
    for (const hostapi::Coord3D& v : data->vertices)
        box->includePoint(CadPoint(v));
    return box;
}

int Body::getFaceCount() const {
    if (host)
        return host->GetPolygonCount();
    return data ? int(data->faces.size()) : 0;
}

int Body::getVertexCount(int face) const {
    if (face != INT_MAX)
        return getFace(face).getEdgeCount();
    if (host)
        return host->GetVertexNum();
    return data ? int(data->vertices.size()) : 0;
}

int Body::getEdgeCount(int face) const {
    if (face != INT_MAX)
        return getFace(face).getEdgeCount();
    if (host)
        return host->GetEdgeNum();
    return data ? int(data->edges.size()) : 0;
}

Face Body::getFace(int i) const {
    if (host)
        return Face(*host, i, lookup);
    if (!data || i < 0 || std::size_t(i) >= data->faces.size())
        throwSubscriptError();
    return Face(data, i, lookup);
}

Edge Body::getEdge(int i) const {
    if (host) {
        auto edge = std::make_shared<ModelerAPI::Edge>();
        host->GetEdge(i + 1, edge.get());
        return Edge(edge);
    }
    if (!data)
        throwSubscriptError();
    return Edge(heldAt(data->edges, i));
}

Edge Body::getFaceEdge(int face, int k) const {
    const int entry = getFace(face).getEdgeIndex(k, false);
    return entry == INT_MAX ? Edge() : getEdge(entry);
}

CadPoint Body::getVertex(int i) const {
    if (host) {
        ModelerAPI::Vertex v;
        host->GetVertex(i + 1, &v);
        return CadPoint(v.x, v.y, v.z);
    }
    if (!data)
        throwSubscriptError();
    return CadPoint(heldAt(data->vertices, i));
}

CadPoint Body::getFaceVertex(int face, int k) const {
    const int entry = getFace(face).getEdgeIndex(k, true);
    if (entry == INT_MAX)
        return CadPoint();
    const Edge edge = getEdge(std::abs(entry) - 1);
    return getVertex(entry < 0 ? edge.getVertexIndex2() : edge.getVertexIndex1());
}

Vector3 Body::getVector(int i) const {
    if (!host)
        return Vector3();
    ModelerAPI::Vector v;
    host->GetVector(i, &v);
    return Vector3(v.x, v.y, v.z);
}

Line Body::getEdgeLine(const Edge& edge) const {
    return Line(getVertex(edge.getVertexIndex1()), getVertex(edge.getVertexIndex2()));
}

Line Body::getEdgeLine(int i) const {
    return getEdgeLine(getEdge(i));
}

Line Body::getFaceEdgeLine(int face, int k) const {
    return getEdgeLine(getFaceEdge(face, k));
}

void Body::getFacePolygon(int face, CadPolygon& polygon) const {
    polygon.clear(true, false);
    const Face f = getFace(face);
    const int count = f.getEdgeCount();
    CadPolygon* contour = &polygon;
    auto finish = [&] {
        if (contour == &polygon)
            return;
        if (contour->isValid(false, PolygonTolerance))
            polygon.addHole(contour);
        else
            delete contour;
        contour = nullptr;
    };
    for (int k = 0; k < count; ++k) {
        const int entry = f.getEdgeIndex(k, true);
        if (entry != INT_MAX) {
            const Edge edge = getEdge(std::abs(entry) - 1);
            const CadPoint v = getVertex(entry < 0 ? edge.getVertexIndex2() : edge.getVertexIndex1());
            contour->push_back(new PolyPoint(v, 0.0, 0));
        }
        if (entry == INT_MAX || k + 1 == count) {
            finish();
            if (k + 1 < count) {
                contour = new CadPolygon(5, 0, true);
                contour->setFlag(true);
            }
        }
    }
    polygon.removeRepeatedVertices(PolygonTolerance);
    for (int h = 0; h < polygon.getHoleCount(); ++h)
        polygon.getHole(h)->removeRepeatedVertices(PolygonTolerance);
}

int Body::intersectPlane(const Plane& plane, List<InterPoint>& list, double tolerance) const {
    int kept = 0;
    for (int i = getEdgeCount(INT_MAX) - 1; i >= 0; --i) {
        const Line line = getEdgeLine(i);
        InterPoint* point = plane.intersectLine(line, tolerance);
        if (!point)
            continue;
        if (list.isFiltered(0))
            point->firstCode = line.classifyPoint(*point, tolerance);
        if (list.addPoint(point))
            ++kept;
    }
    return kept;
}

int Body::collectPlaneFaces(const Plane& plane, PolyList& list, bool level, double tolerance) const {
    int appended = 0;
    for (int f = getFaceCount() - 1; f >= 0; --f) {
        if (getVertexCount(f) == 0)
            continue;
        // Only faces turned along the plane's normal: a face lying in the plane but facing the other
        // way is the other side of the body.
        const Vector3 normal = getFace(f).getNormal();
        if (!normal.isParallel(plane.getNormal(), tolerance) || normal.dot(plane.getNormal()) <= 0.0)
            continue;
        if (plane.classifyPoint(getFaceVertex(f, 0), tolerance) != 4)
            continue;
        auto* polygon = new CadPolygon();
        getFacePolygon(f, *polygon);
        if (polygon->getVertexCount() == 0) {
            delete polygon;
            continue;
        }
        if (level)
            Leveller(plane.getNormal(), 0.0, PolygonTolerance).levelPolygon(*polygon);
        list.append(polygon);
        ++appended;
    }
    return appended;
}

int Body::markHoleVertices(std::vector<char>& marks) const {
    const int count = getVertexCount(INT_MAX);
    marks.assign(std::size_t(std::max(count, 0)), 1);
    // A mark is 1 until it is cleared, so adding it before clearing it counts each vertex once.
    int holes = 0;
    const auto mark = [&](int vertex) {
        if (vertex >= 0 && vertex < count) {
            holes += marks[std::size_t(vertex)];
            marks[std::size_t(vertex)] = 0;
        }
    };
    if (host || !data) {
        for (int f = getFaceCount() - 1; f >= 0; --f) {
            const Face face = getFace(f);
            bool inHole = false;
            for (int k = 0, n = face.getEdgeCount(); k < n; ++k) {
                const int edge = face.getEdgeIndex(k, false);
                if (edge == INT_MAX)
                    inHole = true;
                else if (inHole)
                    mark(getEdge(edge).getVertexIndex1());
            }
        }
        return holes;
    }
    // Held data: straight over the entry list, face by face, the lists in locals (a mark written
    // through a char pointer would make every member be loaded again).
    const std::int32_t* const all = data->entries.data();
    const std::size_t total = data->entries.size();
    const Edge::Data* const edges = data->edges.data();
    const std::size_t edgeCount = data->edges.size();
    char* const out = marks.data();
    for (auto f = data->faces.rbegin(); f != data->faces.rend(); ++f) {
        // As faceEntries: a negative start or count wraps past the list.
        const std::size_t first = std::size_t(f->firstEntry), n = std::size_t(f->entryCount);
        if (first > total || n > total - first)
            throwSubscriptError();
        const std::int32_t* const end = all + first + n;
        // Entries up to the first contour break are the outline.
        for (const std::int32_t* entry = firstBreak(all + first, end); entry != end; ++entry) {
            if (*entry == INT_MAX)
                continue;
            const std::size_t edge = std::size_t(magnitude(*entry) - 1);
            if (edge >= edgeCount)
                throwSubscriptError();
            const int vertex = edges[edge].vertex1;
            if (vertex >= 0 && vertex < count) {
                holes += out[vertex];
                out[vertex] = 0;
            }
        }
    }
    return holes;
}

// ---- Builder ----

Builder::Builder(const hostapi::BodyComponent& body, Body::Data& target)
    : body(body), target(target), requests(host::area(&hostapi::ServiceTable::requests)), transform(body.transform) {
    if (BodyBlocks* blocks = bodyBlocks()) {
        takeBlock(edgeLinks, blocks->edgeLinks);
        takeBlock(vertexLinks, blocks->vertexLinks);
        takeBlock(normals, blocks->normals);
        takeBlock(normalRead, blocks->normalRead);
    }
}

Builder::~Builder() {
    if (BodyBlocks* blocks = bodyBlocks()) {
        keepBlock(blocks->edgeLinks, edgeLinks);
        keepBlock(blocks->vertexLinks, vertexLinks);
        keepBlock(blocks->normals, normals);
        keepBlock(blocks->normalRead, normalRead);
    }
}

hostapi::Result Builder::read(std::int32_t type, std::int32_t index) {
    askComponent(scratch, type, index);
    return requests->request(hostapi::Family::Model3D, hostapi::code::Component3D, &scratch);
}

// The polygons, their edges and their vertices are read in one frame.
[[gnu::flatten]] bool Builder::build() {
    // Without the host's request area every read would be refused, the first polygon's included.
    if (!requests || body.polygonCount <= 0 || body.edgeCount <= 0 || body.vertexCount <= 0)
        return false;
    identity = transform == Matrix4x4();
    reserveAtMost(target.faces, body.polygonCount);
    reserveAtMost(target.edges, body.edgeCount);
    reserveAtMost(target.vertices, body.vertexCount);
    // A closed body uses each edge on two faces, and a face ends its contours with one break each.
    reserveAtMost(target.entries, 2 * std::int64_t(body.edgeCount) + body.polygonCount);
    edgeLinks.assign(std::size_t(std::clamp<std::int64_t>(std::int64_t(body.edgeCount) + 1, 0, ReserveLimit)), 0);
    vertexLinks.assign(std::size_t(std::clamp<std::int64_t>(std::int64_t(body.vertexCount) + 1, 0, ReserveLimit)), 0);
    vertexLinkTop = std::uint32_t(vertexLinks.size() - 1);
    edgeLinks[0] = INT_MAX; // a polygon edge of 0 is the contour break
    // A count beyond the polygons the host holds ends at the first one it refuses.
    for (std::int64_t p = 1; p <= body.polygonCount; ++p)
        if (!addPolygon(std::int32_t(p)))
            return false;
    return true;
}

// A polygon reads its edges and their vertices as it meets them.
bool Builder::addPolygon(std::int32_t p) {
    hostapi::Component3D& record = scratch;
    if (read(hostapi::component3d::Polygon, p) != hostapi::err::NoError)
        return false;
    const hostapi::PolygonComponent polygon = record.polygon;
    const std::int64_t first = polygon.firstPolygonEdge, last = polygon.lastPolygonEdge;
    if (last < first)
        return true;
    // Polygon edges count from 1; the range is read one record at a time, so it ends at the first
    // record the host refuses.
    if (first < 1)
        return false;
    const std::int64_t normalIndex = magnitude(polygon.normalIndex);
    if (normalIndex > INT_MAX)
        return false;
    const std::size_t n = std::size_t(normalIndex);
    if (n >= normalRead.size() || !normalRead[n]) {
        if (read(hostapi::component3d::Vector, std::int32_t(normalIndex)) != hostapi::err::NoError)
            return false;
        if (normalRead.size() <= n) {
            // Grown in steps that at least double, so that reading the normals one after the other
            // does not grow the lists on each one.
            const std::size_t size = std::max(n + 1, 2 * normalRead.size());
            normalRead.resize(size, 0);
            normals.resize(size);
        }
        normals[n] = {record.vector.x, record.vector.y, record.vector.z};
        normalRead[n] = 1;
    }
    hostapi::Vector3D normal = normals[n];
    if (polygon.normalIndex < 0)
        normal = {normal.x * -1.0, normal.y * -1.0, normal.z * -1.0};
    // The face's entries are the last of the entry list while its polygon edges are read; a failed
    // read fails the whole build, so its count is set once they are all read.
    const std::size_t face = target.faces.size();
    {
        Face::Data& f = target.addFace();
        f.normal = normal;
        f.hostPolygon = p;
        f.status = polygon.status;
        f.material = AttributeIndex(polygon.material);
    }
    // A host call may change whatever the builder can reach, so members read in the loop would be
    // loaded again after every read: what it needs stays in locals, the edge links refreshed after
    // an edge is added (which may grow them).
    hostapi::RequestServices* const area = requests;
    const std::uint64_t edgeCount = std::uint64_t(body.edgeCount);
    std::vector<std::int32_t>& entries = target.entries;
    const std::int32_t* links = edgeLinks.data();
    std::uint64_t linkCount = edgeLinks.size();
    for (std::int64_t i = first; i <= last; ++i) {
        record.type = hostapi::component3d::PolygonEdge;
        record.index = std::int32_t(i);
        record.polygonEdge = {};
        if (area->request(hostapi::Family::Model3D, hostapi::code::Component3D, &record) != hostapi::err::NoError)
            return false;
        const std::int32_t e = record.polygonEdge.edge;
        // As addEdge: within the body's edge count, the link of an edge added before. The links never
        // reach past the edge count, so an edge they hold is within it; link 0 holds the contour
        // break. The sign as a mask (all ones below 0) gives the magnitude and the entry's sign
        // without branches.
        const std::uint32_t sign = std::uint32_t(e >> 31);
        const std::uint64_t m = (std::uint32_t(e) ^ sign) - sign;
        std::int32_t number = 0;
        if (m < linkCount)
            number = links[m];
        else if (m > edgeCount)
            return false;
        if (number == 0) {
            number = readEdge(std::int32_t(m));
            if (number == 0)
                return false;
            links = edgeLinks.data();
            linkCount = edgeLinks.size();
        }
        const std::int32_t entry = std::int32_t((std::uint32_t(number) ^ sign) - sign);
        entries.push_back(entry);
    }
    target.faces[face].entryCount = std::int32_t(last - first + 1);
    return true;
}

std::int32_t Builder::readEdge(std::int32_t m) {
    hostapi::Component3D& record = scratch;
    if (read(hostapi::component3d::Edge, m) != hostapi::err::NoError)
        return 0;
    const hostapi::EdgeComponent edge = record.edge;
    // As addVertex for each end in turn (both are asked for before a failure is answered).
    const std::int32_t a = vertexOf(edge.vertex1);
    const std::int32_t b = vertexOf(edge.vertex2);
    if (a == INT_MAX || b == INT_MAX)
        return 0;
    std::vector<Edge::Data>& edges = target.edges;
    const std::int32_t number = std::int32_t(edges.size()) + 1;
    if (edgeLinks.size() <= std::size_t(m))
        edgeLinks.resize(std::size_t(m) + 1, 0);
    edgeLinks[std::size_t(m)] = number;
    edges.push_back({edge.status, a, b, INT_MAX, INT_MAX, AttributeIndex(edge.pen)});
    return number;
}

std::int32_t Builder::vertexOf(std::int32_t v) {
    // Below the links' top, v is within the vertex count and has its link: one unsigned comparison.
    const std::uint32_t at = std::uint32_t(v) - 1u;
    if (at < vertexLinkTop) {
        if (const std::int32_t linked = vertexLinks[std::size_t(at) + 1])
            return linked - 1;
    } else if (at >= std::uint32_t(body.vertexCount)) {
        return INT_MAX;
    }
    return readVertex(v);
}

std::int32_t Builder::readVertex(std::int32_t v) {
    hostapi::Component3D& record = scratch;
    if (read(hostapi::component3d::Vertex, v) != hostapi::err::NoError)
        return INT_MAX;
    const std::int32_t index = std::int32_t(target.vertices.size());
    if (std::uint32_t(v) > vertexLinkTop) {
        vertexLinks.resize(std::size_t(v) + 1, 0);
        vertexLinkTop = std::uint32_t(v);
    }
    vertexLinks[std::size_t(v)] = index + 1;
    if (identity) {
        target.vertices.push_back({record.vertex.x, record.vertex.y, record.vertex.z});
    } else {
        CadPoint point(record.vertex);
        point.transform4(transform);
        target.vertices.push_back({point.x, point.y, point.z});
    }
    return index;
}

} // namespace kestrova
