// The keynote tree view in a dialog of the stand-in host: grouping by source, icons, colours, styles,
// expansion from 'KTVP' and the records, the filters and the visibility they give, the selection after
// a fill and the root's name; and the tree's walk after the descendants.
#include "KeynoteTreeFixture.h"

#include "interface/KeynoteTreeFilter.h"
#include "interface/KeynoteTreeView.h"

namespace keynotestest {
namespace {

constexpr std::int16_t kTreeDialog = 1944;
constexpr std::int16_t kTreeItem = 3;

class KeynoteTreeViewTest : public KeynoteTreeFixture {
protected:
    void SetUp() override {
        KeynoteTreeFixture::SetUp();
        hostapi::DialogItem ok, cancel, view;
        ok.id = 1;
        ok.kind = hostapi::dgitem::Button;
        ok.rect = {200, 400, 290, 420};
        ok.text = "OK";
        cancel.id = 2;
        cancel.kind = hostapi::dgitem::Button;
        cancel.rect = {100, 400, 190, 420};
        cancel.text = "Cancel";
        view.id = kTreeItem;
        view.kind = hostapi::dgitem::TreeView;
        view.rect = {10, 10, 290, 390};
        dialogs().defineDialog(kTreeDialog, {ok, cancel, view}, "Trees");
        search = std::make_shared<UserDataStringFilter>();
        tree = std::make_unique<KeynoteTree>(); // its root takes a Guid of the host
    }

    // Runs body with a view over the tree (status filter fixed to current records when withStatus,
    // then the search), inside an open dialog.
    void run(bool withStatus, const std::function<void(KeynoteTreeView&, std::int16_t panel)>& body,
             bool keepMatching = true) {
        TestDialog dialog(kTreeDialog);
        KeynoteTreeView* view = nullptr;
        dialog.makeControls = [&](TestDialog& d) {
            view = new KeynoteTreeView(ControlLink(kTreeItem, &d), keepMatching);
            if (withStatus)
                view->addFilter(std::make_shared<UserDataStatusFilter<KeynoteTree>>(nullptr, 1));
            view->addFilter(std::make_shared<KeynoteTreeFilter>(search));
        };
        bool ran = false;
        dialog.whileOpen = [&](TestDialog& d) {
            body(*view, d.getPanelId());
            ran = true;
        };
        dialogs().script(standin::DialogScript{kTreeDialog, {}, {{standin::DialogAction::Kind::Ok}}});
        ASSERT_EQ(dialog.open(), 1);
        ASSERT_TRUE(ran);
    }
    KeynoteTreeView::iterator fill(KeynoteTreeView& view, const TaggedIndex& requested = TaggedIndex(),
                                   const KeynoteTreeView::iterator* hint = nullptr) {
        tree->build(*db(), DatabaseSource::defaultSource, true);
        return view.fill(*tree, linkedFiles(), requested, hint ? *hint : view.end());
    }

    std::unique_ptr<KeynoteTree> tree;
    std::shared_ptr<UserDataStringFilter> search;
};

TEST_F(KeynoteTreeViewTest, GroupsBySourceWithIconsColoursAndExpansion) {
    buildProject();
    run(true, [&](KeynoteTreeView& view, std::int16_t panel) {
        fill(view);
        const std::vector<ShownItem> items = shown(panel, kTreeItem);
        struct Row {
            int depth;
            const char* text;
            std::int16_t icon;
            bool expanded, blue;
        };
        const Row expected[] = {
            {0, "Harbour House", 32542, true, false},     {1, "Project Notes.rev4", 32525, false, false},
            {2, "E1: LINKED", 32526, false, false},       {1, "S-100: SPEC", 32509, false, false},
            {2, "S-100 1: SECTION", 32527, false, false}, {3, "C2: CUSTOM TWO", 32526, false, true},
            {2, "Custom Vurovuza", 32527, true, false},   {3, "C1: CUSTOM ONE", 32526, false, true},
            {1, "Project Vurovuza", 32508, true, false},  {2, "1: GENERAL", 32527, false, false},
            {3, "1.2: WALLS", 32527, false, false},       {4, "1.2.3: BRICK VENEER", 32526, false, false},
            {2, "1.3: FLOORS", 32526, false, false},      {2, "2: ROOFS", 32526, false, false},
        };
        ASSERT_EQ(items.size(), std::size(expected)) << ::testing::PrintToString(texts(items));
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Row& row = expected[i];
            EXPECT_EQ(items[i].depth, row.depth) << row.text;
            EXPECT_EQ(items[i].text, row.text);
            EXPECT_EQ(items[i].icon, row.icon) << row.text;
            EXPECT_EQ(items[i].expanded, row.expanded) << row.text;
            EXPECT_EQ(items[i].blue, row.blue) << row.text;
            EXPECT_FALSE(items[i].italic) << row.text;
        }
        // Keys of keynote items only; groups and the root have none and are no keynote.
        const auto at = [&](const char* text) { return view.iteratorAt(find(items, text)->id); };
        EXPECT_EQ(view.getKey(at("1.2: WALLS")), keyOf(walls));
        EXPECT_TRUE(view.getKey(at("Custom Vurovuza")).isNull());
        EXPECT_TRUE(view.getKey(at("Harbour House")).isNull());
        EXPECT_EQ(view.findGroup(at("Custom Vurovuza"))->kind, 1);
        EXPECT_EQ(view.findGroup(at("Custom Vurovuza"))->guid, keyOf(spec).getGuid());
        EXPECT_EQ(view.findGroup(at("Project Notes.rev4"))->guid, linkFile);
        EXPECT_EQ(view.findGroup(at("Project Vurovuza"))->kind, 0);
        EXPECT_FALSE(view.findGroup(at("1: GENERAL")));
        EXPECT_FALSE(view.findGroup(view.end()));
        // The item's own key on request, and every leaf below it.
        EXPECT_EQ(view.collectKeys(at("1: GENERAL"), true), (std::vector<TaggedIndex>{keyOf(general), keyOf(brick)}));
        EXPECT_EQ(view.collectKeys(at("Project Vurovuza"), true),
                  (std::vector<TaggedIndex>{keyOf(brick), keyOf(floors), keyOf(roofs)}));
        EXPECT_EQ(view.collectKeys(at("2: ROOFS"), false), (std::vector<TaggedIndex>{keyOf(roofs)}));
        EXPECT_EQ(view.itemCount(), 14);
    });
}

TEST_F(KeynoteTreeViewTest, CutKeynotesShowInItalicsWithoutTheStatusFilter) {
    buildProject();
    run(false, [&](KeynoteTreeView& view, std::int16_t panel) {
        fill(view);
        const std::vector<ShownItem> items = shown(panel, kTreeItem);
        const ShownItem* nine = find(items, "9: GONE");
        ASSERT_NE(nine, nullptr);
        EXPECT_TRUE(nine->italic);
        EXPECT_FALSE(nine->blue || nine->red);
        EXPECT_EQ(nine->depth, 2);
        EXPECT_FALSE(find(items, "2: ROOFS")->italic);
    });
}

TEST_F(KeynoteTreeViewTest, TheSearchKeepsMatchesWithTheirCategories) {
    buildProject();
    struct Case {
        const char* text;
        bool keepMatching;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        // A title in its shown case, with the categories above it; the leaf below is refused.
        {"wal", true, {"Harbour House", "  Project Vurovuza", "    1: GENERAL", "      1.2: WALLS"}},
        // The key matches; its category stays because a child does.
        {"1.2.3",
         true,
         {"Harbour House", "  Project Vurovuza", "    1: GENERAL", "      1.2: WALLS", "        1.2.3: BRICK VENEER"}},
        // A matching category without matching children shows only when categories that match are kept.
        {"general", true, {"Harbour House", "  Project Vurovuza", "    1: GENERAL"}},
        {"general", false, {"Harbour House"}},
        // A specification shows with its custom group when something below it matches.
        {"custom one", true, {"Harbour House", "  S-100: SPEC", "    Custom Vurovuza", "      C1: CUSTOM ONE"}},
        {"nothing like it", true, {"Harbour House"}},
    };
    for (const Case& c : cases) {
        run(
            true,
            [&](KeynoteTreeView& view, std::int16_t panel) {
                search->setText(String(c.text));
                fill(view);
                const std::vector<ShownItem> items = shown(panel, kTreeItem);
                EXPECT_EQ(texts(items), c.shown) << c.text;
                if (const ShownItem* category = find(items, "1.2: WALLS")) {
                    EXPECT_EQ(category->icon, 32527) << c.text; // its child counts, shown or not
                }
                // Cleared, everything shows again.
                search->setText(String());
                fill(view);
                EXPECT_EQ(shown(panel, kTreeItem).size(), 14u) << c.text;
            },
            c.keepMatching);
    }
}

// A refill without a new tree: what the view keeps per keynote is made again for a keynote changed in
// place by any writer, whether or not the change moves its edit time, and every shown text is made again
// when the project's text case or its exceptions change in place.
TEST_F(KeynoteTreeViewTest, ARefillShowsWhatEveryWriterChangedInPlace) {
    buildProject();
    search->setText(String("wal"));
    run(true, [&](KeynoteTreeView& view, std::int16_t panel) {
        fill(view);
        ASSERT_NE(find(shown(panel, kTreeItem), "1.2: WALLS"), nullptr);
        struct Case {
            const char* writer;
            std::function<void()> change;
            const char* text;
            bool shows;
            bool expanded = false;
        };
        const Case cases[] = {
            {"setTitle", [&] { roofs->setTitle(String("Wall plates")); }, "2: WALL PLATES", true},
            {"setDescription", [&] { floors->setDescription(String("Walkways")); }, "1.3: FLOORS", true},
            {"setName", [&] { e1->setName(String("Wal-1")); }, "Wal-1: LINKED", true},
            {"setCut", [&] { walls->setCut(true); }, "1.2: WALLS", false},
            {"setTitle of a cut one", [&] { cut->setTitle(String("Walnut")); }, "9: WALNUT", false},
            {"setCut restoring", [&] { cut->setCut(false); }, "9: WALNUT", true},
            {"assignContent",
             [&] {
                 Keynote other(*section);
                 other.setTitle(String("Wall panels"));
                 section->assignContent(other);
             },
             "S-100 1: WALL PANELS", true},
            {"copyFrom, keeping the edit time",
             [&] {
                 const DateTime before = c1->getEditTime();
                 Keynote other(*c1);
                 other.setTitle(String("Wallboard"));
                 other.setEditTime(before);
                 c1->copyFrom(other);
                 EXPECT_EQ(c1->getEditTime(), before);
             },
             "C1: WALLBOARD", true},
            {"a member read into",
             [&] {
                 const std::unique_ptr<Shipping> title(brick->findMember(String("title"), String()));
                 ASSERT_NE(title, nullptr);
                 title->setText(String("Wall ties"));
             },
             "1.2.3: WALL TIES", true},
            {"clear", [&] { roofs->clear(); }, "2: WALL PLATES", false},
            {"the text case changed in place", [&] { findProjectKeynotesPrefs()->textCaseType = KeynotesPrefs::title; },
             "1.2.3: Wall Ties", true},
            {"a case exception added in place",
             [&] {
                 findProjectKeynotesPrefs()->getCaseExceptions().add(
                     CaseException(String("TIES"), CaseException::wordWhole));
             },
             "1.2.3: Wall TIES", true},
            {"the exceptions no longer applied", [&] { findProjectKeynotesPrefs()->isCaseApplied = false; },
             "1.2.3: Wall Ties", true},
            {"setMarked", [&] { walls->setMarked(true); }, "1.2: Walls", true, true},
        };
        for (const Case& c : cases) {
            c.change();
            view.fill(*tree, linkedFiles(), TaggedIndex(), view.end());
            const std::vector<ShownItem> items = shown(panel, kTreeItem);
            const ShownItem* item = find(items, c.text);
            EXPECT_EQ(item != nullptr, c.shows) << c.writer;
            if (item) {
                EXPECT_EQ(item->expanded, c.expanded) << c.writer;
            }
        }
    });
}

// Whatever the search's mode, case rule and texts, the view shows a keynote on its own account exactly
// when its filters accept it.
TEST_F(KeynoteTreeViewTest, TheViewShowsExactlyTheKeynotesItsFiltersAccept) {
    buildProject();
    add("7", "\xC3\xA9t\xC3\xA9 floors")->setDescription(String("Mixed CASE text"));
    add("8", "value k of");
    KeynotesPrefs* text = findProjectKeynotesPrefs();
    auto* exceptions = new CaseExceptionList;
    exceptions->add(CaseException(String("\xE2\x84\xAA"), CaseException::wordWhole)); // the Kelvin sign, "k" lower
    text->setCaseExceptions(exceptions);
    struct Case {
        const char* search;
        std::int32_t mode;
        bool caseSensitive;
    };
    const Case cases[] = {
        {"wal", UserDataStringFilter::Contains, false},
        {"WAL", UserDataStringFilter::Contains, true},
        {"1.2", UserDataStringFilter::StartsWith, false},
        {"S", UserDataStringFilter::EndsWith, false},
        {"roofs", UserDataStringFilter::IsExactly, false},
        {"\xC3\x89T\xC3\x89", UserDataStringFilter::Contains, false},
        {"case t", UserDataStringFilter::Contains, false},
        {"\xE2\x84\xAA", UserDataStringFilter::Contains, true},
        {"\xE2\x84\xAA", UserDataStringFilter::Contains, false},
        {"zz", UserDataStringFilter::Contains, false},
        // One character anywhere: a letter of either case, a digit, a letter beside a character of
        // several bytes, a punctuation mark; one character by case, at the start or as the whole
        // text; no text.
        {"W", UserDataStringFilter::Contains, false},
        {"3", UserDataStringFilter::Contains, false},
        {"k", UserDataStringFilter::Contains, false},
        {"t", UserDataStringFilter::Contains, false},
        {".", UserDataStringFilter::Contains, false},
        {"W", UserDataStringFilter::Contains, true},
        {"w", UserDataStringFilter::StartsWith, false},
        {"1", UserDataStringFilter::IsExactly, false},
        {"", UserDataStringFilter::Contains, false},
    };
    const UserDataStatusFilter<KeynoteTree> status(nullptr, 1);
    const KeynoteTreeFilter filter(search);
    run(true, [&](KeynoteTreeView& view, std::int16_t) {
        for (const Case& c : cases) {
            search->setCaseSensitive(c.caseSensitive);
            search->setMode(c.mode);
            search->setText(String(c.search));
            fill(view);
            int accepted = 0;
            for (long v = 0; v < tree->getVertexCount(); ++v) {
                const KeynotePair& entry = tree->entryAt(v);
                const bool accepts = status.accept(entry, entry) && filter.accept(entry, entry);
                bool childShown = false;
                for (const long child : tree->getChildren(v))
                    childShown = childShown || tree->isVisible(child);
                accepted += accepts;
                EXPECT_EQ(tree->isVisible(v),
                          tree->hasChildren(v) ? childShown || accepts : entry.first.isValid() && accepts)
                    << c.search << " / vertex " << v;
            }
            EXPECT_EQ(accepted > 0, std::string(c.search) != "zz") << c.search;
        }
    });
}

TEST_F(KeynoteTreeViewTest, TheSearchMatchesTheTitlesAndDescriptionsInTheProjectsCase) {
    buildProject(); // upper case
    KeynotesPrefs* text = findProjectKeynotesPrefs();
    auto* exceptions = new CaseExceptionList;
    exceptions->add(CaseException(String("mm"), CaseException::numberEnd));
    exceptions->add(CaseException(String("\xE2\x84\xAA"), CaseException::wordWhole)); // the Kelvin sign, "k" lower
    text->setCaseExceptions(exceptions);
    struct Case {
        const char* title;
        const char* search;
        bool caseSensitive, match;
    };
    const Case cases[] = {
        {"Walls", "wal", false, true},
        {"Walls", "WAL", true, true},
        {"Walls", "Wal", true, false}, // the shown text is upper case
        {"Gap 10 MM wide", "10 mm", false, true},
        {"Gap 10 mm wide", "10 mm", true, true}, // the exception keeps "mm" after a number
        {"Gap 10 mm wide", "0 MM", true, false},
        {"\xC3\xA9t\xC3\xA9 floors", "\xC3\x89T\xC3\x89", false, true},
        {"\xC3\xA9t\xC3\xA9 floors", "\xC3\x89T\xC3\x89 F", true, true},
        {"\xC3\xA9t\xC3\xA9 floors", "\xC3\xA9t\xC3\xA9", true, false},
        {"value k of", "\xE2\x84\xAA", true, true}, // an ASCII title cased into another character
        {"value k of", "lue k o", false, true},
        {"value k of", "\xE2\x84\xAA", false, true},
        {"value k of", "UE K", true, false},
    };
    for (const Case& c : cases) {
        auto keynote = std::make_shared<Keynote>();
        keynote->setName(String("7"));
        const auto filter = std::make_shared<UserDataStringFilter>();
        filter->setCaseSensitive(c.caseSensitive);
        filter->setText(String(c.search));
        const KeynoteTreeFilter search(filter);
        const KeynotePair entry{TaggedIndex(Guid::generate()), keynote};
        keynote->setTitle(String(c.title));
        EXPECT_EQ(search.accept(entry, entry), c.match) << c.title << " / " << c.search;
        EXPECT_EQ(search.accept(entry, entry), filter->matchesText(keynote->getCasedTitle())) << c.title;
        // The description is searched the same way.
        keynote->setTitle(String());
        keynote->setDescription(String(c.title));
        EXPECT_EQ(search.accept(entry, entry), c.match) << "description " << c.title << " / " << c.search;
    }
}

TEST_F(KeynoteTreeViewTest, AFillSelectsTheRequestedKeyElseTheHintElseTheLastItem) {
    buildProject();
    run(true, [&](KeynoteTreeView& view, std::int16_t panel) {
        // The requested keynote, whatever the flags of the key.
        TaggedIndex flagged = keyOf(walls);
        flagged.setHidden(true);
        KeynoteTreeView::iterator chosen = fill(view, flagged);
        std::vector<ShownItem> items = shown(panel, kTreeItem);
        ASSERT_FALSE(chosen.atEnd());
        EXPECT_EQ(chosen->getTreeItem(), find(items, "1.2: WALLS")->id);
        EXPECT_EQ(selection(panel, kTreeItem), (std::vector<std::int32_t>{chosen->getTreeItem()}));
        EXPECT_EQ(view.getSelectedKey(view.end()), keyOf(walls));

        // A key that is filtered out: the hint, and without a hint the last item. A refill remakes every
        // item under a fresh id, counted on by the host: the hint names what the refill makes of "1.3".
        const std::int32_t remade = find(items, "1.3: FLOORS")->id + std::int32_t(items.size());
        KeynoteTreeView::iterator hint = view.iteratorAt(remade);
        chosen = fill(view, keyOf(cut), &hint);
        items = shown(panel, kTreeItem);
        EXPECT_EQ(chosen->getText().getText(), std::string("1.3: FLOORS"));
        EXPECT_EQ(selection(panel, kTreeItem), (std::vector<std::int32_t>{remade}));
        chosen = fill(view, keyOf(cut));
        items = shown(panel, kTreeItem);
        EXPECT_EQ(chosen->getTreeItem(), items.back().id);
        EXPECT_EQ(selection(panel, kTreeItem), (std::vector<std::int32_t>{items.back().id}));

        // Nothing requested and no hint: nothing selected.
        chosen = fill(view);
        EXPECT_TRUE(chosen.atEnd());
        EXPECT_TRUE(selection(panel, kTreeItem).empty());

        // By Guid through the item map; nothing for keys no item shows.
        KeynoteTreeView::iterator found = view.selectByGuid(TaggedIndex(), keyOf(floors));
        ASSERT_FALSE(found.atEnd());
        EXPECT_EQ(view.getKey(found), keyOf(floors));
        EXPECT_TRUE(view.selectByGuid(keyOf(cut), TaggedIndex()).atEnd());
        EXPECT_TRUE(view.selectByGuid(TaggedIndex(), TaggedIndex()).atEnd());
        EXPECT_TRUE(view.selectByRowData(KeynoteTreeView::NoRowData).atEnd());
        EXPECT_EQ(selection(panel, kTreeItem).size(), 1u);
    });
}

TEST_F(KeynoteTreeViewTest, TheRootIsNamedAfterTheProjectItsFileOrUntitled) {
    struct Case {
        std::string name;
        bool hasFile;
        std::string root;
    };
    const std::vector<Case> cases = {
        {"Harbour House", true, "Harbour House"}, {"", true, "harbour-house.pln"}, {"", false, "Untitled"}};
    for (const Case& c : cases) {
        host_->model().project.notes.projectName = c.name;
        host_->model().project.untitled = !c.hasFile;
        host_->model().project.location = c.hasFile ? "/projects/harbour-house.pln" : "";
        run(true, [&](KeynoteTreeView& view, std::int16_t panel) {
            fill(view);
            const std::vector<ShownItem> items = shown(panel, kTreeItem);
            // An empty database: the root alone.
            ASSERT_EQ(items.size(), 1u) << c.root;
            EXPECT_EQ(items[0].text, c.root);
            EXPECT_EQ(items[0].icon, 32542);
            EXPECT_TRUE(items[0].expanded);
        });
    }
}

TEST_F(KeynoteTreeViewTest, GroupsExpandFromTheirStoredStateAndKeynotesFromTheirRecord) {
    buildProject();
    KeynoteTreeViewPrefs* prefs = findProjectTreeViewPrefs();
    ASSERT_NE(prefs, nullptr);
    const KeynoteGroupKey linked{linkFile, 2}, project{Guid(), 0}, custom{keyOf(spec).getGuid(), 1};
    EXPECT_TRUE(prefs->isExpanded(project)); // the package's default
    EXPECT_FALSE(prefs->hasNode(custom));
    prefs->setExpanded(linked, true);
    prefs->setExpanded(project, false);
    walls->setMarked(true);
    run(true, [&](KeynoteTreeView& view, std::int16_t panel) {
        fill(view);
        std::vector<ShownItem> items = shown(panel, kTreeItem);
        EXPECT_TRUE(find(items, "Project Notes.rev4")->expanded);
        EXPECT_FALSE(find(items, "Project Vurovuza")->expanded);
        EXPECT_TRUE(find(items, "1.2: WALLS")->expanded);
        EXPECT_FALSE(find(items, "1: GENERAL")->expanded);
        // The custom group, seen for the first time, is stored as expanded.
        EXPECT_TRUE(find(items, "Custom Vurovuza")->expanded);
        EXPECT_TRUE(prefs->hasNode(custom));
        EXPECT_TRUE(prefs->isExpanded(custom));

        // What the user changed is stored for every group still shown, and read by the next fill.
        view.iteratorAt(find(items, "Custom Vurovuza")->id)->expand(false);
        view.iteratorAt(find(items, "Project Vurovuza")->id)->expand(true);
        view.saveGroupExpansion();
        EXPECT_FALSE(prefs->isExpanded(custom));
        EXPECT_TRUE(prefs->isExpanded(project));
        EXPECT_TRUE(prefs->isExpanded(linked));
        fill(view);
        items = shown(panel, kTreeItem);
        EXPECT_FALSE(find(items, "Custom Vurovuza")->expanded);
        EXPECT_TRUE(find(items, "Project Vurovuza")->expanded);
    });
}

TEST_F(KeynoteTreeViewTest, WithoutTheTreePreferencesNoGroupOpensAndLinkedFilesWithoutRecordHaveNoName) {
    buildProject();
    const std::unique_ptr<Package> taken(projectPackageStore()->takePackage(KeynoteTreeViewPrefs::kCode));
    ASSERT_TRUE(taken);
    ASSERT_TRUE(linkedFiles()->removeRecord(linkFile));
    run(true, [&](KeynoteTreeView& view, std::int16_t panel) {
        fill(view);
        const std::vector<ShownItem> items = shown(panel, kTreeItem);
        EXPECT_EQ(items[1].text, "");
        EXPECT_EQ(items[1].icon, 32525);
        EXPECT_FALSE(items[1].expanded);
        EXPECT_FALSE(find(items, "Project Vurovuza")->expanded);
        EXPECT_FALSE(find(items, "Custom Vurovuza")->expanded);
        view.saveGroupExpansion(); // nothing to store in
    });
}

TEST_F(KeynoteTreeViewTest, ASpecificationWithoutCustomKeynotesGetsAnEmptyCustomGroup) {
    spec = add("S-200", "Other", nullptr, DatabaseSource::masterspec);
    spec->setSpecificationId(keyOf(spec));
    section = add("S-200 1", "Part", spec, DatabaseSource::masterspec);
    section->setSpecificationId(keyOf(spec));
    add("3", "Doors");
    add("4", "Stairs");
    run(true, [&](KeynoteTreeView& view, std::int16_t panel) {
        fill(view);
        EXPECT_EQ(
            texts(shown(panel, kTreeItem)),
            (std::vector<std::string>{"Harbour House", "  S-200: Other", "    S-200 1: Part", "    Custom Vurovuza",
                                      "  Project Vurovuza", "    3: Doors", "    4: Stairs"}));
    });
}

// The walk after the descendants: every vertex after all below it, children in order, and a chain far
// deeper than the call stack would take.
TEST_F(KeynoteTreeViewTest, TheTreeFinishesEveryVertexAfterItsDescendantsOnAnExplicitStack) {
    KeynoteDatabase database;
    constexpr int kDepth = 100000;
    TaggedIndex parent;
    std::vector<TaggedIndex> chain;
    for (int i = 0; i < kDepth; ++i) {
        auto keynote = std::make_shared<Keynote>();
        keynote->setName(String(std::to_string(i).c_str()));
        keynote->setParent(parent);
        parent = TaggedIndex(Guid::generate());
        database.getRecords().put(parent, keynote);
        chain.push_back(parent);
    }
    tree->build(database, DatabaseSource::defaultSource, false);
    std::vector<long> order;
    tree->walkFinished(tree->getRoot(), [&](long v) { order.push_back(v); });
    ASSERT_EQ(order.size(), std::size_t(kDepth) + 1);
    EXPECT_EQ(order.back(), tree->getRoot());
    EXPECT_EQ(tree->getKey(order.front()), chain.back());
    EXPECT_EQ(tree->getKey(order[order.size() - 2]), chain.front());
}

} // namespace
} // namespace keynotestest
