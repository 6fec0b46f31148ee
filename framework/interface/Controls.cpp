#include "interface/Controls.h"

#include "interface/DialogAreas.h"
#include "interface/InterfacePanel.h"
#include "presets/settings/StringSetting.h"
#include "shipping/TextStyle.h"

namespace kestrova {

namespace {

hostapi::DialogItem hostItemOf(const DialogControl& control) {
    hostapi::DialogItem item;
    if (hostapi::DialogServices* d = dialogServices())
        d->getItem(control.getPanelId(), control.getItemId(0), item);
    return item;
}

// The notification of a host item as the event of its kind, with value 0 and no receiver.
template <class Event> void publishItemEvent(InterfacePanel& panel, const hostapi::DialogMessage& m, std::int32_t sub) {
    Event event(sub, ControlLink(m.itemId, &panel), std::uint64_t(0), nullptr);
    panel.handleEvent(event);
}

} // namespace

std::shared_ptr<HostItem> makeHostItem(InterfacePanel& panel, std::int16_t itemId, std::int32_t kind) {
    hostapi::DialogItem item;
    hostapi::DialogServices* d = dialogServices();
    if (!d || d->getItem(panel.getHostPanel(), itemId, item) != hostapi::err::NoError)
        return nullptr;
    return std::make_shared<HostItem>(HostItem{panel.getHostPanel(), itemId, kind});
}

void observeItemOf(InterfacePanel& panel, std::int16_t itemId, ControlObserver* observer) {
    panel.observeItem(itemId, observer, false);
}

template class ItemObserverOf<Button>;
template class ItemObserverOf<StaticText>;
template class ItemObserverOf<EditText>;

// ---- Button

String Button::getText(std::int16_t row, std::int16_t column) const {
    return isValidCell(row, column) ? String(hostItemOf(*this).text.c_str()) : String();
}

Image Button::getImage(std::int16_t row, std::int16_t column) const {
    if (!isValidCell(row, column))
        return Image(0);
    return Image(hostapi::ResourceImage{nullptr, hostItemOf(*this).image, false});
}

void Button::setText(const String& text, std::int16_t row, std::int16_t column) {
    if (isValidCell(row, column))
        if (hostapi::DialogServices* d = dialogServices())
            d->setItemText(getPanelId(), getItemId(0), text.getText());
}

void Button::setImage(const Image& image, std::int16_t row, std::int16_t column) {
    if (isValidCell(row, column) && !image.isEmpty())
        if (hostapi::DialogServices* d = dialogServices())
            d->setItemImage(getPanelId(), getItemId(0), image.toDGImage().resourceId);
}

ControlObserver* Button::createObserver() {
    return new Observer;
}

void Button::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::Button);
}

std::int32_t Button::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    if (message.code == hostapi::dgmsg::Click)
        publishItemEvent<ActionEvent>(panel, message, 0);
    return 0;
}

// ---- SingleText

Setting* SingleText::getValue(std::int16_t row, std::int16_t column) const {
    return isValidCell(row, column) ? new StringSetting(getItemText()) : nullptr;
}

void SingleText::setValue(const Setting& value, std::int16_t row, std::int16_t column) {
    if (!isValidCell(row, column))
        return;
    String text;
    value.getText(text);
    setItemText(text);
}

String SingleText::getItemText() const {
    return String(hostItemOf(*this).text.c_str());
}

void SingleText::setItemText(const String& text) {
    if (hostapi::DialogServices* d = dialogServices())
        d->setItemText(getPanelId(), getItemId(0), text.getText());
}

// ---- StaticText

void StaticText::setTextStyle(const TextStyle& style) {
    DialogControl::setTextStyle(style);
    setTextColour(style.colour, 0, 0);
}

ControlObserver* StaticText::createObserver() {
    return new Observer;
}

void StaticText::createItem(InterfacePanel& panel) {
    switch (alignment) {
    case 0:
        item = makeHostItem(panel, getItemId(0), hostapi::dgitem::StaticText);
        break;
    case 256:
        item = makeHostItem(panel, getItemId(0), hostapi::dgitem::CenterText);
        break;
    case 512:
        item = makeHostItem(panel, getItemId(0), hostapi::dgitem::RightText);
        break;
    default:
        item.reset(); // no host item: the control publishes nothing
        break;
    }
}

void StaticText::setColour(bool background, const Colour& colour, std::int16_t row, std::int16_t column) {
    if (!isValidCell(row, column))
        return;
    std::uint16_t r = 0, g = 0, b = 0;
    colour.getRGB16(r, g, b);
    if (hostapi::DialogServices* d = dialogServices())
        d->setItemColour(getPanelId(), getItemId(0), background, r, g, b);
}

void StaticText::setTextColour(const Colour& colour, std::int16_t row, std::int16_t column) {
    setColour(false, colour, row, column);
}

void StaticText::setBackgroundColour(const Colour& colour, std::int16_t row, std::int16_t column) {
    setColour(true, colour, row, column);
}

std::int32_t StaticText::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    if (message.code == hostapi::dgmsg::Click)
        publishItemEvent<ActionEvent>(panel, message, 0);
    else if (message.code == hostapi::dgmsg::DoubleClick)
        publishItemEvent<ActionEvent>(panel, message, 5);
    return 0;
}

// ---- EditText

ControlObserver* EditText::createObserver() {
    return new Observer;
}

void EditText::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::EditText);
}

std::int32_t EditText::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    if (message.code == hostapi::dgmsg::Change)
        publishItemEvent<ItemEvent>(panel, message, 6);
    return 0;
}

String MultilineEditText::getItemText() const {
    return String(hostItemOf(*this).text.c_str());
}

// ---- ActionSubscriber

void ActionSubscriber::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(InterfaceCategory, ActionEvent::Kind));
}

bool ActionSubscriber::handleEvent(Event& event) {
    auto* action = dynamic_cast<ActionEvent*>(&event);
    return action && handleAction(*action);
}

} // namespace kestrova
