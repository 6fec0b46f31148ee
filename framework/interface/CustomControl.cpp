#include "interface/CustomControl.h"

#include "Src/Environment/HostRequests.h"
#include "hostapi/DialogItems.h"
#include "interface/HostItemValue.h"
#include "interface/InterfacePanel.h"
#include "presets/settings/NumberSettings.h"
#include "presets/settings/StringSetting.h"

namespace kestrova {

// ---- CustomControl

std::int32_t CustomControl::getItemValue() const {
    return std::int32_t(hostItemValue(getPanelId(), getItemId(0)));
}

void CustomControl::setItemValue(std::int32_t value) {
    setHostItemValue(getPanelId(), getItemId(0), value);
}

Setting* CustomControl::getValue(std::int16_t, std::int16_t) const {
    return new Int32Setting(getItemValue());
}

void CustomControl::setValue(const Setting& value, std::int16_t, std::int16_t) {
    setItemValue(value.int32Value());
}

String CustomControl::getItemText() const {
    const std::unique_ptr<Setting> value(getValue());
    return value->textValue();
}

void CustomControl::setItemText(const String& text) {
    setValue(StringSetting(text));
}

ControlObserver* CustomControl::createObserver() {
    return new Observer;
}

void CustomControl::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::UserItem);
}

std::int32_t CustomControl::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    return publishItemNotification(panel, message, false);
}

// ---- AttributeMenu

bool AttributeMenu::publish(Event& event) {
    const bool answer = Publisher::publish(event);
    auto* opened = dynamic_cast<InterfaceEvent*>(&event);
    if (opened && opened->getSubKind() == 1)
        registerList();
    return answer;
}

void AttributeMenu::setAttribute(const AttributeLink& attribute) {
    if (attribute.type == getAttributeType())
        setItemValue(attribute.index.index);
}

AttributeLink AttributeMenu::getAttribute() const {
    return AttributeLink(std::int16_t(getItemValue()), getAttributeType());
}

void AttributeMenu::registerList() {
    hostapi::UserControlRecord record{};
    record.listType = getHostListType();
    record.dialogId = getPanelId();
    record.itemId = getItemId(0);
    host::request(hostapi::Family::Interface, hostapi::fourCC("SUCC"), &record);
}

void LineStyleMenu::registerList() {
    AttributeMenu::registerList();
    CustomControl::setItemValue(CustomControl::getItemValue());
}

} // namespace kestrova
