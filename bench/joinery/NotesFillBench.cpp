// The notes list refilled for a search text, in the stand-in host with its call log off:
// - NotesFill/<side>/<N>: N entries (10,000 and 20,000: N / 100 categories, the rest notes spread over
//   them), filtered by the text "7" as the notes tab does on each change of its search field. Ours:
//   ScheduleNotesListView::fill with the tab's three filters (status, closed categories, text), which
//   arranges the entries and asks per category whether one of its notes matches. The peer: the same
//   entries' lower-case names computed once, the categories holding a matching note marked in one pass,
//   std::stable_sort by lower-case name, then the same list-box calls through the same ListControl
//   (rows, texts, row data, icons, the header rows' colour and style) on a second list of the palette.
//   Checked: both lists show the same rows with the same icons, in the same order.
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "data/ScheduleNotes.h"
#include "tools/ScheduleNotesListView.h"

#include "Src/Environment/Host.h"
#include "interface/Image.h"
#include "interface/InterfacePanel.h"
#include "interface/UserDataStringFilter.h"
#include "presets/Colour.h"
#include "standin/DialogManager.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

extern "C" hostapi::Result GetExportedFuncAddrs(hostapi::EntryRecord* record);
extern "C" hostapi::Result SetImportedFuncAddrs(hostapi::ServiceTable* table);

namespace {

using namespace kestrova;
using namespace joinery;

constexpr std::int16_t kPalette = 32000, kOurs = 1, kPeer = 2;
const char* const kSearch = "7";

// Lower-cases byte by byte. The cast to unsigned char is needed because std::tolower is undefined
// for negative values, which a plain char above 127 can give.
std::string lower(const String& text) {
    std::string out(text.getText(), std::size_t(text.getByteLength()));
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A panel of two list boxes: ours and the peer's.
class FillPalette : public InterfacePanel {
public:
    FillPalette() : InterfacePanel(kPalette) {}
    ScheduleNotesListView* ours = nullptr;
    ScheduleNotesListView* peer = nullptr;
};

// Members are built in the order declared, so the host exists before the search filter and the
// panel; keep it first.
struct Session {
    Session() {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&GetExportedFuncAddrs, &SetImportedFuncAddrs, "joinery");
        host.startUp(addon);
        host.openProject("/tmp/kestrova-joinery-fill-bench.pln");
        database = findPresetDatabase(nullptr);
        hostapi::DialogItem list;
        list.kind = hostapi::dgitem::ListBox;
        list.rect = {0, 0, 300, 400};
        list.id = kOurs;
        hostapi::DialogItem other = list;
        other.id = kPeer;
        // Both boxes are copies of one description apart from their id, and those ids are the ones
        // the ControlLinks below use to reach them.
        standin::elementAreas().dialogs.defineDialog(kPalette, {list, other});
        palette.open();
        palette.ours = new ScheduleNotesListView(ControlLink(kOurs, &palette)); // the panel owns both
        palette.peer = new ScheduleNotesListView(ControlLink(kPeer, &palette));
        palette.attachObservers();
        // Only our list gets filters, as fillPeer does its own selection. Two of the filters are
        // given the address of entries, which is why fillOurs refills that object instead of
        // making a new one.
        palette.ours->addFilter(std::make_shared<UserDataStatusFilter<PresetDatabase>>(nullptr, 1));
        palette.ours->addFilter(std::make_shared<CollapsedCategoryFilter>(&entries));
        search->setText(String(kSearch));
        palette.ours->addFilter(std::make_shared<NoteTextFilter>(search, &entries));
        palette.ours->fitColumns();
        palette.peer->fitColumns();
    }
    // The database holds n entries, the first n / 100 of them categories.
    void grow(std::size_t n) {
        // n must be at least 100, or there would be no category to take the remainder by below.
        // Entries are only added, so a smaller n after a larger one changes nothing. Sizes must
        // first be met in rising order: notes made while 200 categories exist may belong to one
        // beyond the first 100, and fillPeer would then fail to find its group for n = 10,000.
        const std::size_t categoryCount = n / 100;
        while (categories.size() < categoryCount)
            categories.push_back(insert(ScheduleNoteCategory::kTypeName, "Group " + std::to_string(categories.size())));
        while (categories.size() + notes.size() < n) {
            const Guid key = insert(ScheduleNote::kTypeName, "Note " + std::to_string(notes.size()));
            // The count of notes so far picks the category, so the key is appended only
            // afterwards. With 100 categories, note 15 goes to 105 % 100 = 5. The cast to a
            // reference throws if the new record is not a note.
            dynamic_cast<ScheduleNote&>(*database->findRecord(key, false))
                .setCategory(categories[(notes.size() * 7) % categories.size()]);
            notes.push_back(key);
        }
    }
    // Needs grow(n) beforehand, otherwise the ranges run past the ends of the vectors. For 10,000
    // it gives the first 100 categories followed by the first 9,900 notes, even when the database
    // already holds more.
    std::vector<Guid> entriesOf(std::size_t n) const {
        std::vector<Guid> out(categories.begin(), categories.begin() + std::ptrdiff_t(n / 100));
        out.insert(out.end(), notes.begin(), notes.begin() + std::ptrdiff_t(n - n / 100));
        return out;
    }
    Guid insert(const char* type, const std::string& name) {
        PresetDatabase::selectType(String(type), true);
        return database->insertRecord(Guid(), String(name.c_str()), Guid());
    }

    standin::Host host;
    PresetDatabase* database = nullptr;
    std::vector<Guid> categories, notes;
    ScheduleNoteList entries;
    std::shared_ptr<UserDataStringFilter> search = std::make_shared<UserDataStringFilter>();
    FillPalette palette;
};

Session& session() {
    // Allocated and not deleted, so the host and the panel are not torn down at program exit.
    static Session* s = new Session;
    return *s;
}

void fillOurs(std::size_t n) {
    Session& s = session();
    s.entries.clear();
    s.entries.setDatabase(s.database);
    for (const Guid& key : s.entriesOf(n))
        s.entries.push_back(key);
    s.palette.ours->fill(s.entries, -1);
}

struct Row {
    Guid key;
    // Not owned: it is used after the local RecordPtr has gone, so the database must keep the
    // record throughout the fill.
    const PresetRecord* record;
    std::string name;
    // The place in the unsorted entries, kept because sorting would lose it; it becomes the row
    // data.
    std::size_t position;
};

void fillPeer(std::size_t n) {
    Session& s = session();
    const std::vector<Guid> entries = s.entriesOf(n);
    std::vector<Row> categories;
    std::vector<std::vector<Row>> groups;
    std::unordered_map<Guid, std::size_t, GuidHash> groupOf;
    std::unordered_set<Guid, GuidHash> matched;
    const std::string wanted = kSearch;
    std::vector<std::pair<Row, Guid>> notes;
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const PresetDatabase::RecordPtr record = s.database->findRecord(entries[at], false);
        Row row{entries[at], record.get(), lower(record->getRecordName()), at};
        if (const auto* note = dynamic_cast<const ScheduleNote*>(record.get())) {
            // A note that doesn't match is dropped here, while one that does also marks its
            // category as shown. Note 7 lies in category 49, so "Group 49" appears although its
            // own name has no 7.
            if (row.name.find(wanted) != std::string::npos) {
                matched.insert(note->getCategory());
                notes.emplace_back(std::move(row), note->getCategory());
            }
        } else {
            // The size before the append is the index this category is about to get, so this must
            // come before the push_back, which also moves the row away.
            groupOf.emplace(row.key, categories.size());
            categories.push_back(std::move(row));
        }
    }
    groups.resize(categories.size());
    // Notes are grouped only once all categories are known, so the entries may come in any order.
    // The lookup throws if a note's category is not among the entries.
    for (auto& [row, category] : notes)
        groups[groupOf.at(category)].push_back(std::move(row));
    std::vector<std::size_t> order;
    // A category whose own name matches is shown even when none of its notes does, as a header
    // alone.
    for (std::size_t c = 0; c < categories.size(); ++c)
        if (matched.count(categories[c].key) || categories[c].name.find(wanted) != std::string::npos)
            order.push_back(c);
    // Names compare as text, so "group 10" comes before "group 2"; the stable sorts leave equal
    // names in entry order.
    const auto byName = [](const Row& a, const Row& b) { return a.name < b.name; };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return byName(categories[a], categories[b]); });
    ScheduleNotesListView& list = *s.palette.peer;
    const Colour grey(std::uint16_t(57599), std::uint16_t(57599), std::uint16_t(57599), std::uint16_t(65535));
    const auto append = [&](const Row& row, std::int16_t icon) {
        list.appendRows(1);
        // Row numbers are 16-bit, so the rows shown must stay within 32,767; the largest size here
        // has 20,000 entries.
        const auto at = std::int16_t(list.getRowCount() - 1);
        list.setCellText(row.record->getRecordName(), at, ScheduleNotesListView::TextColumn);
        // Stored counting from one: the first entry gives 1.
        list.setUserData(std::uint64_t(row.position) + 1, at);
        list.setImage(Image(icon), at, ScheduleNotesListView::IconColumn);
        return at;
    };
    list.enableDraw(false);
    list.resize(0, 2);
    for (const std::size_t c : order) {
        const std::int16_t at = append(categories[c], ScheduleNotesListView::OpenCategoryIcon);
        list.setBackgroundColour(grey, at);
        TextStyle header(0, UserDataListView<ScheduleNoteList>::RowTextSize);
        header.setFaceBit1(true);
        list.setTextStyle(header, at, ScheduleNotesListView::TextColumn);
        std::vector<Row>& group = groups[c];
        // Only the groups of shown categories are sorted, each just before its rows are appended.
        std::stable_sort(group.begin(), group.end(), byName);
        for (const Row& note : group)
            append(note, ScheduleNotesListView::NoteIcon);
    }
    list.enableDraw(true);
}

// One line per row with its text, first icon and style. Row data and background colour are not
// part of the comparison. A missing list box gives an empty text, which the check reports as "no
// rows" for our side.
std::string rowsOf(std::int16_t item) {
    std::string out;
    const auto* list = standin::elementAreas().dialogs.listBox(session().palette.getPanelId(), item);
    if (!list)
        return out;
    for (const auto& row : list->rows)
        out += (row.texts.size() > 1 ? row.texts[1] : std::string()) + "/" +
               std::to_string(row.icons.empty() ? 0 : row.icons[0]) + "/" + std::to_string(row.style) + "\n";
    return out;
}

template <void (*Fill)(std::size_t)> void bmFill(benchmark::State& state) {
    const auto n = std::size_t(state.range(0));
    // Growing comes before the check and the timed loop, so inserting records is not measured.
    session().grow(n);
    if (!paircheck::agreedAtSize(state, "NotesFill", [n] {
            fillOurs(n);
            fillPeer(n);
            const std::string ours = rowsOf(kOurs), peer = rowsOf(kPeer);
            if (ours.empty())
                return std::string("no rows");
            return ours == peer ? std::string() : std::string("the rows differ");
        }))
        return;
    for (auto _ : state)
        Fill(n);
    // Counts the entries given to the fill, not the fewer rows that pass the search.
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(n));
}

BENCHMARK(bmFill<fillOurs>)->Name("NotesFill/kestrova")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(bmFill<fillPeer>)->Name("NotesFill/peer")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
