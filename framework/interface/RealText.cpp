#include "interface/RealText.h"

#include "interface/DialogAreas.h"
#include "interface/InterfacePanel.h"
#include "presets/settings/NumberSettings.h"
#include "presets/settings/StringSetting.h"

namespace kestrova {

namespace {

hostapi::DialogItem hostItemOf(const DialogControl& control) {
    hostapi::DialogItem item;
    if (hostapi::DialogServices* d = host::dialogs())
        d->getItem(control.getPanelId(), control.getItemId(0), item);
    return item;
}

template <class Control> void observe(InterfacePanel& panel, DialogControl* control, ControlObserver* observer) {
    auto* typed = dynamic_cast<Control*>(control);
    if (typed && typed->getHostItem())
        panel.observeItem(typed->getItemId(0), observer, false);
}

template <class Event> void publishEvent(InterfacePanel& panel, const hostapi::DialogMessage& m, std::int32_t sub) {
    Event event(sub, ControlLink(m.itemId, &panel), 0);
    panel.handleEvent(event);
}

} // namespace

// ---- RealText

double RealText::getReal() const {
    return hostItemOf(*this).value;
}

void RealText::setReal(double value) {
    if (hostapi::DialogServices* d = host::dialogs())
        d->setItemValue(getPanelId(), getItemId(0), value);
}

Setting* RealText::getValue(std::int16_t, std::int16_t) const {
    return new RealSetting(getReal());
}

void RealText::setValue(const Setting& value, std::int16_t, std::int16_t) {
    setReal(value.realValue());
}

String RealText::getItemText() const {
    const std::unique_ptr<Setting> value(getValue());
    return value->textValue();
}

void RealText::setItemText(const String& text) {
    setValue(StringSetting(text));
}

ControlObserver* RealText::createObserver() {
    return new Observer;
}

void RealText::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::RealEdit);
}

void RealText::Observer::attach(InterfacePanel& panel, DialogControl* control) {
    observe<RealText>(panel, control, this);
}

std::int32_t RealText::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    if (message.code == hostapi::dgmsg::Change)
        publishEvent<ItemEvent>(panel, message, 6);
    return 0;
}

// ---- GroupBox

void GroupBox::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::GroupBox);
}

// ---- Icon

Image Icon::getImage(std::int16_t row, std::int16_t column) const {
    if (!isValidCell(row, column))
        return Image(-1);
    return Image(hostapi::ResourceImage{nullptr, hostItemOf(*this).image, false});
}

void Icon::setImage(const Image& image, std::int16_t row, std::int16_t column) {
    if (isValidCell(row, column) && !image.isEmpty())
        if (hostapi::DialogServices* d = host::dialogs())
            d->setItemImage(getPanelId(), getItemId(0), image.toDGImage().resourceId);
}

ControlObserver* Icon::createObserver() {
    return new Observer;
}

void Icon::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::Icon);
}

void Icon::Observer::attach(InterfacePanel& panel, DialogControl* control) {
    observe<Icon>(panel, control, this);
}

std::int32_t Icon::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    if (message.code == hostapi::dgmsg::Click)
        publishEvent<ActionEvent>(panel, message, 0);
    else if (message.code == hostapi::dgmsg::DoubleClick)
        publishEvent<ActionEvent>(panel, message, 5);
    return 0;
}

} // namespace kestrova
