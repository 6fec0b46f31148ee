#pragma once
// The Alignment dialog: for each axis a mode (Ignore, Align, Distribute) and an origin, a pop-up that
// loads a named preset, and Store, which writes the current choices under a preset of the user's choice
// and name (StorePresetDialog). OK writes the six choices into preset 0 of the project's alignment
// presets, the settings the alignment carries out. Both dialogs find the 'ALNP' package each time.
#include <cstdint>

#include "Src/Environment/String.h"
#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"

namespace kestrova {
class EditText;
class PopupMenu;
} // namespace kestrova

namespace halvenk {

using namespace kestrova;

class AlignmentDialog : public Dialog {
public:
    static constexpr std::int16_t ResourceId = 32524;
    enum Item : std::int16_t {
        XMode = 4,
        XOrigin = 5,
        YMode = 7,
        YOrigin = 8,
        ZMode = 10,
        ZOrigin = 11,
        PresetMenu = 13,
        StoreButton = 14
    };

    AlignmentDialog();
    ~AlignmentDialog() override;

    void onOpen() override;
    void onOpened() override;
    // Preset 0 takes the six choices.
    void onAccept(ActionEvent& event) override;

    // Loads the preset into the six pop-ups; nothing past the last preset or without the package.
    void applyPreset(std::size_t index);
    // Writes the six choices into the preset; nothing past the last preset or without the package.
    void storeToPreset(std::size_t index);
    // Shows the axis's origin pop-up unless it is ignored, and offers Equal only with Distribute.
    void updateOrigin(int axis);

    class CheckOrigin : public ItemSubscriber {
    public:
        bool handleItem(ItemEvent& event) override;
    };
    class ApplyPreset : public ItemSubscriber {
    public:
        bool handleItem(ItemEvent& event) override;
    };
    class StorePreset : public ActionSubscriber {
    public:
        bool handleAction(ActionEvent& event) override;
    };

private:
    CheckOrigin checkOrigin;
    ApplyPreset applyPresetHandler;
    StorePreset storePreset;
    // True once the "Select Preset" item on top of the preset pop-up is gone.
    bool placeholderRemoved = false;
    PopupMenu* modes[3] = {nullptr, nullptr, nullptr};
    PopupMenu* origins[3] = {nullptr, nullptr, nullptr};
    PopupMenu* presetMenu = nullptr;
    Button* storeButton = nullptr;
};

// The name and the preset slot (its place in the preset pop-up: preset index − 1) to store under;
// OK takes both from the dialog, the name as typed.
class StorePresetDialog : public Dialog {
public:
    static constexpr std::int16_t ResourceId = 32525;
    enum Item : std::int16_t { NameField = 4, SlotMenu = 6 };

    StorePresetDialog(std::int16_t slot, const String& name);
    ~StorePresetDialog() override;

    void onOpen() override;
    void onOpened() override;
    void onAccept(ActionEvent& event) override;

    std::int16_t getSlot() const { return slot; }
    String getName() const { return name; }

    // A chosen slot puts its preset's name into the name field.
    class ChangeSlot : public ItemSubscriber {
    public:
        bool handleItem(ItemEvent& event) override;
    };

private:
    ChangeSlot changeSlot;
    std::int16_t slot;
    String name;
    EditText* nameField = nullptr;
    PopupMenu* slotMenu = nullptr;
};

} // namespace halvenk
