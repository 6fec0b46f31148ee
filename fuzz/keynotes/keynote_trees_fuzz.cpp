// Two keynote databases and a search text described by the input (KeynoteTreesFuzz.h), and a list of
// drops. The first is the project's keynote database, shown in a keynote tree dialog's page with its
// status and search filters; the search is typed and the drops played on the page through the
// stand-in. Checked: no item registers a key twice, and a drop never closes a parent cycle (following
// parents from a keynote whose chain ended before still ends at a null key or a missing parent). The
// changes review of the same two databases is keynote_review_fuzz's.
#include "KeynoteTreesFuzz.h"
#include "interface/KeynoteTreeDialog.h"
#include "interface/KeynoteTreePanel.h"

#include "interface/TabControl.h"

#include <functional>
#include <set>

namespace {

using namespace keynotetreesfuzz;

// Drops played on the page an input: each one refills the whole tree, and a cycle a drop could close
// takes a few of them.
constexpr int MaxDrops = 8;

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
    static Running* running = new Running("keynote-trees-fuzz");
    if (size > 512)
        return 0;
    Input in{data, size};
    Described described;
    describe(*running, in, described);
    KeynoteDatabase* project = described.project;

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
        typing.text = described.search;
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
    running->host.model().alerts.clear();
    return 0;
}
