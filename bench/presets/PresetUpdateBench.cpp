// KestrovaLibrary::updateElementPresets against the same work on standard types, in the stand-in host
// with its call log switched off:
// - UpdateParts/<side>/<N>: N placed parts held in memory, each with two slots of one preset type (status
//   0) and a name-list parameter; 500 presets of that type with ten integer fields each (and 100 of
//   another type). Before each pass the echo of every third slot is emptied, so that a third of the slots
//   carry a typed name that is looked up by name; the others resolve by key. Per part and slot the peer
//   finds the record by key in a std::map (typed names by a scan), compares and copies its ten values into
//   the slot's cells and writes name, echo, key and status; per part it collects the live names of the
//   type into a std::vector<std::string>, sorts them and writes them into the list.
// The pair is checked once before it is timed: every cell of every part agrees on both sides.
#include <benchmark/benchmark.h>

#include "PairCheck.h"
#include "Src/Environment/HostServices.h"
#include "libraryparts/ParameterList.h"
#include "libraryparts/TypedParameters.h"
#include "presets/KestrovaLibrary.h"
#include "shipping/XMLReader.h"
#include "standin/Host.h"
#include "standin/TestAddon.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kestrova;

// The same count names the fields f0 to f9 and the parameters p0 to p9 and sizes the value arrays
// on the peer's side, so an edit here reaches both sides together.
constexpr int kFields = 10;
constexpr int kPresets = 500;
// Must equal the count in the indexRange of Fixture's XML, which is written there as a literal 2
// and does not follow this constant.
constexpr int kSlots = 2;

class BenchStyle : public PresetRecord {
public:
    // Gives the record the fields f0 to f9; Fixture's setSetting calls and the field attributes in
    // its XML address them by these names. The default arguments allow the bare BenchStyle() used
    // for registration.
    explicit BenchStyle(bool child = false, const String& name = String()) : PresetRecord(child, name) {
        for (int i = 0; i < kFields; ++i)
            addField(String(("f" + std::to_string(i)).c_str()), new Int32Field(0, 1));
    }
    BenchStyle(const BenchStyle&) = default;
    BenchStyle* clone() const override { return new BenchStyle(*this); }
    // The preset type in the XML and the type strings on the peer's side repeat this text, so a
    // new name has to go into all of them.
    const char* getName() const override { return "benchStyle"; }
};

// Has no fields and an empty name. Its records must stay out of the benchStyle name list, which
// makes a type test necessary on a walk over the database.
class OtherStyle : public PresetRecord {
public:
    OtherStyle() : PresetRecord(false) {}
    OtherStyle(const OtherStyle&) = default;
    OtherStyle* clone() const override { return new OtherStyle(*this); }
    const char* getName() const override { return "otherStyle"; }
};

hostapi::Result install(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

void startHost() {
    // The initializer of a static local runs once, however often startHost is called. The host is
    // never deleted, so it still exists while the static Fixture is destroyed at exit.
    static standin::Host* host = [] {
        auto* h = new standin::Host();
        // Static, so that the module handed to loadBareAddon outlives this lambda.
        static standin::ResourceBuilder resources;
        resources.strings(32703, {"Missing ", "Untitled"});
        standin::loadBareAddon(*h, "bench", resources.module(), &install);
        h->log().setEnabled(false);
        // Both types are registered before Fixture makes its records and reads the XML that refers
        // to benchStyle.
        PresetDatabase::registerType(new BenchStyle(), String("Bench Styles"), String(), 1);
        PresetDatabase::registerType(new OtherStyle(), String("Other Styles"), String(), 1);
        return h;
    }();
    (void)host;
}

// The product wraps modulo 2^64 and the shift leaves at most 56 bits, so the top byte of high
// stays 0x10 while the rest scatters: n = 1 gives 0x109E3779B97F4A7C. Key order therefore differs
// from preset order. low = n + 1 alone makes the keys distinct.
Guid keyOf(std::uint64_t n) {
    hostapi::Guid g;
    g.high = 0x1000000000000000ull + (n * 0x9E3779B97F4A7C15ull >> 8);
    g.low = n + 1;
    return Guid(g);
}
// 7919 shares no factor with 100000, so names are distinct for n below 100000 and a lookup by name
// has one answer. Preset 1 is "Style 7919" and preset 13 is "Style 2947" (102947 % 100000), so the
// names also need real sorting.
std::string nameOf(int n) {
    return "Style " + std::to_string((n * 7919) % 100000);
}
// Results lie in 0 to 254. Preset 8, field 2 gives (248 + 14) % 255 = 7.
std::int32_t valueOf(int preset, int field) {
    return (preset * 31 + field * 7) % 255;
}

// The database, the configuration and the records' data, made once.
struct Fixture {
    PresetDatabase database;
    KestrovaLibrary library;
    // Key texts of the benchStyle records, indexed by preset number. makePart, makePeerPart and
    // peerDatabase all take them from here, so both sides use identical text.
    std::vector<std::string> keys;

    Fixture() {
        startHost();
        for (int p = 0; p < kPresets; ++p) {
            auto record = std::make_shared<BenchStyle>(false, String(nameOf(p).c_str()));
            for (int f = 0; f < kFields; ++f)
                record->setSetting(String(("f" + std::to_string(f)).c_str()), Int32Setting(valueOf(p, f)), 0);
            database.getRecords().put(keyOf(std::uint64_t(p)), record);
            keys.push_back(std::string(keyOf(std::uint64_t(p)).toString().getText()));
        }
        // Key numbers go on from 500 to 599, clear of the 500 above; peerDatabase repeats the same
        // numbers.
        for (int p = 0; p < 100; ++p)
            database.getRecords().put(keyOf(std::uint64_t(kPresets + p)), std::make_shared<OtherStyle>());
        // The parameter names here have to match those makePart creates, from styleList to
        // styleStatus and p0 to p9.
        std::string xml = "<kestrovaLibrary><presetList><preset type=\"benchStyle\" menuName=\"styleList\">"
                          "<nameParameter name=\"styleName\"/><echoParameter name=\"styleEcho\"/>"
                          "<keyParameter name=\"styleKey\"/><statusParameter name=\"styleStatus\"/><settingList>";
        for (int f = 0; f < kFields; ++f)
            xml += "<setting field=\"f" + std::to_string(f) + "\"><parameter name=\"p" + std::to_string(f) +
                   "\"/></setting>";
        xml += "</settingList><indexRange row=\"0\" count=\"2\"/></preset></presetList></kestrovaLibrary>";
        XMLReader reader(xml.data(), int(xml.size()));
        // Without the configuration there is nothing to measure, so a failed read ends the
        // process.
        if (!reader.read(&library))
            std::abort();
    }
};

// Built on the first call. The constructor must not reach this function again, for instance
// through makePart, since re-entering the initialization of a static local is undefined.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Which preset slot (part, slot) chooses, and whether its name is typed.
int presetOf(int part, int slot) {
    // The slots of a part lie 5 presets apart, so they never share one. 13 and 500 have no common
    // factor, so slot 0 goes through all 500 presets before repeating: part 40 takes 520 % 500 =
    // 20.
    return (part * 13 + slot * 5) % kPresets;
}
// The pattern repeats every three parts: part 0 has slot 0 typed, part 1 has slot 1, part 2 has
// none.
bool typed(int part, int slot) {
    return (part * kSlots + slot) % 3 == 0;
}

// cellsOf walks the parameters by index, so the order in which they are added here is the order
// the PeerPart overload of cellsOf must write.
std::unique_ptr<ParameterList> makePart(int part) {
    auto list = std::make_unique<ParameterList>();
    const auto text = [&](const char* name) {
        list->addParameter(new StringParameter(String(name), String(), String(), 0, kSlots, 1, true));
    };
    list->addParameter(new StringParameter(String("styleList"), String(), String(), 0, 1, 1, true));
    text("styleName");
    text("styleEcho");
    text("styleKey");
    list->addParameter(new IntegerParameter(String("styleStatus"), String(), 0, 0, kSlots, 1, true));
    for (int f = 0; f < kFields; ++f)
        list->addParameter(
            new IntegerParameter(String(("p" + std::to_string(f)).c_str()), String(), 0, 0, kSlots, 1, true));
    for (int s = 0; s < kSlots; ++s) {
        const int p = presetOf(part, s);
        // A slot gets either a name or a key, not both, so it can be resolved in one way at first.
        // Its echo stays empty, which marks a filled name as newly typed.
        if (typed(part, s))
            list->findParameter(String("styleName"))->setText(String(nameOf(p).c_str()), std::uint64_t(s), 0);
        else
            list->findParameter(String("styleKey"))
                ->setText(String(fixture().keys[std::size_t(p)].c_str()), std::uint64_t(s), 0);
    }
    return list;
}

// The peer's part: the same cells in standard containers.
struct PeerPart {
    // Starts with one empty entry, like the single row of styleList in makePart.
    std::vector<std::string> list{""};
    std::string name[kSlots], echo[kSlots], key[kSlots];
    int status[kSlots] = {};
    int values[kFields][kSlots] = {};
};
struct PeerRecord {
    std::string name;
    std::string type;
    bool cut = false;
    int values[kFields] = {};
};
using PeerDatabase = std::map<std::string, PeerRecord>;

PeerDatabase& peerDatabase() {
    static PeerDatabase database = [] {
        PeerDatabase d;
        for (int p = 0; p < kPresets; ++p) {
            PeerRecord r{nameOf(p), "benchStyle"};
            for (int f = 0; f < kFields; ++f)
                r.values[f] = valueOf(p, f);
            d.emplace(fixture().keys[std::size_t(p)], r);
        }
        // These records have empty names; the type test in peerUpdate keeps them out.
        for (int p = 0; p < 100; ++p)
            d.emplace(std::string(keyOf(std::uint64_t(kPresets + p)).toString().getText()),
                      PeerRecord{"", "otherStyle"});
        return d;
    }();
    return database;
}

PeerPart makePeerPart(int part) {
    PeerPart p;
    for (int s = 0; s < kSlots; ++s) {
        if (typed(part, s))
            p.name[s] = nameOf(presetOf(part, s));
        else
            p.key[s] = fixture().keys[std::size_t(presetOf(part, s))];
    }
    return p;
}

// Returns whether any cell changed. The record and key pointers refer into the map, which stays
// unmodified throughout.
bool peerUpdate(PeerPart& part, const PeerDatabase& database) {
    bool changed = false;
    // Writes just on a difference, so a repeated update of a settled part costs comparisons and
    // reports no change.
    const auto set = [&changed](auto& cell, const auto& value) {
        if (!(cell == value)) {
            cell = value;
            changed = true;
        }
    };
    for (int s = 0; s < kSlots; ++s) {
        if (part.status[s] != 0)
            continue;
        const PeerRecord* record = nullptr;
        const std::string* key = nullptr;
        // A name counts as typed while it differs from its echo. The writes below make the two
        // equal, so the next pass would go by key unless the echo is emptied again.
        if (!part.name[s].empty() && part.name[s] != part.echo[s]) {
            for (const auto& [k, r] : database) {
                if (r.name == part.name[s] && r.type == "benchStyle") {
                    record = &r;
                    key = &k;
                    break;
                }
            }
        }
        // Also reached when a typed name matches no record; the stored key then decides. An empty
        // key finds nothing.
        if (!record) {
            const auto found = database.find(part.key[s]);
            if (found != database.end() && found->second.type == "benchStyle") {
                record = &found->second;
                key = &found->first;
            }
        }
        // An unresolved slot keeps its cells as they are.
        if (!record)
            continue;
        set(part.name[s], record->name);
        set(part.echo[s], record->name);
        set(part.key[s], *key);
        for (int f = 0; f < kFields; ++f)
            set(part.values[f][s], record->values[f]);
    }
    // Rebuilt on each call, even if no slot changed: 600 records are visited and 500 names kept.
    std::vector<std::string> names;
    for (const auto& [k, r] : database) {
        if (!r.cut && r.type == "benchStyle")
            names.push_back(r.name);
    }
    std::sort(names.begin(), names.end());
    // The first update grows the list from 1 to 500 entries; later ones find the size right.
    if (part.list.size() != names.size()) {
        part.list.resize(names.size());
        changed = true;
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        set(part.list[i], names[i]);
    return changed;
}

// Every cell of a part, as text.
std::string cellsOf(ParameterList& part) {
    // The semicolon after each cell keeps empty cells visible, so a value in the wrong row shows
    // as a difference.
    std::string out;
    for (std::uint64_t i = 0; i < part.getCount(); ++i) {
        Parameter* p = part.getParameter(i);
        for (std::uint64_t r = 0; r < p->getDim1(); ++r)
            out += std::string(p->getText(r, 0).getText()) + ";";
    }
    return out;
}
std::string cellsOf(const PeerPart& part) {
    std::string out;
    for (const auto& n : part.list)
        out += n + ";";
    for (const auto* column : {part.name, part.echo, part.key})
        for (int s = 0; s < kSlots; ++s)
            out += column[s] + ";";
    for (int s = 0; s < kSlots; ++s)
        out += std::to_string(part.status[s]) + ";";
    // Field outside, slot inside: both rows of p0 come before those of p1, as in the walk over the
    // parameters.
    for (int f = 0; f < kFields; ++f)
        for (int s = 0; s < kSlots; ++s)
            out += std::to_string(part.values[f][s]) + ";";
    return out;
}

void UpdateParts(benchmark::State& state, bool ours) {
    Fixture& f = fixture();
    const int count = int(state.range(0));
    // Compares parts 0 to 49 after one update each, whatever the count. An empty string means
    // agreement; otherwise the first difference is returned and nothing is timed.
    if (!paircheck::agreedAtSize(state, "UpdateParts", [&] {
            for (int part = 0; part < 50; ++part) {
                auto mine = makePart(part);
                PeerPart peer = makePeerPart(part);
                f.library.updateElementPresets(*mine, 0, f.database);
                peerUpdate(peer, peerDatabase());
                if (const std::string d = paircheck::difference(cellsOf(*mine), cellsOf(peer), "part cells");
                    !d.empty())
                    return d;
            }
            return std::string();
        }))
        return;
    std::vector<std::unique_ptr<ParameterList>> parts;
    std::vector<PeerPart> peers;
    // Built outside the timed loop, and for the chosen side alone. The first pass still fills all
    // cells, while later passes mostly compare.
    for (int part = 0; part < count; ++part) {
        if (ours)
            parts.push_back(makePart(part));
        else
            peers.push_back(makePeerPart(part));
    }
    for (auto _ : state) {
        std::size_t changed = 0;
        for (int part = 0; part < count; ++part) {
            if (ours) {
                ParameterList& list = *parts[std::size_t(part)];
                // The search for the parameter and the emptying of the echoes are part of the
                // timed pass; the peer clears its echoes inside the loop too.
                Parameter* echo = list.findParameter(String("styleEcho"));
                for (int s = 0; s < kSlots; ++s)
                    if (typed(part, s))
                        echo->setText(String(), std::uint64_t(s), 0);
                changed += f.library.updateElementPresets(list, 0, f.database);
            } else {
                PeerPart& peer = peers[std::size_t(part)];
                for (int s = 0; s < kSlots; ++s)
                    if (typed(part, s))
                        peer.echo[s].clear();
                changed += peerUpdate(peer, peerDatabase());
            }
        }
        benchmark::DoNotOptimize(changed);
    }
}

} // namespace

// Twice the parts against the same database, so the time should roughly double if the cost per
// part is constant.
BENCHMARK_CAPTURE(UpdateParts, kestrova, true)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UpdateParts, peer, false)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
