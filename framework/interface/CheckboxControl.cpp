#include "interface/CheckboxControl.h"

#include <algorithm>

#include "interface/DialogAreas.h"
#include "interface/DialogItemAreas.h"
#include "interface/HostItemValue.h"
#include "interface/InterfacePanel.h"
#include "presets/settings/NumberSettings.h"
#include "presets/settings/StringSetting.h"

namespace kestrova {

namespace {

std::int32_t itemValue(std::int16_t panelId, std::int16_t itemId) {
    return std::int32_t(hostItemValue(panelId, itemId));
}

} // namespace

// ---- CheckboxControl

bool CheckboxControl::isSelected(std::int16_t index) const {
    return isValidCell(index, 0) && itemValue(getPanelId(), getItemId(0)) != 0;
}

Setting* CheckboxControl::getValue(std::int16_t row, std::int16_t column) const {
    return isValidCell(row, column) ? new BooleanSetting(itemValue(getPanelId(), getItemId(0)) != 0) : nullptr;
}

void CheckboxControl::setValue(const Setting& value, std::int16_t row, std::int16_t column) {
    if (isValidCell(row, column))
        setChecked(value.int32Value() != 0, row, column);
}

void CheckboxControl::setChecked(bool checked, std::int16_t row, std::int16_t column) {
    if (isValidCell(row, column))
        setHostItemValue(getPanelId(), getItemId(0), checked ? 1 : 0);
}

ControlObserver* CheckboxControl::createObserver() {
    return new Observer;
}

void CheckboxControl::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::CheckBox);
}

std::int32_t CheckboxControl::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    return publishItemNotification(panel, message, false);
}

// ---- RadioControl

RadioControl::RadioControl(const ControlLink& link, std::int16_t count, std::int16_t groupId)
    : DialogControl(link, count, 1), groupId(groupId), itemIds(std::size_t(std::max<int>(count, 0)), 0) {
    if (!itemIds.empty())
        itemIds[0] = std::int16_t(link.itemId);
}

std::int16_t RadioControl::getItemId(std::int16_t index) const {
    if (index == -1)
        index = 0;
    return inGroup(index) ? itemIds[std::size_t(index)] : std::int16_t(0xFFFF);
}

ControlLink RadioControl::getLink(std::int16_t index) const {
    ControlLink copy(link);
    copy.itemId = getItemId(index);
    return copy;
}

bool RadioControl::hasItem(std::int16_t itemId) const {
    return std::find(itemIds.begin(), itemIds.end(), itemId) != itemIds.end();
}

std::uint16_t RadioControl::getSelected(std::int16_t) const {
    hostapi::DialogItemServices* d = host::dialogItems();
    const std::int16_t checked = d ? d->getCheckedRadio(getPanelId(), groupId) : 0;
    auto it = std::find(itemIds.begin(), itemIds.end(), checked);
    return it == itemIds.end() || checked == 0 ? std::uint16_t(0xFFFF) : std::uint16_t(it - itemIds.begin());
}

bool RadioControl::isSelected(std::int16_t index) const {
    return inGroup(index) && itemValue(getPanelId(), itemIds[std::size_t(index)]) == 1;
}

Setting* RadioControl::getValue(std::int16_t, std::int16_t) const {
    const auto index = std::int16_t(getSelected());
    return new MenuSetting(index, DialogControl::getText(index, 0));
}

void RadioControl::setPanel(const ControlLink& other, std::int16_t index) {
    if (index < 0)
        return;
    if (index == 0)
        DialogControl::setPanel(other, 0);
    if (inGroup(index))
        itemIds[std::size_t(index)] = std::int16_t(other.itemId);
}

void RadioControl::bindItem(std::int16_t itemId, std::int16_t index) {
    if (index < 0)
        return;
    if (index == 0) {
        DialogControl::bindItem(itemId, 0);
        itemId = std::int16_t(link.itemId);
    }
    if (inGroup(index))
        itemIds[std::size_t(index)] = itemId;
}

bool RadioControl::resize(std::int16_t rows, std::int16_t) {
    if (rows == getCount())
        return true;
    if (rows > getCount())
        return appendItems(std::int16_t(rows - getCount()));
    return removeItems(rows, std::int16_t(getCount() - rows));
}

bool RadioControl::insertItems(std::int16_t index, std::int16_t n) {
    if (n < 0 || index < 0 || index > std::int16_t(itemIds.size()))
        return false;
    if (n > 0) {
        DialogControl::resize(std::int16_t(getCount() + n), 1);
        itemIds.insert(itemIds.begin() + index, std::size_t(n), std::int16_t(0));
    }
    return true;
}

bool RadioControl::appendItems(std::int16_t n) {
    return insertItems(std::int16_t(itemIds.size()), n);
}

bool RadioControl::removeItems(std::int16_t index, std::int16_t n) {
    n = std::min<std::int16_t>(n, std::int16_t(getCount() - index));
    if (n < 0 || index < 0)
        return false;
    if (n == 0)
        return true;
    DialogControl::resize(std::int16_t(getCount() - n), 1);
    itemIds.erase(itemIds.begin() + index, itemIds.begin() + index + n);
    return true;
}

void RadioControl::check(bool on, std::int16_t index) {
    if (inGroup(index))
        setHostItemValue(getPanelId(), itemIds[std::size_t(index)], on ? 1 : 0);
}

void RadioControl::setValue(const Setting& value, std::int16_t, std::int16_t) {
    check(true, std::int16_t(value.int32Value()));
}

void RadioControl::setText(const String& text, std::int16_t row, std::int16_t column) {
    if (isValidCell(row, column))
        if (hostapi::DialogServices* d = host::dialogs())
            d->setItemText(getPanelId(), getItemId(row), text.getText());
}

void RadioControl::setImage(const Image& image, std::int16_t row, std::int16_t column) {
    if (isValidCell(row, column) && !image.isEmpty())
        if (hostapi::DialogServices* d = host::dialogs())
            d->setItemImage(getPanelId(), getItemId(row), image.toDGImage().resourceId);
}

ControlObserver* RadioControl::createObserver() {
    return new Observer;
}

void RadioControl::createItem(InterfacePanel& panel) {
    buttons.clear();
    for (std::int16_t id : itemIds)
        buttons.push_back(makeHostItem(panel, id, hostapi::dgitem::RadioButton));
}

void RadioControl::Observer::attach(InterfacePanel& panel, DialogControl* control) {
    auto* radio = dynamic_cast<RadioControl*>(control);
    if (!radio)
        return;
    for (const auto& button : radio->getButtons())
        if (button)
            panel.observeItem(button->itemId, this, false);
}

std::int32_t RadioControl::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    return publishItemNotification(panel, message, false);
}

} // namespace kestrova
