#pragma once
// Element3D: read access to the 3D geometry of one element as a list of bodies: from the host's 3D
// components for an element (the usual case), from an element of the host's exported model, or from
// bodies the caller already has. Counts over all bodies, the box, the cut of every edge with a plane
// and the faces lying in a plane. The body source in every operation: the model element when there is
// one, else the list of bodies, else the body data read for the element.
#include <climits>
#include <memory>
#include <vector>

#include "libraryparts/Body.h"
#include "model/ElementLink.h"

namespace kestrova {

class Drawing;
class FinishLookup;

class Element3D {
public:
    class BodyDataList : public std::vector<std::shared_ptr<Body::Data>> {
    public:
        virtual ~BodyDataList() = default;
    };
    using BodyList = std::vector<std::shared_ptr<Body>>;

    // The element's bodies from the host's 3D components; the drawing (the floor plan when null) is
    // made the current database first. Each edge is linked to the first two faces that use it. No
    // bodies when the host has no 3D information for the element, or a range of bodies that starts
    // before 1, runs backwards or ends past the host's component list.
    Element3D(const ElementLink& element, Drawing* drawing);
    // The element of the exported model at the link's model index (from 0); the link takes the
    // element's Guid.
    Element3D(const Element3DLink& link, const ModelerAPI::Model& model);
    explicit Element3D(std::shared_ptr<BodyList> bodies);

    bool isEmpty() const { return getBodyCount() == 0; }
    int getBodyCount() const;
    // std::out_of_range "invalid vector<T> subscript" outside held bodies.
    Body getBody(int index) const;
    // INT_MAX: the sum over all bodies.
    int getVertexCount(int body) const;
    int getEdgeCount(int body) const;
    int getFaceCount(int body) const;
    CadPoint getVertex(int body, int vertex) const;
    Edge getEdge(int body, int edge) const;
    Face getFace(int body, int face) const;
    Line getEdgeLine(int body, int edge) const;
    Line getEdgeLine(int body, const Edge& edge) const;
    // The points where the edges cross the plane, each tagged (second tag of the list's own filter)
    // with its body's index; the number added.
    int intersectPlane(const Plane& plane, List<InterPoint>& list, double tolerance) const;
    // The polygons of the faces lying in the plane, levelled into plan with level; the number added.
    // The outline flag is kept for callers; face polygons always carry their holes.
    int collectPlaneFaces(const Plane& plane, PolyList& list, bool faceOutline, bool level, double tolerance) const;
    // A new box of all bodies (the caller owns it); null without bodies.
    Cube* getBounds() const;
    // The element's own lookup when set, else the 3D model view of the link's proxy; null without both.
    FinishLookup* getFinishLookup() const;
    void setFinishLookup(FinishLookup* lookup) { finishLookup = lookup; }
    // The next (forward) or previous element of the model through the link's proxy; null at either end
    // or without a proxy.
    std::shared_ptr<Element3D> advance(bool forward) const;

    const Element3DLink& getLink() const { return link; }

private:
    Element3DLink link;
    FinishLookup* finishLookup = nullptr;
    std::shared_ptr<ModelerAPI::Element> modelElement;
    std::shared_ptr<BodyDataList> bodyData;
    std::shared_ptr<BodyList> bodies;
    // The model element's bodies, copied out of it once.
    mutable std::vector<std::shared_ptr<Body>> modelBodies;
};

// The host's exported 3D model into model; false on a host error.
bool readHostModel(ModelerAPI::Model& model);

// Lets the element layer's Element::getBounds take the box of the element's 3D model, and the 3D
// model view make the Element3D of its model elements.
void installElementModelBounds();

} // namespace kestrova
