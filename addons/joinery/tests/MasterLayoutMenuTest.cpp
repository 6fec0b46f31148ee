// The master layout pop-up in a dialog of the stand-in host: the layout book's master layouts in tree
// order, each standing for its navigator Guid, and "Missing" for a Guid it does not list.
#include "NotesDialogFixture.h"

#include "tools/MasterLayoutMenu.h"

#include "standin/NavigatorTree.h"

namespace joinerytest {
namespace {

constexpr std::int16_t kMenuDialog = 1951;
constexpr std::int16_t kMenuItem = 3;
constexpr hostapi::Guid kBookRoot{0x7004, 0}, kFolder{0x7004, 1};

class MasterLayoutMenuTest : public JoineryTest {
protected:
    void SetUp() override {
        JoineryTest::SetUp();
        const auto item = [](std::int16_t id, std::int32_t kind, hostapi::PanelRect rect, const char* text) {
            hostapi::DialogItem i;
            i.id = id;
            i.kind = kind;
            i.rect = rect;
            i.text = text;
            return i;
        };
        dialogs().defineDialog(kMenuDialog,
                               {item(1, hostapi::dgitem::Button, {200, 100, 290, 120}, "OK"),
                                item(2, hostapi::dgitem::Button, {100, 100, 190, 120}, "Cancel"),
                                item(kMenuItem, hostapi::dgitem::PopUp, {10, 10, 290, 30}, "")},
                               "Layouts");
    }
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }
    // A master layout (or, with master false, a folder) under the parent in the layout book.
    void addNode(const hostapi::Guid& parent, const hostapi::Guid& guid, const std::string& name, bool master = true) {
        standin::NavigatorTree& tree = host_->model().project.navigator;
        if (!tree.findMap(4))
            tree.addMap(4, "Layouts", kBookRoot);
        hostapi::NavigatorItem r;
        standin::setNavigatorText(r.name, name);
        r.guid = guid;
        if (master) {
            r.itemType = 15;
            r.dbKind = hostapi::dbkind::MasterLayout;
            r.dbGuid = hostapi::Guid{0x3A57, guid.low};
        }
        tree.addItem(parent, r);
    }
    template <class Body> void run(const Body& body) {
        host_->openProject("/tmp/ruzevuv-masters.pln");
        TestDialog dialog(kMenuDialog);
        MasterLayoutMenu* menu = nullptr;
        dialog.makeControls = [&](TestDialog& d) { menu = new MasterLayoutMenu(ControlLink(kMenuItem, &d)); };
        bool ran = false;
        dialog.whileOpen = [&](TestDialog& d) {
            body(*menu, d.getPanelId());
            ran = true;
        };
        dialogs().script(standin::DialogScript{kMenuDialog, {}, {{standin::DialogAction::Kind::Ok}}});
        ASSERT_EQ(dialog.open(), 1);
        ASSERT_TRUE(ran);
    }
    static std::vector<std::string> entries(std::int16_t panel) {
        std::vector<std::string> out;
        for (const auto& entry : dialogs().popUp(panel, kMenuItem)->entries)
            out.push_back(entry.text);
        return out;
    }
};

using Strings = std::vector<std::string>;

TEST_F(MasterLayoutMenuTest, ListsTheMasterLayoutsInTreeOrderAndSelectsByGuid) {
    const hostapi::Guid a3{0x4000, 1}, a1{0x4000, 2}, nested{0x4000, 3}, twin{0x4000, 4};
    addNode(kBookRoot, a3, "A3");
    addNode(kBookRoot, kFolder, "Folder", false);
    addNode(kFolder, nested, "A3");
    addNode(kBookRoot, a1, "A1");
    addNode(kBookRoot, twin, "A1");
    run([&](MasterLayoutMenu& menu, std::int16_t panel) {
        menu.fill();
        // Two layouts of one name are two entries, told apart by their Guids; the folder adds none.
        EXPECT_EQ(entries(panel), (Strings{"A3", "A3", "A1", "A1"}));
        menu.selectLayout(Guid(nested));
        EXPECT_EQ(menu.selectedIndex(), 1);
        EXPECT_EQ(menu.selectedLayout(), Guid(nested));
        menu.selectLayout(Guid(twin));
        EXPECT_EQ(menu.selectedIndex(), 3);
        EXPECT_EQ(menu.selectedLayout(), Guid(twin));
        // A Guid it does not list: "Missing", which stands for no layout; a second one adds another.
        menu.selectLayout(Guid(hostapi::Guid{0x4000, 9}));
        EXPECT_EQ(entries(panel), (Strings{"A3", "A3", "A1", "A1", "Missing"}));
        EXPECT_EQ(menu.selectedIndex(), 4);
        EXPECT_EQ(menu.selectedLayout(), Guid());
        menu.selectLayout(Guid());
        EXPECT_EQ(entries(panel), (Strings{"A3", "A3", "A1", "A1", "Missing", "Missing"}));
        menu.fill();
        EXPECT_EQ(entries(panel), (Strings{"A3", "A3", "A1", "A1"}));
        menu.selectLayout(Guid(a1));
        EXPECT_EQ(menu.selectedLayout(), Guid(a1));
    });
}

TEST_F(MasterLayoutMenuTest, WithoutMasterLayoutsOnlyMissingIsShown) {
    run([&](MasterLayoutMenu& menu, std::int16_t panel) {
        menu.fill();
        EXPECT_TRUE(entries(panel).empty());
        menu.selectLayout(Guid(hostapi::Guid{0x4000, 1}));
        EXPECT_EQ(entries(panel), Strings{"Missing"});
        EXPECT_EQ(menu.selectedLayout(), Guid());
    });
}

} // namespace
} // namespace joinerytest
