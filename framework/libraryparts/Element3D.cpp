/*
 * Gathers an element's bodies from one of three sources and answers geometry questions by asking
 * those bodies in turn. Each constructor fills one source; getBodyCount and getBody choose between
 * them in the same order, and the sums, box and plane operations rest on these two, so a new
 * source must be added to both. Body data read from the host is complete when its constructor
 * ends, while bodies of a model element are made on request and kept.
 */
#include "libraryparts/Element3D.h"

#include <cstdlib>

#include "Src/Environment/ContainerErrors.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "geometry/CadPolygon.h"
#include "model/Drawing.h"
#include "model/Model.h"
#include "model/Project.h"
#include "model/Views.h"

namespace kestrova {

Element3D::Element3D(const ElementLink& element, Drawing* drawing) : link(element, nullptr, INT_MAX) {
    if (!drawing)
        drawing = Host::instance().getPlan();
    // The header and the component requests come after this switch, so they run with the right
    // drawing current; without a project no switch is made.
    if (drawing && Host::instance().getProject())
        Host::instance().activateDrawing(drawing);
    const hostapi::ElementHeader header = element.makeHostHeader();
    hostapi::Element3DInfo info;
    if (host::request(hostapi::Family::Model3D, hostapi::code::Element3DInfo,
                      const_cast<hostapi::ElementHeader*>(&header), &info) != hostapi::err::NoError)
        return;
    // The host's component list holds its bodies from 1 without gaps, so a range is refused as a
    // whole (no bodies) when it starts before 1, runs backwards, or ends past the bodies the host
    // answers: the loop then stays within the list.
    hostapi::Component3D lastBody;
    if (info.firstBody < 1 || info.lastBody < info.firstBody ||
        readComponent(lastBody, hostapi::component3d::Body, info.lastBody) != hostapi::err::NoError)
        return;
    bodyData = std::make_shared<BodyDataList>();
    for (std::int64_t i = info.firstBody; i <= info.lastBody; ++i) {
        // The host counts bodies from 1, Body::Data from 0. Bodies without faces are dropped and
        // the rest close up: for a range 4 to 6 with body 5 faceless, getBody(1) answers the
        // host's body 6.
        auto data = std::make_shared<Body::Data>(int(i - 1));
        if (!data->faces.empty())
            bodyData->push_back(std::move(data));
    }
    // Each edge takes the first two faces that use it, last body, face and entry first: walked forward,
    // its last use and the one before, each use moving the one before it to the second place.
    for (const auto& held : *bodyData) {
        Body::Data& body = *held;
        Edge::Data* const edges = body.edges.data();
        // This pointer runs on from face to face without a reset, so the entries must lie in face
        // order and entryCount must include the INT_MAX ones.
        const std::int32_t* entry = body.entries.data();
        std::int32_t f = 0;
        for (const Face::Data& face : body.faces) {
            for (const std::int32_t* end = entry + face.entryCount; entry != end; ++entry) {
                const std::int32_t e = *entry;
                // INT_MAX names no edge; used as one it would index far past the edge array.
                if (e == INT_MAX)
                    continue;
                // The magnitude without a branch (the entries' signs alternate).
                Edge::Data& edge = edges[std::abs(e) - 1];
                // Must run before polygon1 is overwritten: an edge used by faces 0, 2 and 5 ends
                // with polygon1 = 5 and polygon2 = 2.
                edge.polygon2 = edge.polygon1;
                edge.polygon1 = f;
            }
            ++f;
        }
    }
}

Element3D::Element3D(const Element3DLink& modelLink, const ModelerAPI::Model& model)
    : link(modelLink), modelElement(std::make_shared<ModelerAPI::Element>()) {
    // The model counts elements from 1, the link from 0. The Guid below can be read once this call
    // has filled the element.
    model.GetElement(link.bodyIndex + 1, modelElement.get());
    link.link.setGuid(Guid(modelElement->GetElemGuid()));
}

// A null list is accepted: getBodyCount then falls through to the absent body data and answers 0.
Element3D::Element3D(std::shared_ptr<BodyList> heldBodies) : link(INT_MAX, nullptr), bodies(std::move(heldBodies)) {}

int Element3D::getBodyCount() const {
    if (modelElement)
        return modelElement->GetBodyNum();
    if (bodies)
        return int(bodies->size());
    return bodyData ? int(bodyData->size()) : 0;
}

Body Element3D::getBody(int index) const {
    if (modelElement) {
        // Slots are sized here and filled on demand: a body is made at its first request, with the
        // finish lookup in force at that moment, and later calls copy the kept one.
        if (modelBodies.empty())
            modelBodies.resize(std::size_t(std::max(0, modelElement->GetBodyNum())));
        if (index < 0 || std::size_t(index) >= modelBodies.size())
            return Body(*modelElement, index, getFinishLookup()); // the host answers bad indices
        auto& body = modelBodies[std::size_t(index)];
        if (!body)
            body = std::make_shared<Body>(*modelElement, index, getFinishLookup());
        return *body;
    }
    if (bodies) {
        if (index < 0 || std::size_t(index) >= bodies->size())
            throwSubscriptError();
        return *(*bodies)[std::size_t(index)];
    }
    if (!bodyData || index < 0 || std::size_t(index) >= bodyData->size())
        throwSubscriptError();
    return Body((*bodyData)[std::size_t(index)], getFinishLookup());
}

int Element3D::getVertexCount(int body) const {
    if (body != INT_MAX)
        return getBody(body).getVertexCount(INT_MAX);
    int sum = 0;
    for (int b = getBodyCount() - 1; b >= 0; --b)
        sum += getBody(b).getVertexCount(INT_MAX);
    return sum;
}

int Element3D::getEdgeCount(int body) const {
    if (body != INT_MAX)
        return getBody(body).getEdgeCount(INT_MAX);
    int sum = 0;
    for (int b = getBodyCount() - 1; b >= 0; --b)
        sum += getBody(b).getEdgeCount(INT_MAX);
    return sum;
}

int Element3D::getFaceCount(int body) const {
    if (body != INT_MAX)
        return getBody(body).getFaceCount();
    int sum = 0;
    for (int b = getBodyCount() - 1; b >= 0; --b)
        sum += getBody(b).getFaceCount();
    return sum;
}

CadPoint Element3D::getVertex(int body, int vertex) const {
    return getBody(body).getVertex(vertex);
}

Edge Element3D::getEdge(int body, int edge) const {
    return getBody(body).getEdge(edge);
}

Face Element3D::getFace(int body, int face) const {
    return getBody(body).getFace(face);
}

Line Element3D::getEdgeLine(int body, int edge) const {
    return getBody(body).getEdgeLine(edge);
}

Line Element3D::getEdgeLine(int body, const Edge& edge) const {
    return getBody(body).getEdgeLine(edge);
}

int Element3D::intersectPlane(const Plane& plane, List<InterPoint>& list, double tolerance) const {
    int added = 0;
    for (int b = getBodyCount() - 1; b >= 0; --b) {
        // The tag has to be in the filter before the body adds its points; a swapped list has its
        // own filter in second place.
        list.getFilter(list.isSwapped() ? 1 : 0).tagB = b;
        added += getBody(b).intersectPlane(plane, list, tolerance);
    }
    return added;
}

int Element3D::collectPlaneFaces(const Plane& plane, PolyList& list, bool, bool level, double tolerance) const {
    int added = 0;
    for (int b = getBodyCount() - 1; b >= 0; --b)
        added += getBody(b).collectPlaneFaces(plane, list, level, tolerance);
    return added;
}

// The first box found becomes the result; later ones are merged into it and deleted, so one
// allocation is left for the caller.
Cube* Element3D::getBounds() const {
    Cube* result = nullptr;
    for (int b = getBodyCount() - 1; b >= 0; --b) {
        Cube* box = getBody(b).getBounds();
        if (!box)
            continue;
        if (!result) {
            result = box;
            continue;
        }
        result->includeBox(*box);
        delete box;
    }
    if (result)
        result->normalise();
    return result;
}

FinishLookup* Element3D::getFinishLookup() const {
    if (finishLookup)
        return finishLookup;
    return link.proxy ? link.proxy->getModel() : nullptr;
}

std::shared_ptr<Element3D> Element3D::advance(bool forward) const {
    return link.proxy ? link.proxy->next(link, forward) : nullptr;
}

bool readHostModel(ModelerAPI::Model& model) {
    return host::request(hostapi::Family::Model3D, hostapi::code::ExportModel, &model) == hostapi::err::NoError;
}

} // namespace kestrova
