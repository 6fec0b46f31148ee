/*
 * Turns the choice in a radio group into the shared edge mode. A click reaches modeChanged through
 * the subscribed typeChange handler; disabling the selected mode gets there through enableMode.
 * Either way the mode is stored before the running input is cancelled.
 */
#include "input/PolyPathPalette.h"

#include "input/PolyPathData.h"
#include "input/UserPath.h"
#include "interface/InterfaceEvent.h"

namespace kestrova {

namespace {
constexpr std::int16_t kModeCount = 5;
constexpr std::int16_t kModeGroup = 1;
} // namespace

PolyPathPalette::PolyPathPalette(std::int16_t resourceId) : Dialog(resourceId, false) {}

PolyPathPalette::~PolyPathPalette() = default;

void PolyPathPalette::onOpen() {
    createControls();
}

void PolyPathPalette::createControls() {
    modeControl = new RadioControl(ControlLink(1, this), kModeCount, kModeGroup);
    // Modes 1 to 4 get items 2 to 5.
    for (std::int16_t i = 1; i < kModeCount; ++i)
        modeControl->bindItem(std::int16_t(i + 1), i);
    modeControl->check(true, 0);
    modeControl->subscribe(&typeChange);
}

int PolyPathPalette::getMode() const {
    if (!modeControl)
        return 0;
    const std::uint16_t selected = modeControl->getSelected();
    // A selection outside the five modes counts as straight.
    return selected < kModeCount ? int(selected) : 0;
}

void PolyPathPalette::enableMode(int value, bool enabled) {
    if (!modeControl)
        return;
    const bool wasSelected = getMode() == value;
    modeControl->enable(enabled, std::int16_t(value));
    // Mode 0 is the fallback, so disabling it moves the selection nowhere.
    if (enabled || !wasSelected || value == 0)
        return;
    modeControl->check(false, std::int16_t(value));
    modeControl->check(true, 0);
    // Set directly, so setMode then finds no difference and leaves its change flag alone.
    if (data)
        data->mode = 0;
    modeChanged();
}

bool PolyPathPalette::modeChanged() {
    if (data)
        data->setMode(getMode());
    return UserPath::cancelInput();
}

bool PolyPathPalette::TypeChange::handleItem(ItemEvent& event) {
    if (auto* palette = dynamic_cast<PolyPathPalette*>(event.getPanel()))
        palette->modeChanged();
    return true;
}

} // namespace kestrova
