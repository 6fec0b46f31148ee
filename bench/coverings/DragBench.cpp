// A large drag of covered walls, in the stand-in host with its call log off:
// - DragPropagation/<side>/<N>: N walls (2,500 and 5,000), each with two wall coverings related to it
//   both ways, dragged together with all their coverings by (1, 0); the timed work is what the end of
//   that series asks of the covering editor. Ours: propagateEdit over the 3N changed links. The peer: a
//   plain loop making the same host requests (the related elements of each changed link, each wall's
//   related elements read until a covering is among them, one edit per covering not moved already)
//   that tests "is it among the changed elements" in a hash set.
//   Checked: with the second covering of every tenth wall left out of the drag, each side moves the same
//   coverings by the same amount.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "data/Covering.h"
#include "data/WallCovering.h"
#include "tools/CommandTools.h"
#include "tools/UpdateCoverings.h"

#include "Src/Environment/Guid.h"
#include "Src/Environment/Host.h"
#include "model/ElementLinkList.h"
#include "model/Transformation.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;

standin::ElementDatabase& elements() {
    return standin::elementAreas().elements;
}

Plan& plan() {
    return *Host::instance().getPlan();
}

struct Session {
    Session() {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "coverings");
        host.startUp(addon);
        host.openProject("/tmp/kestrova-coverings-drag-bench.pln");
    }

    struct Frame {
        std::vector<hostapi::Guid> coverings;
        ElementLinkList all{50};     // every wall and covering: the timed drag
        ElementLinkList partial{50}; // without the second covering of every tenth wall: the check
    };

    Frame& frame(int n) {
        if (auto found = frames.find(n); found != frames.end())
            return found->second;
        Frame f;
        for (int i = 0; i < n; ++i) {
            hostapi::ElementRecord w;
            w.header.typeID = hostapi::elemtype::Wall;
            w.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
            w.wall.begin = {double(i % 50) * 10, double(i / 50) * 10 + 1000.0 * n};
            w.wall.end = {w.wall.begin.x + 5, w.wall.begin.y};
            w.wall.thickness = 0.2;
            w.wall.height = 3;
            const hostapi::Guid wall = elements().addElement(w);
            const ElementLink wallLink(Guid(wall), &plan());
            std::unique_ptr<Element> host(plan().getElement(wallLink));
            f.all.push_back(host->getLink().clone());
            f.partial.push_back(host->getLink().clone());
            for (int side = 0; side < 2; ++side) {
                hostapi::ElementRecord c;
                c.header.typeID = Object::TypeCode;
                c.header.variationID = std::uint32_t(coverings::WallCovering::Variation);
                c.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
                c.object.position = {w.wall.begin.x, w.wall.begin.y + (side ? 0.1 : -0.1)};
                const hostapi::Guid guid = elements().addElement(c);
                std::unique_ptr<Element> covering(plan().getElement(ElementLink(Guid(guid), &plan())));
                if (!covering || !covering->relateTo(*host, 0) || !host->relateTo(*covering, 0))
                    throw std::logic_error("a covering was not related to its wall");
                f.coverings.push_back(guid);
                f.all.push_back(covering->getLink().clone());
                if (side == 0 || i % 10 != 0)
                    f.partial.push_back(covering->getLink().clone());
            }
        }
        return frames.emplace(n, std::move(f)).first->second;
    }

    standin::Host host;
    std::map<int, Frame> frames;
};

Session& session() {
    static Session* s = new Session;
    return *s;
}

Transformation drag() {
    Transformation t(Transformation::Drag, false, CadPoint());
    t.editRecord().end = {1, 0, 0};
    return t;
}

void ours(const ElementLinkList& changed) {
    coverings::propagateEdit(plan(), changed, drag());
}

void peer(const ElementLinkList& changed) {
    Plan& p = plan();
    std::unordered_set<Guid, GuidHash> edited;
    edited.reserve(changed.size() * 2);
    for (const ElementLink* link : changed)
        edited.insert(link->getGuid());
    Transformation move = drag();
    move.editRecord().withDelete = 1;
    for (const ElementLink* link : changed) {
        ElementLinkList linked;
        p.addRelatedElements(*link, linked);
        if (!coverings::isHostLink(*link))
            continue; // a covering dragged with its wall: its host is among the changed elements
        bool covered = false;
        for (const ElementLink* other : linked) {
            const std::unique_ptr<Element> element(p.getElement(*other));
            if (dynamic_cast<const coverings::Covering*>(element.get())) {
                covered = true;
                break;
            }
        }
        if (!covered)
            continue;
        for (const ElementLink* other : linked) {
            if (!edited.insert(other->getGuid()).second)
                continue;
            ElementLinkList one(1);
            one.push_back(other->clone());
            p.copyWithTransformation(one, move);
        }
    }
}

// How far each covering moved in x through a side's drag of the check list, in tenths.
std::string movedBy(Session::Frame& f, void (*side)(const ElementLinkList&)) {
    std::vector<double> before;
    for (const hostapi::Guid& guid : f.coverings)
        before.push_back(elements().stored(guid)->object.position.x);
    side(f.partial);
    std::string out;
    int moved = 0;
    for (std::size_t i = 0; i < f.coverings.size(); ++i) {
        const double d = elements().stored(f.coverings[i])->object.position.x - before[i];
        moved += d != 0.0 ? 1 : 0;
        char text[32];
        std::snprintf(text, sizeof text, "%.1f ", d);
        out += text;
    }
    return std::to_string(moved) + " moved: " + out;
}

bool checked(benchmark::State& state) {
    return paircheck::agreedAtSize(state, "DragPropagation", [&] {
        Session::Frame& f = session().frame(int(state.range(0)));
        const std::string a = movedBy(f, &ours), b = movedBy(f, &peer);
        if (a.rfind(std::to_string(state.range(0) / 10) + " moved", 0) != 0)
            return "not every covering left out of the drag was moved: " + a.substr(0, 40);
        return paircheck::difference(a, b, "moved coverings");
    });
}

void BM_DragPropagationOurs(benchmark::State& state) {
    if (!checked(state))
        return;
    Session::Frame& f = session().frame(int(state.range(0)));
    for (auto _ : state)
        ours(f.all);
}

void BM_DragPropagationPeer(benchmark::State& state) {
    if (!checked(state))
        return;
    Session::Frame& f = session().frame(int(state.range(0)));
    for (auto _ : state)
        peer(f.all);
}

} // namespace

BENCHMARK(BM_DragPropagationOurs)
    ->Name("DragPropagation/kestrova")
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragPropagationPeer)->Name("DragPropagation/peer")->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
