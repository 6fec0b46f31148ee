#pragma once
// The test product's dialog 1300 with one control of each kind of the item controls: a tree view
// (3), a check box (4), a radio group of three buttons (5 to 7, group 1), the six attribute menus (10
// to 15), a real edit limited to -1000..1000 (16), a group box (17), an icon (18), an integer edit
// limited to -1000..1000 (19), a text edit (20), and user items for a roll-down (21), the pen (24) and
// layer (25) menus, a separator (22) and a splitter (23) that the tests make controls of.
#include <functional>

#include "DialogFixture.h"
#include "interface/CheckboxControl.h"
#include "interface/CustomControl.h"
#include "interface/Dialog.h"
#include "interface/RealText.h"
#include "interface/TreeViewControl.h"

namespace dialogtest {

constexpr std::int16_t ItemDialogId = 1300;

class ItemDialog : public Dialog {
public:
    ItemDialog() : Dialog(ItemDialogId, true) {}
    void onOpen() override {
        tree = new TreeViewControl(ControlLink(3, this));
        check = new CheckboxControl(ControlLink(4, this));
        radio = new RadioControl(ControlLink(5, this), 3, 1);
        if (bindRadio) {
            radio->bindItem(6, 1);
            radio->setPanel(ControlLink(7, this), 2);
        }
        fill = new FillMenu(ControlLink(10, this));
        surface = new FinishMenu(ControlLink(11, this));
        lineType = new LineStyleMenu(ControlLink(12, this));
        composite = new CompositeMenu(ControlLink(13, this));
        material = new BuildingMaterialMenu(ControlLink(14, this));
        profile = new ComplexProfileMenu(ControlLink(15, this));
        real = new RealText(ControlLink(16, this));
        group = new GroupBox(ControlLink(17, this));
        icon = new Icon(ControlLink(18, this));
        integer = new IntText(ControlLink(19, this));
        text = new EditText(ControlLink(20, this));
        if (makeControls)
            makeControls(*this);
    }
    void onOpened() override {
        if (whileOpen)
            whileOpen(*this);
    }

    bool bindRadio = true;
    TreeViewControl* tree = nullptr;
    CheckboxControl* check = nullptr;
    RadioControl* radio = nullptr;
    FillMenu* fill = nullptr;
    FinishMenu* surface = nullptr;
    LineStyleMenu* lineType = nullptr;
    CompositeMenu* composite = nullptr;
    BuildingMaterialMenu* material = nullptr;
    ComplexProfileMenu* profile = nullptr;
    RealText* real = nullptr;
    GroupBox* group = nullptr;
    Icon* icon = nullptr;
    IntText* integer = nullptr;
    EditText* text = nullptr;
    std::function<void(ItemDialog&)> makeControls, whileOpen;
};

class ItemDialogFixture : public DialogFixture {
protected:
    static standin::DialogAction action(standin::DialogAction::Kind kind, std::int16_t item, std::int32_t number = 0) {
        standin::DialogAction a{kind, item};
        a.number = number;
        return a;
    }
};

} // namespace dialogtest
