// The tree view over the stand-in's tree: the root the control inserts, insertion and deletion, the
// four walk orders, collection, item properties, subtree expansion with the modifier held, and the
// notifications with their drag-and-drop phases.
#include "ItemDialog.h"

#include "interface/DropSubscriber.h"
#include "presets/settings/StringSetting.h"
#include "shipping/TextStyle.h"
#include "standin/EnvironmentAreas.h"

using namespace dialogtest;
using Kind = standin::DialogAction::Kind;

namespace {

// root -> A (A1, A2 (A2a)), B
struct Tree {
    // Item ids rather than iterators, so that a test can start an iterator or a Node at any item
    // in whichever walk mode it needs.
    std::int32_t root, a, a1, a2, a2a, b;
};

// The order of insertion is part of what the tests rely on: root, A, A1, A2, A2a, B get the ids 1
// to 6. The scripts name items by these numbers (expanding item 2 must report t.a, a drop on 6
// must report t.b), so moving an insertion here breaks them.
Tree build(TreeViewControl& tree) {
    const auto named = [](TreeViewControl::iterator it, const char* text) {
        it->setText(String(text));
        return it->getTreeItem();
    };
    Tree t{};
    // The first insertion makes two items, the root and A below it, so the root's id can only be
    // read afterwards.
    const std::int32_t a = named(tree.insert(tree.end()), "A");
    t.root = tree.getRoot()->getTreeItem();
    t.a = a;
    TreeViewControl::iterator itA = tree.iteratorAt(a);
    t.a1 = named(itA->appendChild(), "A1");
    t.a2 = named(itA->appendChild(), "A2");
    t.a2a = named(tree.iteratorAt(t.a2)->appendChild(), "A2a");
    t.b = named(tree.insert(tree.end()), "B");
    tree.getRoot()->setText(String("root"));
    return t;
}

// The iterator carries its walk mode, so the same loop lists a whole tree from begin(0) but only
// siblings from begin(1). An iterator already at its end gives an empty list.
std::vector<std::string> walk(TreeViewControl::iterator it) {
    std::vector<std::string> texts;
    for (; !it.atEnd(); ++it)
        texts.push_back(it->getText().getText());
    return texts;
}

using Texts = std::vector<std::string>;

// Reduces a collection to its ids, so comparisons check which items were collected and not in what
// order.
std::set<std::int32_t> idsOf(const TreeViewControl::ItemSet& set) {
    std::set<std::int32_t> ids;
    for (const auto& it : set)
        ids.insert(it->getTreeItem());
    return ids;
}

} // namespace

TEST_F(ItemDialogFixture, InsertingMakesTheRootFirstAndNeverAddsSiblingsOfIt) {
    ItemDialog dialog;
    // The expectations sit in a callback that runs while the dialog is open; without this flag the
    // test would also pass if the callback were not called.
    bool ran = false;
    dialog.whileOpen = [&](ItemDialog& d) {
        ran = true;
        TreeViewControl& tree = *d.tree;
        // While the host refuses, there is no root, begin is the end and insert answers the end.
        dialogs().tree(d.getPanelId(), 3)->insertLimit = 0;
        EXPECT_EQ(tree.getRoot(), nullptr);
        EXPECT_TRUE(tree.begin(0).atEnd());
        EXPECT_TRUE(tree.insert(tree.end()).atEnd());
        dialogs().tree(d.getPanelId(), 3)->insertLimit = -1;
        // Lifting the limit makes nothing by itself: the refused attempts left no item behind, and
        // asking for the count does not create the root.
        EXPECT_EQ(tree.getCount(), 0);
        TreeViewControl::iterator first = tree.insert(tree.end());
        ASSERT_FALSE(first.atEnd());
        EXPECT_EQ(tree.getCount(), 2); // the root and the new item
        // The tree holds two items, so a limit of 2 refuses the next one, whether it is appended
        // as a child or inserted before a sibling.
        dialogs().tree(d.getPanelId(), 3)->insertLimit = 2;
        EXPECT_TRUE(first->appendChild().atEnd());
        EXPECT_TRUE(tree.insert(first).atEnd());
        dialogs().tree(d.getPanelId(), 3)->insertLimit = -1;
        TreeViewControl::Node* root = tree.getRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->isTopLevel());
        EXPECT_EQ(root->firstChild()->getTreeItem(), first->getTreeItem());
        // Mode 1 stays on one level, here the root's children, so its last item is the only child
        // so far.
        EXPECT_EQ(tree.last(1)->getTreeItem(), first->getTreeItem());
        // Before the root: the root's new first child.
        TreeViewControl::iterator before = tree.insert(tree.begin(0));
        EXPECT_EQ(before->getParent()->getTreeItem(), root->getTreeItem());
        EXPECT_EQ(root->firstChild()->getTreeItem(), before->getTreeItem());
        EXPECT_FALSE(before->isTopLevel());
        // Before a child: directly in front of it.
        TreeViewControl::iterator middle = tree.insert(tree.iteratorAt(first->getTreeItem()));
        // The root's children are now before, middle and first, in that order, so one step from
        // the beginning must reach middle.
        EXPECT_EQ(walk(tree.begin(1)).size(), 3u);
        TreeViewControl::iterator sibling = tree.begin(1);
        ++sibling;
        EXPECT_EQ(sibling->getTreeItem(), middle->getTreeItem());
        // clear deletes the root item; the next use makes a fresh one.
        tree.clear();
        // The count has to be checked before begin is called, since begin(0) creates the root
        // again and the count is then 1 with no insertion.
        EXPECT_EQ(tree.getCount(), 0);
        EXPECT_FALSE(tree.begin(0).atEnd());
        EXPECT_EQ(tree.getCount(), 1);
    };
    script(ItemDialogId, {ok()});
    // The callback runs before the scripted actions are played, so the tree is filled by the time
    // they arrive; the scripted ok then closes the dialog and open answers 1.
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_TRUE(ran);
}

TEST_F(ItemDialogFixture, TheFourWalkOrdersAndTheirEnds) {
    ItemDialog dialog;
    dialog.whileOpen = [&](ItemDialog& d) {
        TreeViewControl& tree = *d.tree;
        const Tree t = build(tree);
        EXPECT_EQ(walk(tree.begin(0)), (Texts{"root", "A", "A1", "A2", "A2a", "B"}));
        // Going forward from the beginning, mode 3 gives the same order as mode 0. They part when
        // stepping back from the end, as checked below.
        EXPECT_EQ(walk(tree.begin(3)), (Texts{"root", "A", "A1", "A2", "A2a", "B"}));
        EXPECT_EQ(walk(tree.begin(1)), (Texts{"A", "B"}));
        // A walk from firstChild keeps to the siblings: it neither goes down to A2a nor climbs on
        // to B.
        EXPECT_EQ(walk(tree.iteratorAt(t.a)->firstChild()), (Texts{"A1", "A2"}));

        TreeViewControl::Node node(ControlLink(3, &d), t.a2a);
        // A2a has no child and no next sibling, and neither has its parent A2 a next sibling, so
        // the step climbs two levels to A and takes A's next sibling.
        EXPECT_TRUE(node.next(0)); // climbs to B
        EXPECT_EQ(node.getTreeItem(), t.b);
        EXPECT_FALSE(node.next(0)); // the very last item: at its end, item kept
        EXPECT_TRUE(node.isEnd());
        EXPECT_EQ(node.getTreeItem(), t.b);
        // Running off the end is answered with false once; another step from there throws instead
        // of staying put.
        EXPECT_THROW(node.next(0), std::out_of_range);
        // The node is still at its end with B as its item. Mode 0 steps back from that item, so
        // the answer is A2a and not B; mode 3 below answers B itself.
        EXPECT_TRUE(node.previous(0)); // from B: A's deepest last descendant
        EXPECT_EQ(node.getTreeItem(), t.a2a);
        EXPECT_TRUE(node.previous(0));
        EXPECT_EQ(node.getTreeItem(), t.a2);
        TreeViewControl::Node top(ControlLink(3, &d), t.root);
        // Backwards there is no end state to move into: a step before the first item throws at
        // once.
        EXPECT_THROW(top.previous(0), std::out_of_range);
        TreeViewControl::Node pastEnd(ControlLink(3, &d), t.b);
        pastEnd.atEnd = true;
        EXPECT_TRUE(pastEnd.previous(3)); // mode 3 from the end: the host's last item
        EXPECT_EQ(pastEnd.getTreeItem(), t.b);

        // Mode 2 walks the selection; last falls back on the last selected item.
        tree.iteratorAt(t.a)->select(true);
        tree.iteratorAt(t.a2a)->select(true);
        EXPECT_EQ(walk(tree.begin(2)), (Texts{"A", "A2a"}));
        EXPECT_EQ(tree.last(2)->getTreeItem(), t.a2a);
        EXPECT_EQ(tree.last(0)->getTreeItem(), t.b);
        TreeViewControl::Node selected(ControlLink(3, &d), t.a2a);
        EXPECT_TRUE(selected.previous(2));
        // A2 and A1 lie between the two but are not selected, so mode 2 passes over them.
        EXPECT_EQ(selected.getTreeItem(), t.a);
        EXPECT_THROW(selected.previous(2), std::out_of_range);

        // Iterators: end ones are equal and order first; dereferencing one throws.
        EXPECT_EQ(tree.end(), tree.iteratorAt(-1, 2));
        // An end iterator compares equal to any other end here whatever its mode, and sorts before
        // an iterator on an item, not after it.
        EXPECT_TRUE(tree.end() < tree.begin(0));
        EXPECT_FALSE(tree.begin(0) < tree.end());
        TreeViewControl::const_iterator constant = tree.begin(0);
        // Equality looks at the item and not at the walk mode: both iterators stand on the root,
        // one in mode 0 and one in mode 3.
        EXPECT_TRUE(constant == tree.begin(3));
        EXPECT_THROW(*tree.end(), std::out_of_range);
        TreeViewControl::iterator e = tree.end();
        EXPECT_THROW(++e, std::out_of_range);
    };
    script(ItemDialogId, {ok()});
    EXPECT_EQ(dialog.open(), 1);
}

TEST_F(ItemDialogFixture, ErasingASubtreeStepsPastItAndCollectChoosesBySelection) {
    ItemDialog dialog;
    dialog.whileOpen = [&](ItemDialog& d) {
        TreeViewControl& tree = *d.tree;
        const Tree t = build(tree);
        tree.iteratorAt(t.a)->select(true);
        tree.iteratorAt(t.a2a)->select(true);
        struct Case {
            bool selectedOnly, whole, branches, leaves;
            // The item to start from, or -1 for the whole tree, which is passed to collect as the
            // end iterator.
            std::int32_t start;
            std::set<std::int32_t> expected;
        };
        // A and A2a are selected throughout. Without whole, a selected item hides the selected
        // ones below it, so the first case leaves out A2a. The last case starts at A2, and there
        // A, being above the start, hides nothing: A2a is collected.
        const std::vector<Case> cases = {
            {true, false, false, false, -1, {t.a}},       // selected, none of their descendants
            {true, true, false, true, -1, {t.a1, t.a2a}}, // leaves selected or below a selected item
            {false, false, false, true, -1, {t.a1, t.a2a, t.b}},
            {false, false, true, false, -1, {t.a, t.a2}},  // never the root
            {false, false, true, false, t.a, {t.a, t.a2}}, // a start item is considered itself
            {true, false, false, false, t.a2, {t.a2a}},
        };
        for (const Case& c : cases) {
            TreeViewControl::ItemSet items;
            tree.collect(items, c.selectedOnly, c.whole, c.branches, c.leaves,
                         c.start == -1 ? tree.end() : tree.iteratorAt(c.start));
            // The flags and the start are printed one after the other to tell the cases apart; a
            // failure in the first one shows 1000-1.
            EXPECT_EQ(idsOf(items), c.expected) << c.selectedOnly << c.whole << c.branches << c.leaves << c.start;
        }
        tree.selectAll();
        TreeViewControl::ItemSet all;
        tree.collect(all, true, false, false, false, tree.begin(0));
        // After selectAll only the outermost items below the root are answered. A stands for A1,
        // A2 and A2a, and the root is left out even though it is the start.
        EXPECT_EQ(idsOf(all), (std::set<std::int32_t>{t.a, t.b}));
        tree.deselectAll();
        EXPECT_EQ(walk(tree.begin(2)), Texts{});

        // Erasing A in depth-first order lands on B, not inside the deleted subtree.
        TreeViewControl::iterator after = tree.erase(tree.iteratorAt(t.a, 0));
        EXPECT_EQ(after->getTreeItem(), t.b);
        // Six items less A and its three descendants leaves the root and B.
        EXPECT_EQ(tree.getCount(), 2);
        EXPECT_EQ(walk(tree.begin(0)), (Texts{"root", "B"}));
        // B has no next sibling, so in mode 1 the iterator after it is the end.
        EXPECT_TRUE(tree.erase(tree.iteratorAt(t.b, 1)).atEnd());
        EXPECT_THROW(tree.erase(tree.end()), std::out_of_range);
    };
    script(ItemDialogId, {ok()});
    EXPECT_EQ(dialog.open(), 1);
}

TEST_F(ItemDialogFixture, AChainDeeperThanTheCallStackIsExpandedCollectedAndErased) {
    // root -> A -> chain of 200,000 items, and B after A; user databases may hold trees this deep.
    constexpr int Depth = 200000;
    ItemDialog dialog;
    dialog.whileOpen = [&](ItemDialog& d) {
        // Building and walking the chain takes hundreds of thousands of host calls, so the log
        // stays off until the end of the callback.
        host.log().setEnabled(false);
        TreeViewControl& tree = *d.tree;
        const std::int32_t a = tree.insert(tree.end())->getTreeItem();
        const std::int32_t b = tree.insert(tree.end())->getTreeItem();
        std::vector<std::int32_t> chain;
        // Each new item becomes the parent of the next, so chain[0] is A's child and chain[i] lies
        // i + 1 levels below A.
        for (std::int32_t parent = a; chain.size() < std::size_t(Depth);) {
            parent = tree.iteratorAt(parent)->appendChild()->getTreeItem();
            chain.push_back(parent);
        }
        // The end iterator stands for the whole tree here, as it does for collect.
        tree.expandAll(tree.end());
        // The last item has no children, yet it reports itself expanded: the state is set on
        // leaves too.
        EXPECT_TRUE(tree.iteratorAt(chain.back())->isExpanded());
        EXPECT_TRUE(tree.iteratorAt(chain.front())->isExpanded());

        TreeViewControl::ItemSet leaves, branches, selected;
        tree.collect(leaves, false, false, false, true, tree.end());
        EXPECT_EQ(idsOf(leaves), (std::set<std::int32_t>{chain.back(), b}));
        tree.collect(branches, false, false, true, false, tree.end());
        EXPECT_EQ(branches.size(), std::size_t(Depth)); // A and every chain item but the last
        tree.iteratorAt(chain[10])->select(true);
        tree.collect(selected, true, true, false, true, tree.end());
        EXPECT_EQ(idsOf(selected), (std::set<std::int32_t>{chain.back()})); // the leaf below the selection

        tree.collapseAll(tree.iteratorAt(a));
        EXPECT_FALSE(tree.iteratorAt(chain.back())->isExpanded());
        EXPECT_FALSE(tree.iteratorAt(a)->isExpanded());

        // Erasing deep inside the chain steps to B in the walks that go on after the subtree, and
        // leaves the items above it.
        for (const int mode : {0, 3}) {
            // The second cut must lie above the first, or its item would already be gone. Erasing
            // chain[100000] leaves 100,000 chain items and a count of 100,003; erasing
            // chain[50000] then leaves 50,003. The selected chain[10] is above both cuts and
            // survives.
            const std::size_t at = mode == 0 ? Depth / 2 : Depth / 4;
            TreeViewControl::iterator after = tree.erase(tree.iteratorAt(chain[at], mode));
            ASSERT_FALSE(after.atEnd()) << mode;
            EXPECT_EQ(after->getTreeItem(), b) << mode;
            EXPECT_EQ(tree.getCount(), std::int32_t(3 + at)) << mode; // root, A, B and the chain above
        }
        tree.iteratorAt(b)->select(true);
        // The selection is chain[10] and B. chain[10] lies below chain[5] and is deleted with it,
        // so the next selected item has to be B.
        EXPECT_EQ(tree.erase(tree.iteratorAt(chain[5], 2))->getTreeItem(), b); // the next selected item
        TreeViewControl::iterator last = tree.erase(tree.iteratorAt(a, 0));
        EXPECT_EQ(last->getTreeItem(), b);
        EXPECT_TRUE(tree.erase(last).atEnd());
        // The root stays when its last child is erased; only clear removes it.
        EXPECT_EQ(tree.getCount(), 1);
        host.log().setEnabled(true);
    };
    script(ItemDialogId, {ok()});
    EXPECT_EQ(dialog.open(), 1);
}

TEST_F(ItemDialogFixture, ItemTextColourStyleIconAndUserData) {
    ItemDialog dialog;
    dialog.whileOpen = [&](ItemDialog& d) {
        TreeViewControl& tree = *d.tree;
        const Tree t = build(tree);
        TreeViewControl::Node node(ControlLink(3, &d), t.a1);
        node.setValue(Int32Setting(12));
        EXPECT_EQ(std::string(node.getText().getText()), "12");
        // The caller owns the setting that getValue returns.
        std::unique_ptr<Setting> value(node.getValue());
        EXPECT_EQ(std::string(value->textValue().getText()), "12");
        // The casts choose the constructor with 16-bit channels, as Colour also takes doubles
        // (used for the text style below). 32768 is in the middle of the range, so a channel that
        // came back rounded would show.
        node.setColour(Colour(std::uint16_t(65535), std::uint16_t(0), std::uint16_t(32768), std::uint16_t(65535)));
        std::uint16_t r = 0, g = 0, b = 0;
        node.getColour().getRGB16(r, g, b);
        EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({65535, 0, 32768}));
        // Faces 1, 2, 4 and the host styles 16, 32, 48; any other face is style 0.
        for (auto [face, style] : std::vector<std::pair<int, int>>{{1, 16}, {2, 32}, {4, 48}, {3, 0}, {0, 0}}) {
            TextStyle written(face, 3.0);
            written.setColour(Colour(0.0, 1.0, 0.0, 1.0));
            node.setTextStyle(written);
            EXPECT_EQ(dialogs().getTreeItemStyle(d.getPanelId(), 3, t.a1), style) << face;
            const TextStyle read = node.getTextStyle();
            // A face without a host style is written as style 0 and cannot be recovered: face 3
            // reads back as 0.
            EXPECT_EQ(read.face, style == 0 ? 0 : face);
            // The size does not survive the round trip: 3.0 is written each time and this same
            // value is read back for each face.
            EXPECT_DOUBLE_EQ(read.size, 4.2333333333336);
            EXPECT_NEAR(read.colour.green, 1.0, 1e-9);
        }
        node.setIcon(Image(9));
        node.setUserData(std::uintptr_t(0xBEEF));
        EXPECT_EQ(node.getUserData(), std::uintptr_t(0xBEEF));
        node.expand(true);
        EXPECT_TRUE(node.isExpanded());
        EXPECT_FALSE(node.isSelected());
        node.select(true);
        EXPECT_TRUE(node.isSelected());
        tree.enableDraw(false);
        EXPECT_EQ(logged("treeViewDisableDraw"), 1u);
    };
    script(ItemDialogId, {ok()});
    EXPECT_EQ(dialog.open(), 1);
}

TEST_F(ItemDialogFixture, ExpandingWithModifierTwoExpandsTheSubtreeBeforeSubscribersSeeIt) {
    struct Run {
        std::int32_t modifiers;
        bool systemKey; // held through the system's key state instead of the script
        bool collapse;
    };
    // Modifier 2 from the script, no modifier, modifier 2 from the system's key state only, and
    // modifier 2 on a collapse.
    for (const Run run : {Run{2, false, false}, Run{0, false, false}, Run{2, true, false}, Run{2, false, true}}) {
        ItemDialog dialog;
        Tree t{};
        Recorder changes(ItemEvent::Kind);
        std::vector<bool> seen; // A2 and A2a expanded when the subscriber runs
        changes.onEvent = [&](InterfaceEvent& e) {
            // For an expansion the event's value is the address of a record, so the record is read
            // here, while the event is being handled.
            const auto* record = reinterpret_cast<const TreeViewControl::ExpandRecord*>(e.getValue());
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->kind, run.collapse ? 4 : 3);
            EXPECT_EQ(record->treeItem, t.a);
            EXPECT_TRUE(record->text1.isEmpty() && record->text2.isEmpty());
            // Taken inside the handler because the order is what is tested: the descendants must
            // already have changed when the subscriber is called, not merely by the time the
            // dialog closes.
            seen = {dialog.tree->iteratorAt(t.a2)->isExpanded(), dialog.tree->iteratorAt(t.a2a)->isExpanded()};
        };
        dialog.whileOpen = [&](ItemDialog& d) {
            t = build(*d.tree);
            d.tree->subscribe(&changes);
            // The collapse run starts fully expanded; otherwise A2 and A2a would be collapsed from
            // the start and the check would prove nothing.
            if (run.collapse)
                d.tree->expandAll(d.tree->end());
        };
        standin::DialogAction expand = action(run.collapse ? Kind::CollapseTreeItem : Kind::ExpandTreeItem, 3, 2);
        // In the system key run the script passes 0, so the modifier can only come from the key
        // state.
        expand.modifiers = run.systemKey ? 0 : run.modifiers;
        script(ItemDialogId, {expand, ok()});
        if (run.systemKey)
            standin::environmentAreas().system.setKeyDown(0x12, true); // alt: modifier 2
        EXPECT_EQ(dialog.open(), 1);
        // Released before the assertion that can leave the test, so that the key is not still held
        // in a later run or test.
        standin::environmentAreas().system.setKeyDown(0x12, false);
        // Exactly one event arrives, so neither the control's own changes to the descendants nor
        // the expandAll call in the collapse run notify the subscriber.
        ASSERT_EQ(changes.subKinds, (std::vector<std::int32_t>{6}));
        const bool whole = run.modifiers == 2;
        if (run.collapse)
            EXPECT_EQ(seen, (std::vector<bool>{false, false}));
        else
            EXPECT_EQ(seen, (std::vector<bool>{whole, whole}));
        if (whole) {
            // Drawing is switched off and on once for the whole subtree, not once per item.
            EXPECT_EQ(logged("treeViewDisableDraw"), 1u);
            EXPECT_EQ(logged("treeViewEnableDraw"), 1u);
        } else {
            EXPECT_EQ(logged("treeViewExpand"), 0u); // the host expanded A itself
        }
        // The log counts above are exact, so each run needs a fresh host, with the fixture's
        // preparation done again after the reset.
        host.reset();
        SetUp();
    }
}

TEST_F(ItemDialogFixture, TreeNotificationsBecomeEventsWithTheirDragPhases) {
    ItemDialog dialog;
    Tree t{};
    Recorder items(ItemEvent::Kind), actions(ActionEvent::Kind), drops(DropEvent::Kind);
    std::vector<std::pair<int, int>> effects; // phase, effect on arrival
    std::vector<std::pair<std::int32_t, std::int16_t>> targets;
    drops.onEvent = [&](InterfaceEvent& e) {
        const DropData* data = static_cast<DropEvent&>(e).getDropData();
        effects.emplace_back(data->phase, data->effect);
        // Targets are kept for phases 4 and up only, so the list has fewer entries than effects
        // and its own numbering.
        if (data->phase >= 4)
            targets.emplace_back(data->insertPosition, data->relativePosition);
    };
    dialog.whileOpen = [&](ItemDialog& d) {
        t = build(*d.tree);
        for (Recorder* r : {&items, &actions, &drops})
            d.tree->subscribe(r);
    };
    standin::DialogAction select = action(Kind::SelectTreeItems, 3);
    select.rows = {2, 6}; // tree items
    // Item 3 is A1 and the target 6 is B. The second drag has no target, which makes it end with
    // phase 6 where the first one has phase 7.
    standin::DialogAction drag = action(Kind::DragTreeItem, 3, 3);
    drag.target = 6;
    standin::DialogAction dragOut = action(Kind::DragTreeItem, 3, 3);
    script(ItemDialogId,
           {select, action(Kind::ClickTreeItem, 3, 4), action(Kind::DoubleClickTreeItem, 3, 5), drag, dragOut, ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(items.subKinds, (std::vector<std::int32_t>{6}));
    // The selection has the same sub kind, 6, as an expansion, but its value is 0 where an
    // expansion passes the address of its record. Two selected rows still make one event.
    EXPECT_EQ(items.values, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(actions.subKinds, (std::vector<std::int32_t>{0, 4, 5}));
    EXPECT_EQ(actions.values, (std::vector<std::uint64_t>{0, 4, 5}));
    // Phase 5 starts with 2 when the host passes no effect, 4, 6 and 7 with 7; the default-less
    // recorder leaves them, so the drag ends with the drop's effect.
    EXPECT_EQ(effects,
              (std::vector<std::pair<int, int>>{
                  {0, 0}, {1, 7}, {4, 7}, {5, 2}, {7, 7}, {2, 7}, {0, 0}, {1, 7}, {4, 7}, {5, 2}, {6, 7}, {2, 7}}));
    // Each drag adds three targets. The first adds phases 4, 5 and 7 as entries 0 to 2, so entry 2
    // is the drop on B; the second adds phases 4, 5 and 6 as entries 3 to 5, so entry 5 is its
    // phase 6, which names no item.
    EXPECT_EQ(targets[2], (std::pair<std::int32_t, std::int16_t>{t.b, 2}));
    EXPECT_EQ(targets[5].first, 0);
}

TEST_F(ItemDialogFixture, ADragSourceAnswersWhetherTheDragMayStart) {
    struct Refuser : DropSubscriber {
        // Called for phase 0. The refusal is the 0 in the reply.
        bool onDragStart(DropEvent& event) override {
            event.reply(boost::make_shared<ItemMessage>(0));
            return false;
        }
    } refuser;
    ItemDialog dialog;
    Recorder drops(DropEvent::Kind);
    dialog.whileOpen = [&](ItemDialog& d) {
        build(*d.tree);
        d.tree->subscribe(&refuser);
        d.tree->subscribe(&drops);
    };
    standin::DialogAction drag = action(Kind::DragTreeItem, 3, 3);
    // With a target set, an accepted drag would go on through phases 1, 4, 5, 7 and 2 as in the
    // test before, so the single phase recorded is due to the refusal.
    drag.target = 6;
    script(ItemDialogId, {drag, ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(drops.dropPhases, (std::vector<std::int16_t>{0})); // refused: no further phase
}
