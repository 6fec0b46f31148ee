// The collation of a schedule's doors and windows, in the stand-in host with its call log off:
// - Collate/<side>/<N>: N doors and windows (5,000 and 10,000) already read into memory (parameters and
//   data blocks loaded), each with 20 parameters (three-row structure and two-row hardware arrays among
//   them) and two notes, two openings to a wall, grouped by a collated schedule with every isolation flag set. Ours:
//   one addToGroups per element (the key made, its group found in the Map, the identifier appended), then each group's
//   identifiers sorted by listing text. The peer: per element a plain struct of the same values (part name, type code,
//   sizes, flags, the arrays as std::vector, the notes as sorted (category, text) pairs), a comparator doing the same
//   comparisons in the same order, a std::map of std::vector of identifiers, and std::stable_sort. Checked: both give
//   the same groups in the same order, each with the same elements in the same order.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "data/Collation.h"
#include "data/JoineryNotes.h"
#include "data/ScheduleNotes.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/Ruzevuv.h"
#include "model/Project.h"
#include "model/Views.h"
#include "presets/PresetDatabase.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The add-on's two entry points, linked into this program. Session passes their addresses to
// loadInProcess.
extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;
using namespace joinery;
using standin::PartParameter;

// Parts 0 to 3 are doors and 4 and 5 windows. Twelve notes over three categories make four notes
// in each.
constexpr int kParts = 6, kWallKinds = 3, kNoteCount = 12;
const char* const kCategories[] = {"Finish", "Hardware", "Glazing"};

// One element's values as standard types: what the peer collates.
struct Plain {
    std::string partName, typeCode, id, guid;
    double width = 0, height = 0, sill = 0, wall = 0, sillParameter = 0;
    bool flipped = false, mirrored = false, symmetric = false;
    int typeByte = 0;
    std::vector<std::string> structureTexts, hardwareTexts;
    std::vector<double> structureNumbers, structureMaterials, structurePens, hardwareNumbers, hardwareMaterials,
        hardwarePens;
    std::vector<std::pair<std::string, std::string>> notes; // sorted
};

// Holds the host, presets and elements that both sides read. elements[i] and plains[i] describe
// the same opening, and the check relies on that pairing to compare groups by Guid text.
struct Session {
    Session() {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "joinery");
        host.startUp(addon);
        for (int p = 0; p < kParts; ++p) {
            standin::StoredPart part;
            // grow repeats this split at 4 when it picks a part's name and element type, so the
            // places must change together.
            part.type = p < 4 ? hostapi::libtype::Door : hostapi::libtype::Window;
            part.documentName = (p < 4 ? "Door " : "Window ") + std::to_string(p);
            parts.push_back(host.library().addPart(part));
        }
        host.openProject("/tmp/kestrova-joinery-collation-bench.pln");
        // insert works through this pointer, which is null until here, so the lookup has to come
        // before the first category or note.
        database = findPresetDatabase(nullptr);
        std::vector<Guid> categories;
        for (const char* name : kCategories)
            categories.push_back(insert(ScheduleNoteCategory::kTypeName, name));
        for (int n = 0; n < kNoteCount; ++n) {
            const Guid key = insert(ScheduleNote::kTypeName, "Note " + std::to_string(n));
            // The note's category is chosen by n % 3 both here and in the text pair kept for the
            // peer. Note 7 gets index 1, "Hardware", on both sides. The cast to a reference throws
            // if the record is of another type.
            dynamic_cast<ScheduleNote&>(*database->findRecord(key, false))
                .setCategory(categories[std::size_t(n) % categories.size()]);
            notes.emplace_back(key, std::make_pair(std::string(kCategories[n % 3]), "Note " + std::to_string(n)));
        }
        // PeerOrder compares all the isolated values without looking at these flags, so clearing
        // one here without dropping its comparison there could make the two sides group
        // differently.
        schedule.isCollated = true;
        schedule.isHandingIsolated = schedule.isOrientationIsolated = schedule.isMaterialIsolated = true;
        schedule.isHardwareIsolated = schedule.isWallThicknessIsolated = schedule.isAddedNotesIsolated = true;
        schedule.isPenFillIsolated = true;
    }
    Guid insert(const char* type, const std::string& name) {
        // insertRecord is given no type, so the type has to be selected just before it.
        PresetDatabase::selectType(String(type), true);
        return database->insertRecord(Guid(), String(name.c_str()), Guid());
    }

    // Elements up to count, made by a fixed sequence and read into memory with their memos.
    void grow(std::size_t count) {
        Plan& plan = *Host::instance().getPlan();
        // Elements are only ever added, and the generator's state is kept in the session. The
        // first 5,000 are therefore the same whether 5,000 or 10,000 were asked for first, and a
        // smaller count later does nothing.
        while (elements.size() < count) {
            const std::size_t i = elements.size();
            // Returns 0 to n - 1 and advances the shared state, so adding, removing or moving one
            // call changes every element made after it.
            const auto pick = [&](int n) {
                state = state * 1103515245u + 12345u;
                return int((state >> 8) % std::uint32_t(n));
            };
            Plain plain;
            const int part = pick(kParts);
            plain.partName = (part < 4 ? "Door " : "Window ") + std::to_string(part);
            plain.typeByte = part < 4 ? hostapi::elemtype::Door : hostapi::elemtype::Window;
            plain.typeCode = std::string(1, char('A' + pick(3)));
            // Element 42 with type code B becomes "B:10042". Starting at 10000 keeps five digits
            // for the first 90,000 elements, so sorting the numbers as text also sorts them by
            // value.
            plain.id = plain.typeCode + ":" + std::to_string(10000 + i);
            plain.width = 0.8 + 0.1 * pick(3);
            plain.height = 2.0 + 0.1 * pick(2);
            plain.sillParameter = 0.1 * pick(2);
            plain.mirrored = pick(2);
            plain.flipped = pick(4) == 0;
            plain.symmetric = pick(3) == 0;
            plain.wall = 0.1 * (pick(kWallKinds) + 2);
            for (int r = 0; r < 3; ++r) {
                // Each of the three rows makes four two-way choices, so up to 4,096 different
                // structures can occur.
                plain.structureTexts.push_back(std::string(1, char('a' + pick(2))));
                plain.structureNumbers.push_back(0.05 * pick(2));
                plain.structureMaterials.push_back(1 + pick(2));
                plain.structurePens.push_back(1 + pick(2));
            }
            for (int r = 0; r < 2; ++r) {
                plain.hardwareTexts.push_back(pick(4) ? "lever" : "knob");
                // Number, material and pen are the same in all rows of all elements. These arrays
                // never separate two elements, but they are compared in full whenever everything
                // before them is equal.
                plain.hardwareNumbers.push_back(1);
                plain.hardwareMaterials.push_back(3);
                plain.hardwarePens.push_back(2);
            }
            const int first = pick(kNoteCount);
            // The second note lies one or two places after the first, wrapping at 12: first 11
            // with a pick of 1 gives 13 % 12 = 1. The two notes thus always differ, and so do
            // their categories.
            const int second = (first + 1 + pick(2)) % kNoteCount;

            namespace type = hostapi::paramtypeid;
            const auto grid = [](const char* name, std::int32_t t, const std::vector<double>& v) {
                return PartParameter::grid(name, t, std::int32_t(v.size()), 1, v);
            };
            const auto texts = [](const char* name, const std::vector<std::string>& v) {
                PartParameter p;
                p.name = name;
                p.typeID = type::Text;
                p.array = true;
                p.rows = std::int32_t(v.size());
                p.columns = 1;
                p.texts = v;
                return p;
            };
            // The values taken from plain are those the peer compares. The constant ones at the
            // end are alike on all elements and cannot split a group.
            std::vector<PartParameter> parameters = {
                PartParameter::number("A", type::Length, plain.width),
                PartParameter::number("B", type::Length, plain.height),
                PartParameter::text("widoTypeID", plain.typeCode),
                texts("sch_StructureStr", plain.structureTexts),
                grid("sch_StructureNum", type::Real, plain.structureNumbers),
                grid("sch_StructureMat", type::Integer, plain.structureMaterials),
                grid("sch_StructurePen", type::Real, plain.structurePens),
                texts("sch_HardwareStr", plain.hardwareTexts),
                grid("sch_HardwareNum", type::Real, plain.hardwareNumbers),
                grid("sch_HardwareMat", type::Integer, plain.hardwareMaterials),
                grid("sch_HardwarePen", type::Real, plain.hardwarePens),
                PartParameter::number("symmetric", type::Boolean, plain.symmetric),
                PartParameter::number("sillHeight", type::Length, plain.sillParameter),
                PartParameter::text("kestWiDoName", plain.partName),
                PartParameter::number("kestWallThickness", type::Length, 0),
                PartParameter::number("kestSillHeight", type::Length, 0),
                PartParameter::text("renovationStatus", ""),
                PartParameter::number("updateAll", type::Integer, 0),
                PartParameter::number("frameDepth", type::Length, 0.07),
                PartParameter::text("finish", "paint")};

            hostapi::ElementRecord r;
            r.header.typeID = std::int16_t(plain.typeByte);
            r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
            r.idText = plain.id;
            r.opening.libraryPartIndex = parts[std::size_t(part)];
            r.opening.width = plain.width;
            r.opening.height = plain.height;
            r.opening.reflected = plain.mirrored;
            r.opening.oSide = plain.flipped;
            // Two openings to a wall, as in a building.
            if (i % 2 == 0) {
                hostapi::ElementRecord host;
                host.header.typeID = hostapi::elemtype::Wall;
                host.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
                host.wall.thickness = plain.wall;
                host.wall.end = {5.0, 0.0};
                walls.push_back(standin::elementAreas().elements.addElement(host));
            } else {
                // An odd element shares the wall made for the one before it, so it takes that
                // element's thickness in place of its own pick. Element 7 takes the wall of
                // element 6, whose record is still the last in plains.
                plain.wall = plains.back().wall;
            }
            r.opening.owner = walls.back();
            // The notes go through the add-on's own writer, so the stored block has the layout
            // that its reader expects.
            JoineryNotes written(database);
            ScheduleNoteList keys(database);
            keys.assign({notes[std::size_t(first)].first, notes[std::size_t(second)].first});
            written.setNoteList(keys);
            MemoryBlock block;
            written.writeToBlock(block);
            hostapi::UserData data;
            data.dataVersion = 1;
            data.data.assign(block.getData(), block.getData() + block.getSize());
            const hostapi::Guid guid = standin::elementAreas().elements.addElement(r, {}, data);
            *standin::elementAreas().elements.parameters(guid) = parameters;
            // This text identifies the element in the results of both sides.
            plain.guid = Guid(guid).toString().getText();
            plain.notes = {notes[std::size_t(first)].second, notes[std::size_t(second)].second};
            // Pairs sort by category, then text. Notes 1 and 2 are Hardware and Glazing, so Note 2
            // comes first.
            std::sort(plain.notes.begin(), plain.notes.end());

            auto* element = dynamic_cast<Ruzevuv*>(plan.getElement(ElementLink(Guid(guid), &plan)));
            // Both results are dropped: the calls are made to load the parameters and the data
            // block now, so that the timed rounds don't include the reading.
            element->findParameter(String("A"));
            element->getUserData();
            // The vector's unique_ptr takes ownership of the element obtained from the plan.
            elements.emplace_back(element);
            plains.push_back(std::move(plain));
        }
    }

    standin::Host host;
    PresetDatabase* database = nullptr;
    std::vector<std::int32_t> parts;
    std::vector<hostapi::Guid> walls;
    std::vector<std::pair<Guid, std::pair<std::string, std::string>>> notes;
    Schedule schedule;
    std::vector<std::unique_ptr<Ruzevuv>> elements;
    std::vector<Plain> plains;
    std::uint32_t state = 2024;
};

Session& session() {
    // Built at the first use and never deleted, so no destructor of the host or the elements runs
    // at exit.
    static Session* s = new Session;
    return *s;
}

// The groups in order, each as its elements' Guid texts in order.
using Groups = std::vector<std::vector<std::string>>;

// With report set, the result lists each group's members for the check. Without it, the result has
// one empty entry per group, so timed rounds skip making Guid texts. The groups are built anew on
// each call.
Groups ours(std::size_t count, bool report) {
    Session& s = session();
    // After the check has run at this size, the call finds enough elements and returns at once.
    s.grow(count);
    JoineryGroups groups;
    std::vector<Ruzevuv*> upcoming;
    upcoming.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        upcoming.push_back(s.elements[i].get());
    // The groups are told of the elements in the same order in which the loop below adds them.
    groups.expect(std::move(upcoming));
    for (std::size_t i = 0; i < count; ++i)
        addToGroups(groups, *s.elements[i], s.schedule);
    for (auto& [key, ids] : groups)
        ids->sortByListingText();
    Groups out;
    if (report)
        for (const auto& [key, ids] : groups) {
            out.emplace_back();
            for (const JoineryIdentifier* id : *ids)
                out.back().push_back(id->guid.toString().getText());
        }
    else
        out.resize(groups.size());
    return out;
}

// The peer's key: the values the order reads, copied from the element's plain record.
struct PeerKey {
    // Only a pointer into Session::plains. It stays valid while that vector doesn't grow, which is
    // why peer calls grow before it builds the map.
    const Plain* p;
};

// Applies to width, height and wall thickness. Those values differ by about 0.1 or not at all, so
// near-equal values cannot chain together and upset the map's ordering. The sill parameter and the
// arrays are compared exactly.
constexpr double kTolerance = 1e-5;

// Length decides before content, so {2} comes before {1, 1}. Among equal lengths the first
// differing value decides.
int compareReals(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

int compareTexts(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (const int c = a[i].compare(b[i]))
            return c < 0 ? -1 : 1;
    return 0;
}

// Each step returns only when its values differ, and elements equal in every step share a group.
// The sequence also sets the order of the groups, which the check compares, so steps cannot be
// swapped freely.
struct PeerOrder {
    bool operator()(const PeerKey& x, const PeerKey& y) const {
        const Plain& a = *x.p;
        const Plain& b = *y.p;
        if (const int c = a.partName.compare(b.partName))
            return c < 0;
        if (const int c = a.typeCode.compare(b.typeCode))
            return c < 0;
        if (std::fabs(a.width - b.width) > kTolerance)
            return a.width < b.width;
        if (std::fabs(a.height - b.height) > kTolerance)
            return a.height < b.height;
        // True comes first here, while the next step puts elements that are not symmetric first.
        if (a.flipped != b.flipped)
            return a.flipped;
        if (a.symmetric != b.symmetric)
            return !a.symmetric;
        // Mirroring counts only for elements that are not symmetric, so two symmetric ones that
        // differ just in mirroring share a group. Testing a alone is enough, as the step before
        // has made both flags equal.
        if (!a.symmetric && a.mirrored != b.mirrored)
            return a.mirrored;
        if (a.typeByte != b.typeByte)
            return a.typeByte < b.typeByte;
        if (std::fabs(a.wall - b.wall) > kTolerance)
            return a.wall < b.wall;
        if (a.sillParameter != b.sillParameter)
            return a.sillParameter < b.sillParameter;
        // Each later array is compared only while c is still 0, so the first difference ends the
        // work.
        int c = compareTexts(a.structureTexts, b.structureTexts);
        if (!c)
            c = compareReals(a.structureNumbers, b.structureNumbers);
        if (!c)
            c = compareReals(a.structureMaterials, b.structureMaterials);
        if (!c)
            c = compareReals(a.structurePens, b.structurePens);
        if (!c)
            c = compareTexts(a.hardwareTexts, b.hardwareTexts);
        if (!c)
            c = compareReals(a.hardwareNumbers, b.hardwareNumbers);
        if (!c)
            c = compareReals(a.hardwareMaterials, b.hardwareMaterials);
        if (!c)
            c = compareReals(a.hardwarePens, b.hardwarePens);
        if (c)
            return c < 0;
        if (a.notes.size() != b.notes.size())
            return a.notes.size() < b.notes.size();
        return a.notes < b.notes;
    }
};

struct PeerIdentifier {
    std::string listing;
    const Plain* p;
};

Groups peer(std::size_t count, bool report) {
    Session& s = session();
    s.grow(count);
    std::map<PeerKey, std::vector<PeerIdentifier>, PeerOrder> groups;
    for (std::size_t i = 0; i < count; ++i) {
        const Plain& p = s.plains[i];
        // The listing text is what follows the first colon, "10042" for "B:10042", or the whole id
        // if there is none.
        const std::size_t colon = p.id.find(':');
        // The first element of a group creates the entry and its key keeps pointing at that
        // element. Later equal ones are only appended.
        groups[PeerKey{&p}].push_back({colon == std::string::npos ? p.id : p.id.substr(colon + 1), &p});
    }
    for (auto& [key, ids] : groups)
        std::stable_sort(ids.begin(), ids.end(),
                         [](const PeerIdentifier& a, const PeerIdentifier& b) { return a.listing < b.listing; });
    Groups out;
    if (report)
        for (const auto& [key, ids] : groups) {
            out.emplace_back();
            for (const PeerIdentifier& id : ids)
                out.back().push_back(id.p->guid);
        }
    else
        out.resize(groups.size());
    return out;
}

bool checked(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    return paircheck::agreedAtSize(state, "Collate", [count] {
        const Groups a = ours(count, true), b = peer(count, true);
        // A single group, or none, would let both sides agree without testing the order between
        // groups, so it counts as a failure.
        if (a.size() < 2)
            return std::string("fewer than two groups");
        // Compares the order of groups and of members too. The group counts can be equal while the
        // members differ, hence the added words.
        if (a != b)
            return paircheck::difference((long long)a.size(), (long long)b.size(), "groups") + " (or their members)";
        return std::string();
    });
}

// The timed rounds as functions of their own, which a profiler can collect apart from the check's.
[[gnu::noinline]] Groups oursTimed(std::size_t count) {
    return ours(count, false);
}
[[gnu::noinline]] Groups peerTimed(std::size_t count) {
    return peer(count, false);
}

void CollateOurs(benchmark::State& state) {
    if (!checked(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(oursTimed(std::size_t(state.range(0))));
}

void CollatePeer(benchmark::State& state) {
    if (!checked(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(peerTimed(std::size_t(state.range(0))));
}

} // namespace

// At whichever size a run starts, both sides take the first elements of the one shared session.
BENCHMARK(CollateOurs)->Name("Collate/kestrova")->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(CollatePeer)->Name("Collate/peer")->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
