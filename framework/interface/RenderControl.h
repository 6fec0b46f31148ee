#pragma once
// RenderControl: a dialog control over one host user item that the add-on draws itself. It owns a
// RenderContext through which paint handlers draw into the item, remembers the latest mouse position,
// modifier keys and buttons seen on the item, and turns the host's notifications on the item (clicks,
// moves, updates, wheel tracking, drag and drop) into interface events for its panel. Copies share the
// render context and the host item. What is drawn is the handlers' business.
#include <cstdint>
#include <memory>

#include "interface/Controls.h"
#include "interface/InterfaceEvent.h"

namespace kestrova {

class RenderContext;

class RenderControl : public DialogControl {
public:
    static constexpr std::uint32_t Kind = fourCC("RNDR");

    // Makes the render context (no native context, an empty rectangle) and enables the item's move,
    // wheel and drag notifications.
    explicit RenderControl(const ControlLink& link);
    RenderControl(const RenderControl&) = default; // shares context and host item
    ~RenderControl() override { releaseItem(); }

    // Click and move events first leave their mouse state in the control.
    bool publish(Event& event) override;
    DialogControl* clone() const override { return new RenderControl(*this); }
    Setting* getValue(std::int16_t, std::int16_t) const override { return nullptr; }
    void redraw(std::int16_t index = 0) override;
    std::shared_ptr<RenderContext> getRenderContext() const override { return context; }
    void grow(const ScreenPoint& growth, std::int16_t index = 0) override;
    void moveAndGrow(const ScreenPoint& growth, const ScreenPoint& delta, std::int16_t index = 0) override;
    void setValue(const Setting&, std::int16_t, std::int16_t) override {}
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { item.reset(); }

    const std::shared_ptr<HostItem>& getHostItem() const { return item; }
    const ScreenPoint& getMousePosition() const { return mouse; }
    std::uint32_t getModifiers() const { return modifiers; }
    std::uint32_t getButtons() const { return buttons; }

    class Observer : public ItemObserverOf<RenderControl> {
    public:
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

private:
    // The three notifications the item needs enabled (mouse move 8, wheel 20, drag and drop 18); true
    // once the host took them.
    bool enableMessages();

    std::shared_ptr<RenderContext> context;
    std::shared_ptr<HostItem> item;
    ScreenPoint mouse;
    std::uint32_t modifiers = 0;
    std::uint32_t buttons = 0;
    bool messagesEnabled = false;
};

} // namespace kestrova
