#pragma once
// CustomControl: the control over a host user control, an item the host draws whose value is one
// 32-bit integer. AttributeMenu and its eight menus have the host run the item as a chooser of the
// project's attributes of one list, registered when their panel opens, and translate between the
// item's value and an AttributeLink. Attribute indices go to the host item unchanged (a composite
// list holds them negated).
#include <cstdint>
#include <memory>

#include "interface/Controls.h"
#include "model/AttributeLink.h"

namespace kestrova {

class CustomControl : public DialogControl {
public:
    static constexpr std::uint32_t Kind = fourCC("CSTM");

    explicit CustomControl(const ControlLink& link) : DialogControl(link, 1, 1) {}
    CustomControl(const CustomControl&) = default; // shares the host item
    ~CustomControl() override { releaseItem(); }

    DialogControl* clone() const override { return new CustomControl(*this); }
    Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const override; // a new Int32Setting
    void setValue(const Setting& value, std::int16_t row = 0, std::int16_t column = 0) override;
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }

    virtual std::int32_t getItemValue() const;
    virtual String getItemText() const; // the value's integer text
    virtual void setItemValue(std::int32_t value);
    virtual void setItemText(const String& text); // the text's integer reading
    const std::shared_ptr<HostItem>& getHostItem() const { return item; }

    class Observer : public ItemObserverOf<CustomControl> {
    public:
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

private:
    std::shared_ptr<HostItem> item;
};

class AttributeMenu : public CustomControl {
public:
    explicit AttributeMenu(const ControlLink& link) : CustomControl(link) {}
    AttributeMenu(const AttributeMenu&) = default;

    // Publishes to the menu's subscribers; the panel's opened event (sub-kind 1) then registers the
    // host list.
    bool publish(Event& event) override;
    // Only a link of the menu's attribute type changes the item.
    virtual void setAttribute(const AttributeLink& attribute);
    // Index 0 gives a link without attribute database.
    virtual AttributeLink getAttribute() const;
    // The host's 'SUCC' request: the item becomes the chooser of the host list.
    virtual void registerList();
    virtual std::uint8_t getAttributeType() const = 0;
    virtual std::int32_t getHostListType() const = 0;
};

class FillMenu : public AttributeMenu {
public:
    using AttributeMenu::AttributeMenu;
    DialogControl* clone() const override { return new FillMenu(*this); }
    std::uint8_t getAttributeType() const override { return 4; }
    std::int32_t getHostListType() const override { return 5; }
};

class FinishMenu : public AttributeMenu {
public:
    explicit FinishMenu(const ControlLink& link, bool withAlternateList = false)
        : AttributeMenu(link), withAlternateList(withAlternateList) {}
    DialogControl* clone() const override { return new FinishMenu(*this); }
    std::uint8_t getAttributeType() const override { return 6; }
    std::int32_t getHostListType() const override { return withAlternateList ? 17 : 16; }

    bool withAlternateList;
};

class LineStyleMenu : public AttributeMenu {
public:
    using AttributeMenu::AttributeMenu;
    DialogControl* clone() const override { return new LineStyleMenu(*this); }
    std::uint8_t getAttributeType() const override { return 3; }
    std::int32_t getHostListType() const override { return 21; }
    // Registers, then writes the item's value back so that the chooser shows it.
    void registerList() override;
};

class CompositeMenu : public AttributeMenu {
public:
    using AttributeMenu::AttributeMenu;
    DialogControl* clone() const override { return new CompositeMenu(*this); }
    std::uint8_t getAttributeType() const override { return 5; }
    std::int32_t getHostListType() const override { return 15; }
    // The host's composite list holds negative values.
    std::int32_t getItemValue() const override { return -CustomControl::getItemValue(); }
    void setItemValue(std::int32_t value) override { CustomControl::setItemValue(-value); }
};

class BuildingMaterialMenu : public AttributeMenu {
public:
    using AttributeMenu::AttributeMenu;
    DialogControl* clone() const override { return new BuildingMaterialMenu(*this); }
    std::uint8_t getAttributeType() const override { return 17; }
    std::int32_t getHostListType() const override { return 28; }
};

class ComplexProfileMenu : public AttributeMenu {
public:
    using AttributeMenu::AttributeMenu;
    DialogControl* clone() const override { return new ComplexProfileMenu(*this); }
    std::uint8_t getAttributeType() const override { return 11; }
    std::int32_t getHostListType() const override { return 26; }
};

// The layer chooser: selects by layer index and reports the chosen index.
class LayerMenu : public AttributeMenu {
public:
    using AttributeMenu::AttributeMenu;
    DialogControl* clone() const override { return new LayerMenu(*this); }
    std::uint8_t getAttributeType() const override { return 2; }
    std::int32_t getHostListType() const override { return 2; }
    void selectLayer(std::int16_t index) { setItemValue(index); }
    std::int16_t getSelectedLayer() const { return std::int16_t(getItemValue()); }
};

// The pen chooser: selects by pen number (1 to 255, handed to the host unchanged) and reports the
// chosen pen.
class PenMenu : public AttributeMenu {
public:
    using AttributeMenu::AttributeMenu;
    DialogControl* clone() const override { return new PenMenu(*this); }
    std::uint8_t getAttributeType() const override { return 1; }
    std::int32_t getHostListType() const override { return 1; }
    void selectPen(std::int16_t pen) { setItemValue(pen); }
    std::int16_t getSelectedPen() const { return std::int16_t(getItemValue()); }
};

} // namespace kestrova
