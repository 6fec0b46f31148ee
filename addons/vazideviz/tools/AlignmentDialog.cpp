/*
 * Runs the dialog that edits the alignment settings and the smaller one that names a preset to
 * store. In both, onOpen() binds the controls, and onOpened() fills them, loads the starting
 * values and only then attaches the handlers. The handlers are members of the dialog but reach it
 * through the event's panel, then go through applyPreset(), storeToPreset() or updateOrigin().
 * Preset 0 holds the working settings, so the pop-ups list the presets from 1 on, and slot s
 * stands for preset s + 1.
 */
#include "tools/AlignmentDialog.h"

#include "data/AlignPrefs.h"

#include "Src/Environment/Host.h"
#include "interface/ItemReceiver.h"
#include "interface/PopupMenu.h"
#include "model/Project.h"
#include "presets/settings/StringSetting.h"

#include <boost/make_shared.hpp>

namespace halvenk {

namespace {

constexpr std::int16_t kTexts = 32527;
constexpr int kModeTexts = 1;               // "Ignore", "Align", "Distribute"
// Each axis has four texts in a row, so Y takes items 8 to 11. Menu positions are used directly as
// the preset's type and origin values, so the order of the texts must match those values.
constexpr int kOriginTexts[3] = {4, 8, 12}; // per axis: begin, middle, end, "Equal"
constexpr int kSelectPreset = 16;
constexpr std::int16_t kModeItems[3] = {AlignmentDialog::XMode, AlignmentDialog::YMode, AlignmentDialog::ZMode};
constexpr std::int16_t kOriginItems[3] = {AlignmentDialog::XOrigin, AlignmentDialog::YOrigin, AlignmentDialog::ZOrigin};

AlignPrefs* findPrefs() {
    Project* project = Host::instance().getProject();
    return project ? dynamic_cast<AlignPrefs*>(project->findPackage(AlignPrefs::kCode)) : nullptr;
}

String text(int item) {
    return Host::instance().getResourceString(kTexts, item);
}

void fillTexts(PopupMenu& menu, int first, std::int16_t count) {
    menu.resize(count);
    for (std::int16_t i = 0; i < count; ++i)
        menu.setText(text(first + i), i);
}

// The chosen item; none reads as the first.
std::int32_t choice(const PopupMenu& menu) {
    // A negative index means that nothing is selected; storing it would put an invalid type or
    // origin into the preset.
    const std::int16_t selected = menu.selectedIndex(0);
    return selected < 0 ? 0 : selected;
}

} // namespace

AlignmentDialog::AlignmentDialog() : Dialog(ResourceId, true, true, false) {}

AlignmentDialog::~AlignmentDialog() = default;

void AlignmentDialog::onOpen() {
    placeholderRemoved = false;
    for (int axis = 0; axis < 3; ++axis) {
        modes[axis] = new PopupMenu(ControlLink(kModeItems[axis], this), 0);
        origins[axis] = new PopupMenu(ControlLink(kOriginItems[axis], this), 0);
    }
    presetMenu = new PopupMenu(ControlLink(PresetMenu, this), 0);
    storeButton = new Button(ControlLink(StoreButton, this));
}

void AlignmentDialog::onOpened() {
    if (!presetMenu)
        return;
    for (int axis = 0; axis < 3; ++axis) {
        fillTexts(*modes[axis], kModeTexts, 3);
        fillTexts(*origins[axis], kOriginTexts[axis], 4);
    }
    if (const AlignPrefs* prefs = findPrefs())
        prefs->fillMenu(*presetMenu);
    // The placeholder goes in after the presets are filled in and shifts each of them down by one
    // until ApplyPreset or StorePreset takes it away.
    presetMenu->insertItems(0, 1);
    presetMenu->setText(text(kSelectPreset), 0);
    presetMenu->select(true, 0);
    // The dialog starts on the settings confirmed last. The handlers are attached after this, so
    // they cannot run on half-filled menus.
    applyPreset(0);
    for (PopupMenu* mode : modes)
        mode->subscribe(&checkOrigin);
    presetMenu->subscribe(&applyPresetHandler);
    storeButton->subscribe(&storePreset);
}

void AlignmentDialog::onAccept(ActionEvent&) {
    storeToPreset(0);
}

void AlignmentDialog::applyPreset(std::size_t index) {
    const AlignPrefs* prefs = findPrefs();
    if (!prefs || index >= prefs->size() || !presetMenu)
        return;
    const AlignPreset& preset = prefs->getPreset(index);
    for (int axis = 0; axis < 3; ++axis) {
        // Both menus are set before updateOrigin(), which reads the mode and the origin and may
        // correct the origin.
        modes[axis]->select(true, std::int16_t(preset.getType(axis)));
        origins[axis]->select(true, std::int16_t(preset.getOrigin(axis)));
        updateOrigin(axis);
    }
}

void AlignmentDialog::storeToPreset(std::size_t index) {
    AlignPrefs* prefs = findPrefs();
    if (!prefs || index >= prefs->size() || !presetMenu)
        return;
    AlignPreset& preset = prefs->getPreset(index);
    for (int axis = 0; axis < 3; ++axis) {
        preset.setType(axis, choice(*modes[axis]));
        preset.setOrigin(axis, choice(*origins[axis]));
    }
}

// Called after each change of a mode, by hand or from a preset. An ignored axis only has its
// origin hidden: the choice survives, is still stored, and is back when the mode changes again.
void AlignmentDialog::updateOrigin(int axis) {
    PopupMenu& origin = *origins[axis];
    const std::int16_t mode = modes[axis]->selectedIndex(0);
    origin.show(mode != AlignPreset::Ignore);
    if (mode == AlignPreset::Ignore)
        return;
    // Equal has no meaning for a single anchor, so it gives way to Begin before the item is
    // disabled. Both have anchor factor 0, so a preset with Align and Equal still aligns to the
    // same side.
    if (mode == AlignPreset::Align && origin.selectedIndex(0) == AlignPreset::Equal)
        origin.select(true, AlignPreset::Begin);
    origin.enable(mode != AlignPreset::Align, AlignPreset::Equal);
}

// One handler serves the three mode menus, and the item id tells which axis to refresh.
bool AlignmentDialog::CheckOrigin::handleItem(ItemEvent& event) {
    auto* dialog = dynamic_cast<AlignmentDialog*>(event.getPanel());
    if (!dialog)
        return false;
    for (int axis = 0; axis < 3; ++axis)
        if (event.getItemId() == kModeItems[axis])
            dialog->updateOrigin(axis);
    return true;
}

bool AlignmentDialog::ApplyPreset::handleItem(ItemEvent& event) {
    auto* dialog = dynamic_cast<AlignmentDialog*>(event.getPanel());
    if (!dialog || !dialog->presetMenu)
        return false;
    // The choice is read before the placeholder is deleted, because deleting it shifts the items.
    // Preset 3 is item 3 the first time; afterwards it is item 2, and chosen + 1 gives 3 again.
    // With nothing selected, -1 + 1 leads to preset 0.
    const std::int16_t chosen = dialog->presetMenu->selectedIndex(0);
    // While "Select Preset" stands on top, item c is preset c, and the placeholder itself preset 0.
    std::size_t index = std::size_t(chosen + 1);
    if (!dialog->placeholderRemoved) {
        dialog->presetMenu->deleteItems(0, 1);
        dialog->placeholderRemoved = true;
        index = chosen < 0 ? 0 : std::size_t(chosen);
    }
    dialog->applyPreset(index);
    return true;
}

bool AlignmentDialog::StorePreset::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0)); // the button does not close the dialog
    auto* dialog = dynamic_cast<AlignmentDialog*>(event.getPanel());
    AlignPrefs* prefs = findPrefs();
    // Preset 0 is not offered for storing, so at least one more preset has to exist.
    if (!dialog || !dialog->presetMenu || !prefs || prefs->size() < 2)
        return true;
    // Nothing chosen (the placeholder was chosen and is gone): the first slot is proposed.
    std::int16_t proposed = dialog->presetMenu->selectedIndex(0);
    // With ten presets the valid slots are 0 to 8; slot 9 would mean preset 10. While the
    // placeholder is still selected its index 0 proposes the first slot as well.
    if (proposed < 0 || std::size_t(proposed) + 1 >= prefs->size())
        proposed = 0;
    StorePresetDialog store(proposed, prefs->getPreset(std::size_t(proposed) + 1).name);
    if (store.open() != 1)
        return true;
    const std::int16_t slot = store.getSlot();
    if (slot < 0 || std::size_t(slot) + 1 >= prefs->size())
        return true;
    // The refilled menu begins with slot 0 and has no placeholder. Were the flag left false, the
    // next choice would delete a real preset's item and load the preset one too low.
    dialog->placeholderRemoved = true;
    // The name is set before the menu is refilled so that the menu shows it. The settings follow
    // through storeToPreset(), which takes them from the pop-ups of the main dialog.
    prefs->getPreset(std::size_t(slot) + 1).name = store.getName();
    prefs->fillMenu(*dialog->presetMenu);
    dialog->presetMenu->select(true, slot);
    dialog->storeToPreset(std::size_t(slot) + 1);
    return true;
}

StorePresetDialog::StorePresetDialog(std::int16_t slot, const String& name)
    : Dialog(ResourceId, true, true, false), slot(slot), name(name) {}

StorePresetDialog::~StorePresetDialog() = default;

void StorePresetDialog::onOpen() {
    nameField = new EditText(ControlLink(NameField, this));
    slotMenu = new PopupMenu(ControlLink(SlotMenu, this), 0);
}

void StorePresetDialog::onOpened() {
    const AlignPrefs* prefs = findPrefs();
    if (!prefs || !slotMenu)
        return;
    prefs->fillMenu(*slotMenu);
    slotMenu->select(true, slot);
    nameField->setValue(StringSetting(name));
    slotMenu->subscribe(&changeSlot);
}

void StorePresetDialog::onAccept(ActionEvent&) {
    if (!slotMenu)
        return;
    // Slot and name are copied out of the controls so that the caller can read them once open()
    // returns. The slot may be -1 when nothing is selected, which the caller checks.
    slot = slotMenu->selectedIndex(0);
    name = nameField->getItemText();
}

bool StorePresetDialog::ChangeSlot::handleItem(ItemEvent& event) {
    auto* dialog = dynamic_cast<StorePresetDialog*>(event.getPanel());
    if (!dialog || !dialog->slotMenu)
        return false;
    // Replaces whatever is in the name field, including a name typed before the slot was changed.
    if (const std::int16_t chosen = dialog->slotMenu->selectedIndex(0); chosen != -1)
        dialog->nameField->setItemText(dialog->slotMenu->getText(chosen));
    return true;
}

} // namespace halvenk
