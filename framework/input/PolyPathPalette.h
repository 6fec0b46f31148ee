#pragma once
// PolyPathPalette: the palette of a poly-path input: a radio group of the five edge kinds, items 1 to 5
// of the subclass's dialog resource with the values 0 to 4. Choosing a kind sets the shared data's
// mode and cancels the running input request, which the input loop takes as a change of kind.
#include <cstdint>

#include "interface/CheckboxControl.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"

namespace kestrova {

class PolyPathData;

class PolyPathPalette : public Dialog {
public:
    explicit PolyPathPalette(std::int16_t resourceId);
    ~PolyPathPalette() override;

    // The selected edge kind (0 to 4); 0 without the control.
    int getMode() const;
    // Disabling the selected kind selects the straight edge and changes the mode to it.
    void enableMode(int value, bool enabled);
    // The data takes the selected kind; then the running input is cancelled. The host's acceptance.
    virtual bool modeChanged();

    PolyPathData* getData() const { return data; }
    void setData(PolyPathData* value) { data = value; }
    RadioControl* getModeControl() const { return modeControl; }

    class TypeChange : public ItemSubscriber {
    public:
        bool handleItem(ItemEvent& event) override;
    };

protected:
    void onOpen() override;
    // Makes the palette's controls when the host dialog is built; subclasses add theirs after these.
    virtual void createControls();

private:
    TypeChange typeChange;
    RadioControl* modeControl = nullptr;
    PolyPathData* data = nullptr;
};

} // namespace kestrova
