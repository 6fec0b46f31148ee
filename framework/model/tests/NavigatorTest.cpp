// The navigator tree over the stand-in's navigator: maps, walks, paths, finding and the entry classes.
#include <gtest/gtest.h>

#include <vector>

#include "NavigatorFixture.h"
#include "model/Views.h"

namespace kestrova::testing {
namespace {

// Tests change the host's data through tree() and read the result back through navigator(). After
// a reset they call navigator() again instead of using a reference taken earlier, so they don't
// depend on the old object still being there.
class NavigatorTest : public NavigatorFixture {
protected:
    // Takes the iterator by value, so the caller's own position stays put. The limit is tested
    // before each step, which bounds walks that run on into later maps: with a limit of 11 exactly
    // the first 11 entries are collected.
    std::vector<hostapi::Guid> walk(Navigator::iterator it, std::size_t limit = 100) {
        std::vector<hostapi::Guid> seen;
        for (; !it.atEnd() && seen.size() < limit; ++it)
            seen.push_back(guidOf(*it));
        return seen;
    }
};

TEST_F(NavigatorTest, MapsListedInHostOrderWithoutTheUsersViewMap) {
    const Navigator::NodeListPtr maps = navigator().getMaps(0, false);
    ASSERT_TRUE(maps);
    std::vector<hostapi::Guid> roots;
    for (const Navigator::Node& n : *maps)
        roots.push_back(guidOf(n));
    // Map type 5 adds one root per publisher set, so two of the five roots share a type. A request
    // for the users' view map, type 3, gives a null list and not an empty one.
    EXPECT_EQ(roots, (std::vector<hostapi::Guid>{ProjectRoot, ViewRoot, BookRoot, SetRoot1, SetRoot2}));
    EXPECT_NE(dynamic_cast<PublisherMap*>(&maps->back().data()), nullptr);
    EXPECT_TRUE(navigator().getMaps(3, false) == nullptr);
    // beginView with several sets starts at the first.
    EXPECT_EQ(guidOf(*navigator().beginView(5, 0)), SetRoot1);
}

TEST_F(NavigatorTest, WithoutPublisherSetsThreeMapsAndNoSetBegins) {
    // Keeps the first four map records, which cuts off both publisher sets. The users' view map is
    // still among the four and is left out of the list, hence three roots.
    tree().maps.resize(4);
    EXPECT_EQ(navigator().getMaps(0, false)->size(), 3u);
    // Asking for a map type the project doesn't have gives the end iterator, so callers can test
    // it like a finished walk.
    EXPECT_TRUE(navigator().beginView(5, 0) == navigator().end());
}

TEST_F(NavigatorTest, PreOrderWalkCrossesIntoTheNextMap) {
    // Mode 0 doesn't stop at the last entry of a map. The project map gives eight entries,
    // ProjectRoot to ModelItem, and the remaining three of the 11 come from the view map.
    const std::vector<hostapi::Guid> seen = walk(navigator().beginView(1, 0), 11);
    EXPECT_EQ(seen, (std::vector<hostapi::Guid>{ProjectRoot, Storey0, Storey1, Storey2, SectionItemA, SectionItemB,
                                                WorksheetItem, ModelItem, ViewRoot, FolderA, SectionView}));
}

TEST_F(NavigatorTest, SiblingWalkEndsAtTheLastChildAndMode4StaysInOneMapType) {
    // Mode 1 goes from sibling to sibling. ModelItem is the last child of its parent, so a single
    // step ends the walk; a further step throws instead of staying at the end.
    Navigator::iterator last(navigator().getNode(NavigationKey(ModelItem, 1)), 1);
    ASSERT_FALSE(last.atEnd());
    ++last;
    EXPECT_TRUE(last == navigator().end());
    EXPECT_THROW(++last, std::out_of_range);

    // Mode 4 is a pre-order walk that passes from one set to the next but stays within map type 5.
    // Its eight entries are far below the default limit of 100, so it is the iterator that ends
    // the walk here.
    const std::vector<hostapi::Guid> sets = walk(navigator().beginView(5, 4));
    EXPECT_EQ(sets, (std::vector<hostapi::Guid>{SetRoot1, PubFolder1, PubItem1, PubItem2, PubFolder2, PubItem3,
                                                SetRoot2, PubItem4}));
    // Any other mode ends at once.
    Navigator::iterator other = navigator().beginView(1, 7);
    ++other;
    EXPECT_TRUE(other.atEnd());
}

TEST_F(NavigatorTest, RetreatMirrorsAdvance) {
    Navigator::Node node = navigator().getNode(NavigationKey(ViewRoot, 2));
    node.retreat(0); // the last descendant of the project map
    EXPECT_EQ(guidOf(node), ModelItem);
    node = navigator().getNode(NavigationKey(FolderB, 2));
    // FolderB has FolderA before it, and a step back goes to the last descendant of that sibling,
    // SectionView, not to the folder itself. From a first child the step back leads to the parent,
    // which gives FolderA and then ViewRoot.
    node.retreat(0);
    EXPECT_EQ(guidOf(node), SectionView);
    node.retreat(0);
    EXPECT_EQ(guidOf(node), FolderA);
    node.retreat(0);
    EXPECT_EQ(guidOf(node), ViewRoot);
}

TEST_F(NavigatorTest, PathsOfEntries) {
    Navigator& nav = navigator();
    // The path names the ancestors from the map's root down to the parent and leaves out the entry
    // itself: the section view is called "Cut", yet its path ends at "A". A root has no ancestors,
    // so its path is empty.
    EXPECT_EQ(String(nav.getNode(NavigationKey(SectionView, 2)).getPath(String("/"))), String("Views/A"));
    EXPECT_TRUE(nav.beginView(2, 0)->getPath(String("/")).isEmpty());
    // The root's name is held both in its item and in the map record, so both are cleared before
    // the reset. An unnamed root then adds neither a component nor a separator: the path of the
    // section view becomes "A", not "/A".
    standin::setNavigatorText(tree().entries[ViewRoot].item.name, "");
    standin::setNavigatorText(tree().maps[1].name, "");
    project().reset();
    EXPECT_TRUE(navigator().getNode(NavigationKey(FolderA, 2)).getPath(String("/")).isEmpty());
    EXPECT_EQ(String(navigator().getNode(NavigationKey(SectionView, 2)).getPath(String("/"))), String("A"));
}

TEST_F(NavigatorTest, FindByPath) {
    Navigator& nav = navigator();
    // The path starts below the map's root, so the section view is found under "A" although
    // getPath gives "Views/A" for it. With an empty name the last component of the path names the
    // entry itself, as in "A/Cut". Map number 0 matches nothing.
    struct Case {
        const char* name;
        const char* path;
        std::int32_t map;
        hostapi::Guid expected; // null: end
    } cases[] = {
        {"Cut", "A", 2, SectionView},
        {"Cut", "", 2, {}},              // not at the top level
        {"Cut", "A//x", 2, SectionView}, // a doubled separator ends the path after A
        {"B", "/A", 2, FolderB},         // a leading separator: the name among the top level
        {"Cut", "B", 2, {}},
        {"", "A/Cut", 2, SectionView},
        {"Plan out", "Set 1/Drawings", 5, PubItem1}, // the first component names the set
        {"Cut", "A", 0, {}},
    };
    for (const Case& c : cases) {
        Navigator::const_iterator it = nav.find(String(c.name), c.map, 0, String(), String(c.path), String("/"));
        // An ended iterator isn't dereferenced; a null Guid takes its place, so rows that expect
        // no match go through the same comparison as the others.
        const hostapi::Guid found = it.atEnd() ? hostapi::Guid{} : guidOf(*it);
        EXPECT_EQ(found, c.expected) << c.name << " in " << c.path;
    }
}

TEST_F(NavigatorTest, FindByKindComparesTheIdOnlyWhenGiven) {
    // Gives the entry an id of its own, so that the searches below can tell a matching id, "S-2",
    // from a wrong one, "S-3". An empty id in the search leaves it out of the comparison.
    standin::setNavigatorText(tree().entries[SectionItemB].item.id, "S-2");
    Navigator& nav = navigator();
    Navigator::const_iterator any = nav.find(String("Section B"), 1, 3, String(), String(), String("/"));
    ASSERT_FALSE(any.atEnd());
    EXPECT_EQ(guidOf(*any), SectionItemB);
    EXPECT_FALSE(nav.find(String("Section B"), 1, 3, String("S-2"), String(), String("/")).atEnd());
    EXPECT_TRUE(nav.find(String("Section B"), 1, 3, String("S-3"), String(), String("/")).atEnd());
    // Same name and map but another kind: a matching name alone isn't enough.
    EXPECT_TRUE(nav.find(String("Section B"), 1, 22, String(), String(), String("/")).atEnd());
    // The iterator found has mode 0, so advancing it goes on in pre-order from the match, not to
    // the next match.
    EXPECT_EQ(nav.findIterator(String("Section B"), 1, 3, String(), String(), String("/")).getMode(), 0);
}

TEST_F(NavigatorTest, FindItemsSearchesThePlanOncePerStoreyInStoreyOrder) {
    Navigator& nav = navigator();
    // The log may already hold such requests, so the test compares the difference: one search for
    // each of the three storeys.
    const std::size_t before = calls("SNVI");
    const Navigator::NodeListPtr items = nav.findItems(DrawingLink(hostapi::dbkind::FloorPlan, Guid()), 1);
    EXPECT_EQ(calls("SNVI") - before, 3u);
    ASSERT_TRUE(items);
    std::vector<hostapi::Guid> seen;
    for (const Navigator::Node& n : *items)
        seen.push_back(guidOf(n));
    EXPECT_EQ(seen, (std::vector<hostapi::Guid>{Storey0, Storey1, Storey2}));

    const Navigator::NodeListPtr sections = nav.findItems(DrawingLink(hostapi::dbkind::Section, SectionA), 2);
    ASSERT_TRUE(sections);
    // The same section is reached through different classes in different maps: a DrawingView in
    // the view map, a DrawingTarget in the project map.
    EXPECT_NE(dynamic_cast<DrawingView<Section>*>(&sections->front().data()), nullptr);

    // A refused search gives a null list, and the host's error code can then be read with
    // getLastError. Callers have to test the pointer before they loop over the items.
    host.injector().failOnce("request", "SNVI", hostapi::err::General);
    EXPECT_FALSE(nav.findItems(DrawingLink(hostapi::dbkind::Section, SectionB), 1));
    EXPECT_EQ(nav.getLastError(), int(hostapi::err::General));

    Navigator::iterator layout = nav.findLayoutItem(DrawingLink(hostapi::dbkind::Layout, LayoutB));
    ASSERT_FALSE(layout.atEnd());
    EXPECT_EQ(guidOf(*layout), LayoutItemB);
    EXPECT_NE(dynamic_cast<LayoutTarget*>(&layout->data()), nullptr);
}

TEST_F(NavigatorTest, NodeAndIteratorIdentity) {
    Navigator& nav = navigator();
    // The two nodes are fetched separately and still compare equal, so equality goes by the entry
    // they refer to. Empty nodes are equal as well, but data() throws on them because there is
    // nothing to refer to.
    const Navigator::Node a = nav.getNode(NavigationKey(SectionItemA, 1));
    const Navigator::Node b = nav.getNode(NavigationKey(SectionItemA, 1));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(Navigator::Node() == Navigator::Node());
    EXPECT_THROW(Navigator::Node().data(), std::out_of_range);

    // An iterator that has run off the end keeps the node it stopped at: it equals end() and its
    // node still has data. So hasData() on the node can't serve as a test for the end of a walk.
    Navigator::iterator past(nav.getNode(NavigationKey(ModelItem, 1)), 1);
    ++past;
    EXPECT_TRUE(past == nav.end());
    EXPECT_TRUE(*past.getNode() == a || past.getNode()->key() == Guid(ModelItem));
    EXPECT_TRUE(past.getNode()->hasData());
    // In this order the end iterator comes before a positioned one, the opposite of what the end
    // of a range suggests. Loops should therefore use atEnd() or a comparison for equality and not
    // the less-than operator.
    EXPECT_TRUE(nav.end() < Navigator::iterator(a, 0));
    EXPECT_FALSE(Navigator::iterator(a, 0) < nav.end());

    // A copied iterator owns a copy of the data.
    Navigator::iterator first(a, 0);
    Navigator::iterator second(first);
    second->data().setName(String("Renamed"));
    EXPECT_EQ(String(first->data().getName()), String("Section A"));
}

TEST_F(NavigatorTest, CollectGivesDeepCopiesInPreOrder) {
    Navigator& nav = navigator();
    // With true, collect returns the whole subtree in pre-order; with false it returns just the
    // direct children, here Subset and Masters. The starting entry itself isn't in the list.
    const Navigator::NodeListPtr all = nav.collect(nav.beginView(4, 0), true);
    ASSERT_TRUE(all);
    std::vector<hostapi::Guid> seen;
    for (const Navigator::Node& n : *all)
        seen.push_back(guidOf(n));
    EXPECT_EQ(seen, (std::vector<hostapi::Guid>{Subset, LayoutItemA, LayoutItemB, Masters, MasterItem}));
    EXPECT_EQ(nav.collect(nav.beginView(4, 0), false)->size(), 2u);
    // The end iterator counts as the level above the maps, so its children are the five roots that
    // getMaps lists.
    EXPECT_EQ(nav.collect(nav.end(), false)->size(), 5u); // the maps
    // Nothing below the folder gives a null pointer, not an empty list.
    EXPECT_FALSE(nav.collect(Navigator::iterator(nav.getNode(NavigationKey(FolderB, 2)), 0), true));
}

// A host whose tree loops (folder A under its own view "Cut"): the walks stop at the depth bound and
// fail instead of running on.
TEST_F(NavigatorTest, WalksOfALoopingTreeEnd) {
    // FolderA is the parent of SectionView, so this line closes a loop of parents and a climb no
    // longer meets a root. At the bound getPath answers with an empty text, while advance returns
    // false and makes the node invalid.
    tree().entries[FolderA].parent = SectionView;
    Navigator& nav = navigator();
    EXPECT_TRUE(nav.getNode(NavigationKey(SectionView, 2)).getPath(String("/")).isEmpty());
    Navigator::Node cut = nav.getNode(NavigationKey(SectionView, 2));
    EXPECT_FALSE(cut.advance(0)); // climbs Cut, A, Cut, ... looking for a next sibling
    EXPECT_FALSE(cut.isValid());

    tree().entries[SectionView].children = {FolderA};
    EXPECT_FALSE(nav.collect(Navigator::iterator(nav.getNode(NavigationKey(FolderA, 2)), 0), true));
    Navigator::Node plan = nav.getNode(NavigationKey(PlanViewItem, 2));
    // Leads the way back into the loop: the plan view's previous sibling is FolderB, and looking
    // for the last descendant of FolderB now goes round through FolderA and SectionView.
    tree().entries[FolderB].children = {FolderA};
    EXPECT_FALSE(plan.retreat(0)); // down the last descendants of B: A, Cut, A, ...
    EXPECT_FALSE(plan.isValid());
}

TEST_F(NavigatorTest, EntryClassesFollowItemTypeAndMap) {
    Navigator& nav = navigator();
    // Lambdas without captures convert to a plain function pointer, so each row can bring its own
    // class test. The folder row compares typeid because a dynamic_cast would also accept classes
    // derived from NavigationFolder.
    struct Case {
        hostapi::Guid guid;
        std::int32_t map;
        bool (*is)(NavigationData&);
    } cases[] = {
        {Storey1, 1, [](NavigationData& d) { return dynamic_cast<PlanTarget*>(&d) != nullptr; }},
        {SectionItemA, 1, [](NavigationData& d) { return dynamic_cast<DrawingTarget<Section>*>(&d) != nullptr; }},
        {WorksheetItem, 1, [](NavigationData& d) { return dynamic_cast<DrawingTarget<Worksheet>*>(&d) != nullptr; }},
        {ModelItem, 1, [](NavigationData& d) { return dynamic_cast<DrawingTarget<Model>*>(&d) != nullptr; }},
        {FolderA, 2, [](NavigationData& d) { return typeid(d) == typeid(NavigationFolder); }},
        {PlanViewItem, 2, [](NavigationData& d) { return dynamic_cast<PlanView*>(&d) != nullptr; }},
        {Subset, 4, [](NavigationData& d) { return dynamic_cast<LayoutSubset*>(&d) != nullptr; }},
        {Masters, 4, [](NavigationData& d) { return dynamic_cast<MasterBook*>(&d) != nullptr; }},
        {MasterItem, 4, [](NavigationData& d) { return dynamic_cast<MasterLayout*>(&d) != nullptr; }},
        {PubFolder1, 5, [](NavigationData& d) { return dynamic_cast<PublisherFolder*>(&d) != nullptr; }},
        {PubItem3, 5, [](NavigationData& d) { return dynamic_cast<PublisherTarget*>(&d) != nullptr; }},
    };
    for (const Case& c : cases) {
        const Navigator::Node node = nav.getNode(NavigationKey(c.guid, c.map));
        // Stops the test at an invalid node, as data() would throw on an empty one before the
        // message could name the entry.
        ASSERT_TRUE(node.isValid()) << hostapi::guidToText(c.guid);
        EXPECT_TRUE(c.is(node.data())) << hostapi::guidToText(c.guid);
    }
    // The current user's views fit no class.
    EXPECT_FALSE(nav.getNode(NavigationKey(hostapi::Guid{0x3000, 1}, 3)).isValid());
    EXPECT_FALSE(nav.getNode(NavigationKey(hostapi::Guid{0x9999, 1}, 1)).isValid());
}

TEST_F(NavigatorTest, ItemNamesAndRecords) {
    Navigator& nav = navigator();
    const Navigator::Node folder = nav.getNode(NavigationKey(FolderB, 2));
    // A cast to a reference throws when the class doesn't fit, so the lines below can't run with a
    // null pointer. The node is held in a variable because item refers to its data.
    NavigationItem& item = dynamic_cast<NavigationItem&>(folder.data());
    // The setter cuts the 130 characters to 128, and a name set this way counts as a custom one.
    item.setName(String(std::string(130, 'x').c_str()));
    EXPECT_EQ(item.getName().getLength(), 128);
    EXPECT_TRUE(item.hasCustomName());

    // 127 ASCII bytes, then a two-byte character across byte 128: read back without it.
    const std::string longName = std::string(127, 'a') + "\xC3\xA9" + "tail";
    standin::setNavigatorText(tree().entries[FolderA].item.name, longName);
    EXPECT_EQ(String(nav.getNode(NavigationKey(FolderA, 2)).data().getName()), String(std::string(127, 'a').c_str()));

    const Navigator::iterator views = nav.beginView(2, 0);
    NavigationMap& map = dynamic_cast<NavigationMap&>(views->data());
    map.setName(String("Renamed views"));
    EXPECT_EQ(String(map.getName()), String("Renamed views"));
    EXPECT_TRUE(map.getId().isEmpty());

    hostapi::NavigatorItem other = tree().entries[SectionView].item; // another item type
    standin::setNavigatorText(other.name, "Other");
    // readRecord ignores a record of another item type, so the view's record leaves the 128
    // characters in place. The folder's own record, read next, does replace the name.
    item.readRecord(other);
    EXPECT_EQ(item.getName().getLength(), 128);
    hostapi::NavigatorItem newer = tree().entries[FolderB].item;
    standin::setNavigatorText(newer.name, "Newer");
    item.readRecord(newer);
    EXPECT_EQ(String(item.getName()), String("Newer"));
    hostapi::NavigatorItem out;
    item.writeRecord(out);
    // The record starts blank, so the 2 comes from the item, which was fetched from map 2.
    EXPECT_EQ(out.mapId, 2);
}

TEST_F(NavigatorTest, TargetsAndSubsets) {
    Navigator& nav = navigator();
    const Navigator::Node planNode = nav.getNode(NavigationKey(Storey2, 1));
    auto* plan = dynamic_cast<DrawingTarget<Plan>*>(&planNode.data());
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(plan->getStorey(), nullptr);
    EXPECT_EQ(plan->getStorey()->getIndex().index, 2);
    const std::unique_ptr<DrawingTarget<Plan>> planCopy(plan->clone());
    EXPECT_EQ(typeid(*planCopy), typeid(DrawingTarget<Plan>));
    const Navigator::Node sectionNode = nav.getNode(NavigationKey(SectionItemB, 1));
    auto* section = dynamic_cast<DrawingTarget<Section>*>(&sectionNode.data());
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->getStorey(), nullptr); // though its record holds floor 1
    ASSERT_NE(section->getTypedDrawing(), nullptr);
    // The target hands out the project's own section object and not a second one for the same
    // database.
    EXPECT_EQ(section->getTypedDrawing(), project().getDrawing(DrawingLink(hostapi::dbkind::Section, SectionB)));
    // A target of another drawing class caches nothing: a model target over a section link.
    hostapi::NavigatorItem wrong = tree().entries[ModelItem].item;
    wrong.dbKind = hostapi::dbkind::Section;
    wrong.dbGuid = SectionA;
    DrawingTarget<Model> mismatch(wrong);
    EXPECT_EQ(mismatch.getTypedDrawing(), nullptr);
    EXPECT_NE(mismatch.getDrawing(), nullptr);

    LayoutSubset made(String("New subset"));
    std::unique_ptr<LayoutSubset> copy(made.clone());
    hostapi::SubSet record;
    copy->getSubset(record);
    EXPECT_EQ(record.startAt, 1); // the host's defaults
    record.startAt = 9;
    // A cloned subset shares its settings with the original: the 9 set through the copy is read
    // back from made. This differs from a copied iterator, whose data is separate.
    copy->setSubset(record);
    hostapi::SubSet seen;
    made.getSubset(seen);
    EXPECT_EQ(seen.startAt, 9);
    EXPECT_EQ(String(seen.name, unsigned(-1)), String("New subset"));

    LayoutTarget target(String("Sheet"), String("S1"));
    target.setLink(DrawingLink(hostapi::dbkind::Section, SectionA));
    // The target accepts layout links alone. The section link leaves the kind at 0, whereas the
    // layout link below puts its Guid into the record.
    EXPECT_EQ(target.getLink().kind, 0);
    target.setLink(DrawingLink(hostapi::dbkind::Layout, LayoutA));
    EXPECT_EQ(target.getRecord().dbGuid, LayoutA);

    EXPECT_TRUE(nav.getNode(NavigationKey(SectionItemA, 1)).data().open());
    // The request names the navigator entry, SectionItemA, and not the section database behind it.
    EXPECT_EQ(host.log().find("request", "GOVW").back().args, "automation " + hostapi::guidToText(SectionItemA));
}

} // namespace
} // namespace kestrova::testing
