// Arbitrary sets of doors (part names, sizes on a 1 cm grid, flags, structure and hardware arrays,
// notes) grouped under arbitrary schedule flags: no crash, and over every triple of their keys the order
// is irreflexive and transitive, and so is equivalence (neither key below the other).
#include "ScheduleFuzz.h"
#include "data/Collation.h"
#include "data/JoineryNotes.h"
#include "data/ScheduleNotes.h"

#include "Src/Environment/MemoryBlock.h"
#include "elements/Ruzevuv.h"
#include "presets/PresetDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using schedulefuzz::Guid;
using schedulefuzz::String;
using standin::PartParameter;

// One to seven doors are built on the floor plan from the input, a collate key is taken from each
// under the input's schedule flags, and the keys' less-than must prove a strict weak ordering, as
// sorted containers require. The project, its library parts and the notes are made on the first
// run and kept, since building them each time would be slow. The schedule is kept too, with its
// flags set anew by each input. The doors and walls are deleted at the end, so one run does not
// feed the next.
constexpr int kParts = 3;

// What survives between runs: the library indices of the door parts and the Guids of the notes,
// from which each input picks.
struct Doors {
    schedulefuzz::Project& project;
    std::vector<std::int32_t> parts;
    std::vector<Guid> notes;
};

// The notes' records, filled here and then stored as the project's preset database.
kestrova::PresetDatabase& own() {
    static kestrova::PresetDatabase database;
    return database;
}

// Gives the database held by the project, or own() when the project has none under that code or
// one of another type.
kestrova::PresetDatabase& presets() {
    auto* found = dynamic_cast<kestrova::PresetDatabase*>(
        kestrova::Host::instance().getProject()->findPackage(kestrova::PresetDatabase::kPackageCode));
    return found ? *found : own();
}

// Under the fixed keys {00000000-0000-0000-0000-00000000000n}, n = 1, 2, ...
Guid insert(const char* type, const char* name) {
    // The order of calls decides the keys: category A gets 1, its note 2, category B 3, its note
    // 4, and the note without category 5. Inserting something earlier shifts all the later ones.
    static int made = 0;
    char key[40];
    std::snprintf(key, sizeof key, "{00000000-0000-0000-0000-%012d}", ++made);
    // insertRecord is not told the type, so it has to be selected before each insertion.
    kestrova::PresetDatabase::selectType(String(type), true);
    return own().insertRecord(Guid(), String(name), Guid(String(key)));
}

Doors& doors() {
    static auto* made = [] {
        // Never destroyed: the host it holds outlives every static of the framework.
        schedulefuzz::Project& p = *new schedulefuzz::Project;
        auto* d = new Doors{p, {}, {}};
        for (int i = 0; i < kParts; ++i) {
            standin::StoredPart part;
            part.type = hostapi::libtype::Door;
            part.documentName = "Door " + std::to_string(i);
            d->parts.push_back(p.library().addPart(part));
        }
        for (const char* category : {"A", "B"}) {
            const Guid key = insert(joinery::ScheduleNoteCategory::kTypeName, category);
            const Guid note = insert(joinery::ScheduleNote::kTypeName, (std::string(category) + "1").c_str());
            dynamic_cast<joinery::ScheduleNote&>(*own().findRecord(note, false)).setCategory(key);
            d->notes.push_back(note);
        }
        d->notes.push_back(insert(joinery::ScheduleNote::kTypeName, "N"));
        // Comes after the last insertion and category change, so that the project receives the
        // finished records.
        kestrova::Host::instance().getProject()->storePackageCopy(own(), false);
        return d;
    }();
    return *made;
}

// Only the letters a, b and c occur, so that different doors often share texts and their keys tie
// or differ in a single row.
PartParameter texts(const char* name, std::int32_t rows, schedulefuzz::Bytes& in) {
    PartParameter p;
    p.name = name;
    p.typeID = hostapi::paramtypeid::Text;
    p.array = true;
    p.rows = rows;
    p.columns = 1;
    for (std::int32_t r = 0; r < rows; ++r)
        p.texts.push_back(std::string(1, char('a' + in.next() % 3)));
    return p;
}

// One byte of flags steers the door: bits 0 and 1 its handing, bits 2 to 5 which optional data it
// carries, bits 6 and 7 details of the structure. For example, 0xC4 gives a four-row structure
// array with symmetric set to 1, and no hardware, type or notes.
hostapi::Guid addDoor(Doors& fixture, schedulefuzz::Bytes& in) {
    standin::ElementDatabase& elements = standin::elementAreas().elements;
    const std::uint8_t flags = in.next();
    hostapi::ElementRecord wall;
    wall.header.typeID = hostapi::elemtype::Wall;
    wall.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    wall.wall.thickness = 0.1 * (1 + in.next() % 3);
    wall.wall.end = {5.0, 0.0};
    hostapi::ElementRecord r;
    r.header.typeID = hostapi::elemtype::Door;
    r.header.homeDatabase = {hostapi::dbkind::FloorPlan, {}};
    r.idText = "D:" + std::to_string(in.next() % 20);
    r.opening.libraryPartIndex = fixture.parts[std::size_t(in.next() % kParts)];
    r.opening.width = 0.8 + 0.01 * (in.next() % 4);
    r.opening.height = 2.0 + 0.01 * (in.next() % 3);
    r.opening.sill = 0.01 * (in.next() % 2);
    r.opening.reflected = flags & 1;
    r.opening.oSide = flags & 2;
    // The wall is added first because the door needs its Guid as owner. Each door gets a wall of
    // its own, so thickness varies from door to door.
    r.opening.owner = elements.addElement(wall);

    std::vector<PartParameter> parameters;
    if (flags & 4) {
        parameters.push_back(texts("sch_StructureStr", 3 + (flags >> 6 & 1), in));
        parameters.push_back(PartParameter::number("symmetric", hostapi::paramtypeid::Boolean, flags >> 7 & 1));
    }
    if (flags & 8)
        parameters.push_back(texts("sch_HardwareStr", 1 + in.next() % 2, in));
    if (flags & 16)
        parameters.push_back(PartParameter::text("widoTypeID", std::string(1, char('A' + in.next() % 2))));
    // Stays empty without flag 32 or when the notes do not write, and the door is then added
    // without user data.
    std::optional<hostapi::UserData> data;
    if (flags & 32) {
        joinery::ScheduleNoteList keys(&presets());
        const std::uint8_t chosen = in.next();
        // The low three bits choose how many notes and the rest rotates which: 3 gives A1 and B1,
        // 11 gives B1 and N, 19 gives N and A1. Lists thus differ in order as well as in content.
        for (std::size_t i = 0; i < fixture.notes.size(); ++i)
            if (chosen >> i & 1)
                keys.push_back(fixture.notes[(i + chosen / 8) % fixture.notes.size()]);
        joinery::JoineryNotes notes(&presets());
        notes.setNoteList(keys);
        kestrova::MemoryBlock block;
        if (notes.writeToBlock(block)) {
            data.emplace();
            data->dataVersion = 1;
            data->data.assign(block.getData(), block.getData() + block.getSize());
        }
    }
    const hostapi::Guid guid = elements.addElement(r, {}, data);
    *elements.parameters(guid) = parameters;
    return guid;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Doors& fixture = doors();
    schedulefuzz::Bytes in(data, size);
    joinery::Schedule& schedule = schedulefuzz::schedule();
    const std::uint16_t flags = std::uint16_t(in.next() | in.next() << 8);
    // All ten flags are assigned on every run, because the schedule is shared and would otherwise
    // carry over values from the previous input.
    schedule.isCollated = flags & 1;
    schedule.isHandingIsolated = flags & 2;
    schedule.isOrientationIsolated = flags & 4;
    schedule.isMaterialIsolated = flags & 8;
    schedule.isHardwareIsolated = flags & 16;
    schedule.isWallThicknessIsolated = flags & 32;
    schedule.isAddedNotesIsolated = flags & 64;
    schedule.isPenFillIsolated = flags & 128;
    schedule.isSillDimension = flags & 256;
    schedule.isTypeCode = flags & 512;

    kestrova::Plan& plan = *kestrova::Host::instance().getPlan();
    std::vector<std::unique_ptr<kestrova::Ruzevuv>> elements;
    // At most seven doors, which keeps the check over all triples at 343 steps.
    const int count = 1 + in.next() % 7;
    for (int i = 0; i < count; ++i) {
        const hostapi::Guid guid = addDoor(fixture, in);
        auto* door = dynamic_cast<kestrova::Ruzevuv*>(plan.getElement(kestrova::ElementLink(Guid(guid), &plan)));
        if (!door)
            std::abort();
        elements.emplace_back(door);
    }
    {
        std::vector<joinery::JoineryCollateKey> keys;
        keys.reserve(elements.size());
        for (const auto& door : elements)
            keys.emplace_back(*door, schedule);
        // Nothing is asserted about the groups; the grouping only has to run through on the same
        // doors. This block closes before the doors are destroyed, so keys and groups never
        // outlive them.
        joinery::JoineryGroups groups;
        for (const auto& door : elements)
            joinery::addToGroups(groups, *door, schedule);
        // Each pair compared once: the checks over the triples read the table.
        std::vector<std::vector<bool>> lower(keys.size(), std::vector<bool>(keys.size()));
        for (std::size_t a = 0; a < keys.size(); ++a)
            for (std::size_t b = 0; b < keys.size(); ++b)
                lower[a][b] = keys[a] < keys[b];
        const auto below = [&](std::size_t a, std::size_t b) { return lower[a][b]; };
        const auto same = [&](std::size_t a, std::size_t b) { return !below(a, b) && !below(b, a); };
        for (std::size_t a = 0; a < keys.size(); ++a) {
            if (below(a, a)) {
                std::fprintf(stderr, "key %zu is below itself\n", a);
                std::abort();
            }
            for (std::size_t b = 0; b < keys.size(); ++b)
                for (std::size_t c = 0; c < keys.size(); ++c) {
                    // The indices may coincide. With c equal to a, two keys each below the other
                    // fail here, since a key below itself was ruled out above; asymmetry needs no
                    // check of its own.
                    if (below(a, b) && below(b, c) && !below(a, c)) {
                        std::fprintf(stderr, "order not transitive: %zu %zu %zu\n", a, b, c);
                        std::abort();
                    }
                    // Catches comparisons with a tolerance: if widths within 0.015 counted as
                    // equal, 0.80 would match 0.81 and 0.81 match 0.82, yet 0.80 would be below
                    // 0.82.
                    if (same(a, b) && same(b, c) && !same(a, c)) {
                        std::fprintf(stderr, "equivalence not transitive: %zu %zu %zu\n", a, b, c);
                        std::abort();
                    }
                }
        }
    }
    // The door objects go before the elements they stand for are deleted from the plan.
    elements.clear();
    schedulefuzz::clear(plan);
    return 0;
}
