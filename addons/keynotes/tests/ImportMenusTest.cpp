// The pop-ups of the CSV import: the mapping types and the column separators with the custom field,
// in a dialog of the stand-in host played by a script.
#include "KeynoteTreeFixture.h"

#include "exchange/ImportMappingMenu.h"
#include "exchange/TextSeparatorMenu.h"

#include "interface/Controls.h"
#include "interface/ItemSubscriber.h"

namespace keynotestest {
namespace {

using Kind = standin::DialogAction::Kind;

// Items 1 and 2 are the buttons that SetUp defines. The ids here must match the ones given there,
// as the controls and the scripted actions find their items by them.
constexpr std::int16_t kMenusDialog = 32599, kSeparators = 3, kCustom = 4, kMappings = 5, kPlainSeparators = 6;

// Every item is 100 wide and 20 high, so a pop-up made at left 20 ends at 120. The last test works
// out the field's new place from these numbers.
hostapi::DialogItem itemOf(std::int16_t id, std::int32_t kind, std::int32_t left) {
    hostapi::DialogItem item;
    item.id = id;
    item.kind = kind;
    item.rect = {left, 10, left + 100, 30};
    return item;
}

std::string str(const String& s) {
    return std::string(s.getText(), static_cast<std::size_t>(s.getByteLength()));
}

// Counts the events of the menu it is subscribed to, whatever their kind.
class Changes : public ItemSubscriber {
public:
    bool handleItem(ItemEvent&) override {
        ++count;
        return true;
    }
    int count = 0;
};

class ImportMenusTest : public KeynoteTreeFixture {
protected:
    void SetUp() override {
        KeynoteTreeFixture::SetUp();
        namespace k = hostapi::dgitem;
        // The pop-ups may overlap at left 20 because nothing here depends on their places. The
        // field starts far off at 300, so that its move beside the menu can be seen.
        dialogs().defineDialog(kMenusDialog,
                               {itemOf(1, k::Button, 0), itemOf(2, k::Button, 0), itemOf(kSeparators, k::PopUp, 20),
                                itemOf(kCustom, k::EditText, 300), itemOf(kMappings, k::PopUp, 20),
                                itemOf(kPlainSeparators, k::PopUp, 20)},
                               "Menus");
    }
    // Opens the dialog with the separator menu on Comma and the custom field hidden, plays the actions
    // and then OK; the custom field as the dialog closed.
    hostapi::DialogItem play(std::vector<standin::DialogAction> actions) {
        TestDialog dialog(kMenusDialog);
        // The field has to exist before the menu that receives it. The controls are linked to this
        // run's dialog, a local, so every play sets the members anew.
        dialog.makeControls = [&](TestDialog& d) {
            custom = new EditText(ControlLink(kCustom, &d));
            separators = new TextSeparatorMenu(ControlLink(kSeparators, &d), custom);
            separators->subscribe(&changes);
        };
        // The counter is zeroed before the dialog opens, so a change sent by this fill would be
        // counted as well and break the expected counts.
        dialog.whileOpen = [&](TestDialog&) {
            separators->fill(TextSeparatorMenu::Comma);
            custom->show(false);
        };
        hostapi::DialogItem field;
        // Records taken at opening are skipped. A later one overwrites the copy, which leaves the
        // last state of the field.
        dialogs().onRecord = [&](const standin::DialogRecord& r) {
            for (const auto& i : r.items)
                if (!r.atOpen && i.id == kCustom)
                    field = i;
        };
        // OK comes last, as the script has to close the dialog itself.
        actions.emplace_back(Kind::Ok);
        dialogs().script(standin::DialogScript{kMenusDialog, {}, actions});
        changes.count = 0;
        dialog.open();
        // The handler holds a reference to the local field and must not outlive this call.
        dialogs().onRecord = nullptr;
        return field;
    }
    // The number counts entries from 1: pick(7) takes the last of the seven, whereas getText
    // counts from 0.
    static standin::DialogAction pick(std::int32_t item) {
        standin::DialogAction action(Kind::PickPopUp, kSeparators);
        action.number = item;
        return action;
    }
    static std::vector<std::string> texts(const PopupMenu& menu) {
        std::vector<std::string> out;
        for (std::int16_t i = 0; i < menu.getCount(); ++i)
            out.push_back(str(menu.getText(i)));
        return out;
    }

    EditText* custom = nullptr;
    TextSeparatorMenu* separators = nullptr;
    TextSeparatorMenu* plain = nullptr;
    ImportMappingMenu* mappings = nullptr;
    Changes changes;
    standin::DialogRecord closed;
    std::function<void()> checkBeforeClose;
};

TEST_F(ImportMenusTest, TheMenusHoldTheirEntriesWithTheirValues) {
    TestDialog dialog(kMenusDialog);
    // The expectations run inside a callback. Without this flag the test would pass even if the
    // callback were never called.
    bool checked = false;
    dialog.makeControls = [&](TestDialog& d) {
        custom = new EditText(ControlLink(kCustom, &d));
        // The menu given a field has seven entries. The one made without a field further down has
        // only the five fixed separators.
        separators = new TextSeparatorMenu(ControlLink(kSeparators, &d), custom);
        mappings = new ImportMappingMenu(ControlLink(kMappings, &d), true);
        plain = new TextSeparatorMenu(ControlLink(kPlainSeparators, &d));
    };
    dialog.whileOpen = [&](TestDialog&) {
        separators->fill(TextSeparatorMenu::Tab);
        EXPECT_EQ(separators->getCount(), 7);
        EXPECT_EQ(separators->getSeparator(), String("\t"));
        separators->selectSeparator(TextSeparatorMenu::Custom);
        // While the custom entry is selected, the separator is read from the field, so text set
        // afterwards counts at once.
        custom->setItemText(String("|"));
        EXPECT_EQ(separators->getSeparator(), String("|"));
        plain->fill(TextSeparatorMenu::Custom); // no custom entry: the first
        EXPECT_EQ(texts(*plain), (std::vector<std::string>{"Comma", "Tab", "Colon", "Semi-Colon", "Space"}));
        EXPECT_EQ(plain->getSeparator(), String(","));
        plain->selectSeparator(TextSeparatorMenu::Custom); // nothing to select
        EXPECT_EQ(plain->getSeparatorIndex(), TextSeparatorMenu::Comma);
        plain->selectSeparator(TextSeparatorMenu::Space);
        EXPECT_EQ(plain->getSeparator(), String(" "));

        mappings->fill(Mapping::category);
        EXPECT_EQ(mappings->getCount(), 9);
        EXPECT_EQ(str(mappings->getText(0)), "Unique ID");
        EXPECT_EQ(str(mappings->getText(6)), "Category");
        EXPECT_EQ(str(mappings->getText(8)), "Unused");
        EXPECT_EQ(mappings->getType(), Mapping::category);
        // Category was selected before, so getting guid shows that fill falls back instead of
        // keeping the earlier choice.
        mappings->fill(Mapping::unused); // only the seven types are selected by fill
        EXPECT_EQ(mappings->getType(), Mapping::guid);
        // Index 8, counted from 0, is the "Unused" entry checked above. It can be selected
        // directly though fill does not do so.
        mappings->select(true, 8);
        EXPECT_EQ(mappings->getType(), Mapping::unused);
        checked = true;
    };
    dialogs().script(standin::DialogScript{kMenusDialog, {}, {{Kind::Ok}}});
    dialog.open();
    EXPECT_TRUE(checked);
}

TEST_F(ImportMenusTest, ChoosingCustomShowsTheFieldBesideTheMenuAndItsTextIsAChange) {
    standin::DialogAction type(Kind::Type, kCustom);
    type.text = "|";
    // "Custom..." (item 7) shows the field beside the menu without a change; its text is one.
    hostapi::DialogItem field = play({pick(7), type});
    EXPECT_TRUE(field.visible);
    // The menu's left edge, its width and a gap of 10 give 130, so the field has moved from 300.
    EXPECT_EQ(field.rect.left, 20 + 100 + 10);
    EXPECT_EQ(changes.count, 1);
    // Any other entry hides it again and is a change.
    field = play({pick(7), pick(2)});
    EXPECT_FALSE(field.visible);
    // Two picks but one change: only the pick of item 2 counts.
    EXPECT_EQ(changes.count, 1);
}

} // namespace
} // namespace keynotestest
