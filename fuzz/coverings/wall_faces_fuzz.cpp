// Arbitrary wall layouts through the stand-in's modeller and the wall covering's update: two to six
// straight or curved walls with arbitrary ends, thicknesses, priorities and openings, one of them
// covered on one side. Nothing may crash or hang, no temporary element may be left in the plan, every
// row of ac_wall_poly lies within the covered face's length and the wall's height, and a wall without
// end joints always gets an outline.
//
// One wall is covered an input: an update leaves the plan as it found it (the oracle checks that), so
// covering the other walls of the layout too meets nothing that inputs choosing them do not, and made
// an input take as long as all of their updates (a few milliseconds each under the sanitizers).
//
// Bytes: the wall count, then per wall its ends on a coarse grid, thickness, priority, arc and whether
// it has a window or a door; then the wall to cover and its side (left, right or on the centre line).
#include "data/WallCovering.h"

#include "Src/Environment/Host.h"
#include "elements/Wall.h"
#include "geometry/PolyEdge.h"
#include "libraryparts/TypedParameters.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/Polygon2DLibrary.h"

#include "CoveringsFuzzHost.h"
#include "standin/Modeller.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace kestrova;
using coveringsfuzz::Bytes;

standin::Host& startedHost() {
    static standin::Host& host = [&]() -> standin::Host& {
        standin::Host& h = coveringsfuzz::startedHost("wall-faces-fuzz", true);
        // The polygon library is the process's: its log would keep every union of every input, and the
        // element database's log every notification delivered.
        standin::polygonLibrary().setLogEnabled(false);
        standin::elementAreas().elements.setDeliveryLogEnabled(false);
        return h;
    }();
    return host;
}

// A new covering as the tool makes it; each wall's covering is a copy, which reads the tool's
// defaults and the library part once for the run instead of once a wall.
const coverings::WallCovering& freshCovering() {
    static const coverings::WallCovering covering;
    return covering;
}

std::vector<hostapi::Guid> allElements() {
    std::vector<hostapi::Guid> all;
    standin::elementAreas().elements.listElements(0, all);
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    startedHost();
    standin::ElementDatabase& db = standin::elementAreas().elements;
    db.deleteElements(allElements());
    Bytes in(data, size);
    const int count = 2 + in.next() % 5;
    std::vector<hostapi::Guid> walls;
    for (int i = 0; i < count; ++i) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Wall;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.wall.begin = {(in.next() % 21) / 2.0, (in.next() % 21) / 2.0};
        r.wall.end = {(in.next() % 21) / 2.0, (in.next() % 21) / 2.0};
        r.wall.thickness = 0.05 + (in.next() % 8) * 0.05;
        r.wall.referenceOffset = r.wall.thickness / 2;
        r.wall.height = 3;
        r.wall.junctionPriority = (1 + in.next() % 10) * 100 + 4200;
        const int shape = in.next();
        r.wall.arcAngle = (shape & 3) == 3 ? ((shape >> 2) % 9 - 4) * 0.35 : 0.0;
        const hostapi::Guid wall = db.addElement(r);
        walls.push_back(wall);
        if (shape & 0x40) {
            hostapi::ElementRecord o;
            o.header.typeID = (shape & 0x80) ? hostapi::elemtype::Door : hostapi::elemtype::Window;
            o.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
            o.opening.owner = wall;
            o.opening.objLoc = (in.next() % 10) / 2.0;
            o.opening.width = 0.5 + (in.next() % 4) * 0.3;
            o.opening.height = 1.0 + (in.next() % 4) * 0.3;
            o.opening.sill = (shape & 0x80) ? 0.0 : 0.9;
            db.addElement(o);
        }
    }
    Plan& plan = *Host::instance().getPlan();
    const hostapi::Guid& chosen = walls[std::size_t(in.next()) % walls.size()];
    std::unique_ptr<Element> element(plan.getElement(ElementLink(Guid(chosen), &plan)));
    auto* wall = dynamic_cast<Wall*>(element.get());
    if (!wall)
        return 0;
    const std::vector<hostapi::Guid> before = allElements();
    coverings::WallCovering covering(freshCovering());
    const std::unique_ptr<PolyEdge> centre(wall->getCentreLine());
    // Beside the middle of the centre line, left or right, or on the line itself (the chain tool's
    // line at no offset).
    CadPoint side = centre->getMidPoint();
    const int pick = in.next();
    const double length = centre->getLength2D();
    if (!(pick & 2) && length > 1e-9) {
        const double k = ((pick & 1) ? 1.0 : -1.0) / length;
        side.x -= (centre->getEnd().y - centre->getStart().y) * k;
        side.y += (centre->getEnd().x - centre->getStart().x) * k;
    }
    covering.setSidePoint(side);
    // A marker outline tells whether the update wrote one.
    auto* poly = dynamic_cast<LengthParameter*>(covering.findParameter(String("ac_wall_poly")));
    if (poly) {
        poly->setDim1(1);
        poly->setDim2(2);
        poly->assignValue(-1.0, 0, 0);
        poly->assignValue(-1.0, 0, 1);
    }
    const bool done = covering.updateFromWall(*wall);
    if (allElements() != before) {
        std::fprintf(stderr, "a temporary element is left\n");
        std::abort();
    }
    auto* faceLength = dynamic_cast<LengthParameter*>(covering.findParameter(String("ac_wall_length")));
    if (!done || !poly || !faceLength || poly->getDim2() < 2)
        return 0;
    if (poly->getDim1() == 1 && poly->getValue(0, 0) == -1.0 && poly->getValue(0, 1) == -1.0) {
        // No outline: allowed only where an end joint trims the face (a sharp mitre can leave no face
        // wholly on one side); a free or T-joined wall always has one.
        bool endJoint = false;
        for (int i = 0; i < wall->getRelationCount(); ++i)
            endJoint = endJoint || (wall->getRelation(i)->thisPart & (2 | 8));
        if (!endJoint) {
            std::fprintf(stderr, "no face outline for a wall without end joints\n");
            std::abort();
        }
        return 0;
    }
    const double reach = faceLength->getValue(0, 0) + 1e-6;
    for (std::uint64_t row = 0; row < poly->getDim1(); ++row) {
        const double x = poly->getValue(row, 0), y = poly->getValue(row, 1);
        if (x < -1e-6 || x > reach || y < -1e-6 || y > 3.0 + 1e-6) {
            std::fprintf(stderr, "ac_wall_poly row %llu (%g, %g) lies outside the face (%g x 3)\n",
                         static_cast<unsigned long long>(row), x, y, reach);
            std::abort();
        }
    }
    return 0;
}
