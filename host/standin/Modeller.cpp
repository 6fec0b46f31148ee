/*
 * Turns stored roof, slab and wall records into solid bodies, and walls into plan outlines. Slabs
 * and roof planes take their contours from the element's memo and become prisms between two
 * heights; a poly-roof does so once per decomposed plane. A wall is first placed among the walls
 * of its storey, which yields its connections and the corners cut at its joints, and its body is
 * then built on those corners. The plan query and the body builder share this step, so both see
 * the same joints. Each query reads the database afresh, and setModellerOn hooks the queries into
 * the host.
 */
#include "standin/Modeller.h"

#include "standin/ElementDatabase.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ElementMemoParts.h"
#include "standin/ElementRoles.h"
#include "standin/Host.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>

namespace standin {

namespace {

using hostapi::Coord;
using hostapi::Coord3D;
using Contour = std::vector<Coord>;
using M = hostapi::ElementMemo;

// Shoelace sum: positive for a counter-clockwise contour, negative for a clockwise one, 0 for an
// empty one. The square (0,0), (1,0), (1,1), (0,1) gives +1.
double signedArea(const Contour& c) {
    double a = 0.0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Coord& p = c[i];
        const Coord& q = c[(i + 1) % c.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2.0;
}

// The outline counter-clockwise, the holes clockwise, seen from above.
void orient(std::vector<Contour>& contours) {
    for (std::size_t k = 0; k < contours.size(); ++k)
        if ((signedArea(contours[k]) > 0.0) != (k == 0))
            std::reverse(contours[k].begin(), contours[k].end());
}

// The contours of a polygon memo: coordinate 0 a placeholder, each contour up to its end, its last
// coordinate repeating its first.
std::vector<Contour> contoursOf(const MemoParts& memo, char** M::*coordsMember, char** M::*endsMember) {
    const std::vector<Coord> coords = memo.get<Coord>(coordsMember);
    const std::vector<std::int32_t> ends = memo.get<std::int32_t>(endsMember);
    std::vector<Contour> contours;
    // Each entry of ends is the index of a contour's closing coordinate, so the next contour
    // starts one after it. With ends {0, 5}, from is 1 and to is 5: coordinates 1 to 4 are taken,
    // and 5, the repeat of 1, is left out.
    for (std::size_t k = 1; k < ends.size(); ++k) {
        const std::size_t from = std::size_t(ends[k - 1]) + 1;
        const std::size_t to = std::size_t(ends[k]);
        // Skips a contour whose end lies beyond the coordinates, and one with fewer than two
        // points left once the closing repeat is dropped.
        if (to >= coords.size() || to <= from + 1)
            continue;
        contours.emplace_back(coords.begin() + std::ptrdiff_t(from), coords.begin() + std::ptrdiff_t(to));
    }
    return contours;
}

// A prism between two height functions of the plan point: the top, the bottom and the plumb sides of
// every contour.
template <class Bottom, class Top> Body3D prism(std::vector<Contour> contours, const Bottom& bottom, const Top& top) {
    // The winding must be settled before any index is handed out: the side quads and both caps
    // take their outward direction from it, and the holes' sides face into the hole because holes
    // run the other way round.
    orient(contours);
    std::vector<Coord3D> vertices;
    // One loop per contour, outline first, so that each cap becomes a single face with holes
    // rather than one face per contour.
    std::vector<std::vector<std::int32_t>> below, above;
    std::vector<std::vector<std::vector<std::int32_t>>> faces;
    for (const Contour& c : contours) {
        // Each contour adds its n bottom vertices and then its n top ones. For a first contour of
        // four points the bottom is 0 to 3 and the top 4 to 7; the side over edge 0 is 0, 1, 5, 4,
        // the top loop 4, 5, 6, 7 and the bottom loop 3, 2, 1, 0, reversed so that it faces down.
        const auto first = std::int32_t(vertices.size());
        const auto n = std::int32_t(c.size());
        for (const Coord& p : c)
            vertices.push_back({p.x, p.y, bottom(p)});
        for (const Coord& p : c)
            vertices.push_back({p.x, p.y, top(p)});
        std::vector<std::int32_t> up, down;
        for (std::int32_t i = 0; i < n; ++i) {
            up.push_back(first + n + i);
            down.push_back(first + n - 1 - i);
            const std::int32_t j = (i + 1) % n;
            faces.push_back({{first + i, first + j, first + n + j, first + n + i}});
        }
        above.push_back(up);
        below.push_back(down);
    }
    faces.push_back(above);
    faces.push_back(below);
    return Model3D::fromFaces(vertices, faces);
}

// Looks the storey up by its index field, not by its position in the list; an index that no storey
// has gives level 0.
double storeyLevel(const ElementDatabase& db, std::int16_t index) {
    for (const StoreyEntry& s : db.registry().storeys)
        if (s.index == index)
            return s.level;
    return 0.0;
}

// A single-plane roof of its record over the plan contours, with holes for its skylights.
Body3D roofBody(const hostapi::ElementRecord& roof, std::vector<Contour> contours,
                const std::vector<hostapi::ElementRecord>& skylights, double level) {
    const hostapi::RoofRecord& r = roof.roof;
    const double angle = std::atan2(r.pivotEnd.y - r.pivotBegin.y, r.pivotEnd.x - r.pivotBegin.x);
    // The plane rises away from the pivot line on the side the side flag gives.
    const bool side = r.side != 0;
    // Turns the pivot direction by a quarter to get the horizontal heading of the plane's normal.
    // The sign of the pitch takes part here and again in the sine below, so the two cancel and the
    // side flag alone decides which side rises. For a pivot along +x, the flag set and a pitch of
    // 45 degrees, the normal leans towards -y and the plane gains 1 in height per 1 of +y.
    const double e =
        (side && r.pitch > 1e-5) || (!side && r.pitch < -1e-5) ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    const double nx = std::sin(r.pitch) * std::cos(angle + e);
    const double ny = std::sin(r.pitch) * std::sin(angle + e);
    const double nz = std::cos(r.pitch);
    const double z0 = level + r.elevation;
    auto bottom = [&](const Coord& p) { return z0 - (nx * (p.x - r.pivotBegin.x) + ny * (p.y - r.pivotBegin.y)) / nz; };
    // The thickness is measured square to the plane, so its plumb height is larger: at a pitch of
    // 60 degrees nz is 0.5, and a thickness of 0.3 stands 0.6 high.
    auto top = [&](const Coord& p) { return bottom(p) + r.thickness / nz; };
    for (const hostapi::ElementRecord& s : skylights) {
        const double a = s.opening.lengths[0], b = s.opening.lengths[1];
        const double c = std::cos(angle), si = std::sin(angle);
        const Coord o{s.opening.anchor.x, s.opening.anchor.y};
        // Skylight rectangles are laid out in plan, u along the pivot line and v to its left. They
        // join the contours after the outline, since the prism treats every contour but the first
        // as a hole; their winding does not matter here, as the prism orients them itself.
        auto at = [&](double u, double v) { return Coord{o.x + u * c - v * si, o.y + u * si + v * c}; };
        contours.push_back({at(0, 0), at(0, b), at(a, b), at(a, 0)});
    }
    return prism(std::move(contours), bottom, top);
}

// ---- Walls ----

Coord operator+(Coord a, Coord b) {
    return {a.x + b.x, a.y + b.y};
}
Coord operator-(Coord a, Coord b) {
    return {a.x - b.x, a.y - b.y};
}
Coord operator*(Coord a, double k) {
    return {a.x * k, a.y * k};
}
double cross(Coord a, Coord b) {
    return a.x * b.y - a.y * b.x;
}
double dot(Coord a, Coord b) {
    return a.x * b.x + a.y * b.y;
}
double length(Coord a) {
    return std::hypot(a.x, a.y);
}

// Distance within which two wall ends count as the same point. It is also the margin kept at both
// ends of a wall's side, so a point that close to an end is not taken as touching the side.
constexpr double kJoint = 1e-4;

// A wall's centre line (the reference line moved sideways by half the thickness less the reference
// offset, as the framework's Wall::getCentreLine), thickness, arc and priority.
struct WallLine {
    hostapi::Guid guid;
    // Borrowed, not owned: the record has to outlive the line, because the joint code reads
    // priorities through it.
    const hostapi::ElementRecord* record = nullptr;
    Coord b, e;
    double t = 0.0;
    double arc = 0.0;
    Coord centre;
    double radius = 0.0;

    bool curved() const { return std::fabs(arc) > 1e-5; }
    Coord dir() const {
        const Coord d = e - b;
        const double l = length(d);
        // A wall of no length still gets a unit direction, which spares callers a division by
        // zero.
        return l > 0 ? d * (1.0 / l) : Coord{1, 0};
    }
    Coord leftNormal() const {
        const Coord d = dir();
        return {-d.y, d.x};
    }
    // The point moved to its left by the distance (radially for a curved wall).
    Coord off(Coord p, double left) const {
        if (!curved())
            return p + leftNormal() * left;
        // A positive arc turns counter-clockwise and has its centre on the left, so moving left
        // shortens the radius; a negative arc has it on the right, so moving left lengthens it. At
        // radius 5, 0.15 to the left gives 4.85 for a positive arc and 5.15 for a negative one.
        const double r = radius - (arc > 0 ? left : -left);
        return centre + (p - centre) * (r / radius);
    }
    Coord end(bool atBegin) const { return atBegin ? b : e; }
    // From the end along the wall's body (the chord for a curved wall).
    Coord inward(bool atBegin) const { return atBegin ? dir() : dir() * -1.0; }
};

// Derives the centre and radius from the ends and the swept angle, so it must run again whenever
// the ends move. A chord of 2 with an arc of 90 degrees puts the centre 1 to the left of the
// chord's middle, with a radius of about 1.414; a negative arc puts it on the right. The arc must
// not be 0, as the tangent is a divisor.
void setArc(WallLine& w) {
    const Coord m = (w.b + w.e) * 0.5;
    const double c = length(w.e - w.b);
    w.centre = m + w.leftNormal() * (c / 2.0 / std::tan(w.arc / 2.0));
    w.radius = length(w.b - w.centre);
}

WallLine wallLine(const hostapi::Guid& guid, const hostapi::ElementRecord& r) {
    WallLine w;
    w.guid = guid;
    w.record = &r;
    w.t = r.wall.thickness;
    w.arc = r.wall.arcAngle;
    w.b = r.wall.begin;
    w.e = r.wall.end;
    // With a thickness of 0.3 and a reference offset of 0.15 this is 0, and the reference line
    // already is the centre line.
    const double d = r.wall.thickness / 2.0 - r.wall.referenceOffset;
    const double left = r.wall.flipped ? d : -d;
    if (length(w.e - w.b) < 1e-9)
        w.arc = 0.0; // no circle through a single point
    if (w.curved()) {
        // The first call supplies the centre and radius that off() needs to move the ends
        // radially. The second takes up the radius of the moved ends; the centre and the swept
        // angle stay the same, as both ends moved along their own radii.
        setArc(w);
        w.b = w.off(w.b, left);
        w.e = w.off(w.e, left);
        setArc(w);
    } else {
        w.b = w.off(w.b, left);
        w.e = w.off(w.e, left);
    }
    return w;
}

// Where the point meets a straight wall's band away from its ends: its distance along the centre line.
std::optional<double> alongSide(const WallLine& w, Coord p) {
    if (w.curved())
        return std::nullopt;
    const double l = length(w.e - w.b);
    const double s = dot(p - w.b, w.dir());
    const double across = std::fabs(dot(p - w.b, w.leftNormal()));
    if (s <= kJoint || s >= l - kJoint || across > w.t / 2.0 + 1e-9)
        return std::nullopt;
    return s;
}

// Crossing of the endless lines through p along d and through q along e, so the result may lie
// beyond either wall. Parallel directions give nothing. With p (0,0), d (1,0), q (3,2) and e (0,1)
// the factor is 3 and the point (3,0).
std::optional<Coord> crossing(Coord p, Coord d, Coord q, Coord e) {
    const double k = cross(d, e);
    if (std::fabs(k) < 1e-12)
        return std::nullopt;
    return p + d * (cross(q - p, e) / k);
}

// The walls on the same storey as the wall, in Guid order.
std::vector<WallLine> storeyWalls(ElementDatabase& db, const hostapi::ElementRecord& wall) {
    std::vector<hostapi::Guid> guids;
    db.listElements(hostapi::elemtype::Wall, guids);
    std::vector<WallLine> all;
    const ElementDatabase& read = db;
    for (const hostapi::Guid& guid : guids)
        if (const hostapi::ElementRecord* r = read.stored(guid); r && r->header.floorIndex == wall.header.floorIndex)
            all.push_back(wallLine(guid, *r));
    return all;
}

// The connection lists of the wall: end to end at its begin and end, its ends against other walls'
// sides, and other walls' ends against its side.
void connect(const WallLine& w, const std::vector<WallLine>& walls, std::vector<hostapi::WallConnection> (&lists)[5]) {
    for (const WallLine& o : walls) {
        if (o.guid == w.guid)
            continue;
        for (const bool atBegin : {true, false}) {
            bool joined = false;
            for (const bool otherBegin : {true, false})
                if (length(w.end(atBegin) - o.end(otherBegin)) <= kJoint) {
                    lists[atBegin ? hostapi::wallconn::AtBegin : hostapi::wallconn::AtEnd].push_back(
                        {o.guid, otherBegin});
                    joined = true;
                }
            // An end that already meets one of the other wall's ends is a corner, so it is not
            // listed a second time as a butt against that wall's side.
            if (!joined && alongSide(o, w.end(atBegin)))
                lists[hostapi::wallconn::ReferenceSide].push_back({o.guid, atBegin});
        }
        for (const bool otherBegin : {true, false}) {
            const Coord p = o.end(otherBegin);
            if (length(p - w.b) > kJoint && length(p - w.e) > kJoint && alongSide(w, p))
                lists[hostapi::wallconn::OppositeSide].push_back({o.guid, otherBegin});
        }
    }
}

// The pointer leads into the given vector and holds only as long as that vector is neither changed
// nor destroyed.
const WallLine* find(const std::vector<WallLine>& walls, const hostapi::Guid& guid) {
    for (const WallLine& w : walls)
        if (w.guid == guid)
            return &w;
    return nullptr;
}

// The face line of the other wall on the side its neighbour's body lies (or the other side).
std::pair<Coord, Coord> faceLine(const WallLine& o, Coord towards, bool far) {
    // A positive cross product means the neighbour's body leaves to the left of this wall. For a
    // wall along +x and a body leaving towards +y the near face is the left one, half the
    // thickness up, and the far face the right one.
    const bool left = (cross(o.dir(), towards) > 0) != far;
    return {o.off(o.b, left ? o.t / 2 : -o.t / 2), o.dir()};
}

// The plan corners of a straight wall (right begin, right end, left end, left begin), cut at its ends
// by its joints.
std::vector<Coord> trimmedBand(const WallLine& w, const std::vector<WallLine>& walls,
                               const std::vector<hostapi::WallConnection> (&lists)[5]) {
    const double h = w.t / 2;
    Coord right[2] = {w.off(w.b, -h), w.off(w.e, -h)};
    Coord left[2] = {w.off(w.b, h), w.off(w.e, h)};
    const Coord d = w.dir();
    // Slides both corners of one end along their own faces onto the cutting line. A face parallel
    // to that line keeps its corner. Starting from the corners at index 0 is right for both ends,
    // since a corner that has been cut still lies on its face line.
    auto cutBy = [&](int end, Coord p, Coord e) {
        if (auto r = crossing(right[0], d, p, e))
            right[end] = *r;
        if (auto l = crossing(left[0], d, p, e))
            left[end] = *l;
    };
    for (const bool atBegin : {true, false}) {
        const int end = atBegin ? 0 : 1;
        const auto& joints = lists[atBegin ? hostapi::wallconn::AtBegin : hostapi::wallconn::AtEnd];
        std::vector<const WallLine*> sides;
        for (const hostapi::WallConnection& c : lists[hostapi::wallconn::ReferenceSide])
            if (c.atBegin == atBegin)
                if (const WallLine* o = find(walls, c.wall))
                    sides.push_back(o);
        const Coord in = w.inward(atBegin);
        // A lone butt against another wall's side: the end stops at the near face whatever the
        // priorities are. Against a wall 0.3 thick centred on x = 0, a wall running from (0,0)
        // towards +x starts at x = 0.15.
        if (joints.empty() && sides.size() == 1) {
            const auto [p, e] = faceLine(*sides[0], in, false);
            cutBy(end, p, e);
            continue;
        }
        // Only an end with exactly one corner partner is cut. A free end, or one where several
        // walls meet, keeps the square cut at the end of its centre line.
        if (joints.size() != 1)
            continue;
        const WallLine* o = find(walls, joints[0].wall);
        if (!o || o->curved())
            continue;
        const std::int32_t mine = w.record->wall.junctionPriority, theirs = o->record->wall.junctionPriority;
        if (mine == theirs) {
            // Mitred: both bands cut along the line through the crossings of their faces.
            const bool along = atBegin != joints[0].atBegin;
            const double oh = o->t / 2;
            const Coord oRight = o->off(o->b, -oh), oLeft = o->off(o->b, oh);
            const auto r = crossing(right[0], d, along ? oRight : oLeft, o->dir());
            const auto l = crossing(left[0], d, along ? oLeft : oRight, o->dir());
            // Walls in one line have no such crossings; both corners must be found or the end
            // stays square.
            if (r && l) {
                right[end] = *r;
                left[end] = *l;
            }
            continue;
        }
        // The wall of higher priority runs on to the partner's far face and fills the corner; the
        // one of lower priority stops at the near face. Each wall works this out for itself, and
        // the opposite outcomes fit together.
        const auto [p, e] = faceLine(*o, in, mine > theirs);
        cutBy(end, p, e);
    }
    return {right[0], right[1], left[1], left[0]};
}

// The wall's plan among the walls of its storey (storeyWalls), which the wall's bodies read too.
WallPlan planOf(const hostapi::Guid& wall, const hostapi::ElementRecord& stored, const std::vector<WallLine>& walls) {
    WallPlan plan;
    const WallLine* w = find(walls, wall);
    if (!w)
        return plan;
    // Connections are gathered before the test for a polygonal wall, so such a wall still reports
    // them, though it gets no corners.
    connect(*w, walls, plan.lists);
    if (stored.wall.geometryKind == 2)
        return plan; // a polygonal wall keeps its own polygon
    plan.polygon = true;
    if (w->curved()) {
        const double h = w->t / 2;
        plan.corners = {w->off(w->b, -h), w->off(w->e, -h), w->off(w->e, h), w->off(w->b, h)};
        // One sweep per side, starting at the corner of the same index. The right face turns with
        // the arc, the two ends are straight, and the left face is walked back from end to begin,
        // hence the negative sign.
        plan.sweeps = {w->arc, 0.0, -w->arc, 0.0};
    } else {
        plan.corners = trimmedBand(*w, walls, plan.lists);
        plan.sweeps.assign(4, 0.0);
    }
    return plan;
}

} // namespace

// An unknown element, or one that is not a wall, gets a default plan.
WallPlan Modeller::wallPlan(const hostapi::Guid& wall) const {
    const hostapi::ElementRecord* record = static_cast<const ElementDatabase&>(db_).stored(wall);
    if (!record || record->header.typeID != hostapi::elemtype::Wall)
        return WallPlan();
    return planOf(wall, *record, storeyWalls(db_, *record));
}

namespace {

// ---- Wall bodies ----

struct Face2D {
    std::vector<std::vector<Coord>> loops; // in (along, height) of the face, the outline first
};

// Orders the face's vertices so that its normal points the given way.
std::vector<std::int32_t> facing(const std::vector<Coord3D>& v, std::vector<std::int32_t> loop, Coord3D way) {
    // Sums Newell's normal over the edges, which needs no three chosen corners and so copes with
    // collinear or concave loops. Only the sign against the wanted direction counts, so that
    // direction may be of any length and need not be square to the face.
    Coord3D n{0, 0, 0};
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Coord3D& a = v[std::size_t(loop[i])];
        const Coord3D& b = v[std::size_t(loop[(i + 1) % loop.size()])];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    if (n.x * way.x + n.y * way.y + n.z * way.z < 0)
        std::reverse(loop.begin(), loop.end());
    return loop;
}

struct Opening {
    double from, to, bottom, top; // along the centre line from its begin, and heights
};

class Faces {
public:
    // Returns the index of a vertex already within 1e-9 in each coordinate, or adds a new one.
    // Neighbouring faces thus share indices along their common edges. The search is linear in the
    // number of vertices.
    std::int32_t at(Coord p, double z) {
        for (std::size_t i = 0; i < vertices.size(); ++i)
            if (std::fabs(vertices[i].x - p.x) < 1e-9 && std::fabs(vertices[i].y - p.y) < 1e-9 &&
                std::fabs(vertices[i].z - z) < 1e-9)
                return std::int32_t(i);
        vertices.push_back({p.x, p.y, z});
        return std::int32_t(vertices.size() - 1);
    }
    // A face of one loop turned so that its normal points the given way.
    void add(std::vector<std::int32_t> loop, Coord3D way) { faces.push_back({facing(vertices, std::move(loop), way)}); }
    std::vector<Coord3D> vertices;
    std::vector<std::vector<std::vector<std::int32_t>>> faces;
};

// One side face of a straight wall from its start corner along the direction: the span less the
// stretches other walls cover, with notches (openings from the bottom) and holes (the others).
void sideFace(Faces& out, Coord start, Coord d, double span, double zb, double zt,
              std::vector<std::pair<double, double>> covered, std::vector<Opening> holes) {
    // Both sorts are needed: the sweep below takes covered stretches from left to right, and
    // notches must enter the outline in that order or it would cross itself.
    std::sort(covered.begin(), covered.end());
    std::sort(holes.begin(), holes.end(), [](const Opening& a, const Opening& b) { return a.from < b.from; });
    std::vector<std::pair<double, double>> pieces;
    double from = 0.0;
    // Keeps the gaps between covered stretches; the running maximum merges those that overlap. A
    // span of 4 with 1 to 1.3 covered leaves the pieces 0 to 1 and 1.3 to 4.
    for (const auto& [a, c] : covered) {
        if (a > from + 1e-9)
            pieces.emplace_back(from, std::min(a, span));
        from = std::max(from, c);
    }
    if (span > from + 1e-9)
        pieces.emplace_back(from, span);
    auto point = [&](double u) { return start + d * u; };
    for (const auto& [a, c] : pieces) {
        // The outline runs along the bottom in the given direction and back along the top, so its
        // normal points to the right of that direction. No call to facing() is made: callers must
        // pass a direction that has the outside on its right.
        std::vector<std::int32_t> outline{out.at(point(a), zb)};
        std::vector<std::vector<std::int32_t>> inner;
        for (const Opening& h : holes) {
            if (h.from < a + 1e-9 || h.to > c - 1e-9)
                continue;
            // An opening that reaches the bottom would touch the outline if cut as a hole, so the
            // outline detours up and over it instead. Its feet are set at the wall's bottom even
            // if the opening starts lower.
            if (h.bottom <= zb + 1e-9) {
                for (const auto& [u, z] : {std::pair{h.from, zb}, {h.from, h.top}, {h.to, h.top}, {h.to, zb}})
                    outline.push_back(out.at(point(u), z));
            } else {
                // Wound against the outline, as an inner loop.
                inner.push_back({out.at(point(h.from), h.bottom), out.at(point(h.from), h.top),
                                 out.at(point(h.to), h.top), out.at(point(h.to), h.bottom)});
            }
        }
        for (const auto& [u, z] : {std::pair{c, zb}, {c, zt}, {a, zt}})
            outline.push_back(out.at(point(u), z));
        std::vector<std::vector<std::int32_t>> face{outline};
        face.insert(face.end(), inner.begin(), inner.end());
        out.faces.push_back(std::move(face));
    }
}

} // namespace

std::vector<Body3D> Modeller::bodiesOf(const hostapi::Guid& element) const {
    const hostapi::ElementRecord* record = db_.stored(element);
    const MemoParts* memo = db_.memoParts(element);
    if (!record || !memo)
        return {};
    const double level = storeyLevel(db_, record->header.floorIndex);
    if (record->header.typeID == hostapi::elemtype::Slab) {
        std::vector<Contour> contours = contoursOf(*memo, &M::coords, &M::contourEnds);
        if (contours.empty())
            return {};
        // The stored distances locate the slab's top above its storey; the thickness goes down
        // from there. Level 3, slab level 0.2, top distance 0 and thickness 0.25 give a body from
        // 2.95 to 3.2.
        const double top = level + record->slab.level + record->slab.topDistance;
        const double bottom = top - record->slab.thickness;
        return {prism(
            std::move(contours), [&](const Coord&) { return bottom; }, [&](const Coord&) { return top; })};
    }
    if (record->header.typeID == hostapi::elemtype::Wall)
        return wallBodies(element);
    if (record->header.typeID != hostapi::elemtype::Roof)
        return {};
    if (record->roof.roofClass == 0) {
        std::vector<Contour> contours = contoursOf(*memo, &M::coords, &M::contourEnds);
        if (contours.empty())
            return {};
        std::vector<hostapi::Guid> guids;
        db_.connectedElements(element, hostapi::elemtype::Skylight, guids);
        std::vector<hostapi::ElementRecord> skylights;
        for (const hostapi::Guid& g : guids)
            if (const hostapi::ElementRecord* s = db_.stored(g))
                skylights.push_back(*s);
        return {roofBody(*record, std::move(contours), skylights, level)};
    }
    // A poly-roof: one body per plane of its decomposition, over the plane's polygon.
    class Planes : public hostapi::ElementDecomposer {
    public:
        Planes(Memory& memory, double level) : memory(memory), level(level) {}
        hostapi::Result generatePart(const hostapi::ElementPartId&, const hostapi::ElementRecord& part,
                                     const hostapi::ElementMemo& memo) override {
            // Each part arrives with its own record and memo, which are read out during the call;
            // parts without a usable contour add no body.
            MemoParts parts;
            readMemoRecord(memory, memo, hostapi::memomask::All, parts);
            std::vector<Contour> contours = contoursOf(parts, &M::coords, &M::contourEnds);
            if (!contours.empty())
                bodies.push_back(roofBody(part, std::move(contours), {}, level));
            return hostapi::err::NoError;
        }
        std::vector<Body3D> bodies;

    private:
        Memory& memory;
        double level;
    } planes(db_.memory(), level);
    db_.decompose(element, planes);
    return planes.bodies;
}

// The types gathered here are the ones bodiesOf() can model, so a new type has to be added in both
// places.
std::vector<hostapi::Guid> Modeller::elements() const {
    std::vector<hostapi::Guid> all;
    db_.listElements(hostapi::elemtype::Roof, all);
    db_.listElements(hostapi::elemtype::Slab, all);
    std::vector<hostapi::Guid> walls;
    db_.listElements(hostapi::elemtype::Wall, walls);
    all.insert(all.end(), walls.begin(), walls.end());
    return all;
}

void setModellerOn(Host& host, bool on) {
    if (!on) {
        host.model3D().setModeller(nullptr, nullptr);
        elementRoles().setWallModeller(nullptr);
        return;
    }
    // The three callbacks share one modeller, which lives until the last of them is dropped.
    // Switching off therefore has to clear both the model's callbacks and the wall one.
    auto modeller = std::make_shared<Modeller>(elementAreas().elements);
    host.model3D().setModeller([modeller](const hostapi::Guid& guid) { return modeller->bodiesOf(guid); },
                               [modeller] { return modeller->elements(); });
    elementRoles().setWallModeller([modeller](const hostapi::Guid& guid) { return modeller->wallPlan(guid); });
}

std::vector<Body3D> Modeller::wallBodies(const hostapi::Guid& wall) const {
    const ElementDatabase& read = db_;
    const hostapi::ElementRecord* record = read.stored(wall);
    if (!record || record->header.typeID != hostapi::elemtype::Wall)
        return {};
    const std::vector<WallLine> walls = storeyWalls(db_, *record);
    const WallPlan plan = planOf(wall, *record, walls);
    if (!plan.polygon || plan.corners.size() != 4)
        return {};
    const double zb = storeyLevel(db_, record->header.floorIndex) + record->wall.bottomOffset;
    const double zt = zb + record->wall.height;
    const WallLine& w = *find(walls, wall);
    // The outline goes along the right face and back along the left, 2(n + 1) points in all. An
    // arc of 90 degrees gives 18 facets and 38 points; the small amount taken off before rounding
    // up keeps a rounding error from making it 19. Joints and openings play no part in a curved
    // wall's body.
    if (w.curved()) {
        // Facets of at most 5 degrees along both faces.
        const int n = std::max(1, int(std::ceil(std::fabs(w.arc) / (std::numbers::pi / 36) - 1e-9)));
        Contour contour;
        // Turns the begin point about the centre by i of n equal steps, then moves it radially to
        // the face; step n lands on the wall's end.
        auto at = [&](int i, double left) {
            const double a = w.arc * i / n;
            const Coord r = w.b - w.centre;
            const Coord p{w.centre.x + r.x * std::cos(a) - r.y * std::sin(a),
                          w.centre.y + r.x * std::sin(a) + r.y * std::cos(a)};
            return w.off(p, left);
        };
        for (int i = 0; i <= n; ++i)
            contour.push_back(at(i, -w.t / 2));
        for (int i = n; i >= 0; --i)
            contour.push_back(at(i, w.t / 2));
        return {prism(
            {contour}, [&](const Coord&) { return zb; }, [&](const Coord&) { return zt; })};
    }
    const Coord d = w.dir();
    const Coord rb = plan.corners[0], re = plan.corners[1], le = plan.corners[2], lb = plan.corners[3];
    // The centre line's distance s on each face: the right face runs from rb along d, the left one
    // from le against it.
    const double rightStart = dot(rb - w.b, d), leftStart = dot(le - w.b, d);
    std::vector<std::pair<double, double>> coveredRight, coveredLeft;
    for (const hostapi::WallConnection& c : plan.lists[hostapi::wallconn::OppositeSide]) {
        const WallLine* o = find(walls, c.wall);
        if (!o || o->record->wall.junctionPriority < record->wall.junctionPriority)
            continue; // a wall of lower priority butts against the face
        // The other wall's direction from the touching end into its body tells which face it
        // stands against.
        const bool onLeft = cross(d, o->inward(c.atBegin)) > 0;
        const double face = onLeft ? w.t / 2 : -w.t / 2;
        double s[2];
        int found = 0;
        // Cuts both faces of the other wall with this one's face line. A wall 0.3 thick meeting
        // squarely at 2 covers 1.85 to 2.15, and a slanted one covers more. Parallel lines yield
        // no crossings, and the wall is then passed over.
        for (const double side : {o->t / 2, -o->t / 2})
            if (auto x = crossing(o->off(o->b, side), o->dir(), w.off(w.b, face), d))
                s[found++] = dot(*x - w.b, d);
        if (found != 2)
            continue;
        const double lo = std::min(s[0], s[1]), hi = std::max(s[0], s[1]);
        if (onLeft)
            coveredLeft.emplace_back(leftStart - hi, leftStart - lo);
        else
            coveredRight.emplace_back(lo - rightStart, hi - rightStart);
    }
    std::vector<Opening> openings;
    if (const OpeningIndex::Openings* owned = db_.openingsOf(wall))
        for (const auto& [g, type] : *owned) {
            const hostapi::ElementRecord* o = read.stored(g);
            if (!o || (type != hostapi::elemtype::Window && type != hostapi::elemtype::Door))
                continue;
            const double sill = zb + o->opening.sill;
            // The stored location is the middle of the opening: 2 with a width of 0.9 spans 1.55
            // to 2.45. The sill counts from the wall's own bottom, not from the storey level.
            openings.push_back({o->opening.objLoc - o->opening.width / 2, o->opening.objLoc + o->opening.width / 2,
                                sill, sill + o->opening.height});
        }
    std::vector<Opening> right, left;
    for (const Opening& o : openings) {
        right.push_back({o.from - rightStart, o.to - rightStart, o.bottom, o.top});
        left.push_back({leftStart - o.to, leftStart - o.from, o.bottom, o.top});
    }
    Faces faces;
    // The left face is walked from its end corner against the wall's direction, which puts the
    // outside on the right for both faces, as sideFace() needs.
    sideFace(faces, rb, d, dot(re - rb, d), zb, zt, coveredRight, right);
    sideFace(faces, le, d * -1.0, dot(le - lb, d), zb, zt, coveredLeft, left);
    const Coord3D up{0, 0, 1}, down{0, 0, -1};
    faces.add({faces.at(rb, zt), faces.at(re, zt), faces.at(le, zt), faces.at(lb, zt)}, up);
    faces.add({faces.at(rb, zb), faces.at(re, zb), faces.at(le, zb), faces.at(lb, zb)}, down);
    // The direction only has to tell outside from inside, so it serves for mitred ends as well,
    // whose faces stand at a slant.
    faces.add({faces.at(rb, zb), faces.at(lb, zb), faces.at(lb, zt), faces.at(rb, zt)}, {-d.x, -d.y, 0});
    faces.add({faces.at(re, zb), faces.at(le, zb), faces.at(le, zt), faces.at(re, zt)}, {d.x, d.y, 0});
    // Each opening's jambs, head and (above the bottom) sill close its hole.
    for (const Opening& o : openings) {
        // These points fall on the side faces' hole corners, so Faces::at() returns the same
        // vertices and the lining shares its edges with the holes. The jambs face each other into
        // the opening, away from the wall's material.
        auto r = [&](double s) { return w.off(w.b + d * s, -w.t / 2); };
        auto l = [&](double s) { return w.off(w.b + d * s, w.t / 2); };
        faces.add({faces.at(r(o.from), o.bottom), faces.at(l(o.from), o.bottom), faces.at(l(o.from), o.top),
                   faces.at(r(o.from), o.top)},
                  {d.x, d.y, 0});
        faces.add({faces.at(r(o.to), o.bottom), faces.at(l(o.to), o.bottom), faces.at(l(o.to), o.top),
                   faces.at(r(o.to), o.top)},
                  {-d.x, -d.y, 0});
        faces.add({faces.at(r(o.from), o.top), faces.at(r(o.to), o.top), faces.at(l(o.to), o.top),
                   faces.at(l(o.from), o.top)},
                  down);
        if (o.bottom > zb + 1e-9)
            faces.add({faces.at(r(o.from), o.bottom), faces.at(r(o.to), o.bottom), faces.at(l(o.to), o.bottom),
                       faces.at(l(o.from), o.bottom)},
                      up);
    }
    return {Model3D::fromFaces(faces.vertices, faces.faces)};
}

} // namespace standin
