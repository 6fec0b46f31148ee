// A keynote schedule laid out over layouts, in the stand-in host with its call log off and the keynotes
// add-on loaded. 'KNDB' holds N keynotes (N = 1,000 and 2,000) four levels deep: N / 100 categories of
// four subcategories of four groups each, the rest keynotes spread over the groups; the text case is
// upper with 20 case exceptions. The layout "Sheet" and its master have a paper of 60 x 300 mm without
// margins, so the schedule part's stand-in behaviour fits one column of 60 rows on a page.
// - LayOutSchedule/<side>/<N>: every keynote of the database, in keynote order, placed from "Sheet" on.
//   Ours: layOutSchedule with a fresh layout pool made beforehand (ceil(N / 16) layouts), the page
//   search, the pool's layouts taken and the first schedule's attachment included. The peer makes the
//   same page search (findPageEnd) over the same layouts, made beforehand, with every keynote's row (Guid, key, cased
//   title and description in their pieces, reference, level and leaf flag) and its ancestors known
//   beforehand: for each probe and page the element write with the same parameter arrays, 'RPAS' and the
//   bounds read. Both run inside one host callback, as a menu command does.
//   Checked: both sides write the same note arrays on the same number of pages.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "data/CaseException.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynoteList.h"
#include "data/KeynotePrefs.h"
#include "exchange/Schedule.h"
#include "exchange/ScheduleAttachment.h"
#include "exchange/Scheduler.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "geometry/Cube.h"
#include "libraryparts/TypedParameters.h"
#include "model/Project.h"
#include "model/Views.h"
#include "standin/DatabaseRegistry.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/LibraryParts.h"
#include "standin/NavigatorTree.h"
#include "tests/SchedulePart.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;
using namespace keynotes;

constexpr hostapi::Guid kMaster{0x3A57, 1};
constexpr hostapi::Guid kSheet{0x1A10, 1};
constexpr hostapi::Guid kBookRoot{0x4E56, 4};
constexpr double kPaperWidth = 60, kPaperHeight = 300; // mm: one column of 60 rows
constexpr std::size_t kPageKeys = 16;                  // a page's keys when not even one fits

// The arrays the check compares, in the part's order.
const char* const kNoteArrays[] = {"noteGuid",        "noteKey",           "noteTitle",
                                   "noteDescription", "noteSpecReference", "noteCategoryKey",
                                   "noteCategory",    "noteLevel",         "noteIsLeaf"};

standin::ElementDatabase& elements() {
    return standin::elementAreas().elements;
}
standin::DatabaseRegistry& views() {
    return elements().registry();
}

// A keynote's row as the peer knows it beforehand.
struct Row {
    String guid, key;
    std::vector<String> title, description; // the pieces, one per column
    String reference;
    short level = 0;
    bool leaf = false;
    std::vector<std::size_t> ancestors; // positions in the key list, from the top
};

// The texts in pieces of at most 255 bytes over the columns, the rest "".
std::vector<String> pieces(const String& text, std::size_t columns) {
    std::vector<String> out;
    int start = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        if (start >= text.getLength()) {
            out.emplace_back();
            continue;
        }
        String piece(text, unsigned(start), 255);
        start += piece.getLength();
        out.push_back(piece);
    }
    return out;
}

template <class P> P& note(ParameterList& parameters, const char* name) {
    return *dynamic_cast<P*>(parameters.findParameter(String(name)));
}

struct Bench {
    explicit Bench(int keynotes) : size(keynotes) {
        root = std::filesystem::temp_directory_path() / ("kestrova-scheduler-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        static const std::filesystem::path made = root;
        std::atexit([] { std::filesystem::remove_all(made); });
        standin::environmentAreas().system.setFolderRoot(root.string());
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "keynotes");
        host.startUp(addon);

        standin::StoredPart part;
        std::string error;
        if (!standin::LibraryParts::readPartText(keynotestest::kSchedulePartText, part, error))
            throw std::runtime_error(error);
        part.parentId = keynotestest::kScheduleBaseFamily;
        part.behaviour = "keynoteSchedule";
        host.library().addPart(part);

        addLayout(hostapi::dbkind::MasterLayout, kMaster, "Sheet Master", {});
        addLayout(hostapi::dbkind::Layout, kSheet, "Sheet", kMaster);
        host.model().project.navigator.addMap(4, "Layout Book", kBookRoot);
        addBookItem(kMaster, hostapi::dbkind::MasterLayout, "Sheet Master", 15);
        addBookItem(kSheet, hostapi::dbkind::Layout, "Sheet", 14);
        views().current = {hostapi::dbkind::Layout, kSheet};
        host.openProject("/tmp/kestrova-scheduler-bench.pln");

        KeynotesPrefs& prefs = *findProjectKeynotesPrefs();
        prefs.textCaseType = KeynotesPrefs::upper;
        prefs.isCaseApplied = true;
        auto* exceptions = new CaseExceptionList;
        for (int i = 0; i < 20; ++i)
            exceptions->add(
                CaseException(String(("mm" + std::to_string(i)).c_str()), static_cast<CaseException::Position>(i % 7)));
        prefs.setCaseExceptions(exceptions);
        fillKeynotes();
        prepareRows();
        pool = ours(nullptr).size();
    }

    void addLayout(std::int32_t kind, const hostapi::Guid& guid, const std::string& name, const hostapi::Guid& master) {
        hostapi::DatabaseInfo info;
        info.kind = kind;
        info.databaseGuid = guid;
        info.masterGuid = master;
        standin::setFieldText(info.text1, name);
        standin::DatabaseEntry& entry = views().add(info);
        std::strncpy(entry.layout.info.name, name.c_str(), sizeof entry.layout.info.name - 1);
        entry.layout.info.width = kPaperWidth;
        entry.layout.info.height = kPaperHeight;
    }
    void addBookItem(const hostapi::Guid& database, std::int32_t kind, const std::string& name, std::int32_t type) {
        hostapi::NavigatorItem item;
        std::strncpy(item.name, name.c_str(), sizeof item.name - 1);
        item.guid = hostapi::Guid{0x4E56, database.low + (kind == hostapi::dbkind::MasterLayout ? 0x90 : 0x50)};
        item.dbKind = kind;
        item.dbGuid = database;
        item.mapId = 4;
        item.itemType = type;
        host.model().project.navigator.addItem(kBookRoot, item);
    }

    // Categories "c", subcategories "c.s", groups "c.s.g" and keynotes "c.s.g.k" under the groups in turn.
    void fillKeynotes() {
        KeynoteDatabase& database = *findProjectKeynotes();
        std::uint64_t n = 0;
        auto put = [&](const std::string& name, const TaggedIndex& parent, bool leaf) {
            const TaggedIndex key(Guid(hostapi::Guid{0x4B45, ++n}));
            auto keynote = std::make_shared<Keynote>();
            keynote->setName(String(name.c_str()));
            keynote->setParent(parent);
            keynote->setTitle(String(("Title of " + name + " in mm" + std::to_string(n % 20)).c_str()));
            if (leaf)
                keynote->setDescription(
                    String(("Provide and install " + name + " as specified, fixed to the supporting structure with mm" +
                            std::to_string(n % 20) + " anchors at every third course.")
                               .c_str()));
            database.getRecords().put(key, keynote);
            return key;
        };
        std::vector<std::pair<TaggedIndex, std::string>> groups;
        for (int c = 1; c <= size / 100; ++c) {
            const std::string cn = std::to_string(c);
            const TaggedIndex category = put(cn, TaggedIndex(), false);
            for (int s = 1; s <= 4; ++s) {
                const std::string sn = cn + "." + std::to_string(s);
                const TaggedIndex sub = put(sn, category, false);
                for (int g = 1; g <= 4; ++g) {
                    const std::string gn = sn + "." + std::to_string(g);
                    groups.emplace_back(put(gn, sub, false), gn);
                }
            }
        }
        std::vector<int> counts(groups.size(), 0);
        for (std::size_t i = 0; n < std::uint64_t(size); ++i) {
            const std::size_t g = i % groups.size();
            put(groups[g].second + "." + std::to_string(++counts[g]), groups[g].first, true);
        }
        // Every key in keynote order, as the schedule commands collect them.
        KeynoteList all(true);
        for (const auto& [key, record] : database.getRecords())
            all.push_back(key);
        const auto ordered = all.getRecords(true, &database);
        for (const auto& [position, record] : *ordered)
            keys.push_back(all[position]);
    }

    void prepareRows() {
        KeynoteDatabase& database = *findProjectKeynotes();
        std::map<Guid, std::size_t> positions;
        for (std::size_t i = 0; i < keys.size(); ++i)
            positions[keys[i].getGuid()] = i;
        std::vector<bool> parents(keys.size(), false);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto record = database.findRecord(keys[i], false);
            Row row;
            row.guid = keys[i].getGuid().toString();
            row.key = record->getRecordName();
            row.title = pieces(record->getCasedTitle(), 4);
            row.description = pieces(record->getCasedDescription(), 10);
            row.reference = record->getReference();
            for (auto parent = record->getParent(); !parent.getGuid().isNull();) {
                const std::size_t at = positions.at(parent.getGuid());
                row.ancestors.insert(row.ancestors.begin(), at);
                parents[at] = true;
                parent = database.findRecord(parent, false)->getParent();
            }
            row.level = short(row.ancestors.size() + 1);
            rows.push_back(row);
        }
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].leaf = !parents[i];
    }

    static Project& project() { return *Host::instance().getProject(); }

    // The schedules and every layout but "Sheet" and its master gone.
    void clearPages() {
        std::vector<hostapi::Guid> objects;
        elements().listElements(hostapi::elemtype::Object, objects);
        elements().deleteElements(objects);
        std::vector<Guid> layouts;
        for (const standin::DatabaseEntry& entry : views().entries)
            if (entry.info.kind == hostapi::dbkind::Layout && !(entry.info.databaseGuid == kSheet))
                layouts.push_back(Guid(entry.info.databaseGuid));
        for (const Guid& layout : layouts)
            project().deleteLayout(layout);
    }

    // The pages the last side wrote: the note arrays of the one schedule on each layout, in page order.
    std::vector<std::vector<standin::PartParameter>> written(const std::vector<Guid>& pages) {
        std::vector<hostapi::Guid> objects;
        elements().listElements(hostapi::elemtype::Object, objects);
        std::vector<std::vector<standin::PartParameter>> out;
        for (const Guid& page : pages) {
            std::vector<standin::PartParameter>& arrays = out.emplace_back();
            for (const hostapi::Guid& g : objects) {
                if (!(Guid(elements().stored(g)->header.homeDatabase.databaseGuid) == page))
                    continue;
                for (const char* name : kNoteArrays)
                    for (const standin::PartParameter& p : *elements().parameters(g))
                        if (strcasecmp(p.name.c_str(), name) == 0)
                            arrays.push_back(p);
            }
        }
        return out;
    }

    // ---- Ours ----
    // Fills a fresh pool (not timed), then lays out every key from "Sheet"; the pages in order.
    std::vector<Guid> ours(benchmark::State* state) {
        clearPages();
        {
            LayoutPool pool;
            pool.fill(false);
            Addon& addon = *Host::instance().addon;
            addon.enterHostCallback(true);
            Schedule schedule;
            ScheduleAttachment attachment(Schedule::all, false);
            attachment.isFirstPage = true;
            if (state)
                state->ResumeTiming();
            layOutSchedule(schedule, attachment, *project().getLayout(Guid(kSheet)), keys, pool);
            if (state)
                state->PauseTiming();
            addon.leaveHostCallback();
            std::vector<Guid> pages{Guid(kSheet)};
            for (const DrawingLink& link : attachment.linkedLayouts)
                pages.push_back(link.getGuid());
            return pages;
        }
    }

    // ---- The peer ----
    // The rows [first, last) with the ancestors of the first that lie before it, into the note arrays.
    void fillArrays(ParameterList& parameters, std::size_t first, std::size_t last) const {
        auto& guids = note<StringParameter>(parameters, "noteGuid");
        auto& names = note<StringParameter>(parameters, "noteKey");
        auto& titles = note<StringParameter>(parameters, "noteTitle");
        auto& descriptions = note<StringParameter>(parameters, "noteDescription");
        auto& references = note<StringParameter>(parameters, "noteSpecReference");
        auto& levels = note<IntegerParameter>(parameters, "noteLevel");
        auto& leaves = note<BooleanParameter>(parameters, "noteIsLeaf");
        const std::vector<std::size_t>& above = rows[first].ancestors;
        const std::uint64_t count = above.size() + (last - first);
        for (Parameter* p :
             std::initializer_list<Parameter*>{&guids, &names, &titles, &descriptions, &references, &levels, &leaves})
            p->setDim1(count);
        std::uint64_t r = 0;
        auto put = [&](const Row& row) {
            guids.putValue(row.guid, r, 0);
            names.putValue(row.key, r, 0);
            for (std::size_t c = 0; c < row.title.size(); ++c)
                titles.putValue(row.title[c], r, c);
            for (std::size_t c = 0; c < row.description.size(); ++c)
                descriptions.putValue(row.description[c], r, c);
            references.putValue(row.reference, r, 0);
            levels.putValue(row.level, r, 0);
            leaves.putValue(row.leaf, r, 0);
            ++r;
        };
        for (const std::size_t at : above)
            put(rows[at]);
        for (std::size_t i = first; i < last; ++i)
            put(rows[i]);
    }

    // The page's element written with the arrays, its part run; with probe its bounds read, and whether
    // it is no wider than the page.
    static bool send(Schedule& s, const Guid& page, bool probe, double pageWidth) {
        project().getLayout(page)->storeElement(s);
        s.getLink().getDrawing()->runParameterScript(s.getLink());
        if (!probe)
            return true;
        const std::unique_ptr<Cube> bounds(s.getBounds(true));
        return bounds && bounds->getWidth() * 1000.0 <= pageWidth + 1e-5;
    }

    std::vector<Guid> peer(benchmark::State* state) {
        clearPages();
        std::vector<Guid> pages{Guid(kSheet)};
        for (std::size_t i = 1; i < pool; ++i)
            pages.push_back(project()
                                .createLayout(String(("Page-" + std::to_string(i)).c_str()),
                                              project().getLayout(Guid(kMaster))->getLink(), String())
                                ->getGuid());
        Addon& addon = *Host::instance().addon;
        addon.enterHostCallback(true);
        const Cube box(0, 0, 0, kPaperWidth, kPaperHeight, 0);
        Schedule first;
        first.setSplit(true);
        first.fitToBox(box);
        std::unique_ptr<Schedule> continuation(first.clone());
        if (state)
            state->ResumeTiming();
        send(first, pages[0], false, kPaperWidth);
        Schedule* s = &first;
        std::size_t a = 0, page = 0, guess = kPageKeys;
        for (const std::size_t count = keys.size(); a < count; ++page) {
            std::size_t f = findPageEnd(a, count, guess, [&](std::size_t end) {
                fillArrays(s->getParameters(), a, end);
                return send(*s, pages.at(page), true, kPaperWidth);
            });
            if (f == a)
                f = a + std::min(count - a, kPageKeys);
            guess = f - a;
            fillArrays(s->getParameters(), a, f);
            send(*s, pages[page], false, kPaperWidth);
            a = f;
            s = continuation.get();
            s->detach();
        }
        send(first, pages[0], false, kPaperWidth);
        if (state)
            state->PauseTiming();
        addon.leaveHostCallback();
        pages.resize(page);
        return pages;
    }

    int size;
    std::filesystem::path root;
    standin::Host host;
    KeynoteList keys{false};
    std::vector<Row> rows;
    std::size_t pool = 0; // the pages the peer writes on: as many as ours
};

// The bench of the size asked for; the one of the other size goes first. The last one is kept to the end
// of the program: the host outlives the benchmark library's teardown.
Bench& bench(int keynotes) {
    static Bench* made = nullptr;
    if (!made || made->size != keynotes) {
        delete made;
        made = new Bench(keynotes);
    }
    return *made;
}

std::string compare(int keynotes) {
    Bench& b = bench(keynotes);
    const std::vector<Guid> ourPages = b.ours(nullptr);
    const auto ours = b.written(ourPages);
    const auto peer = b.written(b.peer(nullptr));
    if (ours.size() != peer.size())
        return paircheck::difference((long long)ours.size(), (long long)peer.size(), "pages");
    if (ours.size() < 2)
        return "one page only";
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i].size() != std::size(kNoteArrays) || peer[i].size() != ours[i].size())
            return "page " + std::to_string(i) + " lacks note arrays";
        for (std::size_t k = 0; k < ours[i].size(); ++k) {
            const standin::PartParameter &o = ours[i][k], &p = peer[i][k];
            if (o.rows != p.rows || o.columns != p.columns || o.texts != p.texts || o.values != p.values)
                return "page " + std::to_string(i) + ": " + o.name + " of " + std::to_string(o.rows) + " and " +
                       std::to_string(p.rows) + " rows";
        }
    }
    return "";
}

void LayOutSchedule(benchmark::State& state, bool ours) {
    const int keynotes = int(state.range(0));
    if (!paircheck::agreedAtSize(state, "LayOutSchedule", [&] { return compare(keynotes); }))
        return;
    Bench& b = bench(keynotes);
    for (auto _ : state) {
        state.PauseTiming();
        benchmark::DoNotOptimize(ours ? b.ours(&state).size() : b.peer(&state).size());
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(LayOutSchedule, kestrova, true)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LayOutSchedule, peer, false)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
