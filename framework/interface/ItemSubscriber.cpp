#include "interface/ItemSubscriber.h"

#include "interface/DialogControl.h"
#include "interface/InterfacePanel.h"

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
    MoveGroup group(resize->getPanel());
    return handleResize(*resize);
}

} // namespace kestrova
