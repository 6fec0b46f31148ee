#include "libraryparts/Body.h"

#include <algorithm>
#include <cstdlib>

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

std::int32_t withSign(std::int32_t value, std::int32_t sign) {
    return sign < 0 ? -std::abs(value) : std::abs(value);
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

} // namespace

hostapi::Result readComponent(hostapi::Component3D& component, std::int32_t type, std::int32_t index) {
    // Only the record of the type asked for is answered, so only it is cleared: the others are
    // large (a body record holds its matrix) and a read is made per polygon, edge and vertex.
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

std::int32_t Edge::getStatus() const {
    if (host)
        return (host->IsInvisible() ? 1 : 0) + (host->IsCurved() ? 2 : 0);
    return data ? data->status : 0;
}

int Edge::getVertexIndex1() const {
    return host ? host->GetVertexIndex1() - 1 : data ? data->vertex1 : 0;
}

int Edge::getVertexIndex2() const {
    return host ? host->GetVertexIndex2() - 1 : data ? data->vertex2 : 0;
}

int Edge::getPolygonIndex1() const {
    if (host)
        return host->GetPolygonIndex1() == 0 ? INT_MAX : host->GetPolygonIndex1() - 1;
    return data ? data->polygon1 : INT_MAX;
}

int Edge::getPolygonIndex2() const {
    if (host)
        return host->GetPolygonIndex2() == 0 ? INT_MAX : host->GetPolygonIndex2() - 1;
    return data ? data->polygon2 : INT_MAX;
}

Pen Edge::getPen() const {
    return penOf(host ? host->GetColorIndex() : data ? data->pen.index : 0);
}

// ---- Face ----

void Face::Data::reverseEdges() {
    std::reverse(edges->begin(), edges->end());
}

void Face::Data::addFacet(std::shared_ptr<SimpleFace> facet) {
    if (!facets)
        facets = std::make_shared<FacetList>();
    facets->push_back(std::move(facet));
}

Face::Face(const ModelerAPI::Body& body, int index, FinishLookup* lookup)
    : host(std::make_shared<ModelerAPI::Polygon>()), lookup(lookup) {
    body.GetPolygon(index + 1, host.get());
    if (host->GetNormalVectorIndex() >= 1) {
        ModelerAPI::Vector v;
        body.GetVector(host->GetNormalVectorIndex(), &v);
        hostNormal = Vector3(v.x, v.y, v.z);
    }
}

bool Face::isInvisible() const {
    return host ? host->IsInvisible() : (data->status & 1) != 0;
}

bool Face::isCurved() const {
    return host ? host->IsCurved() : (data->status & 2) != 0;
}

bool Face::isComplex() const {
    return host ? host->IsComplex() : (data->status & 48) != 0;
}

std::int32_t Face::getStatus() const {
    if (host)
        return (host->IsInvisible() ? 1 : 0) + (host->IsCurved() ? 2 : 0) + (host->IsComplex() ? 48 : 0);
    return data->status;
}

Vector3 Face::getNormal() const {
    return host ? hostNormal : data->normal;
}

AttributeIndex Face::getMaterialIndex() const {
    return host ? AttributeIndex(std::int16_t(host->GetMaterialIndex())) : data->material;
}

void Face::getMaterial(Finish& finish) const {
    finishOf(lookup, getMaterialIndex(), finish);
}

int Face::getEdgeCount() const {
    return host ? host->GetEdgeNum() : int(data->edges->size());
}

int Face::getEdgeIndex(int k, bool isSigned) const {
    std::int32_t entry;
    if (host) {
        entry = host->GetEdgeIndex(k + 1);
        if (entry == 0)
            return INT_MAX; // the contour break
    } else {
        entry = heldAt(*data->edges, k);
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
    return data->facets ? int(data->facets->size()) : 0;
}

SimpleFace Face::getFacet(int i) const {
    if (host) {
        auto facet = std::make_shared<ModelerAPI::ConvexPolygon>();
        host->GetConvexPolygon(i + 1, facet.get());
        return SimpleFace(facet);
    }
    if (!data->facets)
        throwOutOfRange();
    return *heldAt(*data->facets, i);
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

Body::Data::Data(int hostIndex) {
    hostapi::Component3D record;
    if (readComponent(record, hostapi::component3d::Body, hostIndex + 1) != hostapi::err::NoError)
        return;
    const hostapi::BodyComponent body = record.body;
    Builder builder(body, *this);
    if (!builder.build()) {
        faces.reset();
        edges.reset();
        vertices.reset();
        return;
    }
    status = body.status;
    pen = AttributeIndex(body.pen);
    material = AttributeIndex(body.material);
    box = Cube(CadPoint(body.xMin, body.yMin, body.zMin), CadPoint(body.xMax, body.yMax, body.zMax));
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
    return !data || !data->faces;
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
    if (!data || !data->vertices || data->vertices->empty())
        return nullptr;
    const CadPoint& last = *data->vertices->back();
    auto* box = new Cube(last, last);
    for (const auto& v : *data->vertices)
        box->includePoint(*v);
    return box;
}

int Body::getFaceCount() const {
    if (host)
        return host->GetPolygonCount();
    return data && data->faces ? int(data->faces->size()) : 0;
}

int Body::getVertexCount(int face) const {
    if (face != INT_MAX)
        return getFace(face).getEdgeCount();
    if (host)
        return host->GetVertexNum();
    return data && data->vertices ? int(data->vertices->size()) : 0;
}

int Body::getEdgeCount(int face) const {
    if (face != INT_MAX)
        return getFace(face).getEdgeCount();
    if (host)
        return host->GetEdgeNum();
    return data && data->edges ? int(data->edges->size()) : 0;
}

Face Body::getFace(int i) const {
    if (host)
        return Face(*host, i, lookup);
    if (!data || !data->faces)
        throwSubscriptError();
    return Face(heldAt(*data->faces, i), lookup);
}

Edge Body::getEdge(int i) const {
    if (host) {
        auto edge = std::make_shared<ModelerAPI::Edge>();
        host->GetEdge(i + 1, edge.get());
        return Edge(edge);
    }
    if (!data || !data->edges)
        throwSubscriptError();
    return Edge(heldAt(*data->edges, i));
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
    if (!data || !data->vertices)
        throwSubscriptError();
    return *heldAt(*data->vertices, i);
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

// ---- Builder ----

Builder::Builder(const hostapi::BodyComponent& body, Body::Data& target)
    : body(body), target(target), transform(body.transform) {}

bool Builder::build() {
    if (body.polygonCount <= 0 || body.edgeCount <= 0 || body.vertexCount <= 0)
        return false;
    identity = transform == Matrix4x4();
    target.faces = std::make_shared<Body::Data::FaceList>();
    target.edges = std::make_shared<Body::Data::EdgeList>();
    target.vertices = std::make_shared<Body::Data::VertList>();
    reserveAtMost(*target.faces, body.polygonCount);
    reserveAtMost(*target.edges, body.edgeCount);
    reserveAtMost(*target.vertices, body.vertexCount);
    edgeLinks.assign(std::size_t(std::clamp<std::int64_t>(std::int64_t(body.edgeCount) + 1, 0, ReserveLimit)), 0);
    vertexLinks.assign(std::size_t(std::clamp<std::int64_t>(std::int64_t(body.vertexCount) + 1, 0, ReserveLimit)), 0);
    // A count beyond the polygons the host holds ends at the first one it refuses.
    for (std::int64_t p = 1; p <= body.polygonCount; ++p)
        if (!addPolygon(std::int32_t(p)))
            return false;
    return true;
}

bool Builder::addPolygon(std::int32_t p) {
    hostapi::Component3D& record = scratch;
    if (readComponent(record, hostapi::component3d::Polygon, p) != hostapi::err::NoError)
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
        if (readComponent(record, hostapi::component3d::Vector, std::int32_t(normalIndex)) != hostapi::err::NoError)
            return false;
        if (normalRead.size() <= n) {
            normalRead.resize(n + 1, false);
            normals.resize(n + 1);
        }
        normals[n] = Vector3(record.vector.x, record.vector.y, record.vector.z);
        normalRead[n] = true;
    }
    Vector3 normal = normals[n];
    if (polygon.normalIndex < 0)
        normal = normal * -1.0;
    const std::int64_t facesLeft = std::int64_t(body.polygonCount) - std::int64_t(target.faces->size());
    std::shared_ptr<Face::Data> face = faceBlocks.make(facesLeft, entryBlocks.make(facesLeft));
    face->normal = normal;
    face->hostPolygon = p;
    face->status = polygon.status;
    face->material = AttributeIndex(polygon.material);
    reserveAtMost(*face->edges, last - first + 1);
    target.faces->push_back(face);
    for (std::int64_t i = first; i <= last; ++i) {
        if (readComponent(record, hostapi::component3d::PolygonEdge, std::int32_t(i)) != hostapi::err::NoError)
            return false;
        const std::int32_t e = record.polygonEdge.edge;
        std::int32_t entry = INT_MAX;
        if (e != 0) {
            entry = addEdge(e);
            if (entry == INT_MAX)
                return false;
        }
        face->addEdgeIndex(entry);
    }
    return true;
}

std::int32_t Builder::readEdge(std::int32_t m, std::int32_t e) {
    hostapi::Component3D& record = scratch;
    if (readComponent(record, hostapi::component3d::Edge, m) != hostapi::err::NoError)
        return INT_MAX;
    const hostapi::EdgeComponent edge = record.edge;
    const std::int32_t a = addVertex(edge.vertex1);
    const std::int32_t b = addVertex(edge.vertex2);
    if (a == INT_MAX || b == INT_MAX)
        return INT_MAX;
    const std::int32_t number = std::int32_t(target.edges->size()) + 1;
    const std::int32_t result = withSign(number, e);
    if (edgeLinks.size() <= std::size_t(m))
        edgeLinks.resize(std::size_t(m) + 1, 0);
    edgeLinks[std::size_t(m)] = number;
    Edge::Data data;
    data.status = edge.status;
    data.pen = AttributeIndex(edge.pen);
    data.vertex1 = a;
    data.vertex2 = b;
    target.edges->push_back(edgeBlocks.make(std::int64_t(body.edgeCount) - std::int64_t(target.edges->size()), data));
    return result;
}

std::int32_t Builder::readVertex(std::int32_t v) {
    hostapi::Component3D& record = scratch;
    if (readComponent(record, hostapi::component3d::Vertex, v) != hostapi::err::NoError)
        return INT_MAX;
    const std::int32_t index = std::int32_t(target.vertices->size());
    if (vertexLinks.size() <= std::size_t(v))
        vertexLinks.resize(std::size_t(v) + 1, 0);
    vertexLinks[std::size_t(v)] = index + 1;
    CadPoint point(record.vertex);
    if (!identity)
        point.transform4(transform);
    target.vertices->push_back(
        vertexBlocks.make(std::int64_t(body.vertexCount) - std::int64_t(target.vertices->size()), point));
    return index;
}

} // namespace kestrova
