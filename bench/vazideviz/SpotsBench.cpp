// A timber member's hotspots from its 3D model, in the stand-in host with its call log off:
// - UpdateSpots/<side>/<N>: a member on a part without a body rule whose fixture model is one body of N
//   vertices (10,000 and 20,000): a ring plate whose top and bottom faces each have a hole, so both
//   outline and hole points occur; 100 hotspot rows. Ours: Crafted::updateSpots(true) (the member stored
//   for the rebuild, its model read afresh, the vertices marked, turned into the member's coordinates,
//   the rows taken and sorted, the box handed on). The peer: a plain loop over the same Element3D, read
//   once, marking the vertices by the same face walk, turning each by the same inverse matrix, splitting
//   them into outline and hole points with their box, and taking and ordering the same rows in a
//   std::vector. Checked: the rows written and the box handed to acceptSpotBounds equal the peer's.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "timber/CraftedObject.h"

#include "Src/Environment/Host.h"
#include "elements/Element.h"
#include "geometry/Cube.h"
#include "geometry/Matrix3x3.h"
#include "libraryparts/Body.h"
#include "libraryparts/Element3D.h"
#include "libraryparts/TypedParameters.h"
#include "model/Views.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/LibraryParts.h"
#include "standin/Model3D.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

// Times two ways of deriving up to 100 sorted hotspot rows and a bounding box from a member's 3D
// model, and compares their results first. Both sides work from one fixture per vertex count: the
// session starts the host once, and the part, element and model for a size are built on first
// request and then reused. Each side returns its rows, box and outline count in the same struct,
// which stays empty during timing. A benchmark enters its timed loop only after the comparison for
// its size has passed.
extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;
using namespace halvenk;

// The number of "spots" rows written into the part, the peer's limit, and the count compare()
// demands. The three have to stay equal for the sides to agree.
constexpr int kCapacity = 100;
// Used twice by the peer: coordinates this close count as equal when sorting, and a row this close
// to the last kept one is dropped.
constexpr double kTolerance = 1e-5;

// A framing member that keeps what updateSpots hands to acceptSpotBounds.
class KeepingMember : public FramingMember {
public:
    using FramingMember::FramingMember;
    // A copy made through a base pointer stays a KeepingMember, so it goes on recording what it is
    // handed.
    KeepingMember* clone() const override { return new KeepingMember(*this); }
    // Takes ownership of the box and frees it on return, so its value is copied out first; a null
    // box is recorded as a default Cube. Of the points only the number is kept.
    bool acceptSpotBounds(const std::vector<CadPoint>& points, std::unique_ptr<Cube> b) override {
        outlineCount = points.size();
        box = b ? *b : Cube();
        return true;
    }
    // Both fields hold the values of the latest acceptSpotBounds call; an update that never
    // reaches that call leaves the earlier ones standing.
    std::size_t outlineCount = 0;
    Cube box;
};

Element* makeMember(const hostapi::ElementRecord& record, const ElementLink& link) {
    return record.header.typeID == Object::TypeCode ? new KeepingMember(record, link) : nullptr;
}

// A plate of rings: outer radius 1, inner 0.5, thickness 0.1, n/4 vertices to each of its four rings.
standin::Body3D ringPlate(int n) {
    // Integer division: a count that is not a multiple of four yields fewer than n vertices. 10000
    // gives 2500 to a ring.
    const int r = n / 4;
    // The loop nesting fixes the ring numbers that at() relies on: 0 outer bottom, 1 inner bottom,
    // 2 outer top, 3 inner top.
    std::vector<hostapi::Coord3D> v;
    for (double z : {0.0, 0.1})
        for (double radius : {1.0, 0.5})
            for (int i = 0; i < r; ++i) {
                // The quarter step keeps the mirror image of a vertex in the x or y axis from
                // being a vertex too (for an even r), so the plate has no such pairs with equal
                // coordinates.
                const double a = 2 * std::numbers::pi * (i + 0.25) / r;
                v.push_back({radius * std::cos(a), radius * std::sin(a), z});
            }
    // The remainder closes each ring: with r = 2500, at(2, 2500) is 5000, the same vertex as at(2,
    // 0).
    const auto at = [r](int ring, int i) { return std::int32_t(ring * r + (i % r)); };
    std::vector<std::vector<std::vector<std::int32_t>>> faces;
    std::vector<std::int32_t> bottomOut, bottomIn, topOut, topIn;
    for (int i = 0; i < r; ++i) {
        // Outline and hole run in opposite directions, and the bottom face is the reverse of the
        // top. With the wall faces below, each edge is then walked once in each direction by the
        // two faces that share it.
        bottomOut.push_back(at(0, r - i));
        bottomIn.push_back(at(1, i));
        topOut.push_back(at(2, i));
        topIn.push_back(at(3, r - i));
    }
    // The first list of a face is its outline, the second its hole.
    faces.push_back({bottomOut, bottomIn});
    faces.push_back({topOut, topIn});
    for (int i = 0; i < r; ++i) {
        faces.push_back({{at(0, i), at(0, i + 1), at(2, i + 1), at(2, i)}});
        faces.push_back({{at(1, i + 1), at(1, i), at(3, i), at(3, i + 1)}});
    }
    return standin::Model3D::fromFaces(v, faces);
}

// Ends in a newline because member() appends the "spots" line to it.
const char* const kPart = "name: Member\ntype: object\n"
                          "parameter: length length value 2\n"
                          "parameter: profWide length value 0.2\n"
                          "parameter: profDeep length value 0.1\n"
                          "parameter: xOffset length value 0\n"
                          "parameter: yOffset length value -0.1\n"
                          "parameter: zOffset length value -0.05\n"
                          "parameter: swivel angle value 0.4\n"
                          "parameter: incline angle value 0.2\n"
                          "parameter: numCuts integer value 0\n"
                          "parameter: cutAngle angle rows [0, 0] [0, 0]\n"
                          "parameter: cutOffset length rows [0] [0]\n"
                          "parameter: isSmooth boolean value 1\n"
                          "parameter: runCalculations boolean value 0\n"
                          "parameter: spotCount integer value 0\n";

struct Session {
    Session() {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "vazideviz");
        host.startUp(addon);
        // Has to come before the first member is read: member() casts what the plan returns to
        // KeepingMember and throws if the cast fails.
        Element::registerCreator(Object::TypeCode, &makeMember, true);
        host.openProject("/tmp/kestrova-vazideviz-spots-bench.pln");
        Element::memoSuppressed = true;
    }

    struct Member {
        std::unique_ptr<KeepingMember> ours;
        std::shared_ptr<Element3D> model; // the peer's, read once
        Matrix3x3 inverse;
        CadPoint origin;
    };

    // Returns a reference into the map, which stays valid when another size is added later.
    Member& member(int vertices) {
        auto found = members.find(vertices);
        if (found != members.end())
            return found->second;
        std::string text = kPart;
        text += "parameter: spots length rows";
        for (int i = 0; i < kCapacity; ++i)
            text += " [0, 0, 0]";
        text += "\n";
        standin::StoredPart part;
        std::string error;
        if (!standin::LibraryParts::readPartText(text, part, error))
            throw std::logic_error(error);
        const std::int32_t index = host.library().addPart(part);
        hostapi::ElementRecord r;
        r.header.typeID = Object::TypeCode;
        r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
        r.header.layer = 1;
        r.header.hasMemo = true;
        r.object.libraryPartIndex = index;
        r.object.a = r.object.b = 1.0;
        r.object.flags[4] = 1;
        r.object.angle = 0.3;
        r.object.position = {1.0, 2.0};
        const hostapi::Guid guid = standin::elementAreas().elements.addElement(r);
        *standin::elementAreas().elements.parameters(guid) = host.library().part(index)->parameters;
        // The model has to be in place before getElement3D is called below, since the peer keeps
        // that one reading for all its rounds.
        host.model3D().setElementBodies(guid, {ringPlate(vertices)});

        Plan& plan = *kestrova::Host::instance().getPlan();
        Member m;
        m.ours.reset(dynamic_cast<KeepingMember*>(plan.getElement(ElementLink(Guid(guid), &plan))));
        // A second object for the same element supplies the peer's matrix, origin and model, so
        // none of them comes from the object that updateSpots changes.
        std::unique_ptr<KeepingMember> reader(
            dynamic_cast<KeepingMember*>(plan.getElement(ElementLink(Guid(guid), &plan))));
        if (!m.ours || !reader)
            throw std::logic_error("the member was not read as a framing member");
        Matrix3x3 rotation;
        m.inverse = reader->getRotationMatrix(rotation).getInverse();
        // The position is turned once here. As the matrix is linear, inverse(v) -
        // inverse(position) equals inverse(v - position), so the peer needs one transformation and
        // one subtraction per vertex.
        m.origin = reader->getPosition().transformed(m.inverse);
        m.model = reader->getElement3D();
        return members.emplace(vertices, std::move(m)).first->second;
    }

    standin::Host host;
    std::map<int, Member> members;
};

Session& session() {
    // Never deleted, so the host and its members last until the process ends and no destructor
    // runs for them at exit.
    static Session* s = new Session;
    return *s;
}

using Row = std::array<double, 3>;

struct Result {
    std::vector<Row> rows;
    Cube box;
    std::size_t outlineCount = 0;
};

Result ours(int vertices, bool report) {
    Session::Member& m = session().member(vertices);
    m.ours->updateSpots(true);
    Result out;
    // The timed calls stop here, which keeps reading the rows back out of the measurement.
    if (!report)
        return out;
    int count = 0;
    m.ours->getSpotCount(count);
    auto* spots = dynamic_cast<LengthParameter*>(m.ours->findParameter(String("spots")));
    for (int row = 0; row < count; ++row)
        out.rows.push_back({spots->getValue(std::uint64_t(row), 0), spots->getValue(std::uint64_t(row), 1),
                            spots->getValue(std::uint64_t(row), 2)});
    out.box = m.ours->box;
    out.outlineCount = m.ours->outlineCount;
    return out;
}

// z, then y, then x; coordinates within the tolerance count as equal.
bool before(const Row& a, const Row& b) {
    // For example {5, 0, 0.1} and {1, 0, 0.100001} tie on z and y, so x decides and the second
    // comes first.
    for (int axis = 2; axis >= 0; --axis)
        if (std::fabs(a[std::size_t(axis)] - b[std::size_t(axis)]) > kTolerance)
            return a[std::size_t(axis)] < b[std::size_t(axis)];
    return false;
}

// Up to free points of the list: all, last first, when they fit, else free points spread evenly.
void take(std::vector<Row>& rows, const std::vector<Row>& list, std::size_t free) {
    const std::size_t k = list.size();
    if (free < k) {
        // With 5000 points and 100 free, step is 49.99 and the indices taken are 0, 49, 99 and so
        // on up to 4949; the list's last point is never reached. With free at 0 the step goes
        // unused, because the loop does not run.
        const double step = double(k - 1) / double(free);
        for (std::size_t n = 0; n < free; ++n)
            rows.push_back(list[std::size_t(double(n) * step)]);
    } else {
        rows.insert(rows.end(), list.rbegin(), list.rend());
    }
}

Result peer(int vertices, bool report) {
    Session::Member& m = session().member(vertices);
    const Element3D& model = *m.model;
    std::vector<Row> outline, holes;
    std::vector<char> marked;
    Row low{}, high{};
    bool any = false;
    // Bodies, faces and vertices are walked from last to first. For the vertices this matters to
    // the result: it sets the order of the lists, and so which points take() picks.
    for (int b = model.getBodyCount() - 1; b >= 0; --b) {
        const Body body = model.getBody(b);
        const int count = body.getVertexCount(), faces = body.getFaceCount();
        if (count <= 0 || faces <= 0)
            continue;
        // Every vertex starts as an outline point and can only be cleared. An inner ring vertex
        // cleared by the hole of the top or bottom face therefore stays a hole point, although it
        // also lies on the outline of a wall face.
        marked.assign(std::size_t(count), 1);
        for (int f = faces - 1; f >= 0; --f) {
            const Face face = body.getFace(f);
            bool inHole = false;
            for (int k = 0, n = face.getEdgeCount(); k < n; ++k) {
                const int edge = face.getEdgeIndex(k, false);
                // INT_MAX separates the contours of a face. The edges before the first one form
                // the outline, and all later ones belong to holes.
                if (edge == INT_MAX)
                    inHole = true;
                else if (inHole) {
                    const int first = body.getEdge(edge).getVertexIndex1();
                    if (first >= 0 && first < count)
                        marked[std::size_t(first)] = 0;
                }
            }
        }
        for (int v = count - 1; v >= 0; --v) {
            const CadPoint q = body.getVertex(v).transformed(m.inverse) - m.origin;
            const Row p{q.getX(), q.getY(), q.getZ()};
            (marked[std::size_t(v)] ? outline : holes).push_back(p);
            // The box covers every vertex, not just the rows taken. The first point sets both
            // corners; otherwise the zeros they start with would pull the box to the origin.
            for (std::size_t axis = 0; axis < 3; ++axis) {
                low[axis] = any ? std::min(low[axis], p[axis]) : p[axis];
                high[axis] = any ? std::max(high[axis], p[axis]) : p[axis];
            }
            any = true;
        }
    }
    std::vector<Row> rows;
    rows.reserve(kCapacity);
    take(rows, outline, kCapacity);
    // Holes get only what the outline leaves: an outline of 100 points or more leaves them no row.
    take(rows, holes, kCapacity - rows.size());
    std::reverse(rows.begin(), rows.end()); // the rows are read from the last
    // Stable, so among rows that compare equal the one taken last stays in front and is the one
    // kept below.
    std::stable_sort(rows.begin(), rows.end(), before);
    std::vector<Row> kept;
    for (const Row& p : rows)
        if (kept.empty() ||
            std::hypot(p[0] - kept.back()[0], p[1] - kept.back()[1], p[2] - kept.back()[2]) > kTolerance)
            kept.push_back(p);
    Result out;
    if (report) {
        out.rows = std::move(kept);
        out.box = Cube(CadPoint(low[0], low[1], low[2]), CadPoint(high[0], high[1], high[2]));
        out.outlineCount = outline.size();
    } else {
        // Keeps the sorted rows observable, so the compiler cannot drop the work when no result is
        // returned.
        benchmark::DoNotOptimize(kept.data());
    }
    return out;
}

// An empty string means agreement. The row counts are compared first, so the loop below can index
// both lists, and rows must match position by position.
std::string compare(const Result& a, const Result& b) {
    if (a.rows.size() != kCapacity)
        return "ours wrote " + std::to_string(a.rows.size()) + " rows";
    if (std::string d = paircheck::difference((long long)a.rows.size(), (long long)b.rows.size(), "rows"); !d.empty())
        return d;
    if (std::string d = paircheck::difference((long long)a.outlineCount, (long long)b.outlineCount, "outline points");
        !d.empty())
        return d;
    // Far tighter than kTolerance: both sides must choose the same points, not merely neighbouring
    // ones.
    const auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-9; };
    for (std::size_t i = 0; i < a.rows.size(); ++i)
        for (std::size_t axis = 0; axis < 3; ++axis)
            if (!near(a.rows[i][axis], b.rows[i][axis]))
                return "row " + std::to_string(i) + " differs";
    const CadPoint lo[] = {a.box.getMin(), b.box.getMin()}, hi[] = {a.box.getMax(), b.box.getMax()};
    for (int axis = 0; axis < 3; ++axis)
        if (!near(lo[0].at(axis), lo[1].at(axis)) || !near(hi[0].at(axis), hi[1].at(axis)))
            return "the boxes differ";
    return "";
}

bool checked(benchmark::State& state) {
    const int vertices = int(state.range(0));
    return paircheck::agreedAtSize(state, "UpdateSpots", [vertices] {
        const Result a = ours(vertices, true), b = peer(vertices, true);
        // For 10000 vertices the outline count must lie between 1 and 9999; otherwise the hole
        // marking would not be put to the test.
        if (b.outlineCount == 0 || b.outlineCount == std::size_t(vertices))
            return std::string("the model has no hole points or no outline points");
        return compare(a, b);
    });
}

void SpotsOurs(benchmark::State& state) {
    if (!checked(state))
        return;
    // The check above has normally built the fixture by now, so a round costs a map lookup besides
    // the update itself.
    for (auto _ : state)
        benchmark::DoNotOptimize(ours(int(state.range(0)), false));
}

void SpotsPeer(benchmark::State& state) {
    if (!checked(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(peer(int(state.range(0)), false));
}

} // namespace

// Both sides need the same sizes, and these need to be multiples of four so that the plate has
// exactly that many vertices, the number checked() compares with.
BENCHMARK(SpotsOurs)->Name("UpdateSpots/kestrova")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(SpotsPeer)->Name("UpdateSpots/peer")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
