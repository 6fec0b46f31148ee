/*
 * Turns a wall selection into side points and then into wall coverings. The walls are gathered
 * into groups by their end joints, each group is walked into an ordered chain of centre edges, and
 * a bander offsets that chain toward the cursor until the user clicks. The midpoints of the offset
 * edges, kept by wall Guid, are what makeCoverings looks up for its host. The sides therefore have
 * to be picked before the base transaction runs, since a host without a side gets no covering.
 */
#include "tools/WallChains.h"

#include "tools/CommandTools.h"

#include "Src/Environment/Host.h"
#include "elements/Wall.h"
#include "geometry/CadArc.h"
#include "geometry/InterPoint.h"
#include "geometry/Line.h"
#include "geometry/Rotater.h"
#include "input/RubberLine.h"
#include "input/UserPath.h"
#include "libraryparts/TypedParameters.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace coverings {

using namespace kestrova;

namespace {

constexpr double kTol = 1e-5;
constexpr double kPi = 3.14159265358979323846;
constexpr std::int16_t kPrompts = 32521;
constexpr std::int16_t kUndoNames = 32526;
constexpr int kSideCursor = 36;

// The plan hands over an element that the caller must delete, so it is owned at once and anything
// other than a wall is freed on return.
std::unique_ptr<Wall> readWall(const ElementLink& link) {
    Plan* plan = Host::instance().getPlan();
    std::unique_ptr<Element> element(plan ? plan->getElement(link) : nullptr);
    if (!dynamic_cast<Wall*>(element.get()))
        return nullptr;
    return std::unique_ptr<Wall>(static_cast<Wall*>(element.release()));
}

bool holds(const WallGroup& group, const ElementLink& wall) {
    return std::any_of(group.begin(), group.end(), [&](const ElementLink& w) { return w.getGuid() == wall.getGuid(); });
}

// The wall joins a wall of the group end to end (its own begin or end, not the other's side).
bool touches(const Wall& wall, const WallGroup& group) {
    for (int i = 0; i < wall.getRelationCount(); ++i) {
        const Wall::Relation* r = wall.getRelation(i);
        // Bit 2 of thisPart is the wall's begin and bit 8 its end, as buildWallChain reads them;
        // bit 4 of otherPart marks a joint on the other wall's side.
        if ((r->thisPart & (2 | 8)) && !(r->otherPart & 4) && holds(group, r->wall))
            return true;
    }
    return false;
}

PolyEdge centreOf(const Wall& wall) {
    const std::unique_ptr<PolyEdge> centre(wall.getCentreLine());
    return *centre;
}

} // namespace

// Works in two stages: a wall goes to the first group it touches, then whole groups are merged.
// The second stage is needed because a linking wall may come last: for A, C, B with B between the
// others, the first stage gives {A, B} and {C}, and the merge brings in C through B.
std::vector<WallGroup> buildWallGroups(const std::vector<const Element*>& selected) {
    std::map<Guid, const Wall*> walls;
    std::vector<WallGroup> groups;
    for (const Element* element : selected) {
        const auto* wall = dynamic_cast<const Wall*>(element);
        if (!wall)
            continue;
        walls[wall->getLinkGuid()] = wall;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const WallGroup& g) { return touches(*wall, g); });
        if (group != groups.end())
            group->push_back(wall->getLink());
        else
            groups.push_back({wall->getLink()});
    }
    auto groupTouches = [&](const WallGroup& from, const WallGroup& to) {
        for (const ElementLink& link : from)
            if (auto w = walls.find(link.getGuid()); w != walls.end() && touches(*w->second, to))
                return true;
        return false;
    };
    // Each round that merges anything leaves at least one group fewer, so the loop ends. It
    // repeats because a group touching two targets is added to both, and these only meet in the
    // next round.
    for (bool merged = true; merged;) {
        merged = false;
        std::vector<WallGroup> next;
        for (const WallGroup& group : groups) {
            bool joined = false;
            for (WallGroup& target : next)
                if (groupTouches(group, target)) {
                    target.insert(target.end(), group.begin(), group.end());
                    joined = true;
                }
            if (joined)
                merged = true;
            else
                next.push_back(group);
        }
        groups = std::move(next);
    }
    return groups;
}

void buildWallChain(const WallGroup& group, std::vector<ChainEdge>& chain, double& thickness, bool& closed) {
    chain.clear();
    closed = false;
    thickness = 0.0;
    if (group.size() == 1) {
        if (const std::unique_ptr<Wall> wall = readWall(group.front())) {
            chain.push_back({centreOf(*wall), group.front()});
            thickness = wall->getThickness();
        }
        return;
    }
    struct Node {
        std::unique_ptr<Wall> wall;
        std::vector<Guid> begins, ends;
    };
    // The group's walls by Guid (its duplicates collapse), each with the walls at its begin and end.
    std::map<Guid, Node> nodes;
    for (const ElementLink& link : group) {
        if (nodes.count(link.getGuid()))
            continue;
        Node node;
        node.wall = readWall(link);
        if (!node.wall)
            continue;
        if (node.wall->getThickness() > thickness + kTol)
            thickness = node.wall->getThickness();
        for (int i = 0; i < node.wall->getRelationCount(); ++i) {
            const Wall::Relation* r = node.wall->getRelation(i);
            // Joints to walls outside the group are ignored, so an end that meets only such walls
            // counts as free.
            if (!holds(group, r->wall))
                continue;
            if (r->thisPart & 2)
                node.begins.push_back(r->wall.getGuid());
            if (r->thisPart & 8)
                node.ends.push_back(r->wall.getGuid());
        }
        nodes.emplace(link.getGuid(), std::move(node));
    }
    if (nodes.empty())
        return;
    auto start = nodes.begin();
    bool forward = true;
    for (auto it = nodes.begin(); it != nodes.end(); ++it) {
        // A wall with a free end starts an open chain and is walked away from that end: forward if
        // its begin is free, otherwise reversed. If no wall has a free end, the first node by Guid
        // starts the ring, forward.
        if (it->second.begins.empty() || it->second.ends.empty()) {
            start = it;
            forward = it->second.begins.empty();
            break;
        }
    }
    std::set<Guid> visited{start->first};
    for (auto current = start;;) {
        PolyEdge edge = centreOf(*current->second.wall);
        // The edges must all run the same way along the chain, because the bander applies one
        // signed offset to them and joins each end to the next start.
        if (!forward)
            edge.reverse();
        chain.push_back({edge, current->second.wall->getLink()});
        const std::vector<Guid>& onward = forward ? current->second.ends : current->second.begins;
        if (onward.empty())
            return;
        const Guid nextGuid = onward.front();
        // Without this check the walk round a ring would not end.
        if (visited.count(nextGuid)) {
            closed = true;
            return;
        }
        visited.insert(nextGuid);
        auto next = nodes.find(nextGuid);
        if (next == nodes.end())
            return;
        const auto& begins = next->second.begins;
        const auto& ends = next->second.ends;
        // The joint the walk came through decides the direction of the next wall. If A and B meet
        // at their ends and A is walked forward, B lists A among its ends, so B is walked
        // backward.
        if (std::find(begins.begin(), begins.end(), current->first) != begins.end())
            forward = true;
        else if (std::find(ends.begin(), ends.end(), current->first) != ends.end())
            forward = false;
        else
            return;
        current = next;
    }
}

WallChainBander::WallChainBander(const std::vector<ChainEdge>& chain, double thickness, bool closed)
    : thickness(thickness), closed(closed) {
    for (const ChainEdge& e : chain) {
        records.push_back({e.edge, e.edge.getMidPoint()});
        walls.push_back(e.wall);
    }
}

void WallChainBander::offsetTo(const CadPoint& cursor) {
    if (records.empty())
        return;
    std::size_t nearest = 0;
    double best = 3.4028234663852886e38;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (const double d = records[i].middle.distance2D(cursor); d < best - kTol) {
            best = d;
            nearest = i;
        }
    // Turning the nearest edge onto the x axis makes the y difference between the cursor and the
    // edge's middle the signed distance from the wall.
    const ZRotater turn(-records[nearest].edge.getAngle(), kTol);
    CadPoint m = records[nearest].middle, p = cursor;
    turn.rotatePoint(m);
    turn.rotatePoint(p);
    double e = p.y - m.y;
    const double g = std::fabs(e) <= kTol ? 0.0 : (e < 0 ? -1.0 : 1.0);
    // With thickness 0.3 the limits are 0.16 and 0.9: a cursor 0.05 away gives 0.16 and one 2.0
    // away gives 0.9, each with the cursor's sign. On the centre line itself g is 0, and so is the
    // offset.
    const double inner = thickness * 0.5 + 0.01, outer = std::max(3 * thickness, 0.5);
    if (inner - std::fabs(e) > kTol)
        e = g * inner;
    else if (std::fabs(e) - outer > kTol)
        e = g * outer;
    offsets.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        offsets[i] = records[i].edge;
        offsets[i].offset(e);
    }
    // Brings the end of edge i and the start of edge j to a common point. Of several crossings, as
    // arcs can give, the one nearest the end of i is taken; without a crossing both edges stay as
    // they are.
    auto join = [&](std::size_t i, std::size_t j) {
        List<InterPoint> points;
        if (offsets[i].intersectEdge2D(offsets[j], points, kTol) < 1 || points.empty())
            return;
        const CadPoint end = offsets[i].getEnd();
        const InterPoint* nearestPoint = nullptr;
        for (const InterPoint* x : points)
            if (!nearestPoint || x->distance2D(end) < nearestPoint->distance2D(end) - kTol)
                nearestPoint = x;
        const CadPoint at = *nearestPoint;
        offsets[i].moveEndTo(at, kTol);
        offsets[j].moveStartTo(at, false, kTol);
    };
    for (std::size_t k = 0; k + 1 < offsets.size(); ++k)
        join(k, k + 1);
    if (closed && offsets.size() > 2)
        join(offsets.size() - 1, 0);
}

void WallChainBander::draw(const CadPoint&, const PolyPoint& node, bool, bool) {
    offsetTo(node);
    const RubberLine line(true, false);
    for (const PolyEdge& edge : offsets) {
        if (std::fabs(edge.getSweep()) <= kTol)
            line.drawLine(Line(edge.getStart(), edge.getEnd()));
        else
            line.drawArc(edge.toArc());
    }
}

CadPoint WallChainBander::getSidePoint(const ElementLink& wall) const {
    for (std::size_t i = 0; i < walls.size() && i < offsets.size(); ++i)
        if (walls[i].getGuid() == wall.getGuid())
            return offsets[i].getMidPoint();
    return CadPoint();
}

void pickWallSides(const ElementSelection<Element>& hosts, Plan& plan, SidePoints& sides) {
    std::vector<const Element*> selected;
    for (std::size_t i = 0; i < hosts.size(); ++i)
        selected.push_back(hosts.at(i));
    for (const WallGroup& group : buildWallGroups(selected)) {
        ElementLinkList links;
        for (const ElementLink& link : group)
            links.push_back(link.clone());
        plan.setSelection(links);
        plan.sendDoom();
        std::vector<ChainEdge> chain;
        double thickness = 0.0;
        bool closed = false;
        buildWallChain(group, chain, thickness, closed);
        if (chain.empty())
            continue;
        // The bander is used again after the click, while path is still in scope: getSidePoint
        // reads the offsets that the last draw left.
        auto* bander = new WallChainBander(chain, thickness, closed);
        UserPath path(bander);
        path.setCursorForm(kSideCursor, 0);
        path.pointPrompt = Host::instance().getResourceString(kPrompts, 1);
        if (!path.inputPoint())
            continue;
        for (const ElementLink& wall : group)
            sides[wall.getGuid()] = bander->getSidePoint(wall);
    }
}

bool WallCoveringTransaction::canRun() {
    plan = dynamic_cast<Plan*>(Host::instance().getCurrentDrawing());
    if (!plan)
        return false;
    // The template's arrays are brought back to one row of two cells with fixed values, so that
    // leftover values do not reach the clones made in makeCoverings. A parameter that is missing
    // or of another type is skipped.
    for (const char* name : {"ac_side_poly", "ac_wd_poly"})
        if (auto* p = dynamic_cast<LengthParameter*>(wall.findParameter(String(name)))) {
            p->setDim1(1);
            p->setDim2(2);
            p->assignValue(0.0, 0, 0);
            p->assignValue(0.0, 0, 1);
        }
    if (auto* angles = dynamic_cast<AngleParameter*>(wall.findParameter(String("ac_angles")))) {
        angles->setDim1(1);
        angles->setDim2(2);
        angles->assignValue(kPi / 2, 0, 0);
        angles->assignValue(kPi / 2, 0, 1);
    }
    return CreateCoveringTransaction::canRun();
}

std::int32_t WallCoveringTransaction::run() {
    // Points from an earlier run must not serve the same walls again.
    sides.clear();
    if (plan)
        pickWallSides(getHosts(), *plan, sides);
    if (sides.empty())
        return 1;
    return CreateCoveringTransaction::run();
}

bool WallCoveringTransaction::makeCoverings(Element& host, std::vector<std::unique_ptr<Covering>>& coverings) {
    std::unique_ptr<WallCovering> copy(wall.clone());
    const auto side = sides.find(host.getLinkGuid());
    if (!copy || side == sides.end())
        return false;
    copy->detach();
    copy->setSidePoint(side->second);
    // Ownership passes to the list before the update, so this reference keeps the covering
    // reachable. It stays in the list even when updateFromHost returns false.
    WallCovering& made = *copy;
    coverings.emplace_back(copy.release());
    return made.updateFromHost(host);
}

void WallCoveringTransaction::afterCreate(Plan&, Element& host) {
    observeWallOpenings(host);
}

bool WallCoveringTool::handleEvent(Event& event) {
    // Only the category is compared; events of other categories go to the base tool.
    if (event.type.category != kCategory)
        return ToolSubscriber::handleEvent(event);
    WallCoveringTransaction transaction(Host::instance().getResourceString(kUndoNames, 4));
    Host::instance().runTransaction(transaction);
    return true;
}

} // namespace coverings
