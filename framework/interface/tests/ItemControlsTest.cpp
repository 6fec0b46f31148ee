// Check boxes, radio groups, the attribute menus over user controls, real edits, group boxes and
// icons, driven by dialog scripts through the stand-in's dialog manager.
#include "ItemDialog.h"

#include "interface/ItemSubscriber.h"
#include "interface/SettingsPanel.h"

#include "presets/settings/NumberSettings.h"
#include "presets/settings/StringSetting.h"
#include "standin/ElementDatabaseAreas.h"

using namespace dialogtest;
using Kind = standin::DialogAction::Kind;

namespace {

double hostValue(ItemDialog& d, std::int16_t item) {
    return standin::elementAreas().dialogs.item(d.getPanelId(), item)->value;
}

// Attributes of a type at indices 1 to count in the stand-in's table.
void addAttributes(std::uint8_t type, std::int16_t count) {
    for (std::int16_t i = 1; i <= count; ++i) {
        hostapi::AttributeRecord record;
        record.header.typeID = type;
        record.header.index = i;
        record.header.name = "attribute " + std::to_string(i);
        standin::elementAreas().attributes.setAttribute(record);
    }
}

} // namespace

TEST_F(ItemDialogFixture, ACheckBoxTakesAnyNonZeroValueAndPublishesItsToggle) {
    ItemDialog dialog;
    Recorder changes(ItemEvent::Kind);
    bool afterToggle = false;
    dialog.whileOpen = [&](ItemDialog& d) {
        d.check->subscribe(&changes);
        // Setting a value from code publishes nothing: the recorder is already subscribed, yet the
        // lists below hold just the scripted toggle.
        d.check->setValue(Int32Setting(2));
        EXPECT_TRUE(d.check->isSelected(0));
        d.check->setValue(Int32Setting(0));
        EXPECT_FALSE(d.check->isSelected(0));
        // The check box has a single value at index 0, so index 1 gives null.
        EXPECT_EQ(d.check->getValue(1, 0), nullptr);
        EXPECT_EQ(std::string(d.check->getItemText().getText()), "Check"); // the label
    };
    dialog.subscribe(&changes);
    changes.onEvent = [&](InterfaceEvent&) {
        // getValue returns an object that the caller owns, hence the unique_ptr.
        std::unique_ptr<Setting> value(dialog.check->getValue());
        ASSERT_NE(dynamic_cast<BooleanSetting*>(value.get()), nullptr);
        // whileOpen left the box at 0, so true here means the new state is in place before the
        // event is published.
        afterToggle = value->boolValue();
    };
    // The script has to be queued first, since open does not return until the dialog has ended.
    // The closing ok gives the answer 1.
    script(ItemDialogId, {action(Kind::Toggle, 4), ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(changes.subKinds, (std::vector<std::int32_t>{6, 6})); // the control's subscriber, then the panel's
    EXPECT_EQ(changes.items, (std::vector<std::int32_t>{4, 4}));
    EXPECT_TRUE(afterToggle);
}

TEST_F(ItemDialogFixture, RadioGroupsBindTheirItemsAndReportTheCheckedIndex) {
    {
        ItemDialog unbound;
        unbound.bindRadio = false;
        unbound.whileOpen = [&](ItemDialog& d) {
            RadioControl& radio = *d.radio;
            // Entries that are not bound hold 0. Index -1 gives the control's own item 5, and an
            // index past the last entry gives 0xFFFF, which is -1 in 16 bits.
            EXPECT_EQ(radio.getItemId(1), 0);
            EXPECT_EQ(radio.getItemId(2), 0);
            EXPECT_EQ(radio.getItemId(-1), 5);
            EXPECT_EQ(radio.getItemId(3), std::int16_t(0xFFFF));
            EXPECT_EQ(radio.getLink(-1).itemId, 5);
        };
        script(ItemDialogId, {ok()});
        EXPECT_EQ(unbound.open(), 1);
    }
    ItemDialog dialog;
    Recorder group(ItemEvent::Kind);
    std::vector<int> selectedSeen;
    group.onEvent = [&](InterfaceEvent&) { selectedSeen.push_back(std::int16_t(dialog.radio->getSelected())); };
    dialog.whileOpen = [&](ItemDialog& d) {
        RadioControl& radio = *d.radio;
        radio.subscribe(&group);
        EXPECT_EQ(radio.getButtons().size(), 3u);
        // With no button checked the value is still an object, not null: it holds -1 and an empty
        // text.
        std::unique_ptr<Setting> none(radio.getValue());
        auto* menu = dynamic_cast<MenuSetting*>(none.get());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->int32Value(), -1);
        // The qualified call runs StringSetting's version even if MenuSetting overrides it.
        EXPECT_TRUE(menu->StringSetting::textValue().isEmpty());
        EXPECT_TRUE(radio.hasItem(7));
        radio.setValue(Int32Setting(1));
        EXPECT_TRUE(radio.isSelected(1));
        EXPECT_EQ(std::int16_t(radio.getSelected()), 1);
        radio.check(false, 1);
        // In this group index i is item 5 + i, so index 2 changes the text of item 7.
        radio.setText(String("third"), 2);
        EXPECT_EQ(standin::elementAreas().dialogs.item(d.getPanelId(), 7)->text, "third");

        // Resizing appends unbound entries and erases from the end; the host buttons stay.
        RadioControl copy(*d.radio);
        EXPECT_TRUE(copy.resize(5, 1));
        EXPECT_EQ(copy.getCount(), 5);
        EXPECT_EQ(copy.getItemId(3), 0);
        EXPECT_EQ(copy.getItemId(4), 0);
        EXPECT_TRUE(copy.resize(2, 1));
        EXPECT_EQ(copy.getCount(), 2);
        EXPECT_EQ(copy.getItemId(1), 6);
        // Index 2 was a valid entry before the cut to two; now it lies past the end and gives
        // 0xFFFF, not the 0 of an unbound entry.
        EXPECT_EQ(copy.getItemId(2), std::int16_t(0xFFFF));
        EXPECT_EQ(copy.getButtons().size(), 3u);
        EXPECT_FALSE(copy.insertItems(3, 1));
        EXPECT_FALSE(copy.removeItems(3, 1));
        EXPECT_TRUE(copy.removeItems(1, 0));
    };
    // The event carries the chosen button's id 7 and not the control's own 5, so a subscriber that
    // wants the position asks getSelected, which gives 7 - 5 = 2.
    script(ItemDialogId, {action(Kind::ChooseRadio, 7), ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(group.items, (std::vector<std::int32_t>{7})); // the third button's id
    EXPECT_EQ(selectedSeen, (std::vector<int>{2}));
}

TEST_F(ItemDialogFixture, AttributeMenusRegisterTheirListsAfterTheirSubscribersSeeTheOpenedEvent) {
    ItemDialog dialog;
    std::vector<std::size_t> logSizeAtOpened;
    Recorder opened(DialogEvent::Kind);
    // Counts the registrations logged up to the moment the surface menu's subscriber runs. Had
    // that menu registered its list first, the count would be 2.
    opened.onEvent = [&](InterfaceEvent&) { logSizeAtOpened.push_back(logged("userControl")); };
    dialog.makeControls = [&](ItemDialog& d) {
        d.surface->subscribe(&opened);
        d.lineType->setItemValue(4); // before the host list exists
    };
    dialog.whileOpen = [&](ItemDialog& d) {
        const std::string dialogId = " dialog " + std::to_string(d.getPanelId());
        // The pairs are list type and item id. The log must hold each combination exactly once,
        // with the id the panel has while open.
        for (auto [list, item] :
             std::vector<std::pair<int, int>>{{5, 10}, {16, 11}, {21, 12}, {15, 13}, {28, 14}, {26, 15}})
            EXPECT_EQ(
                logged("userControl", "list " + std::to_string(list) + dialogId + " item " + std::to_string(item)), 1u)
                << list;
        // One write comes from setItemValue in makeControls, the other from the menu once its list
        // is registered; without the second the early value would be lost.
        EXPECT_EQ(logged("userControlValue", "item 12 4"), 2u); // the line-type menu wrote its value back
        // Another sub-kind registers nothing.
        ActionEvent click(ControlLink(10, &d));
        d.fill->publish(click);
        // Six menus with one registration each: the action published to the fill menu must not add
        // a seventh.
        EXPECT_EQ(logged("userControl"), 6u);

        CompositeMenu& composite = *d.composite;
        composite.setAttribute(AttributeLink(7, 5));
        // The composite menu hands its index to the host with the sign turned, 7 as -7, and
        // getAttribute turns it back.
        EXPECT_EQ(hostValue(d, 13), -7);
        EXPECT_EQ(composite.getAttribute().index.index, 7);
        EXPECT_EQ(composite.getAttribute().type, 5);
        composite.setAttribute(AttributeLink(9, 4)); // a fill: not this menu's
        EXPECT_EQ(hostValue(d, 13), -7);
        // 0 selects no attribute, so the link that comes back has no specification.
        composite.setItemValue(0);
        EXPECT_EQ(composite.getAttribute().specification, nullptr);
        d.profile->setItemText(String("12"));
        EXPECT_EQ(d.profile->getItemValue(), 12);
        EXPECT_EQ(std::string(d.profile->getItemText().getText()), "12");
        // Indices of 255 and more reach the host unchanged.
        d.fill->setAttribute(AttributeLink(300, 4));
        EXPECT_EQ(hostValue(d, 10), 300);
        EXPECT_EQ(d.fill->getAttribute().index.index, 300);
        EXPECT_EQ(d.surface->getHostListType(), 16);
        // The list type follows the constructor's flag and needs no open dialog: 17 with true,
        // against 16 for the dialog's surface menu.
        EXPECT_EQ(FinishMenu(ControlLink(), true).getHostListType(), 17);
    };
    Recorder changes(ItemEvent::Kind);
    std::int16_t picked = 0;
    changes.onEvent = [&](InterfaceEvent&) { picked = dialog.composite->getAttribute().index.index; };
    dialog.subscribe(&changes);
    // Six attributes of type 5 make pick 4 on item 13 valid. Two of type 4 leave pick 3 on item 10
    // without a target, so a single change is published.
    addAttributes(5, 6);
    addAttributes(4, 2);
    // A pick beyond the project's attributes changes nothing.
    script(ItemDialogId, {action(Kind::PickAttribute, 13, 4), action(Kind::PickAttribute, 10, 3), ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(logSizeAtOpened, (std::vector<std::size_t>{1})); // the fill menu's came first, the surface's after
    EXPECT_EQ(changes.items, (std::vector<std::int32_t>{13}));
    EXPECT_EQ(picked, 4);
    EXPECT_EQ(logged("userControl", "[no such attribute]"), 1u);
}

// Pen 255 reaches the host as 255: the pen list offers pens 1 to 255 whatever the table holds.
TEST_F(ItemDialogFixture, PenAndLayerMenusRegisterTheirListsAndReportTheChosenNumber) {
    ItemDialog dialog;
    // The recorder's callback captures both pointers by reference. They are null when it is set up
    // and are filled in makeControls, before the scripted picks arrive.
    PenMenu* pen = nullptr;
    LayerMenu* layer = nullptr;
    Recorder changes(ItemEvent::Kind);
    std::vector<std::int16_t> chosen;
    changes.onEvent = [&](InterfaceEvent& e) {
        // One recorder serves both menus and tells them apart by the item id.
        chosen.push_back(e.getItemId() == 24 ? pen->getSelectedPen() : layer->getSelectedLayer());
    };
    dialog.makeControls = [&](ItemDialog& d) {
        pen = new PenMenu(ControlLink(24, &d));
        layer = new LayerMenu(ControlLink(25, &d));
        pen->subscribe(&changes);
        layer->subscribe(&changes);
    };
    dialog.whileOpen = [&](ItemDialog& d) {
        const std::string dialogId = " dialog " + std::to_string(d.getPanelId());
        EXPECT_EQ(logged("userControl", "list 1" + dialogId + " item 24"), 1u);
        EXPECT_EQ(logged("userControl", "list 2" + dialogId + " item 25"), 1u);
        pen->selectPen(255);
        EXPECT_EQ(hostValue(d, 24), 255);
        EXPECT_EQ(pen->getSelectedPen(), 255);
        EXPECT_EQ(pen->getAttribute().type, 1);
        layer->selectLayer(3);
        EXPECT_EQ(hostValue(d, 25), 3);
        EXPECT_EQ(layer->getAttribute().index.index, 3);
    };
    // Layers are checked against the table, so with three of them pick 2 passes and pick 4 fails.
    // No pens are added: 255 passes and 256 fails by the fixed range alone.
    addAttributes(2, 3);
    script(ItemDialogId, {action(Kind::PickAttribute, 24, 255), action(Kind::PickAttribute, 25, 2),
                          action(Kind::PickAttribute, 24, 256), action(Kind::PickAttribute, 25, 4), ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(chosen, (std::vector<std::int16_t>{255, 2}));
    EXPECT_EQ(logged("userControl", "[no such attribute]"), 2u);
}

TEST_F(ItemDialogFixture, ARealEditExchangesNumbersAndTheHostKeepsItsLimitsAndFormat) {
    ItemDialog dialog;
    Recorder changes(ItemEvent::Kind);
    std::vector<double> typed;
    changes.onEvent = [&](InterfaceEvent&) { typed.push_back(dialog.real->getReal()); };
    dialog.whileOpen = [&](ItemDialog& d) {
        RealText& real = *d.real;
        real.subscribe(&changes);
        real.setItemText(String("2.5"));
        EXPECT_DOUBLE_EQ(real.getReal(), 2.5);
        // The host formats the text with two decimals, so 2.5 reads back as 2.50.
        EXPECT_EQ(std::string(real.getItemText().getText()), "2.50");
        real.setValue(Int32Setting(3));
        // The control answers with a RealSetting whatever type was set, here an Int32Setting.
        std::unique_ptr<Setting> value(real.getValue());
        ASSERT_NE(dynamic_cast<RealSetting*>(value.get()), nullptr);
        EXPECT_DOUBLE_EQ(value->realValue(), 3.0);
        real.setReal(5000); // the resource's limit
        // A value beyond the limit is clamped, not refused.
        EXPECT_DOUBLE_EQ(real.getReal(), 1000);
    };
    // "-2e9" is a valid number and is clamped to -1000. "x" still publishes an event, so the last
    // value shows up twice.
    script(ItemDialogId, {type(16, "1.25"), type(16, "-2e9"), type(16, "x"), ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(typed, (std::vector<double>{1.25, -1000, -1000})); // text that is no number keeps the value
}

TEST_F(ItemDialogFixture, AGroupBoxHasATitleOnlyAndAnIconReportsClicks) {
    ItemDialog dialog;
    Recorder events(ActionEvent::Kind), items(ItemEvent::Kind);
    dialog.whileOpen = [&](ItemDialog& d) {
        d.group->subscribe(&events);
        d.icon->subscribe(&events);
        EXPECT_EQ(std::string(d.group->getItemText().getText()), "Frame");
        d.group->setItemText(String("Options"));
        EXPECT_EQ(std::string(d.group->getItemText().getText()), "Options");
        // The group box gives no observer, and the scripted clicks on item 17 leave no trace: both
        // recorded events come from item 18.
        EXPECT_EQ(d.group->createObserver(), nullptr);
        EXPECT_NE(d.group->getHostItem(), nullptr);
        d.icon->setImage(Image(12));
        // An empty image is ignored, so the icon keeps resource 12.
        d.icon->setImage(Image());
        EXPECT_EQ(d.icon->getImage().toDGImage().resourceId, 12);
        EXPECT_EQ(d.icon->getValue(0, 0), nullptr);
    };
    script(ItemDialogId, {click(17), with(Kind::DoubleClick, 17), click(18), with(Kind::DoubleClick, 18), ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(events.items, (std::vector<std::int32_t>{18, 18}));
    // The icon's single click arrives with sub-kind 0 and not the 4 of a list click, while its
    // double click keeps 5.
    EXPECT_EQ(events.subKinds, (std::vector<std::int32_t>{0, 5}));
}

TEST_F(ItemDialogFixture, AnIntegerEditExchangesWholeNumbersAndPublishesOneEventPerTyping) {
    ItemDialog dialog;
    Recorder changes(ItemEvent::Kind);
    std::vector<std::int32_t> typed;
    changes.onEvent = [&](InterfaceEvent&) { typed.push_back(dialog.integer->getInteger()); };
    dialog.whileOpen = [&](ItemDialog& d) {
        IntText& integer = *d.integer;
        integer.subscribe(&changes);
        EXPECT_EQ(integer.getKind(), fourCC("INTT"));
        integer.setText(String("42"));
        EXPECT_EQ(hostValue(d, 19), 42);
        EXPECT_EQ(std::string(integer.getText().getText()), "42");
        integer.setValue(Int32Setting(7));
        std::unique_ptr<Setting> value(integer.getValue());
        ASSERT_NE(dynamic_cast<Int32Setting*>(value.get()), nullptr);
        EXPECT_EQ(value->int32Value(), 7);
        integer.setValue(RealSetting(-3.75)); // a real reads as its whole part
        // The fraction is cut toward zero; rounding would have given -4.
        EXPECT_EQ(integer.getInteger(), -3);
        integer.setInteger(5000); // the resource's limit
        EXPECT_EQ(integer.getInteger(), 1000);
        // Gives the typing a known start. 12 does not turn up in typed, because setInteger
        // publishes no event.
        integer.setInteger(12);
    };
    // Typed "2.5" is refused as a whole and not cut to 2, unlike a RealSetting, so 17 stays.
    // "-4000" is clamped to -1000, and "x9" leaves that value in place.
    script(ItemDialogId, {type(19, "17"), type(19, "2.5"), type(19, "-4000"), type(19, "x9"), ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(changes.items, (std::vector<std::int32_t>{19, 19, 19, 19})); // one event per typing
    EXPECT_EQ(typed, (std::vector<std::int32_t>{17, 17, -1000, -1000}));   // no whole number keeps the value
}

namespace {

// KeySubscriber's handleEvent passes key events to handleKey and returns its result; this class
// records the characters and answers as it is told.
class TypedKeys : public KeySubscriber {
public:
    bool handleKey(KeyEvent& event) override {
        characters.push_back(event.getCharCode());
        return answer;
    }
    std::vector<std::int16_t> characters;
    bool answer = false;
};

} // namespace

TEST_F(ItemDialogFixture, AKeySubscriberTakesTypedCharactersAndNothingElse) {
    ItemDialog dialog;
    TypedKeys keys;
    dialog.subscribe(&keys);
    // The two typed characters arrive as two separate key events.
    script(ItemDialogId, {type(20, "ab"), ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_EQ(keys.characters, (std::vector<std::int16_t>{'a', 'b'}));

    // The dialog has closed, but the object still exists for the link to point at. Events are now
    // fed straight to handleEvent so that its return value can be seen.
    const ControlLink link(20, &dialog);
    KeyEvent key(10, link, 'c');
    for (bool answer : {true, false}) {
        keys.answer = answer;
        EXPECT_EQ(keys.handleEvent(key), answer);
    }
    ActionEvent action(0, link, 0);
    // With the answer set to true, a false result below shows that handleKey was not asked at all.
    keys.answer = true;
    keys.characters.clear();
    EXPECT_FALSE(keys.handleEvent(action));
    EXPECT_TRUE(keys.characters.empty());
}

TEST(SettingsPanel, IsAPanelOnItsPageResourceSizedByItAndKeepsItsTitleList) {
    SettingsPanel page(32522, 32531);
    // Reading through the base class shows that the page id reached the panel itself and is not
    // just kept by the settings page. No dialog is opened for this.
    InterfacePanel& panel = page;
    EXPECT_EQ(panel.getResourceId(), 32522);
    EXPECT_TRUE(panel.getApplySize());
    EXPECT_EQ(page.getTitleListId(), 32531);
}
