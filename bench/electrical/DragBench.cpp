// Components aligned to their walls while the user drags them, in the stand-in host with its call log off:
// - ComponentDrag/<side>/<N>: a plan of N straight walls (5,000 and 10,000: rows of walls 4 long, 0.2
//   thick), 200 sockets on the faces of walls spread over the first 5,000, dragged together along their
//   walls by 0.05 (to and fro, one drag per iteration).
//   Ours: the user's drag through the stand-in (one series: -1, 200 edits, -2) and the add-on's follow-up
//   of each edited component (aligned to its wall, observed, its placement height followed, stored).
//   The peer: the same drag of the stand-in with the components unobserved, so that the add-on hears
//   nothing of them; then the walls read once into a Boost.Geometry R-tree of their centre lines (bulk
//   loaded), and for each component its record read, its nearest centre line asked of the tree, the
//   component put on that wall's face on its side, turned along the wall, and its record written.
//   Checked: from the same state, one drag on each side leaves every component at the same position and
//   angle (to 1e-9).
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "data/ElectricalComponent.h"

#include "Src/Environment/Host.h"
#include "elements/DrawingIterator.h"
#include "elements/Wall.h"
#include "geometry/PolyEdge.h"
#include "hostapi/ServiceTable.h"
#include "libraryparts/Library.h"
#include "model/Drawing.h"
#include "model/Project.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/LibraryFixtures.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;
using namespace electrical;

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BgPoint = bg::model::d2::point_xy<double>;
using BgSegment = bg::model::segment<BgPoint>;
using WallTree = bgi::rtree<std::pair<BgSegment, std::size_t>, bgi::rstar<16>>;

constexpr int kComponents = 200;
constexpr int kColumns = 50;
constexpr double kStep = 0.05;

standin::ElementDatabase& elements() {
    return standin::elementAreas().elements;
}

hostapi::Guid addWall(int i) {
    // Rows of walls 4 long, 5 apart along a row, the rows 3 apart; the reference line is the centre line.
    const double x = (i % kColumns) * 5.0, y = (i / kColumns) * 3.0;
    hostapi::ElementRecord r;
    r.header.typeID = hostapi::elemtype::Wall;
    r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    r.wall.begin = {x, y};
    r.wall.end = {x + 4, y};
    r.wall.thickness = 0.2;
    r.wall.height = 3;
    r.wall.referenceOffset = 0.1;
    return elements().addElement(r);
}

struct Session {
    Session() {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "electrical");
        host.startUp(addon);
        standin::addElectricalFixtures(host.library());
        host.openProject("/tmp/kestrova-electrical-drag-bench.pln");
        // The components first: placed on an empty plan, they are observed and left where they are put.
        for (int k = 0; k < kComponents; ++k) {
            const int wall = k * (5000 / kComponents);
            const double x = (wall % kColumns) * 5.0 + 1.0 + 0.01 * (k % 50);
            const double y = (wall / kColumns) * 3.0 + (k % 2 ? 0.15 : -0.15);
            ElectricalComponent component(ComponentLink(String("Socket"), 0, Host::instance().getLibrary()));
            component.setPosition(CadPoint(x, y, 0));
            if (!Host::instance().getPlan()->storeElement(component, true))
                throw std::logic_error("not placed");
            components.push_back(component.getLinkGuid().getRecord());
            links.push_back(component.getLink());
        }
        for (int i = 0; i < 5000; ++i)
            walls.push_back(addWall(i));
        for (const hostapi::Guid& g : components)
            start.push_back(*elements().stored(g));
    }

    // The plan of n walls, the components where they started.
    void use(int n) {
        while (int(walls.size()) < n)
            walls.push_back(addWall(int(walls.size())));
        if (int(walls.size()) > n) {
            elements().deleteElements(std::vector<hostapi::Guid>(walls.begin() + n, walls.end()));
            walls.resize(std::size_t(n));
        }
        for (std::size_t k = 0; k < components.size(); ++k)
            *elements().stored(components[k]) = start[k];
        forward = true;
    }
    // The user's drag, to and fro.
    void drag() {
        elements().dragElements(components, forward ? kStep : -kStep, 0);
        forward = !forward;
    }
    void observe(bool on) {
        for (const hostapi::Guid& g : components)
            on ? elements().attachObserver(g) : elements().detachObserver(g);
    }

    standin::Host host;
    std::vector<hostapi::Guid> components, walls;
    std::vector<ElementLink> links;
    std::vector<hostapi::ElementRecord> start;
    bool forward = true;
};

Session& session() {
    static Session* s = new Session;
    return *s;
}

[[gnu::noinline]] void ours() {
    session().drag();
}

[[gnu::noinline]] void peer() {
    Session& s = session();
    s.drag();
    Drawing& plan = *Host::instance().getPlan();
    // The walls once: their centre lines and thicknesses.
    std::vector<std::pair<BgSegment, std::size_t>> lines;
    std::vector<double> thickness;
    Drawing::Filter filter(0x10000406, element_id(Wall::TypeCode), false, false, false);
    filter.recordOnly = true;
    for (auto it = plan.makeIterator(filter, false); Element* element = it.get(); it.advance(true))
        if (const auto* wall = dynamic_cast<const Wall*>(element)) {
            const std::unique_ptr<PolyEdge> line(wall->getCentreLine());
            lines.emplace_back(
                BgSegment(BgPoint(line->getStart().x, line->getStart().y), BgPoint(line->getEnd().x, line->getEnd().y)),
                thickness.size());
            thickness.push_back(wall->getThickness());
        }
    const WallTree tree(lines.begin(), lines.end());
    std::vector<std::pair<BgSegment, std::size_t>> found;
    for (const ElementLink& link : s.links) {
        std::unique_ptr<Element> element(plan.getElement(link));
        auto* component = dynamic_cast<Object*>(element.get());
        if (!component)
            continue;
        const CadPoint placed = component->getPosition(), offset = component->getOffset();
        const BgPoint r(placed.x + offset.x, placed.y + offset.y);
        found.clear();
        tree.query(bgi::nearest(r, 1), std::back_inserter(found));
        if (found.empty())
            continue;
        const BgSegment& line = found.front().first;
        const double ax = bg::get<0, 0>(line), ay = bg::get<0, 1>(line);
        const double dx = bg::get<1, 0>(line) - ax, dy = bg::get<1, 1>(line) - ay;
        const double t = std::clamp(((r.x() - ax) * dx + (r.y() - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        const double qx = ax + t * dx, qy = ay + t * dy;
        const double h = thickness[found.front().second];
        if (std::hypot(r.x() - qx, r.y() - qy) > h / 2 + 0.1 + 1e-5)
            continue;
        double b = std::atan2(dy, dx);
        const bool right = dx * (r.y() - ay) - dy * (r.x() - ax) < 0;
        const double normal = right ? b - std::numbers::pi / 2 : b + std::numbers::pi / 2;
        if (right)
            b += std::numbers::pi;
        component->setPosition(CadPoint(qx + h / 2 * std::cos(normal), qy + h / 2 * std::sin(normal), placed.z));
        component->setAngle(b);
        plan.storeElement(*component, false, false);
    }
}

// Every component's position and angle after one drag of the side from the start.
std::vector<double> after(void (*side)(), bool observed, int n) {
    session().use(n);
    session().observe(observed);
    side();
    std::vector<double> out;
    for (const hostapi::Guid& g : session().components) {
        const hostapi::ElementRecord& r = *elements().stored(g);
        out.insert(out.end(), {r.object.position.x, r.object.position.y, r.object.angle});
    }
    return out;
}

bool checked(benchmark::State& state) {
    return paircheck::agreedAtSize(state, "ComponentDrag", [&]() -> std::string {
        const int n = int(state.range(0));
        const std::vector<double> a = after(&ours, true, n), b = after(&peer, false, n), moved = after([] {}, true, n);
        int aligned = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (std::abs(a[i] - b[i]) > 1e-9) {
                char text[160];
                std::snprintf(text, sizeof text, "component %zu: %s %.12g against %.12g", i / 3,
                              i % 3 == 0   ? "x"
                              : i % 3 == 1 ? "y"
                                           : "angle",
                              a[i], b[i]);
                return text;
            }
            aligned += i % 3 == 1 && std::abs(a[i] - moved[i]) > 0.01;
        }
        if (aligned != kComponents)
            return "only " + std::to_string(aligned) + " components were aligned";
        return "";
    });
}

void ComponentDragOurs(benchmark::State& state) {
    if (!checked(state))
        return;
    session().use(int(state.range(0)));
    session().observe(true);
    for (auto _ : state)
        ours();
}

void ComponentDragPeer(benchmark::State& state) {
    if (!checked(state))
        return;
    session().use(int(state.range(0)));
    session().observe(false);
    for (auto _ : state)
        peer();
}

BENCHMARK(ComponentDragOurs)->Name("ComponentDrag/kestrova")->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ComponentDragPeer)->Name("ComponentDrag/peer")->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
