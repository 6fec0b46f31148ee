// Walking the walls of a floor plan of N elements (walls, slabs and lines in turn) with a type filter while
// a host selection of one element in ten is cached, against a plain loop that asks the stand-in the same
// requests directly: the list, then per element its header, the element test, its record and its user data.
// Both go through the add-on's element port (call log on; both sides clear it after each walk). Before
// timing, both sides' lists of visited Guids are compared.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "elements/DrawingIterator.h"
#include "elements/Element.h"
#include "model/ElementAreas.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/TestAddon.h"

namespace {

using namespace kestrova;

class Plain : public Element {
public:
    Plain(const hostapi::ElementRecord& record, const ElementLink& link) : Element(link), record_(record) {}
    Plain* clone() const override { return new Plain(*this); }
    const hostapi::ElementRecord& getHostRecord() const override { return record_; }
    hostapi::ElementRecord& getWritableHostRecord() override { return record_; }

private:
    hostapi::ElementRecord record_;
};

Element* makePlain(const hostapi::ElementRecord& record, const ElementLink& link) {
    return new Plain(record, link);
}

hostapi::Result installServices(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

// One stand-in host with a project of n elements; the selection holds every tenth element.
struct Fixture {
    explicit Fixture(int n) {
        resources.strings(32700, standin::frameworkTexts());
        standin::loadBareAddon(host, "bare", resources.module(), &installServices);
        standin::ElementDatabase& db = standin::elementAreas().elements;
        std::vector<hostapi::Neighbour> selected;
        for (int i = 0; i < n; ++i) {
            hostapi::ElementRecord r;
            r.header.typeID = std::int16_t(i % 3 == 0 ? 1 : i % 3 == 1 ? 8 : 19);
            r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
            const hostapi::Guid g = db.addElement(r);
            if (i % 10 == 0)
                selected.push_back({ElementLink::typeSelectionCode(r.header.typeID), g, 1, 0});
        }
        db.selectElements(selected, true);
        Element::registerCreator(1, &makePlain, true);
        plan = Host::instance().getProject()->getPlan();
        plan->getSelection();
        host.log().clear();
    }
    ~Fixture() {
        Element::releaseCreatorLists();
        delete static_cast<Project*>(Host::instance().project);
        Host::instance().project = nullptr;
        setHostServices(nullptr);
    }
    standin::ResourceBuilder resources;
    standin::Host host;
    kestrova::Plan* plan = nullptr;
};

std::vector<hostapi::Guid> ourWalk(Fixture& p) {
    std::vector<hostapi::Guid> seen;
    const Drawing::Filter walls(element_id(1), false, true, false);
    for (Drawing::iterator it = p.plan->makeIterator(walls, false); it.get(); it.advance(true))
        seen.push_back(it.getCurrent().getLinkGuid().getRecord());
    return seen;
}

std::vector<hostapi::Guid> peerWalk() {
    std::vector<hostapi::Guid> seen;
    hostapi::ElementServices* services = host::elements();
    std::vector<hostapi::Guid> guids;
    services->listFiltered(1, 0, 0, hostapi::Guid{}, guids);
    for (const hostapi::Guid& g : guids) {
        hostapi::ElementHeader header;
        header.guid = g;
        if (services->getElementHeader(header) != 0 || services->testElement(g, 0, 0, hostapi::Guid{}) != 0)
            continue;
        hostapi::ElementRecord record;
        record.header.guid = g;
        if (services->getElement(record) != 0)
            continue;
        hostapi::UserData data;
        services->getUserData(g, data);
        seen.push_back(record.header.guid);
    }
    return seen;
}

void WalkPlan(benchmark::State& state, bool ours) {
    Fixture p(int(state.range(0)));
    if (!paircheck::agreedAtSize(state, "WalkPlan", [&] { return ourWalk(p) == peerWalk() ? "" : "visited"; }))
        return;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ours ? ourWalk(p).size() : peerWalk().size());
        p.host.log().clear();
    }
}

} // namespace

BENCHMARK_CAPTURE(WalkPlan, kestrova, true)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WalkPlan, peer, false)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
