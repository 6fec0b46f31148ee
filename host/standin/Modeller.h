#pragma once
// Modeller: the bodies of roofs and slabs, made from the element database's current records when the
// 3D model is asked for an element without fixture bodies (Model3D::setModeller). A single-plane roof
// is the prism of its plan polygon between its roof plane and that plane moved up by its thickness,
// pierced by a hole per connected skylight; a poly-roof one such body per plane of its decomposition;
// a slab the prism of its polygon with holes from its bottom to its top. Sides are plumb; faces run
// counter-clockwise seen from outside.
#include "hostapi/ElementRoles.h"
#include "standin/Model3D.h"

#include <vector>

namespace standin {

class ElementDatabase;
class Host;

// A wall's connections to the walls of its storey (the five lists of 'EWRL', each in Guid order) and,
// for a straight or curved wall, its plan polygon: four corners (right begin, right end, left end, left
// begin) and the sweep of the edge from each.
struct WallPlan {
    std::vector<hostapi::WallConnection> lists[hostapi::wallconn::Lists];
    bool polygon = false;
    std::vector<hostapi::Coord> corners;
    std::vector<double> sweeps;
};

class Modeller {
public:
    explicit Modeller(ElementDatabase& database) : db_(database) {}

    // The element's bodies; none for an element of another kind, or without a polygon.
    std::vector<Body3D> bodiesOf(const hostapi::Guid& element) const;
    // The roofs, slabs and walls of the database, which the exported model holds.
    std::vector<hostapi::Guid> elements() const;
    // The wall's connections and plan polygon from the current records of the walls on its storey.
    WallPlan wallPlan(const hostapi::Guid& wall) const;

private:
    std::vector<Body3D> wallBodies(const hostapi::Guid& wall) const;

    ElementDatabase& db_;
};

// Switches the host's modeller (over the element database) on or off; a host reset switches it off.
void setModellerOn(Host& host, bool on);

} // namespace standin
