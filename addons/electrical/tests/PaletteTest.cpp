// The plate creator palette through the stand-in host: opened from the menu, it lists the wall plates
// that suit the selection with their previews, follows selection changes while it is visible, makes the
// double-clicked plate in two undo steps, and moves its items when it is resized.
#include "ElectricalFixture.h"
#include "data/PlatePalette.h"
#include "data/SelectionSubscribers.h"

#include "standin/CallLog.h"
#include "standin/DialogManager.h"

#include <stdexcept>
#include <string>

namespace electricaltest {
namespace {

using Kind = standin::DialogAction::Kind;

class PaletteTest : public ElectricalTest {
protected:
    static PlateSelector& selector() {
        for (Subscriber* tool : electricalAddon()->getTools())
            if (auto* s = dynamic_cast<PlateSelector*>(tool))
                return *s;
        throw std::logic_error("no plate selector");
    }
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }
    // "Plate Selector…" from the add-on's menu.
    void openPalette() {
        ASSERT_EQ(host_->chooseMenuItem(32500, 1), hostapi::err::NoError);
        ASSERT_NE(selector().getPalette(), nullptr);
        ASSERT_TRUE(selector().getPalette()->isVisible());
    }
    static std::int16_t panel() { return selector().getPalette()->getHostPanel(); }
    static std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (const auto& row : dialogs().listBox(panel(), LinkComponentPalette::ListItem)->rows)
            out.push_back(row.texts.empty() ? "" : row.texts[0]);
        return out;
    }
    static std::string message() { return dialogs().item(panel(), LinkComponentPalette::MessageItem)->text; }
    static void play(standin::DialogAction action) { dialogs().play(panel(), action); }
};

// One table of selections: the slots compare without regard to case or order, the slot count takes every
// selected element, a plate without a preview is never listed, and a plated component lists nothing.
TEST_F(PaletteTest, ListsThePlatesThatSuitTheSelection) {
    auto sw = place("Switch", 1, 0.1);
    auto socket = place("Socket", 2, 0.1);
    auto plated = place("Socket", 3, 0.1);
    putCell<BoolForm>(plated->getParameters(), "showInPlatesMVO", 0, false);
    ASSERT_TRUE(plan().storeElement(*plated));
    ElementLink wallLink;
    plan().getElementHeader(Guid(addWall({0, 0}, {5, 0}, 0.2)), &wallLink, nullptr);
    const std::unique_ptr<Element> wall(plan().getElement(wallLink));
    ASSERT_NE(wall, nullptr);
    openPalette();
    EXPECT_EQ(message(), "Select components for the plate");

    const std::vector<std::string> plates{kPlatePartName, "Wall Plate Duo", "Wall Plate Duo Steel"};
    const struct {
        const char* name;
        std::vector<const Element*> selection;
        std::vector<std::string> rows;
        const char* message;
    } cases[] = {
        {"socket and switch", {socket.get(), sw.get()}, plates, "Double-click the preferred plate"},
        {"and a wall", {sw.get(), socket.get(), wall.get()}, {}, "No plates suit this selection"},
        {"one already plated",
         {sw.get(), plated.get()},
         {},
         "Selection List has components already attached to plate!"},
        {"nothing", {}, {}, "Select components for the plate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selection);
        EXPECT_EQ(listed(), c.rows);
        EXPECT_EQ(message(), c.message);
    }

    // Each listed plate's preview is asked for as a PNG picture and set as the row's image; the row's user
    // value is its row.
    const std::size_t conversions = host_->log().count("request", "CMPI");
    select({sw.get(), socket.get()});
    EXPECT_EQ(host_->log().count("request", "CMPI"), conversions + 3);
    const auto& rows = dialogs().listBox(panel(), LinkComponentPalette::ListItem)->rows;
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_FALSE(rows[r].icons.empty()) << r;
        EXPECT_EQ(rows[r].userData, r);
    }
}

// Only the named plate's family is offered, however long the library: a part whose index is also the
// number of the add-on's built-in template part (132) is not taken for the template's family.
TEST_F(PaletteTest, OnlyTheWallPlateFamilyIsOffered) {
    std::int32_t type = 0;
    const standin::StoredPart named = *host_->library().part(library().findByName(String(kPlatePartName), type));
    while (host_->library().count() < 140) {
        standin::StoredPart filler;
        filler.documentName = "Filler " + std::to_string(host_->library().count());
        filler.ownId = "{F0000000-0000-0000-0000-" + std::to_string(100000000000 + host_->library().count()) + "}-{F1}";
        filler.parentId = named.parentId; // slotless members of the wall-plate family
        host_->library().addPart(filler);
    }
    // A plate of the right slots and a preview, but of no wall-plate family.
    standin::StoredPart stray = named;
    stray.documentName = "Stray Plate";
    stray.fileName = "Stray Plate.gsm";
    stray.ownId = "{F0000000-0000-0000-0000-000000000999}-{F2}";
    stray.parentId = standin::fixture::ElectricalFamily;
    host_->library().addPart(stray);
    auto sw = place("Switch", 1, 0.1);
    auto socket = place("Socket", 2, 0.1);
    openPalette();
    select({sw.get(), socket.get()});
    EXPECT_EQ(listed(), (std::vector<std::string>{kPlatePartName, "Wall Plate Duo", "Wall Plate Duo Steel"}));
}

// A hidden palette is not refreshed; the command shows it again with the list of the last refresh.
TEST_F(PaletteTest, AHiddenPaletteKeepsItsList) {
    auto sw = place("Switch", 1, 0.1);
    auto socket = place("Socket", 2, 0.1);
    openPalette();
    select({sw.get(), socket.get()});
    ASSERT_EQ(listed().size(), 3u);
    selector().getPalette()->hide();
    select({});
    openPalette();
    EXPECT_EQ(listed().size(), 3u);
    EXPECT_EQ(message(), "Double-click the preferred plate");
}

// A double click on the named plate's row makes that plate from the selection: "Intialise Plate", then
// "Create Plate", with which the plate's own values reach the host.
TEST_F(PaletteTest, ADoubleClickCreatesThePlateInTwoSteps) {
    auto sw = place("Switch", 1, 0.1);
    auto socket = place("Socket", 2, 0.1);
    openPalette();
    select({socket.get(), sw.get()});
    ASSERT_EQ(listed().front(), kPlatePartName);
    const std::size_t steps = host_->undoSteps().size();
    standin::DialogAction click{Kind::DoubleClickRow, LinkComponentPalette::ListItem};
    click.number = 1;
    play(click);

    ASSERT_EQ(host_->undoSteps().size(), steps + 2);
    EXPECT_EQ(host_->undoSteps()[steps].name, "Intialise Plate");
    EXPECT_EQ(host_->undoSteps()[steps + 1].name, "Create Plate");
    auto component = reread<ElectricalComponent>(*sw);
    EXPECT_TRUE(component->isOnPlate());
    ElementLinkList related;
    component->getRelatedElements(related);
    ASSERT_EQ(related.size(), 1u);
    std::unique_ptr<Element> made(plan().getElement(*related[0]));
    auto* plate = dynamic_cast<ElectricalPlate*>(made.get());
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(integerValue(plate->getParameters(), "updateElectrical"), 1);
    EXPECT_EQ(textValue(plate->getParameters(), "elementGUID"), plate->getLinkGuid().toString());
}

// A resize by (20, 10) grows the list by both and moves the message line down by 10, 20 wider.
TEST_F(PaletteTest, ResizingMovesAndGrowsTheItems) {
    openPalette();
    const hostapi::PanelRect list = dialogs().item(panel(), LinkComponentPalette::ListItem)->rect;
    const hostapi::PanelRect line = dialogs().item(panel(), LinkComponentPalette::MessageItem)->rect;
    standin::DialogAction resize{Kind::Resize, 0};
    resize.x = 20;
    resize.y = 10;
    play(resize);
    const hostapi::PanelRect grown = dialogs().item(panel(), LinkComponentPalette::ListItem)->rect;
    const hostapi::PanelRect moved = dialogs().item(panel(), LinkComponentPalette::MessageItem)->rect;
    EXPECT_EQ((std::vector<int>{grown.left, grown.top, grown.right, grown.bottom}),
              (std::vector<int>{list.left, list.top, list.right + 20, list.bottom + 10}));
    EXPECT_EQ((std::vector<int>{moved.left, moved.top, moved.right, moved.bottom}),
              (std::vector<int>{line.left, line.top + 10, line.right + 20, line.bottom + 10}));
}

} // namespace
} // namespace electricaltest
