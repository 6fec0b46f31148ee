// The older notes of doors read into notes, in the stand-in host with its call log off:
// - LegacyNotes/<side>/<N>: N doors (1,000 and 2,000), each with 20 "kestNotes" rows drawn from 2,000
//   (category, text) pairs in 100 categories, read with create into a 'PSET' of 10,000 notes of the
//   current form (the 2,000 among them, found by their "original" pairs). Ours: one
//   JoineryNotes::importLegacyParameters per door, the note index made afresh in each repetition. The
//   peer: a std::unordered_map from the (category, text) pair to the first matching note in key order,
//   built inside the timing, one lookup per row, and a std::vector append with a contains check.
//   Checked: both give every door the same notes in the same order.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "data/JoineryNotes.h"

#include "Src/Environment/Host.h"
#include "libraryparts/ParameterList.h"
#include "libraryparts/TypedParameters.h"
#include "model/Project.h"
#include "standin/Host.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;
using namespace joinery;

constexpr int kCategories = 100, kPairs = 2000, kNotes = 10000, kRows = 20;

std::string categoryName(int c) {
    return "Category " + std::to_string(c);
}
std::string pairText(int p) {
    return "Text " + std::to_string(p);
}

// The host with a project whose 'PSET' holds the notes: made once for the whole program.
struct Session {
    Session() {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "joinery");
        host.startUp(addon);
        host.openProject("/tmp/kestrova-joinery-notes-bench.pln");
        database = findPresetDatabase(nullptr);
        std::vector<Guid> categories;
        for (int c = 0; c < kCategories; ++c)
            categories.push_back(insert(ScheduleNoteCategory::kTypeName, categoryName(c)));
        spare = categories.front();
        for (int n = 0; n < kNotes; ++n) {
            const int c = n % kCategories;
            auto& note = noteAt(insert(ScheduleNote::kTypeName, "Note " + std::to_string(n)));
            note.setCategory(categories[std::size_t(c)]);
            if (n < kPairs)
                note.setSourceTexts(String(categoryName(c).c_str()), String(pairText(n).c_str()));
        }
    }
    Guid insert(const char* type, const std::string& name) {
        PresetDatabase::selectType(String(type), true);
        return database->insertRecord(Guid(), String(name.c_str()), Guid());
    }
    ScheduleNote& noteAt(const Guid& key) { return dynamic_cast<ScheduleNote&>(*database->findRecord(key, false)); }
    // The doors' parameters: 20 rows each, of pairs drawn by a fixed sequence.
    const std::vector<std::unique_ptr<ParameterList>>& doors(std::size_t count) {
        std::uint32_t state = 12345;
        while (made.size() < count) {
            auto* rows = new StringParameter(String("kestNotes"), String(), String(), 0, kRows, 2, true);
            for (int r = 0; r < kRows; ++r) {
                state = state * 1103515245u + 12345u;
                const int p = int((state >> 8) % kPairs);
                rows->putValue(String(categoryName(p % kCategories).c_str()), std::uint64_t(r), 0);
                rows->putValue(String(pairText(p).c_str()), std::uint64_t(r), 1);
            }
            made.push_back(std::make_unique<ParameterList>());
            made.back()->addParameter(rows);
        }
        return made;
    }

    standin::Host host;
    PresetDatabase* database = nullptr;
    Guid spare;
    std::vector<std::unique_ptr<ParameterList>> made;
};

Session& session() {
    static Session* s = new Session;
    return *s;
}

using Lists = std::vector<std::vector<Guid>>;

Lists ours(std::size_t count) {
    Session& s = session();
    // A rename and back: the note index is made again, as at the start of a command.
    auto category = s.database->findRecord(s.spare, false);
    const String name = category->getRecordName();
    category->setName(String("renamed"));
    category->setName(name);
    Lists out;
    out.reserve(count);
    const auto& doors = s.doors(count);
    for (std::size_t d = 0; d < count; ++d) {
        JoineryNotes notes(s.database);
        notes.importLegacyParameters(*doors[d], true);
        out.emplace_back(notes.getNotes().begin(), notes.getNotes().end());
    }
    return out;
}

struct PairHash {
    std::size_t operator()(const std::pair<std::string, std::string>& k) const {
        return std::hash<std::string>()(k.first) * 31 + std::hash<std::string>()(k.second);
    }
};

Lists peer(std::size_t count) {
    Session& s = session();
    std::unordered_map<std::pair<std::string, std::string>, Guid, PairHash> first;
    for (const auto& [key, record] : *s.database) {
        const auto* note = dynamic_cast<const ScheduleNote*>(record.get());
        if (!note || note->hasLegacyNotes())
            continue;
        String category, text;
        note->getSourceTexts(category, text);
        first.try_emplace({category.getText(), text.getText()}, key);
        const auto named = s.database->findRecord(note->getCategory(), false);
        if (dynamic_cast<const ScheduleNoteCategory*>(named.get()))
            first.try_emplace({named->getRecordName().getText(), note->getRecordName().getText()}, key);
    }
    Lists out;
    out.reserve(count);
    const auto& doors = s.doors(count);
    for (std::size_t d = 0; d < count; ++d) {
        auto* rows = dynamic_cast<StringParameter*>(doors[d]->findParameter(String("kestNotes")));
        std::vector<Guid> list;
        for (std::uint64_t r = 0; r < rows->getDim1(); ++r) {
            const String category = textAt(*rows, r, 0), text = textAt(*rows, r, 1);
            if (category.isEmpty() && text.isEmpty())
                continue;
            auto found = first.find({category.getText(), text.getText()});
            if (found == first.end()) // a new entry when none matches (the bench's pairs all match)
                found = first
                            .emplace(std::make_pair(std::string(category.getText()), std::string(text.getText())),
                                     Guid::generate())
                            .first;
            if (std::find(list.begin(), list.end(), found->second) == list.end())
                list.push_back(found->second);
        }
        out.push_back(std::move(list));
    }
    return out;
}

bool checked(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    return paircheck::agreedAtSize(state, "LegacyNotes", [count] {
        const Lists a = ours(count), b = peer(count);
        if (a != b)
            return std::string("the doors' notes differ");
        if (a.empty() || a.front().empty())
            return std::string("no notes read");
        return std::string();
    });
}

void LegacyNotesOurs(benchmark::State& state) {
    if (!checked(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(ours(std::size_t(state.range(0))));
}

void LegacyNotesPeer(benchmark::State& state) {
    if (!checked(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(peer(std::size_t(state.range(0))));
}

} // namespace

BENCHMARK(LegacyNotesOurs)->Name("LegacyNotes/kestrova")->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(LegacyNotesPeer)->Name("LegacyNotes/peer")->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
