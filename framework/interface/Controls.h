#pragma once
// The simplest controls: the push button, the static text label (left, centred or right) and the text
// edit field (single-line and multi-line), and ActionSubscriber, through which product code reacts to
// clicks. Each builds its host item object when its panel binds it, shares it with its clones, and
// has a nested observer that turns the item's notifications into interface events for the panel.
#include <cstdint>
#include <memory>

#include "Src/Environment/Subscriber.h"
#include "interface/DialogControl.h"
#include "interface/InterfaceEvent.h"
#include "presets/Colour.h"

namespace kestrova {

// The framework's side of one host item: the panel and item it names and its kind.
struct HostItem {
    std::int16_t panelId = 0;
    std::int16_t itemId = 0;
    std::int32_t kind = 0;
};

// Makes the host item object of a control when the host has the item; null otherwise.
std::shared_ptr<HostItem> makeHostItem(InterfacePanel& panel, std::int16_t itemId, std::int32_t kind);

// The panel's observeItem for a kind's observer (InterfacePanel is not complete here).
void observeItemOf(InterfacePanel& panel, std::int16_t itemId, ControlObserver* observer);

// The observer of one control class: attaches to the controls of that class that have a host item,
// and hands the item's notifications to the panel as events.
template <class Control> class ItemObserverOf : public ControlObserver {
public:
    void attach(InterfacePanel& panel, DialogControl* control) override {
        auto* typed = dynamic_cast<Control*>(control);
        if (typed && typed->getHostItem())
            observeItemOf(panel, typed->getItemId(0), this);
    }
};

class Button : public DialogControl {
public:
    static constexpr std::uint32_t Kind = fourCC("BTTN");
    explicit Button(const ControlLink& link, std::int16_t count = 1, std::int16_t columns = 1)
        : DialogControl(link, count, columns) {}
    Button(const Button&) = default;
    ~Button() override { releaseItem(); }

    DialogControl* clone() const override { return new Button(*this); }
    Setting* getValue(std::int16_t, std::int16_t) const override { return nullptr; }
    String getText(std::int16_t row = 0, std::int16_t column = 0) const override;
    Image getImage(std::int16_t row = 0, std::int16_t column = 0) const override;
    void setValue(const Setting&, std::int16_t, std::int16_t) override {}
    void setText(const String& text, std::int16_t row = 0, std::int16_t column = 0) override;
    void setImage(const Image& image, std::int16_t row = 0, std::int16_t column = 0) override;
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }
    const std::shared_ptr<HostItem>& getHostItem() const { return item; }

    class Observer : public ItemObserverOf<Button> {
    public:
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

private:
    std::shared_ptr<HostItem> item;
};

// The text controls' common part: their text crosses the cell boundary as a StringSetting.
class SingleText : public DialogControl {
public:
    explicit SingleText(const ControlLink& link) : DialogControl(link, 1, 1) {}
    SingleText(const SingleText&) = default;

    Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const override; // a new StringSetting
    void setValue(const Setting& value, std::int16_t row = 0, std::int16_t column = 0) override;
    virtual String getItemText() const;
    virtual void setItemText(const String& text);
};

class StaticText : public SingleText {
public:
    static constexpr std::uint32_t Kind = fourCC("STTX");
    // Alignment 0 left, 256 centred, 512 right; any other makes no host item.
    explicit StaticText(const ControlLink& link, std::int32_t alignment = 0) : SingleText(link), alignment(alignment) {}
    StaticText(const StaticText&) = default;
    ~StaticText() override { releaseItem(); }

    DialogControl* clone() const override { return new StaticText(*this); }
    void setTextStyle(const TextStyle& style) override;
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }
    virtual void setTextColour(const Colour& colour, std::int16_t row = 0, std::int16_t column = 0);
    virtual void setBackgroundColour(const Colour& colour, std::int16_t row = 0, std::int16_t column = 0);
    std::int32_t getAlignment() const { return alignment; }
    const std::shared_ptr<HostItem>& getHostItem() const { return item; }

    class Observer : public ItemObserverOf<StaticText> {
    public:
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

private:
    void setColour(bool background, const Colour& colour, std::int16_t row, std::int16_t column);
    std::int32_t alignment;
    std::shared_ptr<HostItem> item;
};

class EditText : public SingleText {
public:
    static constexpr std::uint32_t Kind = fourCC("EDTT");
    explicit EditText(const ControlLink& link) : SingleText(link) {}
    EditText(const EditText&) = default;
    ~EditText() override { releaseItem(); }

    DialogControl* clone() const override { return new EditText(*this); }
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }
    const std::shared_ptr<HostItem>& getHostItem() const { return item; }

    class Observer : public ItemObserverOf<EditText> {
    public:
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

protected:
    std::shared_ptr<HostItem> item;
};

class MultilineEditText : public EditText {
public:
    explicit MultilineEditText(const ControlLink& link) : EditText(link) {}
    MultilineEditText(const MultilineEditText&) = default;
    ~MultilineEditText() override = default;

    DialogControl* clone() const override { return new MultilineEditText(*this); }
    String getItemText() const override; // the host's multi-line text
};

// Reacts to ActionEvents; any other event is answered false.
class ActionSubscriber : public virtual Subscriber {
public:
    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    virtual bool handleAction(ActionEvent& event) = 0;
};

} // namespace kestrova
