/*
 * Turns the edges of a roof covering into the sides a user can pick, and gives each a type (ridge,
 * hip, valley, gable or eaves, on the outline or on a hole) and a detail. The constructor runs the
 * chain in a fixed order: outlines, edges, grouping into sides, types, then details, since each
 * step reads what the one before produced. Details are stored in the part's edge_set parameter as
 * angles, one row per edge. Later edits go through setDetail and setConfiguration, which change
 * the parameters and the sides in memory together.
 */
#include "data/RoofEdges.h"

#include "data/OutlineMerge.h"
#include "data/RoofCovering.h"
#include "tools/UpdateCoverings.h"

#include "elements/Roof.h"
#include "geometry/CadPolygon.h"
#include "geometry/LinearEquation.h"
#include "geometry/Tolerance.h"
#include "interface/PrimitiveSet.h"
#include "libraryparts/PrimitiveArc.h"
#include "libraryparts/PrimitiveLine.h"
#include "libraryparts/TypedParameters.h"
#include "presets/settings/NumberSettings.h"
#include "presets/settings/StringSetting.h"

#include <algorithm>
#include <cmath>

namespace coverings {

using namespace kestrova;
using namespace edgetype;
using namespace edgedetail;
using namespace roofconfig;

namespace {

// The outline class of a type (holes' types less 5); 0 outside 1 to 10.
int outlineClass(EdgeType type) {
    if (type >= Ridge && type <= Eaves)
        return type;
    if (type >= HoleRidge && type <= HoleEaves)
        return type - 5;
    return 0;
}

// A plain comparison without wrapping: -90 and 270 degrees count as different here, and the
// edge_set values depend on that.
bool near(double a, double b) {
    return std::fabs(a - b) <= kTolerance;
}

AngleParameter* edgeSetOf(RoofCovering& covering) {
    return dynamic_cast<AngleParameter*>(covering.findParameter(String("edge_set")));
}

// Indexed by type less one, so the order has to stay ridge, hip, valley, gable, eaves.
const char* const kDefaultNames[5] = {"defaultRidge", "defaultHip", "defaultValley", "defaultBarge", "defaultGutter"};

} // namespace

// Joins short edges that turn gently, as in a curve drawn with segments. Both must be shorter than
// 1.0 and differ by at most 0.26 radians, about 15 degrees: lengths 0.5 and 0.6 at 10 degrees
// match, but an edge of 1.0 matches nothing.
bool canShareSide(const PolyEdge& a, const PolyEdge& b) {
    return 1.0 - a.getLength2D() > kTolerance && 1.0 - b.getLength2D() > kTolerance &&
           isSameAngle(a.getAngle(), b.getAngle(), 0.26);
}

// None and apron have the same angle for every type; the other details share 0 and 90 degrees,
// with a meaning that depends on the type. On eaves the fascia is -90 and not 270, because 270 is
// already the apron, so these values must not be normalised.
double edgeSetAngle(EdgeType type, EdgeDetail detail) {
    if (detail == None)
        return kPi;
    if (detail == Apron)
        return 3.0 * kHalfPi;
    switch (outlineClass(type)) {
    case Ridge:
    case Hip:
        return detail == BargeFascia ? kHalfPi : 0.0;
    case Valley:
    case Gable:
        return detail == Gutter ? kHalfPi : 0.0;
    case Eaves:
        return detail == BargeFascia ? -kHalfPi : 0.0;
    default:
        return 0.0;
    }
}

// The type has to be known before an angle can be read: 90 degrees is a barge or fascia board on a
// ridge but a gutter on a valley. An angle the type does not list reads as None.
EdgeDetail detailFromEdgeSetAngle(double x, EdgeType type) {
    switch (outlineClass(type)) {
    case Ridge:
        return near(x, 0.0) ? Junction : near(x, kHalfPi) ? BargeFascia : near(x, 3.0 * kHalfPi) ? Apron : None;
    case Hip:
        return near(x, kHalfPi)                    ? BargeFascia
               : near(x, 3.0 * kHalfPi)            ? Apron
               : near(x, 0.0) || near(x, -kHalfPi) ? Junction
                                                   : None;
    case Valley:
        return near(x, 0.0) ? Junction : near(x, kHalfPi) ? Gutter : near(x, 3.0 * kHalfPi) ? Apron : None;
    case Gable:
        return near(x, 0.0) ? BargeFascia : near(x, kHalfPi) ? Gutter : near(x, 3.0 * kHalfPi) ? Apron : None;
    case Eaves:
        return near(x, 0.0) ? Gutter : near(x, 3.0 * kHalfPi) ? Apron : near(x, -kHalfPi) ? BargeFascia : None;
    default:
        return None;
    }
}

// Hole types get the same choices as their outline counterparts. An unclassified side is limited
// to the three details in the starting list.
std::vector<EdgeDetail> allowedDetails(EdgeType type) {
    std::vector<EdgeDetail> allowed{None, BargeFascia, Apron};
    switch (outlineClass(type)) {
    case Ridge:
        allowed.push_back(Junction);
        break;
    case Gable:
    case Eaves:
        allowed.push_back(Gutter);
        break;
    case Hip:
    case Valley:
        allowed.push_back(Gutter);
        allowed.push_back(Junction);
        break;
    default:
        break;
    }
    return allowed;
}

std::vector<EdgeDetail> defaultDetails(RoofConfiguration configuration) {
    // Ridge, hip, valley, gable, eaves.
    static const EdgeDetail table[3][5] = {
        {Junction, Junction, Junction, BargeFascia, Gutter},
        {BargeFascia, BargeFascia, Gutter, BargeFascia, Gutter},
        {Apron, Apron, Apron, Apron, Gutter},
    };
    // Eleven entries let the type itself be the index, with 0 for an unclassified side. Curved and
    // custom configurations have no table row and leave the whole list at None.
    std::vector<EdgeDetail> details(11, None);
    if (configuration >= HipGable && configuration <= Parapet)
        for (int t = 1; t <= 10; ++t)
            details[std::size_t(t)] = table[configuration][outlineClass(EdgeType(t)) - 1];
    // A hole side takes the default of its outline counterpart: type 9 maps to class 4, the gable
    // column.
    return details;
}

// Rows follow the type and columns the detail, both less one: eaves (5) with a barge or fascia
// board (3) gives row 4, column 2, "Fascia". Hole types have no row, so they are answered before
// the lookup.
const char* edgeSettingName(EdgeType type, EdgeDetail detail) {
    // None, gutter, barge or fascia, apron, junction.
    static const char* const table[5][5] = {
        {"None", "", "Ridge Barge", "Apron", "Ridge"},          {"None", "", "Hip Barge", "Apron", "Hip"},
        {"None", "Raked Gutter", "", "Apron Gutter", "Valley"}, {"None", "Barge Gutter", "Barge", "Apron", ""},
        {"None", "Gutter", "Fascia", "Apron Gutter", ""},
    };
    if (detail < None || detail > Junction)
        return "";
    if (type < Ridge || type > Eaves)
        return detail == None ? "None" : "";
    return table[type - 1][detail - 1];
}

// These texts are also what the constructor compares with the stored defaultType, so changing one
// stops existing coverings from being recognised.
const char* configurationText(RoofConfiguration configuration) {
    static const char* const texts[5] = {"Hip/Gable", "Monopitch", "Parapet", "Curved", "Custom"};
    return configuration >= HipGable && configuration <= Custom ? texts[configuration] : "invalid";
}

// The list passed in must be the one the side was grouped from, since a side holds positions in
// it. A single edge keeps the heights of its ends; a run is flattened to height 0 and replaced by
// one arc.
bool CoveringSide::getEdge(const std::vector<PolyEdge>& all, PolyEdge& out) const {
    if (edges.empty())
        return false;
    const PolyEdge& first = all[std::size_t(edges.front())];
    const PolyEdge& last = all[std::size_t(edges.back())];
    if (edges.size() == 1) {
        out = PolyEdge(first.getStart(), PolyPoint(first.getEnd(), 0.0, 0));
        return true;
    }
    const CadPoint s(first.getStart().getX(), first.getStart().getY(), 0.0);
    const CadPoint e(last.getEnd().getX(), last.getEnd().getY(), 0.0);
    const CadPoint m((s.getX() + e.getX()) / 2.0, (s.getY() + e.getY()) / 2.0, 0.0);
    CadPoint p;
    double best = 0.0;
    bool found = false;
    // The arc's third point is the place on the run nearest the middle of its chord. For a run
    // from (0, 0) to (2, 0) that passes nearest to (1, 0) at (1, 0.3), the arc goes through (1,
    // 0.3).
    for (const std::uint64_t n : edges) {
        const CadPoint q = all[std::size_t(n)].getClosestPointOnEdge2D(m, kTolerance);
        const double d = q.distance2D(m);
        if (!found || best - d > kTolerance) {
            p = CadPoint(q.getX(), q.getY(), 0.0);
            best = d;
            found = true;
        }
    }
    const CadArc arc(s, p, e);
    // Three points in line make no arc: the side is its chord.
    if (arc.radius <= kTolerance || std::fabs(arc.getSweep()) <= kTolerance)
        out = PolyEdge(s, PolyPoint(e, 0.0, 0));
    else
        out = PolyEdge(arc);
    return true;
}

RenderedCovering::RenderedCovering(RoofCovering* covering, Shelter* owned)
    : covering(covering), faces(std::make_unique<PolyList>()), roof(owned) {
    if (roof && covering) {
        // Must come before readOutlines, which gives nothing without a parent roof.
        covering->setParentRoof(roof.get());
        RoofCoveringIndex index(*roof);
        if (Roof* plane = index.findPlane(*covering)) {
            covering->readOutlines(*faces, *plane);
            if (const CadPolygon* polygon = plane->BorderedPolygonMemo::getPolygon())
                for (CadPolygon* face : *faces)
                    mergeOutlineVertices(*face, *polygon, true);
            covering->getEdges(edges, true);
            groupSides();
            classify(*plane);
            readDetails();
        }
    }
    if (auto* text =
            covering ? dynamic_cast<StringParameter*>(covering->findParameter(String("defaultType"))) : nullptr) {
        const String value = textAt(*text, 0, 0);
        for (int c = HipGable; c <= Custom; ++c)
            if (value == String(configurationText(RoofConfiguration(c)))) {
                configuration = RoofConfiguration(c);
                break;
            }
        // Curved is not kept as a state of its own after loading.
        if (configuration == Curved)
            configuration = Custom;
    }
}

RenderedCovering::~RenderedCovering() = default;

void RenderedCovering::groupSides() {
    const std::uint64_t n = edges.size();
    std::set<std::uint64_t> remaining;
    for (std::uint64_t i = 0; i < n; ++i)
        remaining.insert(i);
    // Each run found removes at least its first edge from the remaining set, so starting again
    // from 0 cannot go on for ever.
    for (std::uint64_t i = 0; i + 1 < n;) {
        if (remaining.count(i) && canShareSide(edges[i], edges[i + 1]) && collectRun(i, remaining))
            i = 0;
        else
            ++i;
    }
    // Edges that joined no run, such as the long straight ones, become sides of one edge.
    for (const std::uint64_t e : remaining) {
        CoveringSide side;
        side.edges.push_back(e);
        sides.push_back(side);
    }
    splitClosedSides();
}

// A side that runs all the way round starts and ends at the same place and has no usable chord, so
// it is halved. A circle of 12 edges becomes two sides of 6. A half of two edges is split again,
// because its edges share a vertex; single edges are exempt, which ends the loop.
void RenderedCovering::splitClosedSides() {
    auto touch = [](const PolyEdge& a, const PolyEdge& b) {
        return a.getStart().isEqual2D(b.getStart(), kTolerance) || a.getStart().isEqual2D(b.getEnd(), kTolerance) ||
               a.getEnd().isEqual2D(b.getStart(), kTolerance) || a.getEnd().isEqual2D(b.getEnd(), kTolerance);
    };
    for (;;) {
        auto closed = std::find_if(sides.begin(), sides.end(), [&](const CoveringSide& side) {
            return side.edges.size() > 1 && touch(edges[side.edges.front()], edges[side.edges.back()]);
        });
        if (closed == sides.end())
            return;
        // The edges are moved out first because erase invalidates the iterator.
        const std::vector<std::uint64_t> all = std::move(closed->edges);
        sides.erase(closed);
        const auto half = all.begin() + std::ptrdiff_t(all.size() / 2);
        CoveringSide first, second;
        first.edges.assign(all.begin(), half);
        second.edges.assign(half, all.end());
        sides.push_back(first);
        sides.push_back(second);
    }
}

// The caller has checked that edges a and a + 1 match. Fewer than three matching edges are no run:
// with a = 4 and the last match at 5, nothing is taken and the result is false.
bool RenderedCovering::collectRun(std::uint64_t a, std::set<std::uint64_t>& remaining) {
    const std::uint64_t n = edges.size();
    std::uint64_t i = a + 1;
    while (i + 1 < n && canShareSide(edges[i], edges[i + 1]))
        ++i;
    if (i - a < 2)
        return false;
    CoveringSide side;
    for (std::uint64_t k = a; k <= i; ++k) {
        side.edges.push_back(k);
        remaining.erase(k);
    }
    // A run that reaches the last edge goes on past the end of the list with edge 0.
    if (i == n - 1 && a > 0) {
        for (std::uint64_t k = 0; k < a && canShareSide(edges[side.edges.back()], edges[k]); ++k) {
            side.edges.push_back(k);
            remaining.erase(k);
        }
        sides.push_back(side);
        return true;
    }
    // A run from edge 0 is extended backwards from the end of the list. Inserting in front keeps
    // the order along the curve: with 20 edges and a run 0 to 3, matching edges 19 and 18 give 18,
    // 19, 0, 1, 2, 3.
    if (a == 0 && i < n - 1) {
        for (std::uint64_t k = n - 1; k > i && canShareSide(edges[side.edges.front()], edges[k]); --k) {
            side.edges.insert(side.edges.begin(), k);
            remaining.erase(k);
        }
        sides.push_back(side);
        return true;
    }
    // A run in the middle of the list is added to an earlier side of several edges that it
    // continues, in front or behind, and stands alone when there is none.
    bool taken = false;
    for (CoveringSide& other : sides) {
        if (other.edges.size() < 2)
            continue;
        if (canShareSide(edges[other.edges.front()], edges[side.edges.back()])) {
            other.edges.insert(other.edges.begin(), side.edges.begin(), side.edges.end());
            taken = true;
        } else if (canShareSide(edges[other.edges.back()], edges[side.edges.front()])) {
            other.edges.insert(other.edges.end(), side.edges.begin(), side.edges.end());
            taken = true;
        }
    }
    if (!taken)
        sides.push_back(side);
    return true;
}

void RenderedCovering::classify(const Roof& plane) {
    const std::optional<LinearEquation> reference = LinearEquation::makeFromLine(plane.getPivotLine());
    if (!reference)
        return;
    const Plane slope = plane.getRoofPlane();
    // A vertical plane has no single height at a plan point, so its sides keep the type they had.
    if (std::fabs(slope.getNormal().z) <= kTolerance)
        return;
    for (CoveringSide& side : sides) {
        PolyEdge r;
        if (!side.getEdge(edges, r))
            continue;
        const CadPoint p = r.getStart();
        const CadPoint q = r.getEnd();
        // The contour number stays 0 when the vertex is on the outline.
        int contour = -1;
        for (const CadPolygon* face : *faces)
            if (int found = 0; face && face->findVertex(p, &found, kTolerance) != kNotFound) {
                contour = found;
                break;
            }
        if (contour < 0)
            continue;
        const std::optional<LinearEquation> line = LinearEquation::makeFromPoints(p, q);
        if (!line)
            continue;
        // Hole types are the outline types plus 5, so a gable (4) on a hole becomes 9.
        const int hole = contour > 0 ? 5 : 0;
        // Tested first: a side square to the pivot line, within 0.2, is a gable whatever the
        // heights say.
        if (line->isPerpendicular(*reference, 0.2)) {
            side.type = EdgeType(Gable + hole);
            continue;
        }
        const CadPoint m = r.getMidPoint();
        CadPoint o = m;
        o.movePolar(2.0, r.getAngle() - kHalfPi);
        // Compares the plane's height 2.0 to the right of the side with that at its middle. Equal
        // heights count as low, so a level plane yields eaves and valleys but no ridges or hips.
        const bool low = slope.getZAt(o, kTolerance) - slope.getZAt(m, kTolerance) <= kTolerance;
        if (line->isParallel(*reference, 0.2))
            side.type = EdgeType((low ? Eaves : Ridge) + hole);
        else
            side.type = EdgeType((low ? Valley : Hip) + hole);
    }
}

void RenderedCovering::readDetails() {
    AngleParameter* set = edgeSetOf(*covering);
    if (!set || set->getDim2() == 0)
        return;
    for (CoveringSide& side : sides) {
        if (side.edges.empty())
            continue;
        // setDetail writes the same angle for all edges of a side, so one row is enough. A side
        // that wraps round, 18, 19, 0 to 3, is read from row 3. A row beyond the parameter leaves
        // the detail unchanged.
        const std::uint64_t b = std::min(side.edges.front(), side.edges.back());
        if (b < set->getDim1())
            side.detail = detailFromEdgeSetAngle(set->getValue(b, 0), side.type);
    }
}

void RenderedCovering::setDetail(const SideKey& key, EdgeDetail detail) {
    if (key.side < 0 || std::size_t(key.side) >= sides.size())
        return;
    CoveringSide& side = sides[std::size_t(key.side)];
    const std::vector<EdgeDetail> allowed = allowedDetails(side.type);
    // A detail the type does not allow is ignored without a message, as is a key out of range.
    if (std::find(allowed.begin(), allowed.end(), detail) == allowed.end())
        return;
    side.detail = detail;
    // Sides exist only when the constructor was given a covering, so a valid key means the pointer
    // is set. Every edge of a curved side gets the angle, so the whole curve carries one detail.
    if (AngleParameter* set = edgeSetOf(*covering))
        for (const std::uint64_t e : side.edges)
            set->setValue(RealSetting(edgeSetAngle(side.type, detail)), e, 0);
}

void RenderedCovering::setConfiguration(RoofConfiguration c) {
    configuration = c;
    // Choosing custom changes just the state here: the parameters and the details of the sides
    // stay as they are.
    if (c == Custom || !covering)
        return;
    covering->setValue(StringSetting(String(configurationText(c))), String("defaultType"), 0, 0);
    covering->putBool("reset", true);
    const std::vector<EdgeDetail> defaults = defaultDetails(c);
    // The part has one default per outline type. For a monopitch, the valley's gutter is written
    // to defaultValley as "Raked Gutter".
    for (int t = Ridge; t <= Eaves; ++t)
        covering->setValue(StringSetting(String(edgeSettingName(EdgeType(t), defaults[std::size_t(t)]))),
                           String(kDefaultNames[t - 1]), 0, 0);
    // The range check protects the lookup in the list of eleven defaults.
    for (CoveringSide& side : sides)
        side.detail = side.type >= 0 && side.type <= HoleEaves ? defaults[std::size_t(side.type)] : None;
}

void RenderedCovering::addPrimitives(PrimitiveSet& set, std::int32_t coveringKey) {
    for (std::size_t s = 0; s < sides.size(); ++s) {
        CoveringSide& side = sides[s];
        PolyEdge r;
        if (!side.getEdge(edges, r))
            continue;
        std::shared_ptr<Primitive> primitive;
        if (std::fabs(r.getSweep()) <= kTolerance)
            primitive = std::make_shared<PrimitiveLine>(r.getStart(), r.getEnd(), 0, AttributeIndex(1),
                                                        AttributeIndex(1), true, false);
        else
            primitive = std::make_shared<PrimitiveArc>(r.toArc(), 0, AttributeIndex(1), AttributeIndex(1), true, false);
        // The key and the primitive carry the same pair, so a picked primitive leads back to its
        // side. The second number is the position in sides, which setDetail uses as an index, so
        // the list must keep its order.
        side.key = SideKey{coveringKey, std::int16_t(s)};
        primitive->id = std::uint32_t(coveringKey);
        primitive->subIndex = std::uint16_t(s);
        set.add(primitive, true);
    }
}

// The keys are those given out by addPrimitives, which therefore has to run first.
void RenderedCovering::selectSidesOfTypes(const std::set<EdgeType>& types, std::vector<SideKey>& keys) const {
    for (const CoveringSide& side : sides)
        if (types.count(side.type))
            keys.push_back(side.key);
}

bool RenderedCovering::selectInsideFace(const CadPoint& point, double tolerance, std::vector<SideKey>& keys) const {
    for (const CadPolygon* face : *faces) {
        if (!face)
            continue;
        const CadPolygon* found = nullptr;
        // Contours count from 1 for holes, and they are tried before the face so that a point in
        // an opening selects the sides of that opening.
        for (int h = 1; h <= face->getHoleCount() && !found; ++h)
            if (const CadPolygon* hole = face->getContour(h); hole && hole->classifyPoint(point, tolerance) == 16)
                found = hole;
        if (!found && face->classifyPoint(point, tolerance) == 16)
            found = face;
        if (!found)
            continue;
        for (const CoveringSide& side : sides) {
            PolyEdge r;
            int contour = 0;
            if (side.getEdge(edges, r) && found->findVertex(r.getStart(), &contour, kTolerance) != kNotFound)
                keys.push_back(side.key);
        }
        // The first face that matches ends the search, even if none of its sides was added to the
        // keys.
        return true;
    }
    return false;
}

} // namespace coverings
