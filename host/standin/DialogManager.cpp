#include "standin/DialogManager.h"

namespace standin {

using hostapi::Result;
namespace err = hostapi::err;

void DialogManager::defineDialog(std::int16_t resourceId, std::vector<hostapi::DialogItem> items) {
    templates_[resourceId] = std::move(items);
}

Result DialogManager::openPanel(std::int16_t resourceId, hostapi::PanelObserver* observer, std::int16_t& panelId) {
    Panel panel;
    panel.resourceId = resourceId;
    panel.observer = observer;
    auto t = templates_.find(resourceId);
    if (t != templates_.end())
        panel.items = t->second;
    // Panel ids start at 1 and are not reused while the manager lives.
    panelId = ++nextPanelId_;
    panels_[panelId] = std::move(panel);
    return err::NoError;
}

Result DialogManager::closePanel(std::int16_t panelId) {
    return panels_.erase(panelId) ? err::NoError : err::General;
}

Result DialogManager::attachObserver(std::int16_t panelId, hostapi::PanelObserver* observer) {
    auto it = panels_.find(panelId);
    if (it == panels_.end())
        return err::General;
    it->second.observer = observer;
    return err::NoError;
}

hostapi::DialogItem* DialogManager::findItem(std::int16_t panelId, std::int16_t itemId) {
    auto it = panels_.find(panelId);
    if (it == panels_.end())
        return nullptr;
    for (hostapi::DialogItem& item : it->second.items)
        if (item.id == itemId)
            return &item;
    return nullptr;
}

Result DialogManager::getItem(std::int16_t panelId, std::int16_t itemId, hostapi::DialogItem& item) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found)
        return err::General;
    item = *found;
    return err::NoError;
}

Result DialogManager::setItemText(std::int16_t panelId, std::int16_t itemId, const std::string& text) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found)
        return err::General;
    found->text = found->maxLength > 0 && std::int32_t(text.size()) > found->maxLength
                      ? text.substr(0, std::size_t(found->maxLength))
                      : text;
    return err::NoError;
}

Result DialogManager::setItemValue(std::int16_t panelId, std::int16_t itemId, double value) {
    hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found)
        return err::General;
    found->value = value;
    return err::NoError;
}

std::int32_t DialogManager::getItemCount(std::int16_t panelId) {
    auto it = panels_.find(panelId);
    return it == panels_.end() ? 0 : std::int32_t(it->second.items.size());
}

std::int32_t DialogManager::sendMessage(std::int16_t panelId, std::int32_t code, std::int16_t itemId,
                                        std::uint64_t value) {
    DeliveredMessage logged{code, panelId, itemId, value, 0};
    auto it = panels_.find(panelId);
    if (it != panels_.end() && it->second.observer) {
        hostapi::DialogMessage message{code, panelId, itemId, value};
        logged.answer = it->second.observer->panelMessage(message);
    }
    messages_.push_back(logged);
    return logged.answer;
}

std::int32_t DialogManager::dragAndDrop(std::int16_t panelId, std::int16_t itemId, hostapi::DragRecord& record) {
    return sendMessage(panelId, hostapi::dgmsg::DragDrop, itemId, reinterpret_cast<std::uintptr_t>(&record));
}

std::int32_t DialogManager::listHeader(std::int16_t panelId, std::int16_t itemId, std::int32_t code,
                                       hostapi::ListHeaderRecord record) {
    return sendMessage(panelId, code, itemId, reinterpret_cast<std::uintptr_t>(&record));
}

std::int32_t DialogManager::resize(std::int16_t panelId, hostapi::ResizeRecord record) {
    return sendMessage(panelId, hostapi::dgmsg::Resize, 0, reinterpret_cast<std::uintptr_t>(&record));
}

bool DialogManager::typeCharacter(std::int16_t panelId, std::int16_t itemId, char16_t character) {
    hostapi::CharEnterRecord record;
    record.charCode = std::uint16_t(character);
    sendMessage(panelId, hostapi::dgmsg::CharEntered, itemId, reinterpret_cast<std::uintptr_t>(&record));
    return !record.deny;
}

std::int32_t DialogManager::updateUserItem(std::int16_t panelId, std::int16_t itemId, bool withSurface) {
    hostapi::UserItemUpdate update;
    update.panelId = panelId;
    update.itemId = itemId;
    update.sourceItemId = itemId;
    update.hasSurface = withSurface;
    if (const hostapi::DialogItem* item = findItem(panelId, itemId)) {
        update.width = item->rect.right - item->rect.left;
        update.height = item->rect.bottom - item->rect.top;
    }
    return sendMessage(panelId, hostapi::dgmsg::UserItemUpdate, itemId, reinterpret_cast<std::uintptr_t>(&update));
}

void DialogManager::reset() {
    templates_.clear();
    panels_.clear();
    nextPanelId_ = 0;
    messages_.clear();
}

} // namespace standin
