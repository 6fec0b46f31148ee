/*
 * Reads and writes the values of simple host dialog items and turns their notifications into
 * published events. The number fields keep no copy of the value: each read or write goes to the
 * host item found by panel and item id. Text access is routed through getValue and setValue, so
 * the setting classes do the conversion between text and number.
 */
#include "interface/RealText.h"

#include "interface/DialogAreas.h"
#include "interface/HostItemValue.h"
#include "interface/InterfacePanel.h"
#include "presets/settings/NumberSettings.h"
#include "presets/settings/StringSetting.h"

namespace kestrova {

namespace {

// Without dialog services, or when the host fills nothing in, the caller gets the item as
// default-constructed.
hostapi::DialogItem hostItemOf(const DialogControl& control) {
    hostapi::DialogItem item;
    if (hostapi::DialogServices* d = host::dialogs())
        d->getItem(control.getPanelId(), control.getItemId(0), item);
    return item;
}

} // namespace

// ---- RealText

double RealText::getReal() const {
    return hostItemValue(getPanelId(), getItemId(0));
}

void RealText::setReal(double value) {
    setHostItemValue(getPanelId(), getItemId(0), value);
}

Setting* RealText::getValue(std::int16_t, std::int16_t) const {
    // The caller owns the new setting, which is why getItemText wraps it in a unique_ptr.
    return new RealSetting(getReal());
}

void RealText::setValue(const Setting& value, std::int16_t, std::int16_t) {
    setReal(value.realValue());
}

String RealText::getItemText() const {
    // Goes through the virtual getValue, so a derived class that returns another setting also
    // changes the text.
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
    // The kind comes from a virtual, so a derived field gets its own host edit without overriding
    // createItem. Copies of a control share the host item, and releasing one copy drops only that
    // copy's reference.
    item = makeHostItem(panel, getItemId(0), hostItemKind());
}

std::int32_t RealText::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    return publishItemNotification(panel, message, false);
}

// ---- IntText

std::int32_t IntText::getInteger() const {
    // The host value arrives as a real and is brought into the 32-bit range here.
    return truncateToInt32(hostItemValue(getPanelId(), getItemId(0)));
}

void IntText::setInteger(std::int32_t value) {
    setHostItemValue(getPanelId(), getItemId(0), value);
}

Setting* IntText::getValue(std::int16_t, std::int16_t) const {
    return new Int32Setting(getInteger());
}

void IntText::setValue(const Setting& value, std::int16_t, std::int16_t) {
    // The setting is read as an integer before it reaches the host, so no fraction is ever written
    // to the item.
    setInteger(value.int32Value());
}

String IntText::getText(std::int16_t, std::int16_t) const {
    const std::unique_ptr<Setting> value(getValue());
    return value->textValue();
}

void IntText::setText(const String& text, std::int16_t, std::int16_t) {
    setValue(StringSetting(text));
}

ControlObserver* IntText::createObserver() {
    return new Observer;
}

void IntText::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::IntegerEdit);
}

std::int32_t IntText::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    return publishItemNotification(panel, message, false);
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
    // Only the resource id is handed to the host; a bad cell or missing dialog services leaves the
    // item as it is.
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

std::int32_t Icon::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    // A change is no icon notification: only the clicks pass.
    return message.code == hostapi::dgmsg::Change ? 0 : publishItemNotification(panel, message, true);
}

} // namespace kestrova
