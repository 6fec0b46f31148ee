// The keynote tree panel in a tree dialog of the tests (one page over the project's keynotes, deleted
// records and linked files), driven as the user drives it: selections, drags and alert answers through
// the stand-in host. New keynotes, deletions, drops and the update from sources.
#include "KeynoteTreeFixture.h"

#include "data/KeynoteEvents.h"
#include "exchange/KeynoteChangesDialog.h"
#include "interface/KeynoteTreeDialog.h"
#include "interface/KeynoteTreePanel.h"

#include "Src/Environment/Addon.h"
#include "interface/ItemReceiver.h"
#include "interface/TabControl.h"

#include <boost/make_shared.hpp>

namespace keynotestest {
namespace {

constexpr std::int16_t kPanelDialog = 1950;
constexpr std::int16_t kPanelPage = 1951;
constexpr std::int16_t kTree = 1;

using Kind = standin::DialogAction::Kind;

hostapi::DialogItem itemOf(std::int16_t id, std::int32_t kind, hostapi::PanelRect rect, const char* text = "") {
    hostapi::DialogItem item;
    item.id = id;
    item.kind = kind;
    item.rect = rect;
    item.text = text;
    return item;
}

// The tests' page: runs a body once it has filled its view.
class TestPanel : public KeynoteTreePanel {
public:
    TestPanel() : KeynoteTreePanel(kPanelPage) {}
    void onOpened() override {
        KeynoteTreePanel::onOpened();
        if (whileOpen)
            whileOpen(*this);
    }
    std::function<void(TestPanel&)> whileOpen;
};

// The tests' tree dialog over the project's packages, or the databases handed to it.
class TestTreeDialog : public KeynoteTreeDialog {
public:
    TestTreeDialog() : KeynoteTreeDialog(kPanelDialog, true) {}
    void onOpen() override {
        KeynoteTreeDialog::onOpen();
        auto* tabs = new TabControl(ControlLink(3, this), true, 1);
        page = new TestPanel;
        page->whileOpen = whileOpen;
        tabs->setPage(page, 0);
    }
    KeynoteDatabase* getKeynoteDatabase() override {
        return withoutKeynotes ? nullptr : keynotes ? keynotes.get() : findProjectKeynotes();
    }
    DeletedDatabase* getDeletedDatabase() override { return findProjectDeletedRecords(); }
    ExternalFileDatabase* getExternalFileDatabase() override {
        if (withoutLinkedFiles)
            return nullptr;
        return files ? files.get()
                     : dynamic_cast<ExternalFileDatabase*>(findProjectPackage(ExternalFileDatabase::kPackageCode));
    }
    void replaceDatabases(std::unique_ptr<KeynoteDatabase> k, std::unique_ptr<ExternalFileDatabase> f) override {
        keynotes = std::move(k);
        files = std::move(f);
        ++replacements;
    }
    void databaseChanged() override { ++changes; }
    void saveChanges() override { ++saves; }
    void selectionChanged(const std::vector<long>& vertices) override { selected = vertices; }
    void resize(std::int16_t dx, std::int16_t dy) override {
        resizes.emplace_back(dx, dy);
        page->resize(dx, dy);
    }

    std::function<void(TestPanel&)> whileOpen;
    TestPanel* page = nullptr;
    std::unique_ptr<KeynoteDatabase> keynotes;
    std::unique_ptr<ExternalFileDatabase> files;
    int replacements = 0, changes = 0, saves = 0;
    std::vector<long> selected;
    std::vector<std::pair<std::int16_t, std::int16_t>> resizes;
    bool withoutKeynotes = false, withoutLinkedFiles = false;
};

// Records the update events and answers them as told; the Masterspec one may edit the working copy.
class UpdateRecorder : public Subscriber {
public:
    UpdateRecorder() { setPriority(1); }
    void getEventTypes(EventTypeList& types) override {
        types.emplace_back(kCategory, kind::UpdateMasterspec);
        types.emplace_back(kCategory, kind::UpdateLinks);
    }
    bool handleEvent(Event& event) override {
        events.push_back(event.type.kind);
        if (auto* update = dynamic_cast<UpdateMasterspecEvent*>(&event)) {
            keyLists.push_back(update->keys);
            if (onMasterspec)
                onMasterspec(*update->database);
        } else if (auto* links = dynamic_cast<UpdateLinksEvent*>(&event)) {
            keyLists.push_back(links->keys);
            withLinkedFiles = links->linkedFiles != nullptr;
        }
        event.reply(boost::make_shared<ItemMessage>(reply));
        return true;
    }
    std::vector<std::uint32_t> events;
    std::vector<KeynoteList> keyLists;
    std::function<void(KeynoteDatabase&)> onMasterspec;
    std::int16_t reply = 0;
    bool withLinkedFiles = false;
};

class KeynoteTreePanelTest : public KeynoteTreeFixture {
protected:
    void SetUp() override {
        KeynoteTreeFixture::SetUp();
        namespace k = hostapi::dgitem;
        dialogs().defineDialog(kPanelDialog,
                               {itemOf(1, k::Button, {400, 470, 490, 490}, "OK"),
                                itemOf(2, k::Button, {300, 470, 390, 490}, "Cancel"),
                                itemOf(3, k::TabControl, {10, 10, 490, 460})},
                               "Keynote Trees");
        dialogs().defineDialog(kPanelPage,
                               {itemOf(kTree, k::TreeView, {0, 30, 460, 420}), itemOf(2, k::EditText, {0, 0, 430, 20}),
                                itemOf(3, k::Icon, {440, 0, 460, 20})});
        buildProject();
    }

    // Runs body in the open dialog once its page shows the tree; the dialog closes with OK.
    void run(const std::function<void(TestTreeDialog&, TestPanel&)>& body,
             const std::function<void(TestTreeDialog&)>& prepare = nullptr) {
        TestTreeDialog dialog;
        if (prepare)
            prepare(dialog);
        bool ran = false;
        dialog.whileOpen = [&](TestPanel& panel) {
            dialogPanel = dialog.getHostPanel();
            page = panel.getHostPanel();
            body(dialog, panel);
            ran = true;
        };
        dialogs().script(standin::DialogScript{kPanelDialog, {}, {{Kind::Ok}}});
        ASSERT_EQ(dialog.open(), 1);
        ASSERT_TRUE(ran);
        dialogPanel = 0;
        page = 0;
    }
    std::vector<ShownItem> items() const { return shown(page, kTree); }
    std::vector<std::string> itemTexts() const { return texts(items()); }
    std::int32_t idOf(const std::string& text) const {
        const std::vector<ShownItem> shownItems = items();
        const ShownItem* item = find(shownItems, text);
        EXPECT_NE(item, nullptr) << text;
        return item ? item->id : 0;
    }
    // The user selects the items of these texts.
    void select(const std::vector<std::string>& shownTexts) {
        standin::DialogAction action{Kind::SelectTreeItems, kTree};
        for (const std::string& text : shownTexts)
            action.rows.push_back(idOf(text));
        dialogs().play(page, action);
    }
    // The user drags the selected items onto the item of the text.
    void dragOnto(const std::string& dragged, const std::string& target) {
        select({dragged});
        standin::DialogAction action{Kind::DragTreeItem, kTree};
        action.number = idOf(dragged);
        action.target = idOf(target);
        dialogs().play(page, action);
    }
    // The text of the item's parent.
    std::string parentOf(const std::string& text) const {
        const std::vector<ShownItem> all = items();
        for (std::size_t n = 0; n < all.size(); ++n) {
            if (all[n].text != text)
                continue;
            for (std::size_t m = n; m-- > 0;)
                if (all[m].depth == all[n].depth - 1)
                    return all[m].text;
        }
        return "(none)";
    }
    std::vector<std::string> selectedTexts() const {
        std::vector<std::string> out;
        const std::vector<ShownItem> all = items();
        for (const std::int32_t id : selection(page, kTree))
            for (const ShownItem& i : all)
                if (i.id == id)
                    out.push_back(i.text);
        return out;
    }
    static std::shared_ptr<Keynote> record(const std::shared_ptr<Keynote>& keynote, const TaggedIndex& k) {
        return keynote ? db()->findRecord(k, false) : nullptr;
    }

    hostapi::DialogItem itemOfPage(std::int16_t id) const {
        hostapi::DialogItem out;
        dialogs().getItem(page, id, out);
        return out;
    }
    std::size_t redraws() const {
        std::size_t n = 0;
        for (const auto& e : host_->log().entries())
            n += e.area == "dialogs" && e.service == "redraw" && e.args == std::to_string(dialogPanel);
        return n;
    }

    std::int16_t dialogPanel = 0;
    std::int16_t page = 0;
};

TEST_F(KeynoteTreePanelTest, TheSearchRefiltersAsTheUserTypes) {
    run([&](TestTreeDialog& dialog, TestPanel&) {
        const std::vector<std::string> everything = itemTexts();
        select({"1.2: WALLS"});
        EXPECT_EQ(dialog.selected, std::vector<long>{dialog.getTree()->findVertex(keyOf(walls))});

        standin::DialogAction typing{Kind::Type, 2};
        typing.text = "wal";
        dialogs().play(page, typing);
        EXPECT_EQ(itemTexts(), (std::vector<std::string>{"Harbour House", "  Project Vurovuza", "    1: GENERAL",
                                                         "      1.2: WALLS"}));
        EXPECT_TRUE(selection(page, kTree).empty());
        EXPECT_TRUE(dialog.selected.empty());

        typing.text = "";
        dialogs().play(page, typing);
        EXPECT_EQ(itemTexts(), everything);
        EXPECT_EQ(find(items(), "9: GONE"), nullptr); // cut keynotes stay hidden
    });
}

TEST_F(KeynoteTreePanelTest, TheDialogPassesSizeChangesOnAndRedrawsAtTheEnd) {
    run([&](TestTreeDialog& dialog, TestPanel&) {
        const hostapi::DialogItem tree = itemOfPage(kTree), field = itemOfPage(2), icon = itemOfPage(3);
        const std::size_t before = redraws();
        // A resize that changes nothing sends the dialog no records, so nothing is resized or redrawn.
        standin::DialogAction resize{Kind::Resize};
        dialogs().play(dialogPanel, resize);
        EXPECT_TRUE(dialog.resizes.empty());
        EXPECT_EQ(redraws(), before);

        resize.x = 30;
        resize.y = 40;
        dialogs().play(dialogPanel, resize);
        EXPECT_EQ(dialog.resizes, (std::vector<std::pair<std::int16_t, std::int16_t>>{{30, 40}}));
        EXPECT_EQ(redraws(), before + 1);
        EXPECT_EQ(itemOfPage(kTree).rect.right, tree.rect.right + 30);
        EXPECT_EQ(itemOfPage(kTree).rect.bottom, tree.rect.bottom + 40);
        EXPECT_EQ(itemOfPage(2).rect.right, field.rect.right + 30);
        EXPECT_EQ(itemOfPage(2).rect.bottom, field.rect.bottom);
        EXPECT_EQ(itemOfPage(3).rect.left, icon.rect.left + 30);
    });
}

TEST_F(KeynoteTreePanelTest, WithoutKeynotesOnlyTheRootShowsAndWithoutLinkedFilesNothing) {
    run(
        [&](TestTreeDialog& dialog, TestPanel& panel) {
            EXPECT_EQ(itemTexts(), std::vector<std::string>{"Harbour House"});
            EXPECT_EQ(dialog.getTree()->getVertexCount(), 1);
            panel.newKeynote(); // needs the keynote database: nothing happens
            EXPECT_EQ(itemTexts(), std::vector<std::string>{"Harbour House"});
        },
        [](TestTreeDialog& dialog) { dialog.withoutKeynotes = true; });
    run([&](TestTreeDialog&, TestPanel&) { EXPECT_TRUE(items().empty()); },
        [](TestTreeDialog& dialog) { dialog.withoutLinkedFiles = true; });
}

TEST_F(KeynoteTreePanelTest, NewKeynotesGoWhereTheSelectionSays) {
    run([&](TestTreeDialog& dialog, TestPanel& panel) {
        // Nothing selected: a project keynote "0" at the top, selected.
        panel.newKeynote();
        EXPECT_EQ(parentOf("0: UNTITLED"), "Project Vurovuza");
        EXPECT_EQ(selectedTexts(), std::vector<std::string>{"0: UNTITLED"});
        EXPECT_EQ(dialog.saves, 1);

        // A project keynote selected: a copy beside it with the next free name.
        select({"1.2: WALLS"});
        panel.newKeynote();
        EXPECT_EQ(parentOf("1.4: WALLS"), "1: GENERAL");
        EXPECT_EQ(selectedTexts(), std::vector<std::string>{"1.4: WALLS"});

        // A Masterspec source selected: a custom keynote directly below it, shown in its custom group.
        select({"S-100: SPEC"});
        panel.newKeynote();
        std::vector<std::string> underCustom;
        for (const ShownItem& i : items())
            if (i.blue && parentOf(i.text) == "Custom Vurovuza")
                underCustom.push_back(i.text);
        // The name taken among the project's keynotes stays: no custom keynote of that source has it.
        EXPECT_EQ(underCustom, (std::vector<std::string>{"11: UNTITLED", "C1: CUSTOM ONE"}));
        EXPECT_EQ(selectedTexts(), std::vector<std::string>{"11: UNTITLED"});

        // Two levels below the root: a custom keynote under it without a key.
        select({"C2: CUSTOM TWO"});
        panel.newKeynote();
        EXPECT_EQ(parentOf(": UNTITLED"), "C2: CUSTOM TWO");
        const auto made = db()->findRecord(db()->findNameClash(String(), TaggedIndex()), false);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getParent(), keyOf(c2));
        EXPECT_EQ(made->getSpecificationId(), keyOf(spec));
        EXPECT_EQ(made->getSource(), DatabaseSource::masterspec);
        EXPECT_TRUE(made->isMasterspecCustom());
        EXPECT_TRUE(made->isRelocatedCustom());
    });
}

TEST_F(KeynoteTreePanelTest, DeletingKeynotesAndSources) {
    run([&](TestTreeDialog& dialog, TestPanel& panel) {
        // Declined: nothing changes.
        select({"1: GENERAL"});
        host_->queueAlertAnswer(2);
        panel.deleteKeynotes(true);
        ASSERT_FALSE(host_->alerts().empty());
        EXPECT_EQ(host_->alerts().back().largeText,
                  "Deleting keynotes from this palette is not undoable - do you wish to continue?");
        EXPECT_NE(db()->findRecord(keyOf(general), false), nullptr);
        EXPECT_EQ(dialog.changes, 0);

        // Confirmed: the category with everything below it, each recorded as deleted from 'KNDB'.
        select({"1: GENERAL"});
        host_->queueAlertAnswer(1);
        panel.deleteKeynotes(true);
        for (const auto& gone : {general, walls, brick}) {
            const TaggedIndex k = keyOf(gone);
            EXPECT_EQ(db()->findRecord(k, false), nullptr);
            const auto entry = findProjectDeletedRecords()->findRecord(k.getGuid(), false);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->getDatabaseId(), 1263420482u); // 'KNDB'
            EXPECT_FALSE(entry->isCut());
        }
        EXPECT_EQ(find(items(), "1.2: WALLS"), nullptr);
        EXPECT_EQ(dialog.changes, 1);

        // A custom keynote stays, cut and out of the tree.
        select({"C1: CUSTOM ONE"});
        panel.deleteKeynotes(false);
        ASSERT_NE(db()->findRecord(keyOf(c1), false), nullptr);
        EXPECT_TRUE(c1->isCut());
        EXPECT_EQ(find(items(), "C1: CUSTOM ONE"), nullptr);

        // A specification: its own question first; Cancel there stops everything.
        const std::size_t asked = host_->alerts().size();
        select({"S-100: SPEC", "1.3: FLOORS"});
        host_->queueAlertAnswer(2);
        panel.deleteKeynotes(true);
        ASSERT_EQ(host_->alerts().size(), asked + 1);
        const standin::AlertRecord& question = host_->alerts().back();
        EXPECT_EQ(question.title, "Delete Specifications");
        // The question is the product's own text, STRS 32522 item 5.
        const String asked5 = Host::instance().getResourceString(32522, 5);
        ASSERT_GT(asked5.getByteLength(), 0);
        EXPECT_EQ(question.largeText, std::string(asked5.getText(), std::size_t(asked5.getByteLength())));
        EXPECT_EQ(question.buttons, (std::vector<std::string>{"Delete", "Cancel"}));
        EXPECT_NE(db()->findRecord(keyOf(spec), false), nullptr);
        EXPECT_NE(db()->findRecord(keyOf(floors), false), nullptr);

        // Asking is on: the question for sources, then the keynotes' one; declining the second
        // keeps the keynotes, the source is gone already.
        select({"S-100: SPEC", "1.3: FLOORS"});
        host_->queueAlertAnswer(1);
        host_->queueAlertAnswer(2);
        panel.deleteKeynotes(true);
        EXPECT_EQ(host_->alerts().size(), asked + 3);
        EXPECT_EQ(db()->findRecord(keyOf(spec), false), nullptr);
        EXPECT_EQ(db()->findRecord(keyOf(section), false), nullptr);
        EXPECT_NE(db()->findRecord(keyOf(floors), false), nullptr);

        // A linked file: its keynotes go, its record stays cut.
        select({"Project Notes.rev4"});
        host_->queueAlertAnswer(1);
        panel.deleteKeynotes(false);
        EXPECT_EQ(db()->findRecord(keyOf(e1), false), nullptr);
        const auto file = linkedFiles()->findRecord(linkFile, false);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->isCut());
    });
}

TEST_F(KeynoteTreePanelTest, DropsMoveOnlyProjectKeynotesToAllowedPlaces) {
    // O1's parent names no keynote; O2 hangs under O1.
    auto o1 = add("O1", "Orphan");
    o1->setParent(TaggedIndex(Guid::generate()));
    auto o2 = add("O2", "Child", o1);
    run([&](TestTreeDialog& dialog, TestPanel&) {
        struct Case {
            std::string dragged, target;
            std::string parentAfter; // the dragged item's parent afterwards
            bool selectedAfter = true;
        };
        const Case cases[] = {
            {"1.3: FLOORS", "2: ROOFS", "2: ROOFS"},
            {"1: GENERAL", "1.2.3: BRICK VENEER", "Project Vurovuza"}, // onto its own descendant
            {"2: ROOFS", "E1: LINKED", "Project Vurovuza"},            // onto a linked file's keynote
            {"2: ROOFS", "S-100 1: SECTION", "Project Vurovuza"},      // a specification at depth 1
            {"S-100 1: SECTION", "2: ROOFS", "S-100: SPEC", false},    // only project keynotes move
            {"O1: ORPHAN", "O2: CHILD", "Project Vurovuza"},           // a cycle through a missing parent
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.dragged + " onto " + c.target);
            dragOnto(c.dragged, c.target);
            EXPECT_EQ(parentOf(c.dragged), c.parentAfter);
            EXPECT_EQ(selectedTexts(),
                      c.selectedAfter ? std::vector<std::string>{c.dragged} : std::vector<std::string>{});
        }
        EXPECT_NE(find(items(), "O2: CHILD"), nullptr);
        EXPECT_EQ(parentOf("O2: CHILD"), "O1: ORPHAN");

        // Onto a Masterspec source: a custom keynote of it, named apart from that source's "2".
        auto clash = add("2", "Spec two", spec, DatabaseSource::masterspec);
        clash->setSpecificationId(keyOf(spec));
        dialog.getTree()->build(*db(), DatabaseSource::defaultSource, true);
        dialog.page->refresh(TaggedIndex());
        const int saves = dialog.saves;
        dragOnto("2: ROOFS", "S-100: SPEC");
        EXPECT_EQ(roofs->getSource(), DatabaseSource::masterspec);
        EXPECT_TRUE(roofs->isMasterspecCustom());
        EXPECT_EQ(roofs->getSpecificationId(), keyOf(spec));
        EXPECT_EQ(roofs->getParent(), keyOf(spec));
        EXPECT_NE(std::string(roofs->getRecordName().getText()), "2");
        EXPECT_EQ(parentOf(std::string(roofs->getFullName().getText())), "Custom Vurovuza");
        EXPECT_EQ(dialog.saves, saves + 1);

        // Onto a keynote two levels into a Masterspec source: below it, without a key.
        dragOnto("1.2.3: BRICK VENEER", "C2: CUSTOM TWO");
        EXPECT_EQ(parentOf(": BRICK VENEER"), "C2: CUSTOM TWO");
        EXPECT_TRUE(brick->isRelocatedCustom());
        EXPECT_EQ(brick->getSpecificationId(), keyOf(spec));
    });
}

TEST_F(KeynoteTreePanelTest, UpdateFromSourcesPublishesByTheSelection) {
    UpdateRecorder recorder;
    Host::instance().addon->subscribe(&recorder);
    run([&](TestTreeDialog& dialog, TestPanel& panel) {
        // Nothing selected: both, with empty lists; no reply, no review.
        panel.updateFromSources();
        EXPECT_EQ(recorder.events, (std::vector<std::uint32_t>{kind::UpdateMasterspec, kind::UpdateLinks}));
        ASSERT_EQ(recorder.keyLists.size(), 2u);
        EXPECT_TRUE(recorder.keyLists[0].empty());
        EXPECT_TRUE(recorder.keyLists[1].empty());
        EXPECT_TRUE(recorder.withLinkedFiles);

        // Project keynotes only: nothing.
        recorder.events.clear();
        select({"1: GENERAL", "2: ROOFS"});
        panel.updateFromSources();
        EXPECT_TRUE(recorder.events.empty());

        // A specification keynote: its specification only; a handler that changed the copy opens the
        // review, whose OK hands the copies to the dialog.
        recorder.reply = 1;
        recorder.keyLists.clear();
        recorder.onMasterspec = [&](KeynoteDatabase& copy) {
            copy.findRecord(keyOf(section), false)->setTitle(String("Renamed"));
        };
        select({"S-100 1: SECTION"});
        dialogs().script(standin::DialogScript{KeynoteChangesDialog::DialogId, {}, {{Kind::Ok}}});
        panel.updateFromSources();
        EXPECT_EQ(recorder.events, std::vector<std::uint32_t>{kind::UpdateMasterspec});
        ASSERT_EQ(recorder.keyLists.size(), 1u);
        EXPECT_EQ(std::vector<TaggedIndex>(recorder.keyLists[0].begin(), recorder.keyLists[0].end()),
                  std::vector<TaggedIndex>{keyOf(spec)});
        EXPECT_EQ(dialog.replacements, 1);
        ASSERT_NE(dialog.keynotes, nullptr);
        EXPECT_EQ(std::string(dialog.keynotes->findRecord(keyOf(section), false)->getTitle().getText()), "Renamed");
        EXPECT_EQ(std::string(section->getTitle().getText()), "Section"); // the project's own package is untouched
        EXPECT_NE(find(items(), "S-100 1: RENAMED"), nullptr);

        // A linked file's group and a keynote of it: the link once, and only the links' event.
        recorder.events.clear();
        recorder.keyLists.clear();
        recorder.reply = 0;
        select({"Project Notes.rev4", "E1: LINKED"});
        panel.updateFromSources();
        EXPECT_EQ(recorder.events, std::vector<std::uint32_t>{kind::UpdateLinks});
        ASSERT_EQ(recorder.keyLists.size(), 1u);
        EXPECT_EQ(std::vector<TaggedIndex>(recorder.keyLists[0].begin(), recorder.keyLists[0].end()),
                  std::vector<TaggedIndex>{TaggedIndex(linkFile)});
    });
    Host::instance().addon->unsubscribe(&recorder);
}

TEST_F(KeynoteTreePanelTest, OutsideAKeynoteTreeDialogNothingHappens) {
    TestDialog dialog(kPanelDialog);
    bool ran = false;
    dialog.makeControls = [&](TestDialog& d) {
        auto* tabs = new TabControl(ControlLink(3, &d), true, 1);
        auto* panel = new TestPanel;
        panel->whileOpen = [&](TestPanel& p) {
            page = p.getHostPanel();
            select({});
            p.newKeynote();
            p.deleteKeynotes(false);
            p.updateFromSources();
            EXPECT_TRUE(items().empty());
            ran = true;
        };
        tabs->setPage(panel, 0);
    };
    const std::size_t count = db()->getRecords().size();
    dialogs().script(standin::DialogScript{kPanelDialog, {}, {{Kind::Ok}}});
    ASSERT_EQ(dialog.open(), 1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(db()->getRecords().size(), count);
}

} // namespace
} // namespace keynotestest
