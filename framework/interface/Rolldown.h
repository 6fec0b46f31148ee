#pragma once
// Rolldown, Separator and Splitter: controls over a host roll-down (a collapsible section title on a
// user item), a separator line and a draggable splitter, and SplitterDragSubscriber, through which
// product code receives the splitter's drags.
#include <cstdint>
#include <memory>

#include "Src/Environment/Subscriber.h"
#include "interface/Controls.h"

namespace kestrova {

// A roll-down: open (value 1) or closed (0), with a title, an icon and style bits. Cell arguments
// address the one cell (0, 0); another cell answers null, an empty image or changes nothing. Each
// change notice of the item becomes an ItemEvent.
class Rolldown : public DialogControl {
public:
    static constexpr std::uint32_t Kind = fourCC("RLDN");

    explicit Rolldown(const ControlLink& link) : DialogControl(link, 1, 1) {}
    Rolldown(const Rolldown&) = default;
    ~Rolldown() override { releaseItem(); }

    DialogControl* clone() const override { return new Rolldown(*this); }
    virtual bool isOpen(std::int16_t row = 0, std::int16_t column = 0) const;
    Setting* getValue(std::int16_t row = 0, std::int16_t column = 0) const override; // a new BooleanSetting
    Image getImage(std::int16_t row = 0, std::int16_t column = 0) const override;
    void setFont(std::int16_t fontCode, std::int16_t index = 0) override;
    void setValue(const Setting& value, std::int16_t row = 0, std::int16_t column = 0) override;
    void setImage(const Image& image, std::int16_t row = 0, std::int16_t column = 0) override;
    virtual std::int16_t getIconFieldWidth() const;
    virtual bool getStyleBit1() const;
    String getText(std::int16_t row = 0, std::int16_t column = 0) const override;
    // True when bit value 2 is clear.
    virtual bool getStyleBit2() const;
    // True when bit value 4 is clear: not the inverse of setStyleBit4, which sets the bit for true.
    virtual bool getStyleBit4() const;
    virtual void setIconFieldWidth(std::int16_t width);
    void setText(const String& text, std::int16_t row = 0, std::int16_t column = 0) override;
    virtual void setStyleBit1(bool on);
    // True clears bit value 2, false sets it.
    virtual void setStyleBit2(bool on);
    virtual void setOpen(bool open, std::int16_t row = 0, std::int16_t column = 0);
    virtual void setStyleBit4(bool on);
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }
    const std::shared_ptr<HostItem>& getHostItem() const { return item; }

    class Observer : public ItemObserverOf<Rolldown> {
    public:
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

private:
    std::int32_t style() const;
    void setStyleBit(std::int32_t bit, bool set);

    std::shared_ptr<HostItem> item;
};

// A separator line: no value and no notifications.
class Separator : public DialogControl {
public:
    static constexpr std::uint32_t Kind = fourCC("SPRT");

    explicit Separator(const ControlLink& link) : DialogControl(link, 1, 1) {}
    Separator(const Separator&) = default;
    ~Separator() override { releaseItem(); }

    DialogControl* clone() const override { return new Separator(*this); }
    Setting* getValue(std::int16_t, std::int16_t) const override { return nullptr; }
    void setValue(const Setting&, std::int16_t, std::int16_t) override {}
    std::uint32_t getKind() const override { return Kind; }
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }
    const std::shared_ptr<HostItem>& getHostItem() const { return item; }

private:
    std::shared_ptr<HostItem> item;
};

// A splitter: no value. A double click gives an ActionEvent of its item; each drag notice a
// SplitterDragEvent with the host's phase (0 start, 1 moved, 2 ended) and position.
class Splitter : public DialogControl {
public:
    static constexpr std::uint32_t Kind = fourCC("SPLT");

    explicit Splitter(const ControlLink& link) : DialogControl(link, 1, 1) {}
    Splitter(const Splitter&) = default;
    ~Splitter() override { releaseItem(); }

    DialogControl* clone() const override { return new Splitter(*this); }
    Setting* getValue(std::int16_t, std::int16_t) const override { return nullptr; }
    void setValue(const Setting&, std::int16_t, std::int16_t) override {}
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }
    const std::shared_ptr<HostItem>& getHostItem() const { return item; }

    class Observer : public ItemObserverOf<Splitter> {
    public:
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

private:
    std::shared_ptr<HostItem> item;
};

// Hands every SplitterDragEvent to handleSplitterDrag; any other event is answered false.
class SplitterDragSubscriber : public virtual Subscriber {
public:
    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    virtual bool handleSplitterDrag(SplitterDragEvent& event) = 0;
};

} // namespace kestrova
