// The Alignment and Store Preset dialogs through the stand-in's dialog manager, the user's actions
// scripted; each dialog's pop-ups are read as it closes.
#include "TimberFixture.h"

#include "tools/AlignmentDialog.h"

#include "data/AlignPrefs.h"
#include "model/Project.h"
#include "standin/DialogManager.h"

#include <map>
#include <string>
#include <vector>

namespace vazideviztest {
namespace {

using Kind = standin::DialogAction::Kind;
using D = AlignmentDialog;
using P = AlignPreset;

standin::DialogAction act(Kind kind, std::int16_t item = 0, std::int32_t number = 0, const std::string& text = {}) {
    standin::DialogAction a{kind, item};
    a.number = number;
    a.text = text;
    return a;
}

// A pop-up as the user sees it at closing: its entries, which of them can be chosen, the chosen one
// (from 1; 0 none) and whether it is shown.
struct Menu {
    std::vector<std::string> texts;
    std::vector<bool> enabled;
    std::uint16_t selected = 0;
    bool visible = true;
};

class AlignmentDialogTest : public TimberTest {
protected:
    void SetUp() override {
        TimberTest::SetUp();
        dialogs().onRecord = [this](const standin::DialogRecord& record) {
            if (record.atOpen)
                return;
            Closed closed;
            for (const hostapi::DialogItem& item : record.items) {
                closed.texts[item.id] = item.text;
                const standin::DialogManager::PopUp* popUp = dialogs().popUp(record.panelId, item.id);
                if (item.kind != hostapi::dgitem::PopUp || !popUp)
                    continue;
                Menu& menu = closed.menus[item.id];
                for (const auto& entry : popUp->entries) {
                    menu.texts.push_back(entry.text);
                    menu.enabled.push_back(entry.status == 0);
                }
                menu.selected = popUp->selected;
                menu.visible = item.visible;
            }
            closed_[record.resourceId].push_back(closed);
        };
    }
    void TearDown() override {
        dialogs().onRecord = nullptr;
        TimberTest::TearDown();
    }
    static standin::DialogManager& dialogs() { return standin::elementAreas().dialogs; }
    static AlignPrefs& prefs() {
        return *dynamic_cast<AlignPrefs*>(Host::instance().getProject()->findPackage(AlignPrefs::kCode));
    }
    // Opens the Alignment dialog with the user's actions (and those of the Store dialogs it opens).
    std::int16_t run(std::vector<standin::DialogAction> actions,
                     const std::vector<std::vector<standin::DialogAction>>& stores = {}) {
        dialogs().script({D::ResourceId, {}, std::move(actions)});
        for (const auto& store : stores)
            dialogs().script({StorePresetDialog::ResourceId, {}, store});
        AlignmentDialog dialog;
        const std::int16_t result = dialog.open();
        EXPECT_TRUE(dialogs().scriptFaults().empty());
        return result;
    }
    const Menu& lastMenu(std::int16_t item) { return closed_.at(D::ResourceId).back().menus.at(item); }
    static void expectPreset(const AlignPreset& preset, const std::vector<std::int32_t>& values) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(preset.getType(axis), values[std::size_t(2 * axis)]) << axis;
            EXPECT_EQ(preset.getOrigin(axis), values[std::size_t(2 * axis + 1)]) << axis;
        }
    }

    struct Closed {
        std::map<std::int16_t, std::string> texts;
        std::map<std::int16_t, Menu> menus;
    };
    std::map<std::int16_t, std::vector<Closed>> closed_;
};

// After a confirmed "Tabulate" the dialog opens on it: x Align Left, y Distribute Equal, z Align
// Bottom, every origin shown, Equal offered only with Distribute. Switching y to Align takes Front and
// withdraws Equal, to Ignore hides the origin; choosing "Select Preset" itself removes it and reloads
// preset 0. Cancel keeps preset 0.
TEST_F(AlignmentDialogTest, TheDialogOpensOnTheLastConfirmedSettingsAndFollowsTheModes) {
    EXPECT_EQ(run({act(Kind::PickPopUp, D::PresetMenu, 11), act(Kind::Ok)}), 1);
    expectPreset(prefs().getPreset(0), {P::Align, P::Begin, P::Distribute, P::Equal, P::Align, P::Begin});

    EXPECT_EQ(run({act(Kind::Cancel)}), 2);
    const Menu& presets = lastMenu(D::PresetMenu);
    ASSERT_EQ(presets.texts.size(), 11u);
    EXPECT_EQ(presets.texts[0], "Select Preset");
    EXPECT_EQ(presets.texts[1], "Align Left");
    EXPECT_EQ(presets.texts[10], "Tabulate");
    EXPECT_EQ(presets.selected, 1);
    EXPECT_EQ(lastMenu(D::XMode).texts, (std::vector<std::string>{"Ignore", "Align", "Distribute"}));
    EXPECT_EQ(lastMenu(D::YOrigin).texts, (std::vector<std::string>{"Front", "Centre", "Back", "Equal"}));
    EXPECT_EQ(lastMenu(D::ZOrigin).texts, (std::vector<std::string>{"Bottom", "Centre", "Top", "Equal"}));
    const struct {
        std::int16_t mode, origin;
        std::uint16_t modeChosen, originChosen;
        bool equal;
    } axes[] = {
        {D::XMode, D::XOrigin, 2, 1, false}, {D::YMode, D::YOrigin, 3, 4, true}, {D::ZMode, D::ZOrigin, 2, 1, false}};
    for (const auto& axis : axes) {
        SCOPED_TRACE(axis.mode);
        EXPECT_EQ(lastMenu(axis.mode).selected, axis.modeChosen);
        EXPECT_EQ(lastMenu(axis.origin).selected, axis.originChosen);
        EXPECT_TRUE(lastMenu(axis.origin).visible);
        EXPECT_EQ(lastMenu(axis.origin).enabled.at(3), axis.equal);
    }

    EXPECT_EQ(run({act(Kind::PickPopUp, D::YMode, 2), act(Kind::Cancel)}), 2);
    EXPECT_EQ(lastMenu(D::YOrigin).selected, 1); // Front
    EXPECT_FALSE(lastMenu(D::YOrigin).enabled.at(3));
    EXPECT_TRUE(lastMenu(D::YOrigin).visible);

    EXPECT_EQ(run({act(Kind::PickPopUp, D::YMode, 1), act(Kind::Cancel)}), 2);
    EXPECT_FALSE(lastMenu(D::YOrigin).visible);

    EXPECT_EQ(run({act(Kind::PickPopUp, D::YMode, 1), act(Kind::PickPopUp, D::PresetMenu, 1), act(Kind::Cancel)}), 2);
    EXPECT_EQ(lastMenu(D::PresetMenu).texts.size(), 10u);
    EXPECT_EQ(lastMenu(D::PresetMenu).texts[0], "Align Left");
    EXPECT_EQ(lastMenu(D::YMode).selected, 3); // preset 0's Distribute again
    EXPECT_TRUE(lastMenu(D::YOrigin).visible);
    expectPreset(prefs().getPreset(0), {P::Align, P::Begin, P::Distribute, P::Equal, P::Align, P::Begin});

    // With the placeholder on top entry 3 is preset 2; once it is gone entry 3 is preset 3 (Align Right).
    EXPECT_EQ(run({act(Kind::PickPopUp, D::PresetMenu, 3), act(Kind::PickPopUp, D::PresetMenu, 3), act(Kind::Ok)}), 1);
    expectPreset(prefs().getPreset(0), {P::Align, P::End, P::Ignore, P::Begin, P::Ignore, P::Begin});
}

// Store with the placeholder on top proposes slot 0 with "Align Left"; choosing slot 2 puts "Align
// Right" into the name. After OK with "Stack" the preset pop-up lists "Stack" third and chosen, and
// preset 3 holds the six choices; a Cancel of the Alignment dialog afterwards keeps them in memory
// and leaves preset 0 as it was. A cancelled Store changes nothing.
TEST_F(AlignmentDialogTest, StoreWritesTheChoicesUnderTheChosenSlotAndName) {
    EXPECT_EQ(run({act(Kind::PickPopUp, D::XMode, 3), act(Kind::PickPopUp, D::XOrigin, 2),
                   act(Kind::PickPopUp, D::ZMode, 2), act(Kind::PickPopUp, D::ZOrigin, 3),
                   act(Kind::Click, D::StoreButton), act(Kind::Click, D::StoreButton), act(Kind::Cancel)},
                  {{act(Kind::PickPopUp, StorePresetDialog::SlotMenu, 3), act(Kind::Cancel)},
                   {act(Kind::PickPopUp, StorePresetDialog::SlotMenu, 3),
                    act(Kind::Type, StorePresetDialog::NameField, 0, "Stack"), act(Kind::Ok)}}),
              2);
    const std::vector<Closed>& stores = closed_.at(StorePresetDialog::ResourceId);
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(stores[0].texts.at(StorePresetDialog::NameField), "Align Right");
    EXPECT_EQ(stores[0].menus.at(StorePresetDialog::SlotMenu).texts.size(), 10u);

    const Menu& presets = lastMenu(D::PresetMenu);
    ASSERT_EQ(presets.texts.size(), 10u);
    EXPECT_EQ(presets.texts[2], "Stack");
    EXPECT_EQ(presets.selected, 3);
    EXPECT_EQ(std::string(prefs().getPreset(3).name.getText()), "Stack");
    expectPreset(prefs().getPreset(3), {P::Distribute, P::Middle, P::Ignore, P::Begin, P::Align, P::End});
    expectPreset(prefs().getPreset(0), {P::Ignore, P::Begin, P::Ignore, P::Begin, P::Ignore, P::Begin});

    // The proposal with the placeholder on top: slot 0 and its name. Cancelled: nothing changes.
    EXPECT_EQ(run({act(Kind::Click, D::StoreButton), act(Kind::Cancel)}, {{act(Kind::Cancel)}}), 2);
    const Closed& proposed = closed_.at(StorePresetDialog::ResourceId).back();
    EXPECT_EQ(proposed.texts.at(StorePresetDialog::NameField), "Align Left");
    EXPECT_EQ(proposed.menus.at(StorePresetDialog::SlotMenu).selected, 1);
    EXPECT_EQ(std::string(prefs().getPreset(1).name.getText()), "Align Left");
    EXPECT_EQ(lastMenu(D::PresetMenu).texts[0], "Select Preset");

    // With the placeholder chosen, and so gone, nothing is chosen: slot 0 is proposed.
    const std::size_t opened = closed_.at(StorePresetDialog::ResourceId).size();
    EXPECT_EQ(run({act(Kind::PickPopUp, D::PresetMenu, 1), act(Kind::Click, D::StoreButton), act(Kind::Cancel)},
                  {{act(Kind::Cancel)}}),
              2);
    ASSERT_EQ(closed_.at(StorePresetDialog::ResourceId).size(), opened + 1);
    EXPECT_EQ(closed_.at(StorePresetDialog::ResourceId).back().texts.at(StorePresetDialog::NameField), "Align Left");
}

} // namespace
} // namespace vazideviztest
