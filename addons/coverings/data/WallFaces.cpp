/*
 * Reads the covered side of a wall from a displaced copy in the floor plan and writes it into the
 * covering's parameters as a flat outline, zones, cut-outs and corner angles. setWallFaceGeometry
 * drives the work: getSideFaces lays the model's faces flat, with x along the face and y up from
 * the wall's base, an outline is chosen from them, and cutOutFaces clips that outline by the faces
 * read again once junction walls, and later openings, stand in the plan. The order of these steps
 * therefore decides what each parameter holds. Side point, face edge and copies share the
 * displaced coordinates, while the host wall and its neighbours keep their real ones. One
 * FaceUnion serves all readings, so that unchanged faces of a curved wall are united just once.
 */
#include "data/WallFaces.h"

#include "Src/Environment/Host.h"
#include "elements/Ruzevuv.h"
#include "elements/Wall.h"
#include "geometry/CadArc.h"
#include "geometry/CadPolygon.h"
#include "geometry/Cube.h"
#include "geometry/InterPoint.h"
#include "geometry/LinearEquation.h"
#include "geometry/PolyEdge.h"
#include "geometry/Rotater.h"
#include "libraryparts/Body.h"
#include "libraryparts/Element3D.h"
#include "libraryparts/TypedParameters.h"
#include "model/AttributeDatabase.h"
#include "model/ElementLinkList.h"
#include "model/Layer.h"
#include "model/Phase.h"
#include "model/Views.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace coverings {

using namespace kestrova;

namespace {

// Serves both as a distance in plan and as an angle in radians.
constexpr double kTol = 1e-5;
constexpr double kPi = 3.14159265358979323846;

// Which side of the wall a point is on, in plan (face vertices lie off the arc's plane): left of (or
// inside) the centre line's line (arc).
class CoveredSide {
public:
    CoveredSide(const Wall& wall, const CadPoint& sidePoint) : centre(wall.getCentreLine()), arc(wallArc(wall)) {
        // Must be set before sideOf runs, because sideOf chooses between arc and line by it.
        curved = std::fabs(wall.getArcAngle()) > kTol;
        wanted = sideOf(sidePoint);
    }
    bool covers(const CadPoint& p) const { return sideOf(p) == wanted; }

private:
    // The numbers only have meaning when compared with each other, as covers does with the side
    // point's. On a curved wall a point on the circle itself counts as outside, since anything but
    // InsideCircle gives 2.
    int sideOf(const CadPoint& p) const {
        if (curved)
            return arc.classifyPoint2D(p, kTol) == arcposition::InsideCircle ? 1 : 2;
        // The line has no ends, so points beyond the wall's start or end still get a side.
        const LinearEquation line(centre->getStart(), centre->getEnd().x - centre->getStart().x,
                                  centre->getEnd().y - centre->getStart().y);
        return line.classifyPoint(p, kTol);
    }
    std::unique_ptr<PolyEdge> centre;
    CadArc arc;
    bool curved = false;
    int wanted = 0;
};

// Contour 0 is visited even without holes; with n holes the loop makes n + 1 rounds. The callback
// gets the vertex itself and may change it.
template <class F> void forEachVertex(CadPolygon& polygon, F f) {
    for (int c = 0; c <= polygon.getHoleCount(); ++c)
        for (PolyPoint* v : *polygon.getContour(c))
            f(*v);
}

// One vertex off the side is enough to reject the polygon, so faces that run through the wall's
// thickness, such as its ends, fall out here.
bool allOnSide(const CadPolygon& polygon, const CoveredSide& side) {
    for (int c = 0; c <= polygon.getHoleCount(); ++c)
        for (const PolyPoint* v : *polygon.getContour(c))
            if (!side.covers(*v))
                return false;
    return true;
}

// Sorted by their boxes' minimum x, then (within the tolerance) minimum y.
std::vector<CadPolygon*> sortedByBox(const PolyList& list) {
    // The result borrows the list's polygons: it must not outlive the list, and nothing may be
    // deleted through it.
    std::vector<CadPolygon*> sorted(list.begin(), list.end());
    auto corner = [](const CadPolygon* p) {
        std::unique_ptr<Cube> box(p->getBounds());
        // A polygon without a box sorts as if its corner were a default point.
        return box ? box->min : CadPoint();
    };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const CadPolygon* a, const CadPolygon* b) {
        const CadPoint ca = corner(a), cb = corner(b);
        if (std::fabs(ca.x - cb.x) > kTol)
            return ca.x < cb.x;
        return ca.y < cb.y - kTol;
    });
    return sorted;
}

void orientCounterClockwise(CadPolygon& polygon) {
    polygon.orient(2, true, true);
}

// The part of the edge from its start to the point's projection on it.
PolyEdge partTo(const PolyEdge& edge, const CadPoint& point) {
    PolyEdge part(edge);
    part.trimTo(point, true);
    return part;
}

// The one point where the edges cross, if there is exactly one.
std::optional<CadPoint> oneCrossing(const PolyEdge& a, const PolyEdge& b) {
    List<InterPoint> points;
    if (a.intersectEdge2D(b, points, kTol) != 1 || points.empty())
        return std::nullopt;
    return CadPoint(*points.front());
}

PolyEdge centreOf(const Wall& wall) {
    // getCentreLine hands over a new edge; returning it by value spares the callers from having to
    // free it.
    const std::unique_ptr<PolyEdge> centre(wall.getCentreLine());
    return *centre;
}

PolyEdge reversed(PolyEdge edge) {
    edge.reverse();
    return edge;
}

// Restores the layers whose host flag 0x10 was cleared, and the drawing that was current, at its end.
class JunctionGuard {
public:
    // Remembers the drawing on construction, so it has to be created before the plan is activated.
    JunctionGuard()
        : specification(Host::instance().getSpecification()), before(Host::instance().getCurrentDrawing()) {}
    ~JunctionGuard() {
        for (Layer& layer : cleared) {
            // Works on the guard's own copies of the layers, taken after the bit was cleared, so
            // the bit is set again before each is stored.
            layer.setStatusBit4(true);
            if (specification)
                specification->storeAttribute(layer);
        }
        if (before)
            Host::instance().activateDrawing(before);
    }
    JunctionGuard(const JunctionGuard&) = delete;
    JunctionGuard& operator=(const JunctionGuard&) = delete;

    void clearOn(const Element& element) {
        Layer layer = element.getLayer();
        if (!specification || !layer.getStatusBit4())
            return;
        layer.setStatusBit4(false);
        // Only a layer whose change was really stored is remembered; the destructor then writes
        // back nothing that was not altered.
        if (specification->storeAttribute(layer))
            cleared.push_back(layer);
    }

    Specification* specification;
    Drawing* before;
    std::vector<Layer> cleared;
};

// Copies the walls that join the host between its ends, so that they meet the temporary wall as
// the real ones meet the host. The links of the copies go to the list, and the caller deletes the
// elements. Both the layers and the current drawing are restored when this returns, while the
// copies stay.
void makeJunctionWalls(const Wall& host, const Wall& temporary, ElementLinkList& out, const CadPoint& sidePoint,
                       const Displacement& displacement) {
    Plan* plan = Host::instance().getPlan();
    if (!plan || !Host::instance().getSpecification())
        return;
    JunctionGuard guard;
    const CoveredSide side(temporary, sidePoint);
    std::vector<std::unique_ptr<Wall>> collected;
    for (int i = 0; i < host.getRelationCount(); ++i) {
        const Wall::Relation* r = host.getRelation(i);
        // Bit 4 stands for the stretch between the ends; setWallAngles treats 2 as the start and 8
        // as the end. Neighbours at the ends are not copied here.
        if (!(r->thisPart & 4))
            continue;
        std::unique_ptr<Element> other(plan->getElement(r->wall));
        auto* wall = dynamic_cast<Wall*>(other.get());
        if (!wall || !phasesCoexist(host, *wall))
            continue;
        // The side was built from the displaced wall, so the real neighbour's middle has to be
        // moved too: with a distance of 200, (3, 1) is tested as (203, 201).
        const CadPoint middle = displacement.out(centreOf(*wall).getMidPoint());
        // A wall that crosses the host reaches both sides and is taken regardless; one that merely
        // ends at it counts only when its middle is on the covered side.
        if ((r->otherPart & 4) || side.covers(middle)) {
            // Ownership passes from the element pointer to the list; without the release both
            // would free the same wall.
            other.release();
            collected.emplace_back(wall);
        }
    }
    Host::instance().activateDrawing(plan);
    for (const std::unique_ptr<Wall>& wall : collected) {
        guard.clearOn(*wall);
        if (std::unique_ptr<Wall> copy{makeWallCopy(*wall, 8, displacement)})
            out.push_back(copy->getLink().clone());
    }
}

// Puts displaced copies of the host's windows and doors into the temporary wall and adds their
// links to the list, for the caller to delete. An opening that is of another type, does not
// coexist with the covering's phase or cannot be stored is passed over.
void makeTemporaryOpenings(const WallCovering& covering, const Wall& host, const ElementLink& temporary,
                           ElementLinkList& out, const Displacement& displacement) {
    Plan* plan = Host::instance().getPlan();
    if (!plan)
        return;
    Drawing* before = Host::instance().getCurrentDrawing();
    Host::instance().activateDrawing(plan);
    ElementLinkList openings;
    host.getWindows(openings);
    host.getDoors(openings);
    for (const ElementLink* link : openings) {
        std::unique_ptr<Element> element(plan->getElement(*link));
        auto* opening = dynamic_cast<Ruzevuv*>(element.get());
        if (!opening || !phasesCoexist(covering, *opening))
            continue;
        opening->reloadMemo();
        opening->detach();
        opening->clearHeaderGuid();
        // Moved by the same distance as the wall, so the opening keeps its place within it.
        opening->setPosition(displacement.out(opening->getPosition()));
        // Without this the copy would still name the real wall as its host.
        opening->setHostWall(temporary);
        opening->setPhase(host.getPhase());
        opening->setSurfaceChoice(0, nullptr);
        ElementLink into = opening->getLink();
        into.setDrawing(plan);
        opening->setLink(into);
        if (!plan->storeElement(*opening, false, true))
            continue;
        plan->storeElement(*opening, false, true);
        plan->changeElementParameters(*opening);
        out.push_back(opening->getLink().clone());
    }
    if (before)
        Host::instance().activateDrawing(before);
}

// A junction along the face: its distance from the face edge's start and the joining wall's edge.
struct Junction {
    double distance;
    PolyEdge edge;
};

// Fills one row per stretch of the face between junctions: column 0 holds the angle at the
// stretch's start, column 1 the one at its end. Two junctions thus give three rows. Free ends keep
// 90 degrees. The junction walls must still be in the plan, because the angles come from the
// temporary wall's relations to them.
void setWallAngles(WallCovering& covering, const Wall& temporary, const PolyEdge& faceEdge, const CadPoint& sidePoint) {
    auto* angles = dynamic_cast<AngleParameter*>(covering.findParameter(String("ac_angles")));
    if (!angles)
        return;
    angles->setDim1(1);
    angles->setDim2(2);
    angles->assignValue(kPi / 2, 0, 0);
    angles->assignValue(kPi / 2, 0, 1);
    // A new row starts as a free end at both of its ends.
    auto put = [&](std::uint64_t row, std::uint64_t column, double value) {
        while (angles->getDim1() <= row) {
            const std::uint64_t added = angles->getDim1();
            angles->setDim1(added + 1);
            angles->assignValue(kPi / 2, added, 0);
            angles->assignValue(kPi / 2, added, 1);
        }
        angles->assignValue(value, row, column);
    };
    const CoveredSide side(temporary, sidePoint);
    const PolyEdge r0 = centreOf(temporary);
    Plan* plan = Host::instance().getPlan();
    // Read again from the plan, because the object passed in was made before the junction walls
    // were added and need not know its relations to them. If this fails, the single row of right
    // angles stays.
    std::unique_ptr<Element> again(plan ? plan->getElement(temporary.getLink()) : nullptr);
    const auto* wall = dynamic_cast<const Wall*>(again.get());
    if (!wall)
        return;
    struct End {
        std::unique_ptr<Wall> wall;
        std::int32_t otherPart = 0;
    } start, end;
    std::vector<Junction> junctions;
    for (int i = 0; i < wall->getRelationCount(); ++i) {
        const Wall::Relation* r = wall->getRelation(i);
        std::unique_ptr<Element> other(plan->getElement(r->wall));
        auto* w = dynamic_cast<Wall*>(other.get());
        if (!w)
            continue;
        if (r->thisPart & 2) {
            // The first relation at the start wins. Later ones are skipped altogether and do not
            // become junctions along the face.
            if (!start.wall) {
                other.release();
                start = {std::unique_ptr<Wall>(w), r->otherPart};
            }
            continue;
        }
        if (r->thisPart & 8) {
            if (!end.wall) {
                other.release();
                end = {std::unique_ptr<Wall>(w), r->otherPart};
            }
            continue;
        }
        PolyEdge e = centreOf(*w);
        std::optional<CadPoint> point;
        if (r->otherPart & 4) {
            // A crossing wall has no end here, so the point is where the centre lines cross. Its
            // edge is cut down to the part before the crossing only when that part is on the
            // covered side; otherwise it stays whole.
            point = oneCrossing(r0, e);
            if (point && side.covers(partTo(e, *point).getMidPoint()))
                e = partTo(e, *point);
        } else if (side.covers(e.getMidPoint())) {
            // A wall ending at this one is joined by its end point when bit 8 is set, otherwise by
            // its start.
            point = (r->otherPart & 8) ? CadPoint(w->getEndPoint()) : w->getPosition();
        }
        if (!point)
            continue; // a junction without a point adds nothing
        // Used only to order the junctions and to recognise equal ones; the angles are measured on
        // the centre line.
        const double distance = faceEdge.getStart().distance2D(*point);
        auto same = std::find_if(junctions.begin(), junctions.end(),
                                 [&](const Junction& j) { return std::fabs(j.distance - distance) <= kTol; });
        if (same != junctions.end())
            same->edge = e;
        else
            junctions.push_back({distance, e});
    }
    std::stable_sort(junctions.begin(), junctions.end(),
                     [](const Junction& a, const Junction& b) { return a.distance < b.distance; });

    if (start.wall) {
        PolyEdge e = centreOf(*start.wall);
        double angle;
        if (start.otherPart & 4) {
            // The other wall runs past this corner. When its middle is off the covered side, the
            // part up to the point nearest the corner is used instead.
            if (!side.covers(e.getMidPoint()))
                e = partTo(e, e.getClosestPoint2D(r0.getStart(), kTol));
            if (e.getStart().distance2D(faceEdge.getStart()) > e.getEnd().distance2D(faceEdge.getStart()) + kTol)
                e.reverse();
            angle = edgeAngle(r0, e) / 2;
        } else {
            // Turns the other edge so that both edges begin at the corner, then halves the angle
            // between them. For a square corner this gives 45 degrees when the other wall is on
            // the covered side, and 180 - 45 = 135 when it is on the far side.
            angle = edgeAngle(r0, (start.otherPart & 8) ? reversed(e) : e) / 2;
            if (!side.covers(e.getMidPoint()))
                angle = kPi - angle;
        }
        put(0, 0, angle);
    }
    std::uint64_t j = 0;
    for (Junction& junction : junctions) {
        PolyEdge& b = junction.edge;
        const std::optional<CadPoint> x = oneCrossing(r0, b);
        if (!x)
            continue;
        // Makes the joining edge start at the crossing, so that its direction leads away from the
        // wall.
        if (b.getStart().distance2D(*x) > b.getEnd().distance2D(*x) + kTol)
            b.reverse();
        const PolyEdge c = partTo(r0, *x);
        // Closes the current stretch and opens the next one. A wall joining at 90 degrees gives
        // 180 - 90 / 2 = 135 at the end of row j and 90 / 2 = 45 at the start of row j + 1.
        put(j, 1, kPi - edgeAngle(reversed(r0), b) / 2);
        ++j;
        put(j, 0, edgeAngle(c, b) / 2);
    }
    if (end.wall) {
        PolyEdge e = centreOf(*end.wall);
        double angle;
        if (end.otherPart & 4) {
            if (!side.covers(e.getMidPoint()))
                e = partTo(e, e.getClosestPoint2D(r0.getEnd(), kTol));
            if (e.getEnd().distance2D(faceEdge.getEnd()) > e.getStart().distance2D(faceEdge.getEnd()) + kTol)
                e.reverse();
            angle = kPi - edgeAngle(r0, e) / 2;
        } else {
            // Mirrors the start: both edges are made to end at the corner. A square corner gives
            // 135 degrees with the other wall on the covered side and 45 with it on the far side.
            angle = kPi - edgeAngle(r0, (end.otherPart & 2) ? reversed(e) : e) / 2;
            if (!side.covers(e.getMidPoint()))
                angle = kPi - angle;
        }
        // After the loop j is the last stretch, or row 0 when there was no junction.
        put(j, 1, angle);
    }
}

// Rows of the polygons: per polygon, its vertex count times the integer unit, then its points; the
// array as wide as its longest row, shorter rows ending in zeros.
void writeCutOuts(LengthParameter& array, const PolyList& polygons) {
    std::uint64_t columns = 2;
    // A triangle needs 1 + 2 * 3 = 7 columns and a quadrilateral 9. Together they make two rows of
    // 9, the triangle's ending in two zeros.
    for (const CadPolygon* p : polygons)
        columns = std::max<std::uint64_t>(columns, 1 + 2 * std::uint64_t(p->getVertexCount()));
    array.setDim1(std::max<std::uint64_t>(1, polygons.size()));
    array.setDim2(columns);
    // Clears what the array held before. With no polygons a single row of two zeros remains, which
    // reads as a polygon with no vertices.
    for (std::uint64_t r = 0; r < array.getDim1(); ++r)
        for (std::uint64_t c = 0; c < columns; ++c)
            array.assignValue(0.0, r, c);
    std::uint64_t row = 0;
    for (const CadPolygon* p : polygons) {
        array.assignValue(p->getVertexCount() * Covering::kIntegerUnit, row, 0);
        std::uint64_t c = 1;
        for (const PolyPoint* v : *p) {
            array.assignValue(v->x, row, c++);
            array.assignValue(v->y, row, c++);
        }
        ++row;
    }
}

} // namespace

// Flattens a polygon standing on the edge: x becomes the length along the edge up to the vertex's
// projection, y the height, z zero. A vertex 1.2 high that projects 2.5 along the edge becomes
// (2.5, 1.2, 0).
void unroll(const PolyEdge& edge, CadPolygon& polygon) {
    forEachVertex(polygon, [&](PolyPoint& v) {
        double u = 0.0;
        // Vertices at the edge's ends get 0 or the full length directly, with no trimming to a
        // point at the very end. The projection needs the plan coordinates, so they are
        // overwritten only afterwards.
        if (!v.isEqual2D(edge.getStart(), kTol))
            u = v.isEqual2D(edge.getEnd(), kTol) ? edge.getLength2D()
                                                 : partTo(edge, edge.getClosestPoint2D(v, kTol)).getLength2D();
        const double z = v.z;
        v.x = u;
        v.y = z;
        v.z = 0.0;
    });
}

// Merges polygons greedily, from left to right. Each new one joins at most one of those already
// collected, so the sorted order matters: panels over 0..1, 1..2 and 2..3 grow into one. The
// target is emptied first and must not be the source list.
void uniteAll(const PolyList& source, PolyList& target) {
    target.deleteAll();
    for (const CadPolygon* p : sortedByBox(source)) {
        std::unique_ptr<CadPolygon> result(new CadPolygon(*p));
        for (auto it = target.begin(); it != target.end(); ++it) {
            PolyList united;
            // A union in several pieces means that the two do not form one polygon, so both are
            // kept apart.
            if (result->unify(**it, united) && united.size() == 1) {
                result.reset(new CadPolygon(*united.front()));
                delete *it;
                target.erase(it);
                // Leaving the loop is required here, since the iterator is no longer valid after
                // the erase.
                break;
            }
        }
        orientCounterClockwise(*result);
        target.append(result.release());
    }
}

namespace {

// Whether the lists hold the same polygons bit for bit: every contour's vertices (coordinates, sweep
// and id), closure and hole flag, which is all a union reads.
bool sameFaces(const PolyList& a, const PolyList& b) {
    // The comparison goes by position and without tolerance: the same faces in another order count
    // as different. The equal counts checked first allow both lists, and later both contours, to
    // be walked in step.
    if (a.size() != b.size())
        return false;
    for (auto p = a.begin(), q = b.begin(); p != a.end(); ++p, ++q) {
        const CadPolygon& x = **p;
        const CadPolygon& y = **q;
        if (x.getHoleCount() != y.getHoleCount() || x.getFlag() != y.getFlag())
            return false;
        for (int c = 0; c <= x.getHoleCount(); ++c) {
            const CadPolygon& cx = *x.getContour(c);
            const CadPolygon& cy = *y.getContour(c);
            if (cx.getVertexCount() != cy.getVertexCount() || cx.isClosed() != cy.isClosed())
                return false;
            for (int i = 0; i < cx.getVertexCount(); ++i) {
                const PolyPoint& u = cx.vertexAt(i);
                const PolyPoint& v = cy.vertexAt(i);
                if (u.x != v.x || u.y != v.y || u.z != v.z || u.sweep != v.sweep || u.id != v.id)
                    return false;
            }
        }
    }
    return true;
}

void copyAll(const PolyList& from, PolyList& to) {
    to.deleteAll();
    for (const CadPolygon* p : from)
        to.append(new CadPolygon(*p));
}

} // namespace

// Splits each face into simple pieces before uniting them; a face that yields no pieces goes in
// whole, as a copy.
void uniteSimple(const PolyList& faces, PolyList& target) {
    PolyList simple;
    for (const CadPolygon* face : faces) {
        PolyList pieces;
        if (face->splitIntoSimple(pieces, kTol) > 0) {
            for (CadPolygon*& piece : pieces) {
                simple.append(piece);
                // The piece now belongs to the other list, so its slot is emptied to keep it from
                // being freed twice.
                piece = nullptr;
            }
            pieces.clear();
        } else {
            simple.append(new CadPolygon(*face));
        }
    }
    uniteAll(simple, target);
}

FaceUnion::FaceUnion() = default;
FaceUnion::~FaceUnion() = default;

// Remembers only the latest faces and their union, and computes again as soon as the faces differ.
// The caller receives copies, so it may change or delete them without touching what is remembered.
void FaceUnion::unite(const PolyList& faces, PolyList& out) {
    if (!faces_ || !sameFaces(faces, *faces_)) {
        faces_ = std::make_unique<PolyList>();
        united_ = std::make_unique<PolyList>();
        copyAll(faces, *faces_);
        uniteSimple(faces, *united_);
    }
    copyAll(*united_, out);
}

// Collects the model's faces on the covered side in flat face coordinates. Polygons of a curved
// wall are united; those of a straight wall stay separate, less the ones inside another. Without a
// model the list is left as it was, and a straight wall's faces are added to what it already
// holds.
void getSideFaces(const Wall& wall, const PolyEdge& faceEdge, const CadPoint& sidePoint, PolyList& faces,
                  FaceUnion* unions) {
    const std::shared_ptr<Element3D> model = wall.makeElement3D();
    if (!model)
        return;
    const CoveredSide side(wall, sidePoint);
    const double base = wall.getElevation(true);
    const bool curved = std::fabs(wall.getArcAngle()) > kTol;
    PolyList kept;
    const double a = centreOf(wall).getAngle();
    for (int b = 0; b < model->getBodyCount(); ++b) {
        const Body body = model->getBody(b);
        for (int f = 0; f < body.getFaceCount(); ++f) {
            std::unique_ptr<CadPolygon> polygon(new CadPolygon());
            body.getFacePolygon(f, *polygon);
            if (polygon->getVertexCount() < 3 || !allOnSide(*polygon, side))
                continue;
            if (curved) {
                unroll(faceEdge, *polygon);
                *polygon -= CadPoint(0.0, base, 0.0);
                kept.append(polygon.release());
                continue;
            }
            const Vector3 n = body.getFace(f).getNormal();
            // Turns the normal into the wall's own directions, with ny across the wall and nx
            // along it.
            const double ny = std::sin(-a) * n.x + std::cos(-a) * n.y;
            const double nx = std::cos(-a) * n.x - std::sin(-a) * n.y;
            const double length = std::sqrt(nx * nx + ny * ny + n.z * n.z);
            // Keeps faces whose normal is less than 45 degrees from the direction across the wall,
            // whichever way it points. A side face has |ny| / length = 1 and an angle of 0; a
            // level top has 0 and 90 degrees and is dropped. The cap at 1.0 keeps rounding from
            // pushing acos out of its range, and the length test avoids a division by zero.
            if (length <= 0.0 || kPi / 4 - std::acos(std::min(1.0, std::fabs(ny) / length)) <= kTol)
                continue;
            // Polygon and face start are turned alike, so their difference in x is the distance
            // along the face. For a wall at 90 degrees whose face starts at (200, 200), with base
            // 0, the vertex (200, 203, 1) becomes (3, 1).
            ZRotater(-a, 0.0).rotatePolygon(*polygon);
            CadPoint start = faceEdge.getStart();
            ZRotater(-a, 0.0).rotatePoint(start);
            forEachVertex(*polygon, [&](PolyPoint& v) {
                const double z = v.z;
                v.x -= start.x;
                v.y = z - base;
                v.z = 0.0;
            });
            orientCounterClockwise(*polygon);
            kept.append(polygon.release());
        }
    }
    if (curved) {
        if (unions)
            unions->unite(kept, faces);
        else
            uniteSimple(kept, faces);
        return;
    }
    // Polygons lying inside another one go, until none does; after each the search starts again.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto it = kept.begin(); it != kept.end() && !dropped;) {
            // Of two coinciding polygons only the first goes: once it is deleted, nothing else
            // contains the second.
            for (auto other = kept.begin(); other != kept.end() && !dropped; ++other)
                dropped = other != it && (*other)->containsPolygon(**it, 0.01);
            if (dropped) {
                delete *it;
                kept.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (CadPolygon*& p : kept) {
        faces.append(p);
        p = nullptr;
    }
    kept.clear();
}

// Reads the faces anew on each call, so the result follows the temporary wall's model at that
// moment. The output list is emptied before it is filled and owns the polygons put into it.
void cutOutFaces(const CadPolygon& outline, const Wall& temporary, const PolyEdge& faceEdge, const CadPoint& sidePoint,
                 PolyList& out, FaceUnion* unions) {
    PolyList faces;
    getSideFaces(temporary, faceEdge, sidePoint, faces, unions);
    PolyList result;
    for (const CadPolygon* f : faces) {
        if (result.empty()) {
            outline.clip(*f, nullptr, &result, kTol);
            continue;
        }
        // The pieces of the last round are clipped into a fresh list, because the list being read
        // cannot be filled at the same time. They are deleted before the swap, which leaves the
        // fresh list empty.
        PolyList next;
        for (const CadPolygon* r : result)
            r->clip(*f, nullptr, &next, kTol);
        result.deleteAll();
        result.swap(next);
    }
    out.deleteAll();
    for (CadPolygon*& p : result) {
        orientCounterClockwise(*p);
        out.append(p);
        p = nullptr;
    }
    result.clear();
}

// The angle between two edges, measured at the end where they are closer together, with ties going
// to their ends. The place matters for arcs, whose direction is the tangent at that point.
double edgeAngle(const PolyEdge& a, const PolyEdge& b) {
    const bool atEnds = a.getEnd().distance2D(b.getEnd()) <= a.getStart().distance2D(b.getStart()) + kTol;
    auto line = [&](const PolyEdge& e) {
        const CadPoint p = atEnds ? CadPoint(e.getEnd()) : e.getStart();
        return LinearEquation(e.isArc() ? e.getTangentAngle(p) : e.getAngle(), p);
    };
    double angle = std::fabs(line(a).angleTo(line(b)));
    // Folds reflex differences back: 270 degrees becomes 90, while 180 stays 180.
    if (angle >= kPi - kTol)
        angle = 2 * kPi - angle;
    return angle;
}

// Runs in three stages: the outline from the temporary wall alone, then zones and angles with the
// junction walls present, then cut-outs with the openings present. The side point and face edge
// must be in the temporary wall's displaced coordinates. Links of the temporary openings are added
// to the caller's list, for it to delete.
void setWallFaceGeometry(WallCovering& covering, const Wall& host, const Wall& temporary, const PolyEdge& faceEdge,
                         const CadPoint& sidePoint, ElementLinkList& temporaries, const Displacement& displacement) {
    PolyList faces, united;
    FaceUnion unions;
    getSideFaces(temporary, faceEdge, sidePoint, faces, &unions);
    uniteAll(faces, united);
    const CadPolygon* outline = nullptr;
    // A single united polygon is the outline; otherwise the largest separate face is taken, and
    // the first among equals, since a later one must be larger by more than the tolerance.
    if (united.size() == 1) {
        outline = united.front();
    } else {
        double best = 0.0;
        for (const CadPolygon* f : faces)
            if (const double area = f->getArea(true, false); area > best + kTol) {
                best = area;
                outline = f;
            }
    }
    // Without a usable face all parameters stay as they were, and nothing has been added to the
    // plan yet.
    if (!outline)
        return;
    const CadPolygon face(*outline);
    if (auto* poly = dynamic_cast<LengthParameter*>(covering.findParameter(String("ac_wall_poly")))) {
        poly->setDim1(std::uint64_t(face.getVertexCount()));
        poly->setDim2(2);
        std::uint64_t row = 0;
        for (const PolyPoint* v : face) {
            poly->assignValue(v->x, row, 0);
            poly->assignValue(v->y, row++, 1);
        }
    }

    ElementLinkList junctionWalls;
    makeJunctionWalls(host, temporary, junctionWalls, sidePoint, displacement);
    if (auto* zones = dynamic_cast<LengthParameter*>(covering.findParameter(String("ac_side_poly")))) {
        PolyList cut;
        cutOutFaces(face, temporary, faceEdge, sidePoint, cut, &unions);
        zones->setDim1(1);
        // With nothing cut out the array shrinks to one row of two zeros; otherwise each row holds
        // a box as minimum x and y, then maximum x and y.
        zones->setDim2(cut.empty() ? 2 : 4);
        for (std::uint64_t c = 0; c < zones->getDim2(); ++c)
            zones->assignValue(0.0, 0, c);
        std::uint64_t row = 0;
        for (const CadPolygon* p : sortedByBox(cut)) {
            std::unique_ptr<Cube> box(p->getBounds());
            if (!box)
                continue;
            // Rows are added only for polygons that have a box, so a skipped one leaves no gap.
            if (zones->getDim1() <= row)
                zones->setDim1(row + 1);
            zones->assignValue(box->min.x, row, 0);
            zones->assignValue(box->min.y, row, 1);
            zones->assignValue(box->max.x, row, 2);
            zones->assignValue(box->max.y, row++, 3);
        }
    }
    // Has to come before the deletion below, as it reads the junction walls through the temporary
    // wall's relations.
    setWallAngles(covering, temporary, faceEdge, sidePoint);
    // The junction walls go before the openings are added, so that the cut-outs below do not pick
    // up the junction zones as well.
    if (Plan* plan = Host::instance().getPlan(); plan && !junctionWalls.empty())
        plan->deleteElements(junctionWalls);

    makeTemporaryOpenings(covering, host, temporary.getLink(), temporaries, displacement);
    if (auto* cutOuts = dynamic_cast<LengthParameter*>(covering.findParameter(String("ac_wd_poly")))) {
        PolyList cut;
        cutOutFaces(face, temporary, faceEdge, sidePoint, cut, &unions);
        writeCutOuts(*cutOuts, cut);
    }
}

} // namespace coverings
