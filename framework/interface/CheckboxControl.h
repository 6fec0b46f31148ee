#pragma once
// CheckboxControl and RadioControl: on/off and one-of-several choices. A check box is a text control
// (its label) whose value is its check state, as a BooleanSetting. A radio control gathers the host
// radio buttons of one group number into one control whose value is the index of the checked button,
// as a MenuSetting; every button of the group routes to it. Both publish an ItemEvent (sub-kind 6)
// when the user changes them.
#include <cstdint>
#include <memory>
#include <vector>

#include "interface/Controls.h"

namespace kestrova {

class CheckboxControl : public SingleText {
public:
    static constexpr std::uint32_t Kind = fourCC("CHKB");

    explicit CheckboxControl(const ControlLink& link) : SingleText(link) {}
    CheckboxControl(const CheckboxControl&) = default;
    ~CheckboxControl() override { releaseItem(); }

    DialogControl* clone() const override { return new CheckboxControl(*this); }
    bool isSelected(std::int16_t index) const override;
    Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const override; // a new BooleanSetting
    void setValue(const Setting& value, std::int16_t row = 0, std::int16_t column = 0) override;
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }
    virtual void setChecked(bool checked, std::int16_t row = 0, std::int16_t column = 0);
    const std::shared_ptr<HostItem>& getHostItem() const { return item; }

    class Observer : public ItemObserverOf<CheckboxControl> {
    public:
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

private:
    std::shared_ptr<HostItem> item;
};

class RadioControl : public DialogControl {
public:
    static constexpr std::uint32_t Kind = fourCC("RDIO");

    // The first button is the link's item; the others (ids 0 until bound) through setPanel or bindItem.
    RadioControl(const ControlLink& link, std::int16_t count, std::int16_t groupId);
    // A copy shares the host buttons.
    RadioControl(const RadioControl&) = default;
    ~RadioControl() override { releaseItem(); }

    DialogControl* clone() const override { return new RadioControl(*this); }
    ControlLink getLink(std::int16_t index) const;
    ControlLink getLink() const override { return getLink(0); }
    // Index -1 reads as 0; an index outside the group gives 0xFFFF.
    std::int16_t getItemId(std::int16_t index = 0) const override;
    bool hasItem(std::int16_t itemId) const override;
    // The index of the host's checked button of the group, -1 when it is none of the control's.
    std::uint16_t getSelected(std::int16_t from = 0) const override;
    bool isSelected(std::int16_t index) const override;
    Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const override; // a new MenuSetting
    void setPanel(const ControlLink& other, std::int16_t index = 0) override;
    void bindItem(std::int16_t itemId, std::int16_t index = 0) override;
    bool resize(std::int16_t rows, std::int16_t newColumns = 1) override;
    void setValue(const Setting& value, std::int16_t row = 0, std::int16_t column = 0) override;
    void setText(const String& text, std::int16_t row = 0, std::int16_t column = 0) override;
    void setImage(const Image& image, std::int16_t row = 0, std::int16_t column = 0) override;
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { buttons.clear(); }

    virtual void check(bool on, std::int16_t index);
    virtual bool appendItems(std::int16_t n);
    // The host buttons stay as they are.
    virtual bool removeItems(std::int16_t index, std::int16_t n);
    virtual bool insertItems(std::int16_t index, std::int16_t n);

    std::int16_t getGroupId() const { return groupId; }
    const std::vector<std::shared_ptr<HostItem>>& getButtons() const { return buttons; }

    class Observer : public ControlObserver {
    public:
        void attach(InterfacePanel& panel, DialogControl* control) override;
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

private:
    bool inGroup(int index) const { return index >= 0 && index < int(itemIds.size()); }

    std::int16_t groupId;
    std::vector<std::int16_t> itemIds;
    std::vector<std::shared_ptr<HostItem>> buttons;
};

} // namespace kestrova
