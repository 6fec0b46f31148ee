// The stand-in's tree views, radio groups, real edits and user-control choosers on their own.
#include <gtest/gtest.h>

#include "hostapi/DialogResource.h"
#include "standin/DialogManager.h"

namespace {

namespace dgtree = hostapi::dgtree;

hostapi::DialogItem itemOf(std::int16_t id, std::int32_t kind) {
    hostapi::DialogItem item;
    item.id = id;
    item.kind = kind;
    return item;
}

class DialogItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto radio = itemOf(5, hostapi::dgitem::RadioButton);
        radio.radioGroup = 2;
        auto real = itemOf(6, hostapi::dgitem::RealEdit);
        real.minValue = 0;
        real.maxValue = 10;
        dialogs.defineDialog(100,
                             {itemOf(3, hostapi::dgitem::TreeView), itemOf(4, hostapi::dgitem::UserItem), radio, real});
        dialogs.openPanel(100, nullptr, panel);
    }
    std::int32_t insert(std::int32_t parent, std::int32_t position) {
        return dialogs.insertTreeItem(panel, 3, parent, position);
    }
    std::vector<std::int32_t> order() {
        std::vector<std::int32_t> out;
        for (std::int32_t i = dialogs.getTreeItem(panel, 3, 0, dgtree::LastItem), n = 0; i != -1 && n < 100; ++n) {
            out.insert(out.begin(), i);
            i = dialogs.getTreeItem(panel, 3, i, dgtree::PreviousItem);
        }
        return out;
    }

    standin::DialogManager dialogs;
    std::int16_t panel = 0;
};

} // namespace

TEST_F(DialogItemsTest, TreeInsertPositionsRelationsAndRefusals) {
    const std::int32_t root = insert(0, 0);
    const std::int32_t b = insert(root, dgtree::Last);
    const std::int32_t a = insert(root, dgtree::First);
    const std::int32_t a1 = insert(a, dgtree::Last);
    const std::int32_t ab = insert(root, a); // after a
    EXPECT_EQ(order(), (std::vector<std::int32_t>{root, a, a1, ab, b}));
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, a, dgtree::NextSibling), ab);
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, a, dgtree::PreviousSibling), -1);
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, root, dgtree::Parent), 0);
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, a1, dgtree::Parent), a);
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, a, dgtree::FirstChild), a1);
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, a1, dgtree::NextItem), ab);
    // Refused: an unknown parent or sibling, a sibling of another parent, a position of 0 below the top,
    // an item that is no tree view.
    EXPECT_EQ(insert(99, dgtree::Last), -1);
    EXPECT_EQ(insert(root, 99), -1);
    EXPECT_EQ(insert(a, b), -1);
    EXPECT_EQ(insert(a, 0), -1);
    EXPECT_EQ(dialogs.insertTreeItem(panel, 4, 0, 0), -1);
    // Selection: from an item onwards in the host's order, inclusive.
    dialogs.selectTreeItem(panel, 3, a1, true);
    dialogs.selectTreeItem(panel, 3, b, true);
    EXPECT_EQ(dialogs.getSelectedTreeItem(panel, 3, 0), a1);
    EXPECT_EQ(dialogs.getSelectedTreeItem(panel, 3, a1), a1);
    EXPECT_EQ(dialogs.getSelectedTreeItem(panel, 3, ab), b);
    // Deleting an item deletes its subtree.
    EXPECT_EQ(dialogs.deleteTreeItem(panel, 3, a), 0);
    EXPECT_EQ(order(), (std::vector<std::int32_t>{root, ab, b}));
    EXPECT_EQ(dialogs.getTreeSelectionCount(panel, 3), 1);
    EXPECT_NE(dialogs.deleteTreeItem(panel, 3, a1), 0);
}

TEST_F(DialogItemsTest, RadioGroupsRealLimitsAndChoosers) {
    EXPECT_EQ(dialogs.getCheckedRadio(panel, 2), 0);
    dialogs.setItemValue(panel, 5, 1);
    EXPECT_EQ(dialogs.getCheckedRadio(panel, 2), 5);
    EXPECT_EQ(dialogs.getCheckedRadio(panel, 1), 0);
    dialogs.setItemValue(panel, 6, 12.5);
    EXPECT_EQ(dialogs.item(panel, 6)->value, 10);
    hostapi::UserControlRecord chooser{15, panel, 4};
    EXPECT_EQ(dialogs.registerUserControl(&chooser), 0);
    EXPECT_EQ(dialogs.item(panel, 4)->attributeList, 15);
    hostapi::UserControlRecord wrong{15, panel, 6};
    EXPECT_NE(dialogs.registerUserControl(&wrong), 0);
    EXPECT_NE(dialogs.registerUserControl(nullptr), 0);
}

TEST(DialogResource, RadioGroupsAndRealLimitsTravelInTheCompiledForm) {
    hostapi::DialogTemplate t;
    auto radio = itemOf(5, hostapi::dgitem::RadioButton);
    radio.radioGroup = 3;
    auto real = itemOf(6, hostapi::dgitem::RealEdit);
    real.minValue = -0.25;
    real.maxValue = 1e6;
    t.items = {radio, real};
    const auto bytes = hostapi::dialogresource::encode(t);
    const auto back = hostapi::dialogresource::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->items.at(0).radioGroup, 3);
    EXPECT_EQ(back->items.at(0).maxLength, 0);
    EXPECT_EQ(back->items.at(1).minValue, -0.25);
    EXPECT_EQ(back->items.at(1).maxValue, 1e6);
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(hostapi::dialogresource::decode(bytes.data(), n)) << n;
}
