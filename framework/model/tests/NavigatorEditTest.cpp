// Editing the navigator, saved views with their settings, and publishing, over the stand-in's navigator.
#include <gtest/gtest.h>

#include <memory>

#include "NavigatorFixture.h"
#include "Src/Environment/Directory.h"
#include "geometry/Matrix4x4.h"
#include "model/LayerCombination.h"
#include "model/Views.h"

namespace kestrova::testing {
namespace {

// Drives folder, placement, view, layout, erase and publish calls of the navigator against the
// host tree that the base fixture builds. Calls that change something reach the host as requests
// with four-letter codes, so the tests check both the returned iterator and what the host's tree
// or request log then holds. A refusal is armed with failOnce just before the call it should hit.
// Places are passed as two iterators, the sibling to follow and then the parent, with end()
// meaning none. The second fixture gives the section view settings of its own and reads them back
// through View objects.
class NavigatorEditTest : public NavigatorFixture {
protected:
    // A key that is not in the map gives end(), so a caller may dereference the result only for an
    // entry known to exist.
    Navigator::iterator at(hostapi::Guid guid, std::int32_t map) {
        const Navigator::Node node = navigator().getNode(NavigationKey(guid, map));
        return node.isValid() ? Navigator::iterator(node, 0) : navigator().end();
    }
    // Reads the host's tree rather than the navigator, so the order checked is the one the host
    // keeps and not a cached one.
    std::vector<std::string> childNames(hostapi::Guid parent) {
        std::vector<std::string> names;
        for (const hostapi::Guid& child : tree().entries[parent].children)
            names.push_back(standin::navigatorText(tree().entries[child].item.name));
        return names;
    }
    // At least one request with this code must have been logged before, since back() on an empty
    // result is undefined.
    std::string lastArgs(const char* code) { return host.log().find("request", code).back().args; }
};

// Map 2 is the view map. Without the create flag a missing path gives end() and sends no request.
TEST_F(NavigatorEditTest, FindFolderCreatesWhatIsMissing) {
    Navigator& nav = navigator();
    EXPECT_TRUE(nav.findFolder(String("A/B"), 2, String("/"), false).atEnd());
    EXPECT_EQ(calls("NHNV"), 0u);

    // A exists and only B below it is missing, so a single NHNV is sent and B lands behind "Cut".
    // The folder B directly under the root does not count as a match for "A/B".
    Navigator::iterator b = nav.findFolder(String("A/B"), 2, String("/"), true);
    ASSERT_FALSE(b.atEnd());
    EXPECT_EQ(String(b->data().getName()), String("B"));
    EXPECT_EQ(childNames(FolderA), (std::vector<std::string>{"Cut", "B"}));
    EXPECT_EQ(guidOf(*b), tree().entries[FolderA].children.back());
    // Found again without a new entry.
    EXPECT_EQ(guidOf(*nav.findFolder(String("A/B"), 2, String("/"), true)), guidOf(*b));
    EXPECT_EQ(calls("NHNV"), 1u);

    // Neither part exists here: X is appended to the root's children first, then Y is made inside
    // it.
    Navigator::iterator y = nav.findFolder(String("X/Y"), 2, String("/"), true);
    ASSERT_FALSE(y.atEnd());
    EXPECT_EQ(childNames(ViewRoot), (std::vector<std::string>{"A", "B", "Ground plan", "X"}));
    const hostapi::Guid x = tree().entries[ViewRoot].children.back();
    EXPECT_EQ(childNames(x), (std::vector<std::string>{"Y"}));

    // Asking for creation does not help in the project map (1) or among the publisher sets (5),
    // even though a set named "Set 1" exists. In the view map an empty path means the root itself.
    EXPECT_TRUE(nav.findFolder(String("A"), 1, String("/"), true).atEnd());
    EXPECT_EQ(guidOf(*nav.findFolder(String(), 2, String("/"), true)), ViewRoot);
    EXPECT_TRUE(nav.findFolder(String("Set 1"), 5, String("/"), true).atEnd());
}

TEST_F(NavigatorEditTest, CreateFolderNeedsAPlaceAndMakesSubsetsInTheLayoutBook) {
    Navigator& nav = navigator();
    // The log length is compared instead of one request code, which shows that a call with neither
    // sibling nor parent is turned down before anything at all reaches the host.
    const std::size_t before = host.log().entries().size();
    EXPECT_TRUE(nav.createFolder(String("Lost"), nav.end(), nav.end(), 0).atEnd());
    EXPECT_EQ(host.log().entries().size(), before);

    Navigator::iterator subset = nav.createFolder(String("Details"), nav.end(), at(Subset, 4), 0);
    ASSERT_FALSE(subset.atEnd());
    EXPECT_NE(dynamic_cast<LayoutSubset*>(&subset->data()), nullptr);
    EXPECT_EQ(childNames(Subset), (std::vector<std::string>{"Plans", "Sections", "Details"}));

    // A refused request has two signs: the returned iterator is at its end and the host's code is
    // kept as the last error.
    host.injector().failOnce("request", "CRSS", hostapi::err::General);
    EXPECT_TRUE(nav.createFolder(String("Refused"), nav.end(), at(Subset, 4), 0).atEnd());
    EXPECT_EQ(nav.getLastError(), int(hostapi::err::General));
}

// With a parent but no sibling the item goes behind the parent's last child. Folder B is empty, so
// the request names no predecessor; folder A already holds the section view, so the request names
// that one. With neither given, placeItem throws.
TEST_F(NavigatorEditTest, PlaceItemFirstChildOrAfterTheLastOne) {
    Navigator& nav = navigator();
    EXPECT_TRUE(nav.placeItem(nav.beginView(2, 1), *at(PlanViewItem, 2), nav.end(), at(FolderB, 2)));
    EXPECT_EQ(lastArgs("SNIP").find(" after "), std::string::npos);
    EXPECT_EQ(tree().entries[FolderB].children, std::vector<hostapi::Guid>{PlanViewItem});

    nav.moveItem(at(FolderB, 2), nav.end(), at(FolderA, 2));
    EXPECT_NE(lastArgs("SNIP").find(" after " + hostapi::guidToText(SectionView)), std::string::npos);
    EXPECT_EQ(tree().entries[FolderA].children, (std::vector<hostapi::Guid>{SectionView, FolderB}));
    EXPECT_THROW(nav.placeItem(nav.beginView(2, 1), *at(FolderA, 2), nav.end(), nav.end()), std::out_of_range);
}

// Folder A is offered three parents: itself, its child "Cut" and the grandchild "Deep". Accepting
// one of them would make a cycle in the parent links.
TEST_F(NavigatorEditTest, PlaceItemUnderItsOwnSubtreeIsRefused) {
    Navigator& nav = navigator();
    const hostapi::Guid deep{0x2000, 9};
    item(SectionView, deep, 24, "Deep");
    // Copied after "Deep" has been added, so the child lists compared below already include it.
    const auto before = tree().entries;
    for (const hostapi::Guid parent : {FolderA, SectionView, deep}) {
        SCOPED_TRACE(hostapi::guidToText(parent));
        EXPECT_FALSE(nav.placeItem(nav.beginView(2, 1), *at(FolderA, 2), nav.end(), at(parent, 2)));
        // The request is sent and the host's answer is the refusal; the navigator passes the
        // result on as false.
        EXPECT_EQ(host.log().find("request", "SNIP").back().answer, hostapi::err::General);
        EXPECT_EQ(tree().entries.at(FolderA).parent, ViewRoot);
        EXPECT_EQ(tree().entries.at(ViewRoot).children, before.at(ViewRoot).children);
        EXPECT_EQ(tree().entries.at(parent).children, before.at(parent).children);
    }
    // A walk of the view map still ends.
    EXPECT_EQ(String(nav.getNode(NavigationKey(deep, 2)).getPath(String("/"))), String("Views/A/Cut"));
}

TEST_F(NavigatorEditTest, CreateViewRebuildsTheTemplateForTheDrawing) {
    Navigator& nav = navigator();
    View* view = dynamic_cast<View*>(at(PlanViewItem, 2)->data().clone());
    ASSERT_NE(view, nullptr);
    // The clone stands for a new view only once its guid is gone; its settings stay with it, which
    // is why the value 7 can turn up in the new entry.
    view->clearGuid();
    Navigator::iterator made =
        nav.createView(view, DrawingLink(hostapi::dbkind::Section, SectionB), nav.end(), at(FolderA, 2));
    ASSERT_FALSE(made.atEnd());
    // An object cannot change its class, so createView has put another object into the caller's
    // pointer. The plan view became a section view to fit the link; pointers or references taken
    // before the call must not be used for the new view.
    EXPECT_EQ(typeid(*view), typeid(DrawingView<Section>));
    EXPECT_EQ(view->getType(), 3);
    EXPECT_EQ(Guid(view->getRecord().dbGuid), Guid(SectionB));
    EXPECT_FALSE(view->getKey().guid.isNull());
    EXPECT_EQ(tree().entries[FolderA].children.back(), view->getKey().guid.getRecord());
    EXPECT_EQ(tree().entries[view->getKey().guid.getRecord()].settings.value, 7); // the template's settings
    delete view;
}

// When NHNV is refused with BadFileName, createView goes on with CHNV. The clone still carries the
// name and id of the plan view, so the change lands on that existing entry, and the last error is
// 0 because the second way worked.
TEST_F(NavigatorEditTest, CreateViewFallsBackToChangingTheEntry) {
    Navigator& nav = navigator();
    View* view = dynamic_cast<View*>(at(PlanViewItem, 2)->data().clone());
    view->clearGuid();
    host.injector().failOnce("request", "NHNV", hostapi::err::BadFileName);
    Navigator::iterator made = nav.createView(view, DrawingLink(), nav.end(), nav.end());
    ASSERT_FALSE(made.atEnd());
    EXPECT_EQ(calls("CHNV"), 1u);
    EXPECT_EQ(view->getKey().guid.getRecord(), PlanViewItem); // the entry of the same name and id
    EXPECT_EQ(nav.getLastError(), 0);
    delete view;

    // A new view that no entry matches by name and id: the change makes the entry.
    Drawing* section = project().getDrawing(DrawingLink(hostapi::dbkind::Section, SectionA));
    View* fresh = new DrawingView<Section>(*section, String("Fresh"), String("F1"), 0, nullptr);
    host.injector().failOnce("request", "NHNV", hostapi::err::BadFileName);
    // No sibling or parent is given, and the new entry ends up as the last child of the view map's
    // root.
    ASSERT_FALSE(nav.createView(fresh, DrawingLink(), nav.end(), nav.end()).atEnd());
    EXPECT_FALSE(fresh->getKey().guid.isNull());
    EXPECT_EQ(tree().entries[ViewRoot].children.back(), fresh->getKey().guid.getRecord());
    delete fresh;

    View* none = nullptr;
    EXPECT_TRUE(nav.createView(none, DrawingLink(), nav.end(), nav.end()).atEnd());
}

TEST_F(NavigatorEditTest, UpdateViewHandsTheSettingsBack) {
    Navigator& nav = navigator();
    // The iterator is kept in a variable because the view reference below points into its data.
    const Navigator::iterator it = at(PlanViewItem, 2);
    View& view = dynamic_cast<View&>(it->data());
    view.setSettingValue(11);
    Navigator::iterator updated = nav.updateView(view);
    EXPECT_FALSE(updated.atEnd());
    EXPECT_EQ(tree().entries[PlanViewItem].settings.value, 11);
    host.injector().failOnce("request", "CHNV", hostapi::err::General);
    // Unlike the create calls, a refused update still returns a usable iterator, so only
    // getLastError tells that the host said no.
    EXPECT_FALSE(nav.updateView(view).atEnd());
    EXPECT_EQ(nav.getLastError(), int(hostapi::err::General));
}

TEST_F(NavigatorEditTest, CreateLayoutPlacesItsItemAfterALayout) {
    Navigator& nav = navigator();
    LayoutTarget target(String("Elevations"), String("E1"));
    Navigator::iterator made = nav.createLayout(target, nullptr, at(LayoutItemA, 4), nav.end());
    // Without a master and without a link there is none to take.
    EXPECT_TRUE(made.atEnd());

    auto* master = dynamic_cast<Layout*>(project().getDrawing(DrawingLink(hostapi::dbkind::MasterLayout, MasterGuid)));
    ASSERT_NE(master, nullptr);
    made = nav.createLayout(target, master, at(LayoutItemA, 4), nav.end());
    ASSERT_FALSE(made.atEnd());
    // One NDAT after two calls: the attempt without a master ended before a request was sent.
    EXPECT_EQ(calls("NDAT"), 1u);
    // The given sibling is "Plans", so the new layout goes directly behind it and before
    // "Sections", not to the end of the subset.
    EXPECT_EQ(childNames(Subset), (std::vector<std::string>{"Plans", "Elevations", "Sections"}));
    EXPECT_EQ(target.getKey().guid, made->data().getKey().guid);
    EXPECT_EQ(target.getLink().kind, hostapi::dbkind::Layout);
}

// What erasing does depends on the entry: a view goes out as CHNV and its entry stays in the tree,
// a layout goes out as DDAT and its entry disappears.
TEST_F(NavigatorEditTest, EraseAdvancesAndHandsTheEntryToTheHost) {
    Navigator& nav = navigator();
    Navigator::iterator view(nav.getNode(NavigationKey(PlanViewItem, 2)), 1);
    EXPECT_TRUE(nav.erase(view) == nav.end());
    EXPECT_EQ(calls("CHNV"), 1u);
    EXPECT_EQ(tree().entries.count(PlanViewItem), 1u); // changed, not removed

    Navigator::iterator layout(nav.getNode(NavigationKey(LayoutItemB, 4)), 1);
    // The result is end() although the masters folder still follows this subset in the layout
    // book.
    EXPECT_TRUE(nav.erase(layout) == nav.end());
    EXPECT_EQ(calls("DDAT"), 1u);
    EXPECT_EQ(tree().entries.count(LayoutItemB), 0u);
    EXPECT_THROW(nav.erase(nav.end()), std::out_of_range);
}

// Views.

class ViewSettingsTest : public NavigatorFixture {
protected:
    // The base must run first, since it adds the section view entry whose settings are filled
    // here. The combination name matches nothing on purpose, and the own-layers flag is left
    // unset, so the two statuses are present but not in force.
    void SetUp() override {
        NavigatorFixture::SetUp();
        standin::NavigatorViewSettings& s = tree().entries[SectionView].settings;
        s.layerStatuses = {{1, 0x1, 0}, {5, 0x2, 0}};
        s.layerCombination = "No such combination";
        s.renovationFilter = {0xF117, 1};
        s.matrix.tmx[3] = 2.5;
    }
    // Members are destroyed only after TearDown has returned, so without the reset the last view
    // would outlive the base fixture's teardown.
    void TearDown() override {
        node.reset(); // the view frees its settings through the host
        NavigatorFixture::TearDown();
    }
    // Fetches the node anew, so a changed entry or an armed GNVI failure shows up in the view
    // returned. An entry that is not a view makes the cast throw.
    View& view(hostapi::Guid guid) {
        node = navigator().getNode(NavigationKey(guid, 2));
        return dynamic_cast<View&>(node.data());
    }
    // Keeps the view behind the last returned reference alive. The next call to view() replaces
    // it, so finish with one view before asking for another.
    Navigator::Node node;
};

// The argument allows falling back to the project's current layers. Without own layers and with an
// unknown combination, false gives null and true gives the project's map. The caller owns the
// returned map.
TEST_F(ViewSettingsTest, LayerMapFollowsTheOwnLayerFlag) {
    View& cut = view(SectionView);
    EXPECT_EQ(cut.getLayerMap(false), nullptr);
    std::unique_ptr<LayerMap> current(cut.getLayerMap(true));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getCount(), 1); // the project's one layer, not the statuses

    // With the flag set the stored statuses are used, so the count is 2 and no fallback is needed.
    tree().entries[SectionView].settings.ownLayers = true;
    View& own = view(SectionView);
    EXPECT_EQ(own.getLayerCombination(), nullptr);
    std::unique_ptr<LayerMap> statuses(own.getLayerMap(false));
    ASSERT_NE(statuses, nullptr);
    EXPECT_EQ(statuses->getCount(), 2);
}

TEST_F(ViewSettingsTest, SettingsValuesAndTheirEmptyAnswers) {
    View& cut = view(SectionView);
    EXPECT_TRUE(cut.hasSettings());
    EXPECT_EQ(cut.getRenovationFilter(), Guid(hostapi::Guid{0xF117, 1}));
    // Row 0, column 3 is the element at index 3 of the flat array, the one SetUp filled with 2.5.
    EXPECT_DOUBLE_EQ(cut.getTransformation()(0, 3), 2.5);
    EXPECT_EQ(cut.getStorey(), nullptr); // a section view, though its record holds floor 2

    View& folderless = view(PlanViewItem);
    ASSERT_NE(folderless.getStorey(), nullptr);
    EXPECT_EQ(folderless.getStorey()->getIndex().index, 1);

    host.injector().failOnce("request", "GNVI", hostapi::err::General);
    View& refused = view(SectionView);
    EXPECT_FALSE(refused.hasSettings());
    // Without settings even the permitted fallback to the current layers gives null.
    EXPECT_EQ(refused.getLayerMap(true), nullptr);
    EXPECT_TRUE(refused.getTransformation() == Matrix4x4());
    EXPECT_TRUE(refused.getRenovationFilter().isNull());
    EXPECT_EQ(refused.getSettingValue(), 0);
}

// Setting 42 on the copy shows in the original, so a clone is no independent draft of the
// settings. One GNVI serves both.
TEST_F(ViewSettingsTest, PlanViewCloneSharesTheSettings) {
    View& plan = view(PlanViewItem);
    std::unique_ptr<View> copy(plan.clone());
    EXPECT_EQ(typeid(*copy), typeid(DrawingView<Plan>));
    copy->setSettingValue(42);
    EXPECT_EQ(plan.getSettingValue(), 42);
    EXPECT_EQ(calls("GNVI"), 1u);
}

// Settings are fetched from the host by the view's guid, so they must be read before it is
// cleared; the value 7 would be out of reach afterwards.
TEST_F(ViewSettingsTest, ClearGuidReadsTheSettingsFirst) {
    View& plan = view(PlanViewItem);
    plan.clearGuid();
    EXPECT_EQ(calls("GNVI"), 1u);
    EXPECT_TRUE(plan.getKey().guid.isNull());
    EXPECT_EQ(plan.getSettingValue(), 7);

    // Only one request is armed to fail, yet the view stays without settings, and the guid is
    // cleared in both key and record all the same.
    host.injector().failOnce("request", "GNVI", hostapi::err::General);
    View& refused = view(SectionView);
    refused.clearGuid();
    EXPECT_TRUE(refused.getKey().guid.isNull());
    EXPECT_TRUE(refused.getRecord().guid.isNull());
    EXPECT_FALSE(refused.hasSettings());
}

TEST_F(ViewSettingsTest, NewViewOfADrawing) {
    Drawing* section = project().getDrawing(DrawingLink(hostapi::dbkind::Section, SectionA));
    ASSERT_NE(section, nullptr);
    // Settings of a new view are built from the arguments without asking the host. The empty id
    // counts as not custom, while the given name does.
    DrawingView<Section> fresh(*section, String("New"), String(), 3, nullptr);
    EXPECT_EQ(fresh.getSettingValue(), 3);
    EXPECT_TRUE(fresh.getSettings()->record.valueSet);
    EXPECT_TRUE(fresh.hasCustomName());
    EXPECT_FALSE(fresh.hasCustomId());
    EXPECT_EQ(fresh.getType(), 3);
    EXPECT_EQ(calls("GNVI"), 0u);
}

// Publishing.

TEST_F(NavigatorEditTest, PublishingSetsFoldersAndItems) {
    Navigator& nav = navigator();
    // A set publishes the items of its folders as one list in tree order; the folders themselves
    // are not named in the request.
    const Navigator::iterator first = nav.beginView(5, 0);
    auto& set = dynamic_cast<PublisherMap&>(first->data());
    EXPECT_TRUE(set.publish(nullptr));
    const std::string items =
        hostapi::guidToText(PubItem1) + " " + hostapi::guidToText(PubItem2) + " " + hostapi::guidToText(PubItem3);
    EXPECT_EQ(tree().published.back(), hostapi::guidToText(SetRoot1) + " " + items);

    // A single item is published under the root of the set it belongs to, here the second one.
    const Navigator::iterator item = at(PubItem4, 5);
    EXPECT_TRUE(dynamic_cast<PublisherTarget&>(item->data()).publish(nullptr));
    EXPECT_EQ(tree().published.back(), hostapi::guidToText(SetRoot2) + " " + hostapi::guidToText(PubItem4));

    const Directory destination(String("/tmp/out/"), false);
    // A folder sends only its own items, so PubItem3 alone goes out, still under the first set's
    // root.
    const Navigator::iterator folder = at(PubFolder2, 5);
    EXPECT_TRUE(dynamic_cast<PublisherFolder&>(folder->data()).publish(const_cast<Directory*>(&destination)));
    EXPECT_EQ(tree().published.back(), hostapi::guidToText(SetRoot1) + " to " +
                                           std::string(destination.getLocation().getText()) + " " +
                                           hostapi::guidToText(PubItem3));

    // An item whose parent cannot be read is taken as its own set, which the host refuses.
    hostapi::NavigatorItem stray;
    stray.guid = {0x5000, 9};
    stray.itemType = 14;
    tree().addItem(hostapi::Guid{0x7005, 9}, stray);
    EXPECT_FALSE(PublisherTarget(stray).publish(nullptr));

    tree().addMap(5, "Empty", hostapi::Guid{0x7005, 3});
    const std::size_t before = calls("PUBL");
    // The index counts from 0 among the maps of kind 5, so 2 is the set just added after the
    // fixture's two. With no items, publish returns false without sending PUBL.
    PublisherMap empty(*tree().findMap(5, 2));
    EXPECT_FALSE(empty.publish(nullptr));
    EXPECT_EQ(calls("PUBL"), before);
}

} // namespace
} // namespace kestrova::testing
