// The search refill of a keynote tree view, in the stand-in host with its call log off:
// - TreeSearch/<side>/<N>: one character typed into the search of a tree of N keynotes (N = 10,000 and
//   20,000; four levels deep; 70 % the project's own, 20 % of two specifications with custom keynotes,
//   10 % of a linked file; 1 % cut). Ours: KeynoteTreeView::fill with the status filter (current
//   keynotes) and the search filter over the key, the cased title and the cased description. The peer:
//   the same tree-view requests made directly over the items that search shows, computed once
//   beforehand: drawing off, everything deleted, each item inserted with its text, icon, user data,
//   style and colour and expanded state, drawing on. Checked: both leave the same tree in the host
//   (structure, texts, icons, styles, colours and expanded states), and it is neither empty nor whole.
#include "BenchEntry.h"
#include "PairCheck.h"

#include <benchmark/benchmark.h>

#include "data/ExternalFile.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynotePrefs.h"
#include "interface/KeynoteTreeFilter.h"
#include "interface/KeynoteTreeView.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "Src/Environment/tests/TestProductEntry.h"
#include "interface/DialogItemAreas.h"
#include "interface/InterfacePanel.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/Host.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kestrova;
using namespace keynotes;

constexpr std::int16_t kDialog = 1990;
constexpr std::int16_t kTree = 3;     // ours
constexpr std::int16_t kPeerTree = 4; // the peer's, so that neither side meets the other's items

class BenchAddon : public Addon {
public:
    BenchAddon() { product_.name = String("Keynote tree bench"); }
    const Product& getProduct() const override { return product_; }
    String getVersionText() const override { return String("1.00"); }
    String getBuildText() const override { return String("1"); }
    void initialiseProduct() {
        KeynoteDatabase keynotes;
        registerPackage(keynotes, 0);
        KeynotesPrefs text;
        registerPackage(text, 0);
        KeynoteTreeViewPrefs tree;
        registerPackage(tree, 0);
        ExternalFileDatabase files;
        registerPackage(files, 0);
    }

private:
    Product product_;
};

const char* const kWords[] = {"Concrete", "Masonry",    "Metals",      "Wood",      "Thermal",
                              "Openings", "Finishes",   "Specialties", "Equipment", "Furnishings",
                              "Plumbing", "Electrical", "Earthwork",   "Utilities"};

// The host with a project and an open panel holding one tree view: made once for the whole program.
struct Session {
    Session() {
        host.log().setEnabled(false);
        standin::LoadedAddon& addon = host.loadInProcess(&keynotesbench::getExported<BenchAddon, &InterfacePanel::createRegistries>, &testentry::setImported, "bench");
        host.startUp(addon);
        host.openProject("/tmp/kestrova-keynote-tree-bench.pln");
        host.model().project.notes.projectName = "Bench House";
        hostapi::DialogItem item, peer;
        item.id = kTree;
        item.kind = hostapi::dgitem::TreeView;
        item.rect = {0, 0, 300, 600};
        peer = item;
        peer.id = kPeerTree;
        standin::elementAreas().dialogs.defineDialog(kDialog, {item, peer});
        panel = std::make_unique<InterfacePanel>(kDialog);
        if (!panel->open())
            std::abort();
        findProjectKeynotesPrefs()->textCaseType = KeynotesPrefs::title;
    }
    standin::Host host;
    std::unique_ptr<InterfacePanel> panel;
};

Session& session() {
    static Session* s = new Session();
    return *s;
}

// A database of n keynotes as the file's heading describes it, and the tree built from it.
struct Keynotes {
    explicit Keynotes(int n) {
        session();
        int made = 0;
        const auto add = [&](const char* name, const TaggedIndex& parent, DatabaseSource source,
                             const TaggedIndex& specification, bool custom) {
            auto keynote = std::make_shared<Keynote>();
            keynote->setName(String(name));
            keynote->setTitle(String((std::string(kWords[made % 14]) + " " + kWords[(made / 14) % 14]).c_str()));
            keynote->setParent(parent);
            keynote->setSource(source);
            keynote->setSpecificationId(specification);
            keynote->setMasterspecCustom(custom);
            keynote->setCut(made % 100 == 99);
            const TaggedIndex key(Guid::generate());
            database.getRecords().put(key, keynote);
            ++made;
            return key;
        };
        // Four levels: each top keynote with 5 children, 25 grandchildren and 125 below them.
        const auto block = [&](int count, const char* prefix, DatabaseSource source, const TaggedIndex& top,
                               const TaggedIndex& specification, bool custom) {
            const int end = made + count;
            for (int a = 0; made < end; ++a) {
                const std::string na = std::string(prefix) + std::to_string(a);
                const TaggedIndex ka = add(na.c_str(), top, source, specification, custom);
                for (int b = 0; b < 5 && made < end; ++b) {
                    const std::string nb = na + "." + std::to_string(b);
                    const TaggedIndex kb = add(nb.c_str(), ka, source, specification, false);
                    for (int c = 0; c < 5 && made < end; ++c) {
                        const std::string nc = nb + "." + std::to_string(c);
                        const TaggedIndex kc = add(nc.c_str(), kb, source, specification, false);
                        for (int d = 0; d < 5 && made < end; ++d)
                            add((nc + "." + std::to_string(d)).c_str(), kc, source, specification, false);
                    }
                }
            }
        };
        const Guid file = Guid::generate();
        auto link = std::make_shared<ExternalFile>();
        link->setName(String("/data/Linked Notes.csv"));
        files.getRecords().put(file, link);
        block(n / 10, "L", DatabaseSource::externalFile, TaggedIndex(), TaggedIndex(file), false);
        for (int s = 0; s < 2; ++s) {
            const std::string name = "S-" + std::to_string(s + 1) + "00";
            // A Masterspec root keynote names itself as its source key.
            const TaggedIndex spec(Guid::generate());
            auto root = std::make_shared<Keynote>();
            root->setName(String(name.c_str()));
            root->setTitle(String("Specification"));
            root->setSource(DatabaseSource::masterspec);
            root->setSpecificationId(spec);
            database.getRecords().put(spec, root);
            ++made;
            block(n / 10 - 1, (name + " ").c_str(), DatabaseSource::masterspec, spec, spec, s == 0);
        }
        block(n - made, "", DatabaseSource::defaultSource, TaggedIndex(), TaggedIndex(), false);
        tree.build(database, DatabaseSource::defaultSource, true);
    }
    KeynoteDatabase database;
    ExternalFileDatabase files;
    KeynoteTree tree;
};

Keynotes& keynotesOf(int n) {
    static std::map<int, std::unique_ptr<Keynotes>> made;
    auto& entry = made[n];
    if (!entry)
        entry = std::make_unique<Keynotes>(n);
    return *entry;
}

// The view of the session's panel with both filters, the search holding one typed character.
struct SearchView {
    SearchView() {
        view = new KeynoteTreeView(ControlLink(kTree, session().panel.get()), true); // the panel owns it
        search = std::make_shared<UserDataStringFilter>();
        search->setText(String("w"));
        view->addFilter(std::make_shared<UserDataStatusFilter<KeynoteTree>>(nullptr, 1));
        view->addFilter(std::make_shared<KeynoteTreeFilter>(search));
    }
    KeynoteTreeView* view;
    std::shared_ptr<UserDataStringFilter> search;
};

SearchView& searchView() {
    static SearchView* v = new SearchView();
    return *v;
}

void fillOurs(Keynotes& k) {
    SearchView& s = searchView();
    s.view->fill(k.tree, &k.files, TaggedIndex(), s.view->end());
}

// One item as the peer inserts it.
struct Item {
    int parent = -1; // index of the parent item; -1 for the root item
    std::string text;
    std::int16_t icon = 0;
    std::int16_t style = 0;
    bool styled = false; // style and colour set
    bool coloured = false;
    std::uint16_t colour[3] = {0, 0, 0};
    bool expanded = false;
};

// A host tree view of the session's panel, depth first.
const standin::DialogManager::TreeView& hostTree(std::int16_t item) {
    return *standin::elementAreas().dialogs.tree(session().panel->getPanelId(), item);
}
template <class Visit> void walkHost(std::int16_t tree, Visit visit) {
    const auto& t = hostTree(tree);
    std::vector<std::pair<std::int32_t, int>> stack;
    for (auto top = t.top.rbegin(); top != t.top.rend(); ++top)
        stack.emplace_back(*top, -1);
    int index = 0;
    while (!stack.empty()) {
        const auto [id, parent] = stack.back();
        stack.pop_back();
        const auto& item = t.items.at(id);
        visit(item, parent);
        const int self = index++;
        for (auto c = item.children.rbegin(); c != item.children.rend(); ++c)
            stack.emplace_back(*c, self);
    }
}

// What our fill shows, as the peer's list.
std::vector<Item> shownItems(Keynotes& k) {
    fillOurs(k);
    std::vector<Item> items;
    walkHost(kTree, [&](const standin::DialogManager::TreeItem& i, int parent) {
        Item item;
        item.parent = parent;
        item.text = i.text;
        item.icon = i.icon;
        item.style = i.style;
        item.styled = i.style != 0;
        item.coloured = i.colour[0] || i.colour[1] || i.colour[2];
        std::copy(std::begin(i.colour), std::end(i.colour), item.colour);
        item.expanded = i.expanded;
        items.push_back(item);
    });
    return items;
}

void fillPeer(const std::vector<Item>& items) {
    hostapi::DialogItemServices* d = host::dialogItems();
    const std::int16_t panel = session().panel->getPanelId();
    d->enableTreeDraw(panel, kPeerTree, false);
    // Everything deleted: the top-level items with their subtrees.
    const auto& t = hostTree(kPeerTree);
    while (!t.top.empty())
        d->deleteTreeItem(panel, kPeerTree, t.top.front());
    std::vector<std::int32_t> ids(items.size());
    for (std::size_t n = 0; n < items.size(); ++n) {
        const Item& item = items[n];
        const std::int32_t parent = item.parent < 0 ? 0 : ids[std::size_t(item.parent)];
        const std::int32_t id =
            d->insertTreeItem(panel, kPeerTree, parent, item.parent < 0 ? 0 : hostapi::dgtree::Last);
        ids[n] = id;
        d->setTreeItemText(panel, kPeerTree, id, item.text);
        d->setTreeItemIcon(panel, kPeerTree, id, 0, item.icon);
        d->setTreeItemUserData(panel, kPeerTree, id, std::uint64_t(id));
        if (item.styled)
            d->setTreeItemStyle(panel, kPeerTree, id, item.style);
        if (item.styled || item.coloured)
            d->setTreeItemColour(panel, kPeerTree, id, item.colour);
        if (item.expanded)
            d->expandTreeItem(panel, kPeerTree, id, true);
    }
    d->enableTreeDraw(panel, kPeerTree, true);
}

// The host tree's digest: structure, texts, icons, styles, colours, expanded states.
paircheck::Digest hostDigest(std::int16_t tree) {
    paircheck::Digest digest;
    walkHost(tree, [&](const standin::DialogManager::TreeItem& i, int parent) {
        const std::string line = std::to_string(parent) + "|" + i.text + "|" + std::to_string(i.icon) + "|" +
                                 std::to_string(i.style) + "|" + std::to_string(i.colour[0]) + "," +
                                 std::to_string(i.colour[1]) + "," + std::to_string(i.colour[2]) + "|" +
                                 (i.expanded ? "1" : "0");
        digest.add(line.data(), line.size());
    });
    return digest;
}

const std::vector<Item>& peerItems(int n) {
    static std::map<int, std::vector<Item>> made;
    auto& items = made[n];
    if (items.empty())
        items = shownItems(keynotesOf(n));
    return items;
}

std::string compare(int n) {
    Keynotes& k = keynotesOf(n);
    const std::vector<Item>& items = peerItems(n);
    if (items.size() < 10 || items.size() >= std::size_t(n))
        return "the search shows " + std::to_string(items.size()) + " items of " + std::to_string(n);
    fillOurs(k);
    fillPeer(items);
    return hostDigest(kTree).differenceFrom(hostDigest(kPeerTree), "tree items");
}

void TreeSearchOurs(benchmark::State& state) {
    const int n = int(state.range(0));
    if (!paircheck::agreedAtSize(state, "TreeSearch", [n] { return compare(n); }))
        return;
    Keynotes& k = keynotesOf(n);
    for (auto _ : state)
        fillOurs(k);
    state.counters["items"] = double(peerItems(n).size());
}

void TreeSearchPeer(benchmark::State& state) {
    const int n = int(state.range(0));
    if (!paircheck::agreedAtSize(state, "TreeSearch", [n] { return compare(n); }))
        return;
    const std::vector<Item>& items = peerItems(n);
    for (auto _ : state)
        fillPeer(items);
    state.counters["items"] = double(items.size());
}

BENCHMARK(TreeSearchOurs)->Name("TreeSearch/kestrova")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeSearchPeer)->Name("TreeSearch/peer")->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
