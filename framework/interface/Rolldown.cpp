#include "interface/Rolldown.h"

#include "interface/DialogAreas.h"
#include "interface/DialogItemAreas.h"
#include "interface/HostItemValue.h"
#include "interface/InterfacePanel.h"
#include "presets/settings/NumberSettings.h"

namespace kestrova {

namespace {

hostapi::DialogItem hostItemOf(const DialogControl& control) {
    hostapi::DialogItem item;
    if (hostapi::DialogServices* d = dialogServices())
        d->getItem(control.getPanelId(), control.getItemId(0), item);
    return item;
}

} // namespace

template class ItemObserverOf<Rolldown>;
template class ItemObserverOf<Splitter>;

// ---- Rolldown

bool Rolldown::isOpen(std::int16_t row, std::int16_t column) const {
    return isValidCell(row, column) && hostItemValue(getPanelId(), getItemId(0)) != 0;
}

Setting* Rolldown::getValue(std::int16_t row, std::int16_t column) const {
    return isValidCell(row, column) ? new BooleanSetting(isOpen(row, column)) : nullptr;
}

Image Rolldown::getImage(std::int16_t row, std::int16_t column) const {
    if (!isValidCell(row, column))
        return Image();
    return Image(hostapi::ResourceImage{nullptr, hostItemOf(*this).image, false});
}

void Rolldown::setFont(std::int16_t fontCode, std::int16_t) {
    if (hostapi::DialogServices* d = dialogServices())
        d->setItemFont(getPanelId(), getItemId(0), fontCode);
}

void Rolldown::setValue(const Setting& value, std::int16_t row, std::int16_t column) {
    if (isValidCell(row, column))
        setOpen(value.int32Value() != 0, row, column);
}

void Rolldown::setImage(const Image& image, std::int16_t row, std::int16_t column) {
    if (isValidCell(row, column) && !image.isEmpty())
        if (hostapi::DialogServices* d = dialogServices())
            d->setItemImage(getPanelId(), getItemId(0), image.toDGImage().resourceId);
}

std::int16_t Rolldown::getIconFieldWidth() const {
    return hostItemOf(*this).iconFieldWidth;
}

bool Rolldown::getStyleBit1() const {
    return (style() & 1) != 0;
}

String Rolldown::getText(std::int16_t, std::int16_t) const {
    return String(hostItemOf(*this).text.c_str());
}

bool Rolldown::getStyleBit2() const {
    return (style() & 2) == 0;
}

bool Rolldown::getStyleBit4() const {
    return (style() & 4) == 0;
}

void Rolldown::setIconFieldWidth(std::int16_t width) {
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->setRollDownIconFieldWidth(getPanelId(), getItemId(0), width);
}

void Rolldown::setText(const String& text, std::int16_t, std::int16_t) {
    if (hostapi::DialogServices* d = dialogServices())
        d->setItemText(getPanelId(), getItemId(0), text.getText());
}

void Rolldown::setStyleBit1(bool on) {
    setStyleBit(1, on);
}

void Rolldown::setStyleBit2(bool on) {
    setStyleBit(2, !on);
}

void Rolldown::setOpen(bool open, std::int16_t row, std::int16_t column) {
    if (isValidCell(row, column))
        setHostItemValue(getPanelId(), getItemId(0), open ? 1 : 0);
}

void Rolldown::setStyleBit4(bool on) {
    setStyleBit(4, on);
}

std::int32_t Rolldown::style() const {
    return hostItemOf(*this).rollDownStyle;
}

void Rolldown::setStyleBit(std::int32_t bit, bool set) {
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->setRollDownStyle(getPanelId(), getItemId(0), set ? (style() | bit) : (style() & ~bit));
}

ControlObserver* Rolldown::createObserver() {
    return new Observer;
}

void Rolldown::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::UserItem);
    if (hostapi::DialogItemServices* d = host::dialogItems(); item && d)
        d->makeRollDown(item->panelId, item->itemId);
}

std::int32_t Rolldown::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    return publishItemNotification(panel, message, false);
}

// ---- Separator

void Separator::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::Separator);
}

// ---- Splitter

ControlObserver* Splitter::createObserver() {
    return new Observer;
}

void Splitter::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::Splitter);
}

std::int32_t Splitter::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    // The host names the panel: a notice for a panel that is gone does nothing.
    InterfacePanel* target = InterfacePanel::find(message.panelId);
    if (!target || target != &panel)
        return 0;
    const ControlLink link(message.itemId, target);
    if (message.code == hostapi::dgmsg::DoubleClick) {
        ActionEvent event(5, link, 0);
        target->handleEvent(event);
    } else if (message.code == hostapi::dgmsg::SplitterDrag) {
        SplitterDragEvent event(hostapi::dgmsg::SplitterDrag, link, message.value);
        target->handleEvent(event);
    }
    return 0;
}

// ---- SplitterDragSubscriber

void SplitterDragSubscriber::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(InterfaceCategory, SplitterDragEvent::Kind));
}

bool SplitterDragSubscriber::handleEvent(Event& event) {
    auto* drag = dynamic_cast<SplitterDragEvent*>(&event);
    return drag && handleSplitterDrag(*drag);
}

} // namespace kestrova
