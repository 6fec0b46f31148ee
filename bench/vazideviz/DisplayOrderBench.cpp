// Set Display Order over a large floor plan, in the stand-in host with its call log off:
// - DisplayOrder/<side>/<N>: N objects (5,000 and 10,000) on 4 storeys with random tops (their
//   elevations: no 3D model, so each box is the host's) and random display orders, all of them ordered
//   in one run; the display orders are put back and the elements read again, untimed, before each round.
//   Ours: ReorderElementTransaction through the host's undo step (its progress window, the storeys'
//   bounds, the targets by Guid, the lists and the one-step passes with their refreshes).
//   The peer: a plain loop over the same records, read beforehand, that makes the same host requests in
//   the same order: per element its 3D information (refused: no model) and its box, again its box, then
//   the same one-step requests for the same lists, each list's display orders read from the headers the
//   host hands back, the elements at their targets dropped.
//   Checked: from the same display orders, both sides leave every element the same display order.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "tools/DisplayOrder.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/HostServices.h"
#include "elements/Object.h"
#include "hostapi/Memory.h"
#include "hostapi/Model3D.h"
#include "hostapi/Requests.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/LibraryParts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;
using namespace halvenk;

constexpr int kStoreys = 4;
constexpr double kStoreyHeight = 3.0;

standin::ElementDatabase& elements() {
    return standin::elementAreas().elements;
}

struct Session {
    Session() {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "vazideviz");
        host.startUp(addon);
        host.openProject("/tmp/kestrova-vazideviz-order-bench.pln");
        standin::StoredPart made;
        std::string error;
        if (!standin::LibraryParts::readPartText("name: Block\ntype: object\nparameter: length length value 1\n", made,
                                                 error))
            throw std::logic_error(error);
        part = host.library().addPart(made);
        standin::DatabaseRegistry& views = elements().registry();
        for (int s = 0; s < kStoreys; ++s)
            views.storeys.push_back({std::int16_t(s), std::int16_t(s + 1), s * kStoreyHeight, "", 0});
        views.currentStorey = 0;
        Host::instance().resetCaches();
    }

    struct Frame {
        std::vector<hostapi::Guid> guids;
        std::vector<std::int8_t> orders; // the display orders each round starts from
    };

    Frame& frame(int n) {
        if (auto found = frames.find(n); found != frames.end())
            return found->second;
        std::mt19937 random{std::uint32_t(n)};
        std::uniform_real_distribution<double> level(0.0, kStoreyHeight);
        std::uniform_int_distribution<int> order(1, 14);
        Frame f;
        for (int i = 0; i < n; ++i) {
            hostapi::ElementRecord r;
            r.header.typeID = Object::TypeCode;
            r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
            r.header.layer = 1;
            r.header.floorIndex = std::int16_t(i % kStoreys);
            r.header.drawIndex = std::int8_t(order(random));
            r.object.libraryPartIndex = part;
            r.object.a = r.object.b = 1.0;
            r.object.flags[4] = 1;
            r.object.position = {double(i % 100), double(i / 100)};
            r.object.level = level(random);
            f.guids.push_back(elements().addElement(r));
            f.orders.push_back(r.header.drawIndex);
        }
        return frames.emplace(n, std::move(f)).first->second;
    }

    // Every element of the frame back at its first display order.
    static void reset(const Frame& f) {
        for (std::size_t i = 0; i < f.guids.size(); ++i)
            elements().stored(f.guids[i])->header.drawIndex = f.orders[i];
    }

    static std::vector<std::int8_t> ordersOf(const Frame& f) {
        std::vector<std::int8_t> out;
        for (const hostapi::Guid& guid : f.guids)
            out.push_back(elements().stored(guid)->header.drawIndex);
        return out;
    }

    standin::Host host;
    std::int32_t part = 0;
    std::map<int, Frame> frames;
};

Session& session() {
    static Session* s = new Session;
    return *s;
}

std::vector<hostapi::ElementRecord> recordsOf(const Session::Frame& f) {
    std::vector<hostapi::ElementRecord> records(f.guids.size());
    for (std::size_t i = 0; i < f.guids.size(); ++i) {
        records[i].header.guid = f.guids[i];
        hostServices()->elements->getElement(records[i]);
    }
    return records;
}

// What the command hands its transaction: the frame's elements (on every storey), read from the plan.
void gather(const Session::Frame& f, ElementSelection<Element>& selection) {
    Drawing& plan = *Host::instance().getPlan();
    ElementLinkList links(f.guids.size());
    for (const hostapi::ElementRecord& r : recordsOf(f))
        links.push_back(new ElementLink(r.header, &plan));
    selection.offerLinks(links);
}

void ours(ElementSelection<Element>& selection) {
    ReorderElementTransaction transaction(selection, *Host::instance().getPlan());
    Host::instance().runTransaction(transaction);
}

bool hasBox(const hostapi::ElementRecord& record) {
    hostapi::ElementHeader header = record.header;
    hostapi::Element3DInfo info;
    host::request(hostapi::Family::Model3D, hostapi::code::Element3DInfo, &header, &info);
    hostapi::Guid guid = record.header.guid;
    hostapi::Box3D box;
    return host::database(hostapi::code::ElementBox3D, &guid, &box) == hostapi::err::NoError;
}

// Steps the list's display orders one at a time until each is at its target or a pass moves none.
void stepAll(std::vector<hostapi::ElementHeader>& list, const std::unordered_map<hostapi::Guid, int, GuidHash>& targets,
             std::uint32_t command) {
    hostapi::MemoryServices& memory = *hostServices()->memory;
    std::vector<std::int8_t> before;
    while (!list.empty()) {
        before.clear();
        for (const hostapi::ElementHeader& h : list)
            before.push_back(h.drawIndex);
        char** handle = memory.allocateHandle(std::int64_t(list.size() * sizeof(hostapi::ElementHeader)));
        std::memcpy(*handle, list.data(), list.size() * sizeof(hostapi::ElementHeader));
        std::int32_t count = std::int32_t(list.size());
        const hostapi::Result answer = host::elementTool(command, handle, &count);
        memory.killHandle(handle);
        if (answer != hostapi::err::NoError)
            return;
        // Each listed element reads its record again.
        for (hostapi::ElementHeader& h : list) {
            hostapi::ElementRecord r;
            r.header.guid = h.guid;
            if (hostServices()->elements->getElement(r) == hostapi::err::NoError)
                h = r.header;
        }
        bool moved = false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            moved = moved || list[i].drawIndex != before[i];
            if (list[i].drawIndex != targets.at(list[i].guid))
                list[kept++] = list[i];
        }
        list.resize(kept);
        if (!moved)
            return;
    }
}

void peer(const std::vector<hostapi::ElementRecord>& records) {
    auto topOf = [](const hostapi::ElementRecord& r) { return r.object.level + r.header.floorIndex * kStoreyHeight; };
    std::map<int, std::pair<double, double>> bounds;
    for (const hostapi::ElementRecord& r : records) {
        if (!hasBox(r))
            continue;
        const double top = topOf(r);
        const auto [entry, added] = bounds.try_emplace(r.header.floorIndex, top, top);
        if (!added) {
            entry->second.first = std::min(entry->second.first, top);
            entry->second.second = std::max(entry->second.second, top);
        }
    }
    std::unordered_map<hostapi::Guid, int, GuidHash> targets;
    targets.reserve(records.size());
    for (const hostapi::ElementRecord& r : records) {
        hostapi::Guid guid = r.header.guid;
        hostapi::Box3D box;
        if (host::database(hostapi::code::ElementBox3D, &guid, &box) != hostapi::err::NoError)
            continue;
        const auto [low, high] = bounds[r.header.floorIndex];
        targets[guid] = std::fabs(high - low) > 1e-5 ? int((topOf(r) - low) / (high - low) * 13 + 1) : 7;
    }
    std::vector<hostapi::ElementHeader> lower, raise;
    for (const hostapi::ElementRecord& r : records) {
        const auto found = targets.find(r.header.guid);
        if (found == targets.end() || found->second == r.header.drawIndex)
            continue;
        (r.header.drawIndex < found->second ? raise : lower).push_back(r.header);
    }
    stepAll(lower, targets, hostapi::code::SendBackward);
    stepAll(raise, targets, hostapi::code::BringForward);
}

bool checked(benchmark::State& state) {
    return paircheck::agreedAtSize(state, "DisplayOrder", [&] {
        Session::Frame& f = session().frame(int(state.range(0)));
        Session::reset(f);
        ElementSelection<Element> selection;
        gather(f, selection);
        ours(selection);
        const std::vector<std::int8_t> a = Session::ordersOf(f);
        Session::reset(f);
        peer(recordsOf(f));
        const std::vector<std::int8_t> b = Session::ordersOf(f);
        if (std::count(a.begin(), a.end(), 14) == 0 || std::count(a.begin(), a.end(), 1) == 0)
            return std::string("no element was ranked at both ends");
        if (a == f.orders)
            return std::string("no display order changed");
        return paircheck::difference(std::string(a.begin(), a.end()), std::string(b.begin(), b.end()),
                                     "display orders");
    });
}

void BM_DisplayOrderOurs(benchmark::State& state) {
    if (!checked(state))
        return;
    Session::Frame& f = session().frame(int(state.range(0)));
    // Each round's input is made and let go with the timer paused: what the command leaves in the
    // selection is the caller's.
    std::unique_ptr<ElementSelection<Element>> selection;
    for (auto _ : state) {
        state.PauseTiming();
        selection.reset();
        Session::reset(f);
        selection = std::make_unique<ElementSelection<Element>>();
        gather(f, *selection);
        state.ResumeTiming();
        ours(*selection);
    }
}

void BM_DisplayOrderPeer(benchmark::State& state) {
    if (!checked(state))
        return;
    Session::Frame& f = session().frame(int(state.range(0)));
    std::vector<hostapi::ElementRecord> records;
    for (auto _ : state) {
        state.PauseTiming();
        records.clear();
        Session::reset(f);
        records = recordsOf(f);
        state.ResumeTiming();
        peer(records);
    }
}

} // namespace

BENCHMARK(BM_DisplayOrderOurs)->Name("DisplayOrder/kestrova")->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayOrderPeer)->Name("DisplayOrder/peer")->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
