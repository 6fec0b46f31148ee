// The stand-in's tree views, radio groups, real edits and user-control choosers on their own, and the
// snapshot's drawing of tree items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "hostapi/DialogResource.h"
#include "hostapi/Resources.h"
#include "standin/DialogManager.h"
#include "standin/ImageLibrary.h"
#include "standin/NativeContext.h"

namespace {

namespace dgtree = hostapi::dgtree;

// Works a dialog manager directly, without a host or an add-on: items built by this helper go into
// a dialog definition, the dialog is opened, and the manager's calls change the items and read
// them back. The DialogItemsTest fixture opens one panel with a tree view, a user item, a radio
// button and a real edit, and its helpers insert into the tree and list it in order. The resource
// test only encodes and decodes a template. The snapshot tests set up managers of their own and
// look at pixels or at the recorded drawing calls.
hostapi::DialogItem itemOf(std::int16_t id, std::int32_t kind) {
    hostapi::DialogItem item;
    item.id = id;
    item.kind = kind;
    return item;
}

class DialogItemsTest : public ::testing::Test {
protected:
    // The dialog must be defined under its number before openPanel can use it. openPanel writes
    // the panel's number into panel, which every later call needs. Items are named by id: 3 the
    // tree, 4 the user item, 5 the radio button in group 2, 6 the real edit limited to 0 to 10.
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
    // Returns the new item's id, or -1 when the manager refuses. The position is First, Last or
    // the id of the sibling to go after.
    std::int32_t insert(std::int32_t parent, std::int32_t position) {
        return dialogs.insertTreeItem(panel, 3, parent, position);
    }
    // Walks backwards from the last item and puts each one in front, so the result reads from top
    // to bottom, children after their parent. The limit of 100 steps ends the walk if the links
    // ever form a ring; a larger tree would need a higher limit.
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
    // Parent 0 with position 0 puts an item at the top level. Below an item, 0 is refused.
    const std::int32_t root = insert(0, 0);
    const std::int32_t b = insert(root, dgtree::Last);
    const std::int32_t a = insert(root, dgtree::First);
    const std::int32_t a1 = insert(a, dgtree::Last);
    // Goes after a and also after a's child: a1 lies under a, so the order is root, a, a1, ab, b,
    // and the item following a1 is ab.
    const std::int32_t ab = insert(root, a); // after a
    EXPECT_EQ(order(), (std::vector<std::int32_t>{root, a, a1, ab, b}));
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, a, dgtree::NextSibling), ab);
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, a, dgtree::PreviousSibling), -1);
    // A top-level item has parent 0, while a missing sibling gives -1. The two must not be mixed
    // up, since -1 also stands for an unknown item.
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, root, dgtree::Parent), 0);
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, a1, dgtree::Parent), a);
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, a, dgtree::FirstChild), a1);
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, a1, dgtree::NextItem), ab);
    // Refused: an unknown parent or sibling, a sibling of another parent, a position of 0 below the top,
    // an item that is no tree view.
    EXPECT_EQ(insert(99, dgtree::Last), -1);
    EXPECT_EQ(insert(root, 99), -1);
    // b exists, but as a child of root, so it cannot give a place under a.
    EXPECT_EQ(insert(a, b), -1);
    EXPECT_EQ(insert(a, 0), -1);
    EXPECT_EQ(dialogs.insertTreeItem(panel, 4, 0, 0), -1);
    // Selection: from an item onwards in the host's order, inclusive.
    dialogs.selectTreeItem(panel, 3, a1, true);
    dialogs.selectTreeItem(panel, 3, b, true);
    // Starting at 0 searches from the beginning. Starting at a1 finds a1 itself, and starting at
    // ab passes over a1 and finds b.
    EXPECT_EQ(dialogs.getSelectedTreeItem(panel, 3, 0), a1);
    EXPECT_EQ(dialogs.getSelectedTreeItem(panel, 3, a1), a1);
    EXPECT_EQ(dialogs.getSelectedTreeItem(panel, 3, ab), b);
    // Deleting an item deletes its subtree.
    EXPECT_EQ(dialogs.deleteTreeItem(panel, 3, a), 0);
    EXPECT_EQ(order(), (std::vector<std::int32_t>{root, ab, b}));
    // a1 was selected and went with its parent, so of the two selected items b alone is counted.
    EXPECT_EQ(dialogs.getTreeSelectionCount(panel, 3), 1);
    EXPECT_NE(dialogs.deleteTreeItem(panel, 3, a1), 0);
}

// Items deleted in numbers (the storage then packs the ones left) and the tree emptied and filled again:
// every item left keeps its text, parent, siblings, place and selection, deleted ones are unknown, and
// ids keep growing.
TEST_F(DialogItemsTest, TreeItemsKeepTheirAnswersAsMostAreDeletedAndTheTreeIsRefilled) {
    const std::int32_t root = insert(0, 0);
    std::vector<std::int32_t> kept;
    std::vector<std::int32_t> deleted;
    // With the root this makes 121 items. The children with n % 5 == 2 are kept, which is 2, 7 up
    // to 57, 12 of 60; the other 48 go together with their grandchildren.
    for (int n = 0; n < 60; ++n) {
        const std::int32_t child = insert(root, dgtree::Last);
        const std::int32_t grandchild = insert(child, dgtree::Last);
        dialogs.setTreeItemText(panel, 3, child, "c" + std::to_string(n));
        dialogs.setTreeItemText(panel, 3, grandchild, "g" + std::to_string(n));
        (n % 5 == 2 ? kept : deleted).push_back(child);
    }
    // Walking the siblings once first leaves each item's sibling place, which the deletions make stale.
    for (std::int32_t i = dialogs.getTreeItem(panel, 3, root, dgtree::FirstChild); i != -1;
         i = dialogs.getTreeItem(panel, 3, i, dgtree::NextSibling))
        dialogs.selectTreeItem(panel, 3, i, std::find(kept.begin(), kept.end(), i) != kept.end());
    for (std::int32_t child : deleted)
        ASSERT_EQ(dialogs.deleteTreeItem(panel, 3, child), 0);
    // Built from the ids noted on insertion, so it does not depend on the order the tree gives
    // back.
    std::vector<std::int32_t> expected{root};
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const std::int32_t child = kept[k];
        const std::int32_t grandchild = dialogs.getTreeItem(panel, 3, child, dgtree::FirstChild);
        expected.insert(expected.end(), {child, grandchild});
        std::string text;
        dialogs.getTreeItemText(panel, 3, child, text);
        // The child at place k was number 5 * k + 2 when it was made, so the fourth one left, k =
        // 3, must still read "c17".
        EXPECT_EQ(text, "c" + std::to_string(5 * k + 2));
        dialogs.getTreeItemText(panel, 3, grandchild, text);
        EXPECT_EQ(text, "g" + std::to_string(5 * k + 2));
        EXPECT_EQ(dialogs.getTreeItem(panel, 3, grandchild, dgtree::Parent), child);
        // The neighbours are now the kept children before and after, though four deleted ones lay
        // between them. At both ends the answer is -1.
        EXPECT_EQ(dialogs.getTreeItem(panel, 3, child, dgtree::PreviousSibling), k == 0 ? -1 : kept[k - 1]);
        EXPECT_EQ(dialogs.getTreeItem(panel, 3, child, dgtree::NextSibling), k + 1 == kept.size() ? -1 : kept[k + 1]);
    }
    EXPECT_EQ(order(), expected);
    // The root and 12 pairs: 25 items.
    EXPECT_EQ(dialogs.getTreeItemCount(panel, 3), std::int32_t(expected.size()));
    std::vector<std::int32_t> selected;
    dialogs.getTreeSelection(panel, 3, selected);
    // The children were selected while all 60 were there; the selection must name the same ids in
    // tree order, without the grandchildren.
    EXPECT_EQ(selected, kept);
    for (std::int32_t child : deleted) {
        // The parent of an unknown item is -1, not the 0 that a top-level item would give.
        EXPECT_EQ(dialogs.getTreeItem(panel, 3, child, dgtree::Parent), -1);
        EXPECT_NE(dialogs.setTreeItemText(panel, 3, child, "x"), 0);
    }

    // Deleting the root takes the whole tree with it: the count is 0 and there is no last item.
    EXPECT_EQ(dialogs.deleteTreeItem(panel, 3, root), 0);
    EXPECT_EQ(dialogs.getTreeItemCount(panel, 3), 0);
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, 0, dgtree::LastItem), -1);
    const std::int32_t again = insert(0, 0);
    // An id is not handed out again after the tree is emptied, so an old id held by an add-on
    // cannot come to mean a new item. The former root stays unknown even with the tree filled
    // again.
    EXPECT_GT(again, kept.back());
    EXPECT_EQ(order(), std::vector<std::int32_t>{again});
    EXPECT_EQ(dialogs.getTreeItem(panel, 3, root, dgtree::FirstChild), -1);
}

TEST_F(DialogItemsTest, RadioGroupsRealLimitsAndChoosers) {
    // 0 means that no button of the group is checked. Once one is, the answer is its item id, 5,
    // and not its place in the group.
    EXPECT_EQ(dialogs.getCheckedRadio(panel, 2), 0);
    dialogs.setItemValue(panel, 5, 1);
    EXPECT_EQ(dialogs.getCheckedRadio(panel, 2), 5);
    EXPECT_EQ(dialogs.getCheckedRadio(panel, 1), 0);
    dialogs.setItemValue(panel, 6, 12.5);
    // 12.5 lies above the limit of 10 and is stored as 10; the value is brought into range, not
    // refused.
    EXPECT_EQ(dialogs.item(panel, 6)->value, 10);
    // The record names the panel and the item to use. Its first value, 15, ends up as the item's
    // attributeList.
    hostapi::UserControlRecord chooser{15, panel, 4};
    EXPECT_EQ(dialogs.registerUserControl(&chooser), 0);
    EXPECT_EQ(dialogs.item(panel, 4)->attributeList, 15);
    // Item 6 is a real edit and not a user item, so it cannot become a chooser. A null record is
    // refused as well.
    hostapi::UserControlRecord wrong{15, panel, 6};
    EXPECT_NE(dialogs.registerUserControl(&wrong), 0);
    EXPECT_NE(dialogs.registerUserControl(nullptr), 0);
}

TEST(DialogResource, RadioGroupsAndEditLimitsTravelInTheCompiledForm) {
    hostapi::DialogTemplate t;
    auto radio = itemOf(5, hostapi::dgitem::RadioButton);
    radio.radioGroup = 3;
    auto real = itemOf(6, hostapi::dgitem::RealEdit);
    // -0.25 and 1e6 have exact binary forms, so the values read back can be compared with plain
    // equality.
    real.minValue = -0.25;
    real.maxValue = 1e6;
    auto integer = itemOf(7, hostapi::dgitem::IntegerEdit);
    integer.minValue = -5;
    integer.maxValue = 99;
    t.items = {radio, real, integer};
    const auto bytes = hostapi::dialogresource::encode(t);
    const auto back = hostapi::dialogresource::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->items.at(0).radioGroup, 3);
    // A radio button's group must not come back as a length limit too, so this stays 0.
    EXPECT_EQ(back->items.at(0).maxLength, 0);
    EXPECT_EQ(back->items.at(1).minValue, -0.25);
    EXPECT_EQ(back->items.at(1).maxValue, 1e6);
    EXPECT_EQ(back->items.at(2).minValue, -5);
    EXPECT_EQ(back->items.at(2).maxValue, 99);
    // Cuts the encoded form at every length from 0 to one byte short. Each must be refused, so
    // decode has to check what is left before it reads; the length is printed when one gets
    // through.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(hostapi::dialogresource::decode(bytes.data(), n)) << n;
}

// A snapshot draws a tree view's items: each row whose parents are expanded, indented, with its icon
// (from the panel's module) and its text in its colour and style.
TEST(DialogSnapshot, DrawsTheTreeItemsThatShow) {
    // A 16 x 16 icon of pure red, as PNG bytes.
    const std::vector<unsigned char> icon = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x91, 0x68,
        0x36, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8, 0xCF, 0xC0, 0x40,
        0x12, 0x62, 0x18, 0xD5, 0x30, 0xAA, 0x61, 0xF8, 0x6A, 0x00, 0x00, 0x90, 0xF9, 0xFF, 0x01, 0xF2,
        0xEE, 0xE8, 0x57, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The entry points into the icon vector, which therefore has to outlive the module and the
    // manager's use of it.
    const hostapi::ResourceEntry entries[] = {{hostapi::IconResourceType, 7, icon.data(), std::uint32_t(icon.size())}};
    const hostapi::ResourceModule module{entries, 1};
    standin::DialogManager dialogs;
    auto tree = itemOf(3, hostapi::dgitem::TreeView);
    tree.rect = {10, 10, 210, 200};
    dialogs.defineDialog(100, {tree}, "Tree");
    std::int16_t panel = 0;
    ASSERT_EQ(dialogs.createDialog(&module, 100, hostapi::dgpanel::Modal, nullptr, panel), 0);
    const std::int32_t root = dialogs.insertTreeItem(panel, 3, 0, 0);
    const std::int32_t blue = dialogs.insertTreeItem(panel, 3, root, dgtree::Last);
    // Not expanded, so its child stays out of the first pictures and can serve for the comparison
    // further down.
    const std::int32_t closed = dialogs.insertTreeItem(panel, 3, root, dgtree::Last);
    const std::int32_t below = dialogs.insertTreeItem(panel, 3, closed, dgtree::Last);
    dialogs.setTreeItemText(panel, 3, root, "Root");
    dialogs.setTreeItemText(panel, 3, blue, "Blue words");
    dialogs.setTreeItemText(panel, 3, closed, "Closed");
    dialogs.setTreeItemText(panel, 3, below, "Below the closed one");
    // Colour parts run from 0 to 65535; full blue here is looked for as 255 in the picture.
    const std::uint16_t blueColour[3] = {0, 0, 65535};
    dialogs.setTreeItemColour(panel, 3, blue, blueColour);
    dialogs.expandTreeItem(panel, 3, root, true);

    // Goes the whole way through a file: the manager writes the picture, the bytes are read back
    // and decoded, and the file is removed. Each call uses its own name, so pictures do not
    // overwrite one another.
    const auto picture = [&](const char* name) {
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        EXPECT_TRUE(dialogs.snapshot(panel, path));
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(path);
        return standin::decodeImage(bytes.data(), bytes.size());
    };
    // Pixels of a colour: (r, g, b) within 60 of it.
    const auto count = [](const hostapi::HostImage& image, int r, int g, int b) {
        int n = 0;
        const auto& px = image.pixels.pixels;
        // Four bytes make a pixel; the fourth is not compared, and i + 3 keeps the last read
        // inside the data.
        for (std::size_t i = 0; i + 3 < px.size(); i += 4)
            n += std::abs(px[i] - r) < 60 && std::abs(px[i + 1] - g) < 60 && std::abs(px[i + 2] - b) < 60;
        return n;
    };
    const auto plain = picture("kestrova-tree-snapshot-plain.png");
    ASSERT_TRUE(plain);
    // Smoothed letters have many mixed shades, so only a lower bound is asked for and not an exact
    // number.
    EXPECT_GT(count(*plain, 0, 0, 255), 10); // the blue text
    EXPECT_EQ(count(*plain, 255, 0, 0), 0);  // no icon yet

    // The last argument is the icon's resource id in the module given to createDialog.
    dialogs.setTreeItemIcon(panel, 3, blue, 0, 7);
    const auto withIcon = picture("kestrova-tree-snapshot-icon.png");
    // 16 x 16 = 256 pixels: the icon is drawn once, in full size, with no blending at its edges.
    EXPECT_EQ(count(*withIcon, 255, 0, 0), 256);

    // A collapsed item's children do not show; expanded, they do; italics draw differently.
    const int dark = count(*withIcon, 0, 0, 0);
    dialogs.expandTreeItem(panel, 3, closed, true);
    // The newly shown row adds its own dark text, so there must be more dark pixels than in the
    // collapsed picture.
    EXPECT_GT(count(*picture("kestrova-tree-snapshot-open.png"), 0, 0, 0), dark);
    // Collapsed again first, so that the picture differs from withIcon only by the style set next.
    dialogs.expandTreeItem(panel, 3, closed, false);
    dialogs.setTreeItemStyle(panel, 3, closed, 32);
    EXPECT_NE(picture("kestrova-tree-snapshot-italic.png")->pixels.pixels, withIcon->pixels.pixels);
}

// A snapshot shows what the add-on last drew into a user item, moved to the item's place and kept
// inside it, and a pop-up's chosen entry in its style.
TEST(DialogSnapshot, ShowsUserItemDrawingsAndChosenPopUpEntries) {
    standin::DialogManager dialogs;
    auto area = itemOf(4, hostapi::dgitem::UserItem);
    area.rect = {10, 20, 110, 70};
    auto popUp = itemOf(5, hostapi::dgitem::PopUp);
    popUp.rect = {10, 80, 110, 100};
    dialogs.defineDialog(100, {area, popUp}, "Areas");
    std::int16_t panel = 0;
    ASSERT_EQ(dialogs.createDialog(nullptr, 100, hostapi::dgpanel::Modal, nullptr, panel), 0);
    // The entry must exist before its text, its style and the choice can refer to it as number 1.
    dialogs.popUpInsert(panel, 5, 1, false);
    dialogs.setPopUpText(panel, 5, 1, "Mixed");
    dialogs.setPopUpStyle(panel, 5, 1, 2);
    dialogs.selectPopUp(panel, 5, 1);
    auto drawn = std::make_shared<standin::DrawRecord>();
    // A recording made in the item's own coordinates. The fill starts at 5, 6, and its odd colour
    // 1, 2, 3 marks it so that it can be found again among the snapshot's calls; the clip at the
    // end is there to see that it is left out.
    drawn->calls = {{"Clear", {}, {}}, {"FillRect", {5, 6, 10, 10, 1, 2, 3, 255}, {}}, {"ClipRect", {0, 0, 1, 1}, {}}};
    // Gives the recording for the one item and null for anything else, the answer for an item
    // without a drawing.
    dialogs.userItemDrawing = [&](std::int16_t p, std::int16_t item) {
        return p == panel && item == 4 ? drawn : nullptr;
    };
    const std::shared_ptr<standin::DrawRecord> shot = dialogs.snapshotDrawing(panel);
    ASSERT_NE(shot, nullptr);
    // The panel's client area starts 2 right and 22 down in the picture; the item 10, 20 in it.
    const auto& calls = shot->calls;
    // The number of arguments is checked before any is read, since other calls carry fewer.
    const auto fill = std::find_if(calls.begin(), calls.end(), [](const standin::DrawCall& c) {
        return c.name == "FillRect" && c.args.size() == 8 && c.args[4] == 1 && c.args[5] == 2;
    });
    ASSERT_NE(fill, calls.end());
    // Panel offset, item place, two halves and the fill's own start: 18 across here and 49 down in
    // the next check.
    EXPECT_DOUBLE_EQ(fill->args[0], 2 + 10 + 0.5 + 0.5 + 5);
    EXPECT_DOUBLE_EQ(fill->args[1], 22 + 20 + 0.5 + 0.5 + 6);
    // The item's own clip is not taken over: the next clip call is the snapshot's end of the item's.
    const auto clip = std::find_if(fill, calls.end(), [](const standin::DrawCall& c) {
        return c.name == "ClipRect" || c.name == "ResetClip";
    });
    ASSERT_NE(clip, calls.end());
    EXPECT_EQ(clip->name, "ResetClip");
    const auto text = std::find_if(calls.begin(), calls.end(), [](const standin::DrawCall& c) {
        return c.name == "DrawPlainText" && c.text == "Mixed";
    });
    ASSERT_NE(text, calls.end());
    // The style set on the entry reaches the text call as its fifth argument.
    EXPECT_EQ(text->args[4], 2); // italic
}
