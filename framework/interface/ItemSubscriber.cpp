/*
 * Turns the general event call of a subscriber into one typed call per event kind. getEventTypes
 * names the kind to be subscribed to; handleEvent casts the event, answers false when it is of
 * another type, and otherwise returns what the typed handler returned. Resize and paint handlers
 * also need the host prepared around the call: a resize runs inside a group of item moves, a paint
 * with a native context set in the control's render context. Both are undone by destructors when
 * the handler returns or throws.
 */
#include "interface/ItemSubscriber.h"

#include "interface/DialogControl.h"
#include "interface/InterfacePanel.h"
#include "libraryparts/RenderContext.h"

namespace kestrova {

void ItemSubscriber::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(InterfaceCategory, ItemEvent::Kind));
}

bool ItemSubscriber::handleEvent(Event& event) {
    auto* item = dynamic_cast<ItemEvent*>(&event);
    return item && handleItem(*item);
}

void KeySubscriber::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(InterfaceCategory, KeyEvent::Kind));
}

bool KeySubscriber::handleEvent(Event& event) {
    auto* key = dynamic_cast<KeyEvent*>(&event);
    return key && handleKey(*key);
}

void ResizeSubscriber::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(InterfaceCategory, ResizeEvent::Kind));
}

namespace {

// Opens the panel's group of item moves for its life and ends it, so that the group closes on every path.
class MoveGroup {
public:
    // The services are kept only when the host answered 0 to the begin call, so the destructor
    // ends a group only if one was opened. The panel id is copied, so ending the group does not
    // touch the panel again after the handler.
    explicit MoveGroup(InterfacePanel* panel) {
        hostapi::DialogServices* d = dialogServices();
        if (d && panel && panel->getPanelId() != 0 && d->beginMoveGrowItems(panel->getPanelId()) == 0) {
            services_ = d;
            panelId_ = panel->getPanelId();
        }
    }
    ~MoveGroup() {
        if (services_)
            services_->endMoveGrowItems(panelId_);
    }
    // A copy would end the same group a second time.
    MoveGroup(const MoveGroup&) = delete;
    MoveGroup& operator=(const MoveGroup&) = delete;

private:
    hostapi::DialogServices* services_ = nullptr;
    std::int16_t panelId_ = 0;
};

} // namespace

bool ResizeSubscriber::handleEvent(Event& event) {
    auto* resize = dynamic_cast<ResizeEvent*>(&event);
    if (!resize)
        return false;
    // Must be a named local: it then lives until handleResize has returned, and the moves made
    // there fall inside the group.
    MoveGroup group(resize->getPanel());
    return handleResize(*resize);
}

// ---- the four subscriber interfaces of dialog, move, paint and wheel events

void DialogSubscriber::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(InterfaceCategory, DialogEvent::Kind));
}

bool DialogSubscriber::handleEvent(Event& event) {
    auto* dialog = dynamic_cast<DialogEvent*>(&event);
    return dialog && handleDialogEvent(*dialog);
}

void MoveSubscriber::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(InterfaceCategory, MoveEvent::Kind));
}

bool MoveSubscriber::handleEvent(Event& event) {
    auto* move = dynamic_cast<MoveEvent*>(&event);
    return move && handleMoveEvent(*move);
}

void PaintSubscriber::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(InterfaceCategory, PaintEvent::Kind));
}

bool PaintSubscriber::handleEvent(Event& event) {
    auto* paint = dynamic_cast<PaintEvent*>(&event);
    if (!paint)
        return false;
    DialogControl* control = paint->getControl();
    if (!control)
        return false;
    // Holding the shared pointer keeps the render context alive until Unset has run, even if the
    // handler makes the control drop it.
    const std::shared_ptr<RenderContext> context = control->getRenderContext();
    // Unsets the native context on every way out, so the control never keeps a dead surface.
    struct Unset {
        RenderContext* context;
        ~Unset() {
            if (context)
                context->setContext(nullptr);
        }
    } unset{context.get()};
    if (context)
        context->setContext(paint->createNativeContext());
    return handlePaintEvent(*paint);
}

void WheelSubscriber::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(InterfaceCategory, WheelEvent::Kind));
}

bool WheelSubscriber::handleEvent(Event& event) {
    auto* wheel = dynamic_cast<WheelEvent*>(&event);
    return wheel && handleWheelEvent(*wheel);
}

} // namespace kestrova
