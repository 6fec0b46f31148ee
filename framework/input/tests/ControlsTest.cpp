// The angle and length fields over the host's own edits, in a dialog played by the stand-in.
#include "interface/tests/DialogFixture.h"

#include <functional>
#include <memory>
#include <numbers>

#include "input/AngleText.h"
#include "input/LengthText.h"
#include "input/PolarAngleSetting.h"
#include "input/PolarAngleText.h"
#include "interface/Dialog.h"
#include "presets/settings/AngleSetting.h"
#include "presets/settings/NumberSettings.h"

using namespace dialogtest;

namespace {

constexpr std::int16_t UnitsDialogId = 1400;

// Wraps items 3, 4 and 5 in the controls under test and hands itself to the test's callback once
// open, when the controls already exist.
class UnitsDialog : public Dialog {
public:
    UnitsDialog() : Dialog(UnitsDialogId, true) {}
    void onOpen() override {
        angle = new AngleText(ControlLink(3, this));
        length = new LengthText(ControlLink(4, this));
        polar = new PolarAngleText(ControlLink(5, this));
    }
    void onOpened() override {
        // Calling an empty std::function throws, so a test may leave the callback unset.
        if (whileOpen)
            whileOpen(*this);
    }
    AngleText* angle = nullptr;
    LengthText* length = nullptr;
    PolarAngleText* polar = nullptr;
    std::function<void(UnitsDialog&)> whileOpen;
};

using UnitFields = DialogFixture;

} // namespace

// Checks both directions through the host item: 90 written to the item reads as half pi, and a
// quarter pi set on the control shows as 45. The checks run inside the callback because the
// controls need an open dialog; the scripted OK then closes it with result 1.
TEST_F(UnitFields, AnglesAreDegreesInTheItemAndRadiansInTheControl) {
    UnitsDialog dialog;
    dialog.whileOpen = [&](UnitsDialog& d) {
        const std::int16_t panel = d.getPanelId();
        dialogs().setItemValue(panel, 3, 90);
        // Compared exactly, so the conversion has to hit this very double and not just come near
        // it.
        EXPECT_EQ(d.angle->getReal(), 1.5707963267948966);
        d.angle->setValue(AngleSetting(std::numbers::pi / 4));
        EXPECT_DOUBLE_EQ(dialogs().item(panel, 3)->value, 45);
        std::unique_ptr<Setting> value(d.angle->getValue());
        auto* angle = dynamic_cast<AngleSetting*>(value.get());
        ASSERT_NE(angle, nullptr);
        // An AngleText must give the plain setting and a PolarAngleText the polar one, so the type
        // is checked as well as the number.
        EXPECT_EQ(dynamic_cast<PolarAngleSetting*>(value.get()), nullptr);
        EXPECT_DOUBLE_EQ(angle->realValue(), std::numbers::pi / 4);
        std::unique_ptr<DialogControl> copy(d.angle->clone());
        ASSERT_NE(dynamic_cast<AngleText*>(copy.get()), nullptr);
        EXPECT_EQ(static_cast<AngleText&>(*copy).getHostItem(), d.angle->getHostItem());

        // Lengths reach the item unconverted, unlike the angles around them.
        d.length->setReal(2.5);
        EXPECT_DOUBLE_EQ(dialogs().item(panel, 4)->value, 2.5);
        dialogs().setItemValue(panel, 4, 2.5);
        std::unique_ptr<Setting> length(d.length->getValue());
        ASSERT_NE(dynamic_cast<LengthSetting*>(length.get()), nullptr);
        EXPECT_DOUBLE_EQ(length->realValue(), 2.5);

        d.polar->setReal(std::numbers::pi);
        EXPECT_DOUBLE_EQ(dialogs().item(panel, 5)->value, 180);
        std::unique_ptr<Setting> polar(d.polar->getValue());
        ASSERT_NE(dynamic_cast<PolarAngleSetting*>(polar.get()), nullptr);
        EXPECT_DOUBLE_EQ(polar->realValue(), std::numbers::pi);
        // Cloning through the base pointer must keep the polar type.
        std::unique_ptr<Setting> polarCopy(polar->clone());
        ASSERT_NE(dynamic_cast<PolarAngleSetting*>(polarCopy.get()), nullptr);
        EXPECT_DOUBLE_EQ(polarCopy->realValue(), std::numbers::pi);
    };
    script(UnitsDialogId, {ok()});
    EXPECT_EQ(dialog.open(), 1);
}

TEST_F(UnitFields, TheThreeEditsTakeTypedNumbersWithinTheirLimits) {
    UnitsDialog dialog;
    double angle = 0, length = 0, polar = 0;
    dialog.whileOpen = [&](UnitsDialog&) {};
    Recorder changes(ItemEvent::Kind);
    // Each event reads all three fields while the dialog is still open; the variables keep the
    // last readings for the checks after it closes.
    changes.onEvent = [&](InterfaceEvent&) {
        angle = dialog.angle->getReal();
        length = dialog.length->getReal();
        polar = dialog.polar->getReal();
    };
    dialog.subscribe(&changes);
    script(UnitsDialogId, {type(3, "720"), type(4, "1.75"), type(5, "x"), type(5, "-90"), ok()});
    EXPECT_EQ(dialog.open(), 1);
    EXPECT_DOUBLE_EQ(angle, 2 * std::numbers::pi); // the item's limit, 360 degrees
    EXPECT_DOUBLE_EQ(length, 1.75);
    EXPECT_DOUBLE_EQ(polar, -std::numbers::pi / 2);
    // Item 5 appears twice because typing x, which is no number, is reported as an edit too; the
    // -90 after it sets the final value.
    EXPECT_EQ(changes.items, (std::vector<std::int32_t>{3, 4, 5, 5}));
    const standin::DialogRecord& closed = dialogs().records().back();
    ASSERT_FALSE(closed.atOpen);
    // Index 4 is item 5, counted from zero, and the host keeps it in degrees.
    EXPECT_EQ(closed.items[4].value, -90);
}
