// Two keynote databases described by the input (parents by index, missing ones and cycles included,
// sources, specification keys, cut flags, names and titles), a search text and a list of drops. The
// first is the project's keynote database, shown in a keynote tree dialog's page with its status and
// search filters; the search is typed and the drops played on the page through the stand-in. The two
// databases then meet in the changes review, which computes their changes and fills its two trees.
// Checked: no item registers a key twice, a drop never closes a parent cycle (following parents from a
// keynote whose chain ended before still ends at a null key or a missing parent), and every change
// listed is of a key of the incoming database.
#include "ZevoreroRedez.h"
#include "data/ExternalFile.h"
#include "data/KeynoteDatabase.h"
#include "exchange/KeynoteChangesDialog.h"
#include "interface/KeynoteTreeDialog.h"
#include "interface/KeynoteTreePanel.h"

#include "Src/Environment/Entry/FrameworkFactories.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostServices.h"
#include "interface/TabControl.h"
#include "shipping/PackageSupport.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/TestAddon.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace kestrova;
using namespace keynotes;
using Kind = standin::DialogAction::Kind;

constexpr std::int16_t kDialog = 1950, kPage = 1951;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

hostapi::Result installHost(hostapi::ServiceTable* table) {
    setHostServices(table);
    return 0;
}

standin::DialogManager& dialogs() {
    return standin::elementAreas().dialogs;
}

hostapi::DialogItem itemOf(std::int16_t id, std::int32_t kind, std::int32_t top, std::int32_t bottom) {
    hostapi::DialogItem item;
    item.id = id;
    item.kind = kind;
    item.rect = {0, top, 300, bottom};
    return item;
}

struct Running {
    standin::Host host;
    standin::ResourceBuilder resources;

    Running() {
        resources.strings(32700, standin::frameworkTexts())
            .strings(32527, {"Kestrova Vurovuza", "Keynotes.", "An internal error."})
            .moduleId(32500, 1262834515, 1447449677);
        standin::environmentAreas().system.setFolderRoot(
            (std::filesystem::temp_directory_path() / ("kestrova-keynote-trees-fuzz-" + std::to_string(::getpid())))
                .string());
        standin::loadBareAddon(host, "keynotes", resources.module(), &installHost);
        host.log().setEnabled(false);
        registerFrameworkFactories();
        auto* vurovuza = new ZevoreroRedez;
        Host::instance().addon = vurovuza;
        vurovuza->initialise();
        vurovuza->registerInterface();
        vurovuza->initialize();
    }
};

// The dialogs of the run, defined afresh with every input (the manager's records are dropped too).
void defineDialogs() {
    dialogs().reset();
    namespace k = hostapi::dgitem;
    dialogs().defineDialog(
        kDialog, {itemOf(1, k::Button, 400, 420), itemOf(2, k::Button, 430, 450), itemOf(3, k::TabControl, 0, 390)});
    dialogs().defineDialog(kPage,
                           {itemOf(1, k::TreeView, 30, 380), itemOf(2, k::EditText, 0, 20), itemOf(3, k::Icon, 0, 20)});
    std::vector<hostapi::DialogItem> review;
    for (std::int16_t id = 1; id <= 9; ++id)
        review.push_back(itemOf(id,
                                id >= 8              ? k::TabControl
                                : id == 4            ? k::CheckBox
                                : id == 3 || id == 5 ? k::StaticText
                                                     : k::Button,
                                id * 30, id * 30 + 20));
    dialogs().defineDialog(KeynoteChangesDialog::DialogId, review);
    std::vector<hostapi::DialogItem> page{itemOf(1, k::TreeView, 0, 190)};
    for (std::int16_t id = 2; id <= 8; ++id)
        page.push_back(itemOf(id, k::StaticText, 190 + id * 20, 205 + id * 20));
    dialogs().defineDialog(ChangesPanel::PageId, page);
}

// The input, read byte by byte; zeros past its end.
struct Input {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    std::uint8_t next() { return at < size ? data[at++] : 0; }
};

Guid keyGuid(std::uint8_t n) {
    hostapi::Guid g;
    g.high = 0x4B45590000000000ull + n;
    g.low = 0x1000 + n;
    return Guid(g);
}

// Up to 16 keynotes under the keys 1 to n: each names its parent by index (0 none, beyond n a missing
// one), a source, its specification (by index), cut, a name from a few and a title. Parent chains,
// cycles and missing parents need a few keys; every keynote more makes each fill and check longer.
constexpr std::uint8_t MaxKeynotes = 16;
// Drops played on the page an input: each one refills the whole tree, and a cycle a drop could close
// takes a few of them.
constexpr int MaxDrops = 8;

void readDatabase(Input& in, KeynoteDatabase& database, const Guid& linkedFile) {
    const std::uint8_t count = std::uint8_t(in.next() % (MaxKeynotes + 1));
    static const char* const names[] = {"1", "1.2", "2", "A", "", "1.2.3", "S-100", "0"};
    for (std::uint8_t n = 1; n <= count; ++n) {
        const std::uint8_t parent = in.next(), flags = in.next(), text = in.next();
        auto keynote = std::make_shared<Keynote>();
        keynote->setName(String(names[text % 8]));
        keynote->setTitle(String((text & 8) ? "Walls" : (text & 16) ? "walls" : ""));
        keynote->setDescription(String((text & 32) ? "Brick" : ""));
        const auto source = DatabaseSource(flags % 3);
        keynote->setSource(source);
        if (parent % 32 != 0)
            keynote->setParent(TaggedIndex(keyGuid(std::uint8_t(parent % 32))));
        if (source == DatabaseSource::externalFile)
            keynote->setSpecificationId(TaggedIndex(linkedFile));
        else if (flags & 4)
            keynote->setSpecificationId(TaggedIndex(keyGuid(std::uint8_t(1 + (flags >> 4) % (count ? count : 1)))));
        keynote->setMasterspecCustom(flags & 8);
        keynote->setCut(text & 64);
        database.getRecords().put(TaggedIndex(keyGuid(n)), keynote);
    }
}

// Whether following parents from the key ends without meeting a key twice.
bool chainEnds(const KeynoteDatabase& database, TaggedIndex key) {
    std::set<Guid> met;
    while (key.isValid()) {
        if (!met.insert(key.getGuid()).second)
            return false;
        const auto record = database.findRecord(key, false);
        if (!record)
            return true;
        key = record->getParent();
    }
    return true;
}

void checkRegistry(KeynoteTreeView& view) {
    std::set<Guid> seen;
    for (auto item = view.cbegin(0); !item.atEnd(); ++item) {
        const TaggedIndex key = view.getKey(item);
        if (key.isValid())
            check(seen.insert(key.getGuid()).second, "a key registered twice");
    }
}

class FuzzDialog : public KeynoteTreeDialog {
public:
    FuzzDialog() : KeynoteTreeDialog(kDialog, true) {}
    void onOpen() override {
        KeynoteTreeDialog::onOpen();
        auto* tabs = new TabControl(ControlLink(3, this), true, 1);
        page = new Page;
        page->whileOpen = whileOpen;
        tabs->setPage(page, 0);
    }
    KeynoteDatabase* getKeynoteDatabase() override { return findProjectKeynotes(); }
    DeletedDatabase* getDeletedDatabase() override { return findProjectDeletedRecords(); }
    ExternalFileDatabase* getExternalFileDatabase() override {
        return dynamic_cast<ExternalFileDatabase*>(findProjectPackage(ExternalFileDatabase::kPackageCode));
    }
    void replaceDatabases(std::unique_ptr<KeynoteDatabase>, std::unique_ptr<ExternalFileDatabase>) override {}

    class Page : public KeynoteTreePanel {
    public:
        Page() : KeynoteTreePanel(kPage) {}
        void onOpened() override {
            KeynoteTreePanel::onOpened();
            if (whileOpen)
                whileOpen(*this);
        }
        std::function<void(KeynoteTreePanel&)> whileOpen;
    };
    std::function<void(KeynoteTreePanel&)> whileOpen;
    Page* page = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Running* running = new Running;
    if (size > 512)
        return 0;
    defineDialogs();
    running->host.openProject("/tmp/kestrova-keynote-trees-fuzz.pln");
    KeynoteDatabase* project = findProjectKeynotes();
    auto* files = dynamic_cast<ExternalFileDatabase*>(findProjectPackage(ExternalFileDatabase::kPackageCode));
    check(project && files, "the project's packages are missing");
    project->clear();
    files->clear();
    const Guid linkedFile = keyGuid(200);
    auto file = std::make_shared<ExternalFile>();
    file->setName(String("/data/Notes.csv"));
    files->getRecords().put(linkedFile, file);

    Input in{data, size};
    readDatabase(in, *project, linkedFile);
    KeynoteDatabase incoming;
    readDatabase(in, incoming, linkedFile);
    std::string search;
    for (std::uint8_t n = in.next() % 4; n > 0; --n)
        search += "1.wWaAlb"[in.next() % 8];

    std::set<Guid> ending;
    for (const auto& [key, record] : *project)
        if (chainEnds(*project, key))
            ending.insert(key.getGuid());

    FuzzDialog dialog;
    dialog.whileOpen = [&](KeynoteTreePanel& panel) {
        const std::int16_t page = panel.getHostPanel();
        KeynoteTreeView& view = *panel.getTreeView();
        checkRegistry(view);
        standin::DialogAction typing{Kind::Type, 2};
        typing.text = search;
        dialogs().play(page, typing);
        checkRegistry(view);
        for (int drops = 0; drops < MaxDrops && in.at < in.size; ++drops) {
            std::vector<std::int32_t> ids;
            for (auto item = view.cbegin(0); !item.atEnd(); ++item)
                ids.push_back(item->getTreeItem());
            if (ids.empty())
                break;
            standin::DialogAction choose{Kind::SelectTreeItems, 1};
            const std::int32_t dragged = ids[in.next() % ids.size()];
            choose.rows = {dragged};
            dialogs().play(page, choose);
            standin::DialogAction drag{Kind::DragTreeItem, 1};
            drag.number = dragged;
            drag.target = ids[in.next() % ids.size()];
            dialogs().play(page, drag);
            checkRegistry(view);
            for (const auto& [key, record] : *project)
                if (ending.count(key.getGuid()))
                    check(chainEnds(*project, key), "a drop closed a parent cycle");
        }
    };
    dialogs().script(standin::DialogScript{kDialog, {}, {{Kind::Ok}}});
    dialog.open();

    KeynoteChangesDialog review(project, &incoming, files, (size & 1) != 0);
    dialogs().script(standin::DialogScript{KeynoteChangesDialog::DialogId, {}, {{Kind::Click, 7}, {Kind::Ok}}});
    review.open();
    for (const auto& [key, change] : review.getChanges())
        check(key.isValid() && incoming.findRecord(key, false) != nullptr, "a change of a key the incoming lacks");
    running->host.model().alerts.clear();
    return 0;
}
