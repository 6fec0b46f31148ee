// UserDataListView::fill of the preset database beside the same list-box calls made directly, in the
// stand-in host with its call log switched off:
// - ListFill/kestrova/<N>: N presets of one type with ten-character names (half of them cut) in a list view of
//   an open panel, filtered by a status pop-up on "Current" and the preset type pop-up; a refill with nothing
//   requested (the database sorts the names, the filters choose the current presets).
// - ListFill/peer/<N>: over the names of the current presets, sorted once beforehand: drawing off, the row
//   count to 0, then per name one append, its name cell, its user data and its style, drawing on.
// The pair is checked once before it is timed: both leave the same names in the same rows of the list box.
#include <benchmark/benchmark.h>

#include "PairCheck.h"
#include "Src/Environment/HostServices.h"
#include "interface/InterfacePanel.h"
#include "interface/ListControl.h"
#include "presets/PresetDialog.h"
#include "presets/UserDataListView.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"
#include "standin/TestAddon.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kestrova;

constexpr std::int16_t kPanelResource = 7000;
constexpr std::int16_t kStatusItem = 9, kTypeItem = 12, kListItem = 14;

class BenchStyle : public PresetRecord {
public:
    explicit BenchStyle(bool child = false, const String& name = String()) : PresetRecord(child, name) {}
    BenchStyle(const BenchStyle&) = default;
    BenchStyle* clone() const override { return new BenchStyle(*this); }
    const char* getName() const override { return "benchStyle"; }
};

hostapi::Result install(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

standin::DialogManager& dialogs() {
    return standin::elementAreas().dialogs;
}

// The open panel with its status pop-up, type pop-up and list view, made once.
struct Panel {
    InterfacePanel panel{kPanelResource};
    UserDataStatusMenu* status = nullptr;
    PopupMenu* types = nullptr;
    UserDataListView<PresetDatabase>* view = nullptr;
};

Panel& panel() {
    static Panel* made = [] {
        auto* host = new standin::Host();
        static standin::ResourceBuilder resources;
        resources.strings(32703, {"Missing ", "Untitled", "All", "Current", "Deleted"});
        standin::loadBareAddon(*host, "bench", resources.module(), &install);
        host->log().setEnabled(false);
        PresetDatabase::registerType(new BenchStyle(), String("Bench Styles"), String(), 1);
        auto item = [](std::int16_t id, std::int32_t kind) {
            hostapi::DialogItem i;
            i.id = id;
            i.kind = kind;
            i.rect = {10, 10 + id * 20, 300, 28 + id * 20};
            return i;
        };
        namespace k = hostapi::dgitem;
        dialogs().defineDialog(kPanelResource,
                               {item(kStatusItem, k::PopUp), item(kTypeItem, k::PopUp), item(kListItem, k::ListBox)});
        auto* p = new Panel();
        p->panel.open();
        p->status = new UserDataStatusMenu(ControlLink(kStatusItem, &p->panel));
        p->types = new PopupMenu(ControlLink(kTypeItem, &p->panel), 0, -1);
        p->view = new UserDataListView<PresetDatabase>(ControlLink(kListItem, &p->panel), 0, 1);
        p->panel.attachObservers();
        p->status->fillItems(1);
        p->view->addFilter(std::make_shared<UserDataStatusFilter<PresetDatabase>>(p->status, 0));
        p->view->addFilter(std::make_shared<PresetTypeFilter>(p->types));
        return p;
    }();
    return *made;
}

Guid keyOf(std::uint64_t n) {
    hostapi::Guid g;
    g.high = 0x1000000000000000ull + (n * 0x9E3779B97F4A7C15ull >> 8);
    g.low = n + 1;
    return Guid(g);
}

// Ten-character names in an order unlike the keys', every second preset cut.
std::string nameOf(std::uint64_t n) {
    std::string name = "Style ";
    std::uint64_t v = (n * 7919) % 100000;
    for (int i = 0; i < 4; ++i, v /= 10)
        name += char('a' + v % 10);
    return name;
}

PresetDatabase& database(std::size_t count) {
    static std::map<std::size_t, std::unique_ptr<PresetDatabase>> made;
    auto& db = made[count];
    if (!db) {
        panel(); // the registry first
        db = std::make_unique<PresetDatabase>();
        for (std::uint64_t n = 0; n < count; ++n) {
            auto record = std::make_shared<BenchStyle>(false, String(nameOf(n).c_str()));
            record->setCut(n % 2 == 1);
            db->getRecords().put(keyOf(n), record);
        }
    }
    return *db;
}

// The peer's input: the current names, sorted once.
const std::vector<std::string>& currentNames(std::size_t count) {
    static std::map<std::size_t, std::vector<std::string>> made;
    auto& names = made[count];
    if (names.empty()) {
        for (std::uint64_t n = 0; n < count; n += 2)
            names.push_back(nameOf(n));
        std::stable_sort(names.begin(), names.end());
    }
    return names;
}

void fillOurs(std::size_t count) {
    Panel& p = panel();
    p.view->fill(database(count), Guid(), -1);
}

void fillPeer(std::size_t count) {
    hostapi::ListBoxServices* l = listServices();
    const std::int16_t id = panel().panel.getPanelId();
    l->enableListDraw(id, kListItem, false);
    l->listDelete(id, kListItem, 0);
    std::uint64_t row = 0;
    for (const std::string& name : currentNames(count)) {
        l->listInsert(id, kListItem, hostapi::ListEnd);
        ++row;
        l->setListCellText(id, kListItem, std::uint16_t(row), 1, name);
        l->setListUserData(id, kListItem, std::uint16_t(row), row);
        l->setListItemStyle(id, kListItem, std::uint16_t(row), 0);
    }
    l->enableListDraw(id, kListItem, true);
}

std::string listDigest() {
    paircheck::Digest digest;
    for (const auto& row : dialogs().listBox(panel().panel.getPanelId(), kListItem)->rows) {
        const std::string text = (row.texts.empty() ? std::string() : row.texts[0]) + "/" +
                                 std::to_string(row.userData) + "/" + std::to_string(row.style);
        digest.add(text.data(), text.size());
    }
    return std::to_string(digest.value) + "/" + std::to_string(digest.items);
}

std::string compare(std::size_t count) {
    fillOurs(count);
    const std::string ours = listDigest();
    fillPeer(count);
    return paircheck::difference(ours, listDigest(), "list digests");
}

void ListFillOurs(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    if (!paircheck::agreedAtSize(state, "ListFill", [&] { return compare(count); }))
        return;
    for (auto _ : state)
        fillOurs(count);
    state.SetItemsProcessed(state.iterations() * std::int64_t(count));
}

void ListFillPeer(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    if (!paircheck::agreedAtSize(state, "ListFill", [&] { return compare(count); }))
        return;
    for (auto _ : state)
        fillPeer(count);
    state.SetItemsProcessed(state.iterations() * std::int64_t(count));
}

BENCHMARK(ListFillOurs)->Name("ListFill/kestrova")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListFillPeer)->Name("ListFill/peer")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
