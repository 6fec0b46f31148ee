// The whole rebuild of one schedule, in the stand-in host with its call log off:
// - Rebuild/<side>/<N>: N doors (500 and 1,000) on walls, two to a wall, of a part whose schedule part
//   is in the library, one uncollated schedule (one schedule object per door) on the master layout "A3".
//   Ours: the rebuild transaction (the audit's "updateAll" exchange per door, the worksheet emptied, the
//   page layout placed, each schedule object written with its parameters, notes block and dimensions,
//   the page flow moving the objects). The peer: the requests the result needs, with every value taken
//   beforehand from a worksheet ours made: one "updateAll" exchange per door, the worksheet's elements
//   deleted in one request, each schedule object created with the same record, parameters and data block
//   and moved onto its place, its dimensions created, and the page-layout object. Checked: both sides'
//   worksheets hold the same elements (type, part, place, sizes, parameters, data block, dimension points).
//   The stand-in requests of both sides per door are reported as counters.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "data/PageFlow.h"
#include "data/Schedule.h"
#include "data/ScheduleDatabase.h"
#include "data/ScheduleObject.h"
#include "data/ScheduleRebuild.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/Memory.h"
#include "elements/ParameterHandle.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/ElementMemoParts.h"
#include "standin/Host.h"
#include "standin/NavigatorTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;
using namespace joinery;
using standin::PartParameter;

constexpr hostapi::Guid kMaster{0x5301, 1};
constexpr hostapi::Guid kMasterItem{0x5302, 1};
constexpr hostapi::Guid kProjectRoot{0x5303, 1};
constexpr hostapi::Guid kBookRoot{0x5304, 1};
constexpr int kLargest = 1000;
const hostapi::DatabaseId kElsewhere{hostapi::dbkind::Worksheet, {0x5305, 1}};

standin::ElementDatabase& elements() {
    return standin::elementAreas().elements;
}

// The parameters the door part and its schedule part carry.
std::vector<PartParameter> scheduleParameters(double a, double b) {
    namespace type = hostapi::paramtypeid;
    const auto texts = [](const char* name, std::int32_t columns) {
        PartParameter p;
        p.name = name;
        p.typeID = type::Text;
        p.array = true;
        p.rows = 1;
        p.columns = columns;
        p.texts.assign(std::size_t(columns), "");
        return p;
    };
    return {PartParameter::number("A", type::Length, a),
            PartParameter::number("B", type::Length, b),
            texts("kestTBIDs", 1),
            texts("kestTBGUID", 1),
            PartParameter::grid("kestTBMirrored", type::Boolean, 1, 1, {0}),
            PartParameter::text("kestTBID", "x"),
            PartParameter::number("kestWallThickness", type::Length, 0),
            PartParameter::number("kestSillHeight", type::Length, 0),
            PartParameter::text("renovationStatus", "?"),
            texts("kestNotes", 2),
            PartParameter::number("updateAll", type::Integer, 0),
            PartParameter::grid("kestShowDims", type::Boolean, 4, 1, {1, 1, 0, 0}),
            PartParameter::grid("kestDimensions", type::Integer, 1, 7, {0, 0, 0, 0, 0, 0, 0}),
            PartParameter::grid("kestDimensionHotspots", type::Length, 1, 2, {0, 0})};
}

// The schedule object's script: the four corners of an object at the origin as hotspots and one
// dimension line per kind shown (rough opening, overall, shape, sash).
void answerDimensions(std::vector<PartParameter>& ps, const std::vector<std::string>& changed) {
    if (std::find(changed.begin(), changed.end(), "kestShowDims") == changed.end())
        return;
    double a = 0, b = 0;
    std::vector<double> shown;
    for (const PartParameter& p : ps) {
        if (p.name == "A")
            a = p.value();
        if (p.name == "B")
            b = p.value();
        if (p.name == "kestShowDims")
            shown = p.values;
    }
    const std::vector<std::vector<double>> kinds = {
        {4, 0, 2, 0, 2, 1, 2}, {4, 0, 1, 0, 2, 1, 2}, {1, 0, 1, 0, 2, 1, 3}, {3, 0, 1, 0, 2, 3, 4}};
    std::vector<double> lines;
    for (std::size_t i = 0; i < kinds.size() && i < shown.size(); ++i)
        if (shown[i] != 0)
            lines.insert(lines.end(), kinds[i].begin(), kinds[i].end());
    for (PartParameter& p : ps) {
        if (p.name == "kestDimensionHotspots")
            p = PartParameter::grid(p.name, p.typeID, 4, 2, {0, 0, a, 0, 0, b, a, b});
        if (p.name == "kestDimensions" && !lines.empty())
            p = PartParameter::grid(p.name, p.typeID, std::int32_t(lines.size() / 7), 7, lines);
    }
}

// One element of a worksheet as the peer writes it again: its record (Guid cleared), memo and data block.
struct Taken {
    hostapi::ElementRecord record;
    hostapi::ElementMemo memo;
    bool hasData = false;
    hostapi::UserData data;
    hostapi::Guid guid; // the element it was taken from, then the one the peer wrote last
};

struct Session {
    Session() {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "joinery");
        host.startUp(addon);
        addParts();
        standin::NavigatorTree& tree = host.model().project.navigator;
        tree.addMap(1, "Project", kProjectRoot);
        addMaster();
        elements().registry().storeys = {{0, 0, 0.0, "Ground", 0}};
        host.openProject("/tmp/kestrova-joinery-rebuild-bench.pln");
        hostapi::Guid wall{};
        for (int i = 0; i < kLargest; ++i) {
            if (i % 2 == 0)
                wall = addWall();
            doors.push_back(addDoor(i, wall));
        }
        ScheduleDatabase& db = *findProjectSchedules();
        const Guid key = db.insertRecord(Guid(), String("Door Schedule"), Guid());
        std::shared_ptr<Schedule> schedule = db.findRecord(key, false);
        schedule->code = String("DS1");
        schedule->isCollated = false;
        schedules = std::make_shared<ScheduleList>();
        schedules->emplace_back(key, schedule);
        syncScheduleWorksheets(*schedules, &db);
        if (!currentWorksheet())
            throw std::logic_error("the schedule has no worksheet");
    }

    void addParts() {
        standin::LibraryParts& library = host.library();
        standin::StoredPart source;
        source.documentName = "Schedule Object";
        source.ownId = kScheduleFamily;
        for (const std::uint32_t code : {hostapi::fourCC("ANCS"), hostapi::fourCC("MCRS"), hostapi::fourCC("TYPE"),
                                         hostapi::fourCC("PARD"), hostapi::fourCC("2DSC")})
            source.setText(code, "text");
        library.addPart(source);
        standin::StoredPart door;
        door.type = hostapi::libtype::Door;
        door.documentName = "Panel Door";
        door.a = 0.9;
        door.b = 2.1;
        door.parameters = scheduleParameters(0.9, 2.1);
        doorPart = library.addPart(door);
        standin::StoredPart object = door;
        object.type = hostapi::libtype::Object;
        object.documentName = "Panel Door_Schedule";
        object.parentId = kScheduleFamily;
        object.ownId = "{00000000-0000-0000-0000-000000000001}-{00000000-0000-0000-0000-000000000000}";
        object.parameters.push_back(PartParameter::text("kestPanelTitle", ""));
        library.addPart(object);
        library.setBehaviour("Panel Door_Schedule", &answerDimensions);
    }
    void addMaster() {
        hostapi::DatabaseInfo info;
        info.kind = hostapi::dbkind::MasterLayout;
        info.databaseGuid = kMaster;
        standin::setFieldText(info.text1, "A3");
        standin::DatabaseEntry& entry = elements().registry().add(info);
        entry.layout.info.width = 420;
        entry.layout.info.height = 297;
        entry.layout.info.leftMargin = entry.layout.info.rightMargin = 10;
        entry.layout.info.topMargin = entry.layout.info.bottomMargin = 10;
        standin::NavigatorTree& tree = host.model().project.navigator;
        tree.addMap(4, "Layouts", kBookRoot);
        hostapi::NavigatorItem r;
        standin::setNavigatorText(r.name, "A3");
        r.guid = kMasterItem;
        r.itemType = 15;
        r.dbKind = hostapi::dbkind::MasterLayout;
        r.dbGuid = kMaster;
        tree.addItem(kBookRoot, r);
    }
    static hostapi::Guid addWall() {
        hostapi::ElementRecord wall;
        wall.header.typeID = hostapi::elemtype::Wall;
        wall.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        wall.wall.thickness = 0.3;
        wall.wall.end = {5.0, 0.0};
        return elements().addElement(wall);
    }
    hostapi::Guid addDoor(int i, const hostapi::Guid& wall) {
        hostapi::ElementRecord r;
        r.header.typeID = hostapi::elemtype::Door;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        char id[16];
        std::snprintf(id, sizeof id, "D%04d", i + 1);
        r.idText = id;
        r.opening.libraryPartIndex = doorPart;
        r.opening.width = 0.8 + 0.1 * (i % 3);
        r.opening.height = 2.1;
        r.opening.reflected = i % 2 == 1;
        r.opening.owner = wall;
        const hostapi::Guid guid = elements().addElement(r);
        *elements().parameters(guid) = host.library().part(doorPart)->parameters;
        return guid;
    }

    // Only the first count doors are on the plan: the others are kept in a database nobody lists.
    void useDoors(std::size_t count) {
        if (count == used)
            return;
        for (std::size_t i = 0; i < doors.size(); ++i)
            elements().stored(doors[i])->header.homeDatabase =
                i < count ? hostapi::DatabaseId{hostapi::dbkind::FloorPlan, {}} : kElsewhere;
        used = count;
        taken.clear();
    }

    // The schedule's worksheet, looked up afresh: a callback's start drops the project's drawings.
    Worksheet* currentWorksheet() const { return schedules->front().second->getWorksheet(); }
    // The worksheet's elements: objects first (the page layout among them), then the rest.
    std::vector<hostapi::Guid> worksheetElements() const {
        Host::instance().activateDrawing(currentWorksheet());
        std::vector<hostapi::Guid> guids;
        hostServices()->elements->listFiltered(0, 0, 0, hostapi::Guid{}, guids);
        std::stable_partition(guids.begin(), guids.end(), [](const hostapi::Guid& g) {
            hostapi::ElementHeader h;
            h.guid = g;
            hostServices()->elements->getElementHeader(h);
            return h.typeID == hostapi::elemtype::Object;
        });
        return guids;
    }

    // What the peer writes for count doors, taken from the worksheet ours made.
    std::vector<Taken>& prepared() {
        if (!taken.empty())
            return taken;
        for (const hostapi::Guid& guid : worksheetElements()) {
            Taken t;
            t.guid = guid;
            t.record.header.guid = guid;
            hostServices()->elements->getElement(t.record);
            hostServices()->elements->getMemo(guid, t.memo, 0);
            t.hasData = hostServices()->elements->getUserData(guid, t.data) == hostapi::err::NoError;
            t.record.header.guid = hostapi::Guid{};
            taken.push_back(std::move(t));
        }
        // A dimension belongs to the object its first point is tied to.
        std::map<hostapi::Guid, std::size_t> objects;
        for (std::size_t i = 0; i < taken.size(); ++i)
            if (taken[i].record.header.typeID == hostapi::elemtype::Object)
                objects[taken[i].guid] = i;
        dimensionsOf.assign(taken.size(), {});
        looseDimensions.clear();
        for (std::size_t i = 0; i < taken.size(); ++i) {
            if (taken[i].record.header.typeID == hostapi::elemtype::Object)
                continue;
            const auto* first = taken[i].memo.dimensionPoints && *taken[i].memo.dimensionPoints
                                    ? reinterpret_cast<const hostapi::DimensionPoint*>(*taken[i].memo.dimensionPoints)
                                    : nullptr;
            const auto owner = first ? objects.find(first->element) : objects.end();
            if (owner != objects.end())
                dimensionsOf[owner->second].push_back(i);
            else
                looseDimensions.push_back(i);
        }
        return taken;
    }

    standin::Host host;
    std::int32_t doorPart = 0;
    std::vector<hostapi::Guid> doors;
    std::size_t used = 0;
    SharedScheduleList schedules;
    std::vector<Taken> taken;
    std::vector<std::vector<std::size_t>> dimensionsOf; // by the object's place in taken
    std::vector<std::size_t> looseDimensions;
};

Session& session() {
    static Session* s = new Session;
    return *s;
}

void ours(std::size_t count) {
    Session& s = session();
    // Inside a host callback, as the menu command runs it: the notifications of its own writes are
    // nested and leave the project's drawings (the worksheet it writes to) alone.
    Addon& addon = *Host::instance().addon;
    if (!addon.enterHostCallback(true))
        throw std::runtime_error("the callback could not be entered");
    Host::instance().activateDrawing(s.currentWorksheet());
    RebuildScheduleTransaction rebuild(s.schedules);
    Host::instance().runTransaction(rebuild);
    addon.leaveHostCallback();
}

// The stand-in's answer to one request; the peer stops at the first refusal, which the check reports.
void expect(hostapi::Result r, const char* what) {
    if (r != hostapi::err::NoError)
        throw std::runtime_error(std::string(what) + " refused: " + std::to_string(r));
}

const unsigned short kNoText[] = {0};

// The dimension points of a taken element, in its memo's handle.
std::vector<hostapi::DimensionPoint*> pointsOf(Taken& t) {
    std::vector<hostapi::DimensionPoint*> out;
    if (char** points = t.memo.dimensionPoints; points && *points)
        for (int i = 0, n = getHandleSize(points) / int(sizeof(hostapi::DimensionPoint)); i < n; ++i)
            out.push_back(reinterpret_cast<hostapi::DimensionPoint*>(*points) + i);
    return out;
}

void peer(std::size_t count) {
    Session& s = session();
    std::vector<Taken>& taken = s.prepared();
    hostapi::ElementServices& e = *hostServices()->elements;
    hostapi::RequestServices& requests = *hostServices()->requests;
    // The audit: "updateAll" set to 1 in one exchange per door.
    hostapi::ParameterChange change;
    std::snprintf(change.name, sizeof change.name, "updateAll");
    change.real = 1.0;
    change.text = kNoText;
    for (std::size_t i = 0; i < count; ++i) {
        hostapi::ParameterOwner owner;
        owner.guid = s.doors[i];
        owner.typeID = hostapi::elemtype::Door;
        expect(requests.request(hostapi::Family::Goodies, hostapi::code::OpenParameters, &owner, nullptr, nullptr),
               "OPAR");
        expect(requests.request(hostapi::Family::Goodies, hostapi::code::ChangeParameter, &change, nullptr, nullptr),
               "CHGP");
        char** recalculated = nullptr;
        expect(
            requests.request(hostapi::Family::Goodies, hostapi::code::GetParameters, &recalculated, nullptr, nullptr),
            "GPAR");
        freeParameterHandle(&recalculated);
        expect(requests.request(hostapi::Family::Goodies, hostapi::code::CloseParameters, nullptr, nullptr, nullptr),
               "CPAR");
    }
    // The worksheet emptied, then every element written again: each object created beside its place
    // and moved onto it, the dimensions tied to the new objects.
    Host::instance().activateDrawing(s.currentWorksheet());
    std::vector<hostapi::Guid> old;
    expect(e.listFiltered(0, 0, 0, hostapi::Guid{}, old), "listing");
    expect(e.deleteElements(old), "delete");
    std::map<hostapi::Guid, hostapi::Guid> made; // the Guid each element had to the one it has now
    const auto write = [&](Taken& t, double shift) {
        hostapi::ElementRecord r = t.record;
        r.object.position.x -= shift;
        std::vector<hostapi::DimensionPoint*> points = pointsOf(t);
        std::size_t tied = 0;
        for (hostapi::DimensionPoint* p : points) {
            if (auto found = made.find(p->element); found != made.end()) {
                p->element = found->second;
                ++tied;
            }
            p->position.x -= shift;
            p->planCopy.x -= shift;
        }
        if (tied == points.size())
            r.dimension.linear.referencePoint.x -= shift;
        expect(e.createElement(r, &t.memo), "create");
        for (hostapi::DimensionPoint* p : points) {
            p->position.x += shift;
            p->planCopy.x += shift;
        }
        made[t.guid] = r.header.guid;
        t.guid = r.header.guid;
        if (t.hasData)
            expect(e.setUserData(r.header.guid, t.data), "user data");
    };
    // Each object beside its place, its dimensions tied to it, then the object moved onto its place
    // (its dimensions follow it, as the host's do); then what is tied to no object.
    constexpr double kShift = 1.0;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (taken[i].record.header.typeID != hostapi::elemtype::Object)
            continue;
        write(taken[i], kShift);
        for (std::size_t d : s.dimensionsOf[i])
            write(taken[d], kShift);
        hostapi::EditParameters move;
        move.typeID = hostapi::fourCC("DRAG");
        move.withDelete = 1;
        move.end = {kShift, 0.0, 0.0};
        expect(e.editElements({taken[i].guid}, move), "move");
    }
    for (std::size_t d : s.looseDimensions)
        write(taken[d], 0.0);
}

// The worksheet's elements as comparable texts, sorted: Guids left out, a tied point by its hotspot.
std::vector<std::string> worksheetDigest() {
    Session& s = session();
    std::vector<std::string> out;
    const auto number = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6f", std::fabs(v) < 5e-7 ? 0.0 : v);
        return std::string(text);
    };
    for (const hostapi::Guid& guid : s.worksheetElements()) {
        hostapi::ElementRecord r;
        r.header.guid = guid;
        hostServices()->elements->getElement(r);
        std::string d = std::to_string(r.header.typeID);
        if (r.header.typeID == hostapi::elemtype::Dimension)
            d += " reference " + number(r.dimension.linear.referencePoint.x) + " " +
                 number(r.dimension.linear.referencePoint.y);
        if (r.header.typeID == hostapi::elemtype::Object)
            d += " part " + std::to_string(r.object.libraryPartIndex) + " at " + number(r.object.position.x) + " " +
                 number(r.object.position.y) + " size " + number(r.object.a) + " " + number(r.object.b);
        const standin::MemoParts* memo = elements().memoParts(guid);
        for (const hostapi::DimensionPoint& p :
             memo ? memo->get<hostapi::DimensionPoint>(&hostapi::ElementMemo::dimensionPoints)
                  : std::vector<hostapi::DimensionPoint>()) {
            const hostapi::ElementRecord* tied = std::as_const(elements()).stored(p.element);
            d += " point " + number(p.position.x) + " " + number(p.position.y) + " hotspot " +
                 std::to_string(p.hotspot) +
                 (tied ? " of the object at " + number(tied->object.position.x) + " " + number(tied->object.position.y)
                       : std::string(" free"));
        }
        if (const auto* ps = elements().parameters(guid))
            for (const PartParameter& p : *ps) {
                d += " " + p.name + "=";
                for (double v : p.values)
                    d += number(v) + ",";
                for (const std::string& t : p.texts)
                    d += t + ",";
            }
        hostapi::UserData data;
        if (hostServices()->elements->getUserData(guid, data) == hostapi::err::NoError)
            d += " data " + std::string(data.data.begin(), data.data.end());
        out.push_back(std::move(d));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::size_t requestCount() {
    return session().host.requestCount();
}

bool checked(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    session().useDoors(count);
    return paircheck::agreedAtSize(state, "Rebuild", [count] {
        ours(count);
        ours(count); // the second rebuild starts from a worksheet of schedule objects, as every later one
        const std::vector<std::string> a = worksheetDigest();
        peer(count);
        const std::vector<std::string> b = worksheetDigest();
        if (a.size() < count)
            return "ours made " + std::to_string(a.size()) + " elements for " + std::to_string(count) + " doors";
        if (a.size() != b.size())
            return paircheck::difference((long long)a.size(), (long long)b.size(), "elements");
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return "element " + std::to_string(i) + " differs: " + a[i].substr(0, 200) + " | " +
                       b[i].substr(0, 200);
        ours(count); // the peer's worksheet holds no template object of its own making
        return std::string();
    });
}

template <void (*Side)(std::size_t)> void run(benchmark::State& state) {
    if (!checked(state))
        return;
    const auto count = std::size_t(state.range(0));
    // The doors of this size, and one untimed round: the stand-in's indexes follow the doors moved
    // and the worksheet is this side's own.
    session().useDoors(count);
    Side(count);
    const std::size_t before = requestCount();
    std::int64_t rounds = 0;
    for (auto _ : state) {
        Side(count);
        ++rounds;
    }
    state.counters["requests per door"] =
        double(requestCount() - before) / double(std::max<std::int64_t>(rounds, 1)) / double(count);
}

void RebuildOurs(benchmark::State& state) {
    run<&ours>(state);
}

void RebuildPeer(benchmark::State& state) {
    run<&peer>(state);
}

} // namespace

BENCHMARK(RebuildOurs)->Name("Rebuild/kestrova")->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildPeer)->Name("Rebuild/peer")->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
