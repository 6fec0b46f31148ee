// The end of a drag batch, in the stand-in host with its call log off and the keynotes add-on loaded:
// - DragEnd/<side>/<N>: N elements (N = 2,500 and 5,000 of one project of 5,000) dragged by (1, 0), every
//   fifth a wall with a door and a window, each element and opening with a keynote label related to it
//   both ways. The host delivers the series; the timing starts when the end of the series (-2) reaches the
//   add-on and stops when the drag returns (the host's follow-ups of the label writes included).
//   Ours: the label manager at -2. The peer, inside the same delivery with the label manager idle, makes
//   the same stand-in requests directly through the service table over the batch's Guids, known
//   beforehand: the wall's openings, the related elements of each edited element and opening, the
//   element test (a label of the keynote label part) and the move of each label.
//   Checked: both sides move the same labels, each by (1, 0), and no other.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "elements/DatabaseEvent.h"
#include "elements/DatabaseSubscriber.h"
#include "elements/Label.h"
#include "hostapi/ElementRoles.h"
#include "hostapi/Requests.h"
#include "model/ElementAreas.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ElementRoles.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;

constexpr int kElements = 5000;
constexpr char kBuiltInFamily[] = "{4B5D0C21-7A10-4E55-9C1B-0A7E6C130130}-{8F2E4D11-3B6A-4C70-A1D2-6E9F70130130}";

standin::ElementDatabase& elements() {
    return standin::elementAreas().elements;
}

// Starts the timing when the end of a series reaches the add-on, ahead of the label manager, and runs
// the peer there when asked.
class SeriesEnd : public DatabaseSubscriber {
public:
    SeriesEnd() : DatabaseSubscriber(ElementLink(), false) { setPriority(100); }
    bool handleElementEvent(DatabaseEvent& event) override {
        if (event.getCode() != hostapi::elemnotify::EndSeries)
            return false;
        if (state)
            state->ResumeTiming();
        resumed = true;
        if (peer)
            peer();
        return false;
    }
    benchmark::State* state = nullptr;
    std::function<void()> peer;
    bool resumed = false;
};

struct Project5000 {
    Project5000() {
        root = std::filesystem::temp_directory_path() / ("kestrova-label-manager-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        static const std::filesystem::path made = root;
        std::atexit([] { std::filesystem::remove_all(made); });
        standin::environmentAreas().system.setFolderRoot(root.string());
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "keynotes");
        host.startUp(addon);
        standin::StoredPart part;
        part.type = hostapi::libtype::Label;
        part.documentName = "Kestrova Keynote Label";
        part.ownId = "{5C4E0000-0000-0000-0000-000000000003}";
        part.parentId = kBuiltInFamily;
        labelPart = host.library().addPart(part);
        host.openProject("/tmp/kestrova-label-manager-bench.pln");

        for (int n = 0; n < kElements; ++n) {
            const bool wall = n % 5 == 0;
            const hostapi::Guid element = add(wall ? hostapi::elemtype::Wall : hostapi::elemtype::Slab);
            elements().attachObserver(element);
            batch.push_back({element, wall});
            addLabel(element);
            if (!wall)
                continue;
            for (const std::int16_t type : {hostapi::elemtype::Door, hostapi::elemtype::Window}) {
                const hostapi::Guid opening = add(type, element);
                addLabel(opening);
            }
        }
        Host::instance().addon->subscribe(&seriesEnd);
    }

    hostapi::Guid add(std::int16_t type, const hostapi::Guid& owner = {}) {
        hostapi::ElementRecord r;
        r.header.typeID = type;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.opening.owner = owner;
        if (type == hostapi::elemtype::Wall)
            r.wall.end = {5, 0};
        return elements().addElement(r);
    }
    void addLabel(const hostapi::Guid& element) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Label;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.label.labelKind = Label::SymbolClass;
        r.label.libraryPartIndex = labelPart;
        r.label.begin = {1, 1};
        r.label.middle = {2, 2};
        r.label.end = {3, 3};
        const hostapi::Guid label = elements().addElement(r);
        standin::elementRoles().relate(elements(), {label, element, 0});
        standin::elementRoles().relate(elements(), {element, label, 0});
        labels.push_back(label);
    }

    std::vector<hostapi::Guid> batchOf(int n) const {
        std::vector<hostapi::Guid> guids;
        for (int i = 0; i < n; ++i)
            guids.push_back(batch[std::size_t(i)].guid);
        return guids;
    }
    std::map<hostapi::Guid, hostapi::Coord> leaders() const {
        std::map<hostapi::Guid, hostapi::Coord> out;
        const standin::ElementDatabase& db = elements();
        for (const hostapi::Guid& label : labels)
            out[label] = db.stored(label)->label.begin;
        return out;
    }

    // The peer's requests at the end of the batch of the first n elements.
    void peerEnd(int n) const {
        hostapi::ElementServices* services = host::elements();
        std::vector<hostapi::Guid> edited = batchOf(n);
        std::sort(edited.begin(), edited.end());
        hostapi::EditParameters drag;
        drag.typeID = hostapi::fourCC("DRAG");
        drag.withDelete = 1;
        drag.end = {1, 0, 0};
        std::vector<hostapi::Guid> targets, related, one(1);
        for (int i = 0; i < n; ++i) {
            const Edited& e = batch[std::size_t(i)];
            targets.assign(1, e.guid);
            if (e.wall) {
                hostapi::ElementMemo memo;
                if (services->getMemo(e.guid, memo, hostapi::memomask::Windows | hostapi::memomask::Doors) == 0) {
                    for (char** handle : {memo.windows, memo.doors}) {
                        const std::size_t count =
                            handle && *handle ? std::size_t(getHandleSize(handle)) / sizeof(hostapi::Guid) : 0;
                        for (std::size_t k = 0; k < count; ++k) {
                            hostapi::Guid g;
                            std::memcpy(&g, *handle + k * sizeof g, sizeof g);
                            targets.push_back(g);
                        }
                    }
                    services->disposeMemo(memo);
                }
            }
            for (hostapi::Guid target : targets) {
                related.clear();
                if (host::elementService(hostapi::code::RelatedElements, &target, &related) != 0)
                    continue;
                for (const hostapi::Guid& other : related) {
                    if (std::binary_search(edited.begin(), edited.end(), other))
                        continue;
                    hostapi::ElementRecord record;
                    record.header.guid = other;
                    if (host::database(hostapi::code::ElementByGuid, &record) != 0 ||
                        record.header.typeID != hostapi::elemtype::Label || record.label.libraryPartIndex != labelPart)
                        continue;
                    one[0] = other;
                    services->editElements(one, drag, nullptr);
                }
            }
        }
    }

    // One drag of the first n elements by (1, 0), with the label manager (ours) or the peer at its end.
    void drag(int n, bool ours, benchmark::State* state) {
        const std::vector<hostapi::Guid> guids = batchOf(n);
        Addon& addon = *Host::instance().addon;
        seriesEnd.state = state;
        seriesEnd.resumed = false;
        if (!ours)
            seriesEnd.peer = [this, n] { peerEnd(n); };
        addon.receivingChanges = !ours; // the label manager ignores the batch
        elements().dragElements(guids, 1, 0);
        addon.receivingChanges = false;
        seriesEnd.peer = nullptr;
        seriesEnd.state = nullptr;
    }

    struct Edited {
        hostapi::Guid guid;
        bool wall;
    };
    std::filesystem::path root;
    standin::Host host;
    std::int32_t labelPart = 0;
    std::vector<Edited> batch;
    std::vector<hostapi::Guid> labels;
    SeriesEnd seriesEnd;
};

Project5000& project() {
    static Project5000* made = new Project5000();
    return *made;
}

// The labels a drag moved and by how much, from the leaders before and after.
std::string movedBy(const std::map<hostapi::Guid, hostapi::Coord>& before,
                    const std::map<hostapi::Guid, hostapi::Coord>& after, std::size_t& moved) {
    moved = 0;
    for (const auto& [label, at] : before) {
        const hostapi::Coord now = after.at(label);
        if (now.x == at.x && now.y == at.y)
            continue;
        if (now.x != at.x + 1 || now.y != at.y)
            return "a label moved by another displacement";
        ++moved;
    }
    return "";
}

std::string compare(int n) {
    Project5000& p = project();
    std::vector<hostapi::Guid> edited = p.batchOf(n);
    std::sort(edited.begin(), edited.end());
    std::map<hostapi::Guid, hostapi::Coord> sides[3];
    sides[0] = p.leaders();
    p.drag(n, true, nullptr);
    sides[1] = p.leaders();
    p.drag(n, false, nullptr);
    sides[2] = p.leaders();
    std::size_t ours = 0, peer = 0;
    if (std::string d = movedBy(sides[0], sides[1], ours); !d.empty())
        return "ours: " + d;
    if (std::string d = movedBy(sides[1], sides[2], peer); !d.empty())
        return "peer: " + d;
    for (const auto& [label, at] : sides[1]) {
        const bool oursMoved = at.x != sides[0].at(label).x;
        const bool peerMoved = sides[2].at(label).x != at.x;
        if (oursMoved != peerMoved)
            return "a label moved by one side only (" + std::to_string(ours) + " and " + std::to_string(peer) + ")";
    }
    const std::size_t expected = std::size_t(n) + 2 * std::size_t((n + 4) / 5);
    if (ours != expected)
        return paircheck::difference((long long)ours, (long long)expected, "labels moved");
    return "";
}

void DragEnd(benchmark::State& state, bool ours) {
    const int n = int(state.range(0));
    if (!paircheck::agreedAtSize(state, "DragEnd", [&] { return compare(n); }))
        return;
    Project5000& p = project();
    for (auto _ : state) {
        state.PauseTiming();
        p.drag(n, ours, &state);
        if (!p.seriesEnd.resumed) {
            state.ResumeTiming();
            state.SkipWithError("the end of the series did not reach the add-on");
            break;
        }
    }
    state.counters["labels"] = double(n + 2 * ((n + 4) / 5));
}

} // namespace

BENCHMARK_CAPTURE(DragEnd, kestrova, true)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DragEnd, peer, false)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
