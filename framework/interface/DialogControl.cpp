#include "interface/DialogControl.h"

#include <algorithm>
#include <cstdlib>

#include "interface/DialogAreas.h"
#include "interface/InterfacePanel.h"
#include "shipping/TextStyle.h"

namespace kestrova {

hostapi::DialogServices* dialogServices() {
    return host::dialogs();
}

namespace {

std::int16_t absolute(int v) {
    return std::int16_t(std::abs(v));
}

} // namespace

DialogControl::DialogControl(const ControlLink& controlLink, std::int16_t rows, std::int16_t cols)
    : link(controlLink), count(rows), columns(cols) {
    if (link.panel && std::int16_t(link.itemId) != -1)
        link.panel->addControl(this);
}

DialogControl::DialogControl(const DialogControl& other)
    : Publisher(other), link(other.link), count(other.count), columns(other.columns), tag(other.tag),
      stored(other.stored) {}

std::int16_t DialogControl::getPanelId() const {
    return link.panel ? link.panel->getPanelId() : 0;
}

std::int16_t DialogControl::getItemId(std::int16_t) const {
    return std::int16_t(link.itemId);
}

bool DialogControl::hasItem(std::int16_t itemId) const {
    return itemId == std::int16_t(link.itemId);
}

ScreenRect DialogControl::getRect(std::int16_t index) {
    hostapi::PanelRect r;
    if (hostapi::DialogServices* d = dialogServices())
        d->getItemRect(getPanelId(), getItemId(index), r);
    ScreenRect rect(std::int16_t(r.left), std::int16_t(r.top), std::int16_t(r.right), std::int16_t(r.bottom));
    if (hasStoredPosition(index))
        rect.moveTo(getStoredPosition(index));
    else
        storePosition(rect.topLeft, index);
    if (hasStoredSize(index)) {
        const ScreenPoint size = getStoredSize(index);
        rect.bottomRight = ScreenPoint(std::int16_t(rect.topLeft.x + size.x), std::int16_t(rect.topLeft.y + size.y));
    } else {
        storeSize(ScreenPoint(std::int16_t(rect.bottomRight.x - rect.topLeft.x),
                              std::int16_t(rect.bottomRight.y - rect.topLeft.y)),
                  index);
    }
    return rect;
}

ScreenPoint DialogControl::getPosition(std::int16_t index) {
    return getRect(index).topLeft;
}

ScreenPoint DialogControl::getSize(std::int16_t index) {
    const ScreenRect r = getRect(index);
    return ScreenPoint(absolute(r.bottomRight.x - r.topLeft.x), absolute(r.bottomRight.y - r.topLeft.y));
}

std::int16_t DialogControl::getWidth(std::int16_t index) {
    return getSize(index).x;
}

std::int16_t DialogControl::getHeight(std::int16_t index) {
    return getSize(index).y;
}

bool DialogControl::isEnabled(std::int16_t index) const {
    hostapi::DialogItem item;
    hostapi::DialogServices* d = dialogServices();
    return d && d->getItem(getPanelId(), getItemId(index), item) == hostapi::err::NoError && item.enabled;
}

bool DialogControl::isVisible(std::int16_t index) const {
    hostapi::DialogItem item;
    hostapi::DialogServices* d = dialogServices();
    return d && d->getItem(getPanelId(), getItemId(index), item) == hostapi::err::NoError && item.visible;
}

std::uint16_t DialogControl::getSelected(std::int16_t) const {
    return 0;
}

bool DialogControl::isSelected(std::int16_t) const {
    return false;
}

bool DialogControl::isValidCell(std::int16_t row, std::int16_t column) const {
    return row != -1 && column != -1 && row < count && column < columns;
}

String DialogControl::getText(std::int16_t, std::int16_t) const {
    return String();
}

Image DialogControl::getImage(std::int16_t, std::int16_t) const {
    return Image(0);
}

void DialogControl::redraw(std::int16_t index) {
    if (hostapi::DialogServices* d = dialogServices())
        d->redrawItem(getPanelId(), getItemId(index));
}

void DialogControl::setPanel(const ControlLink& other, std::int16_t index) {
    if (link.panel && std::int16_t(link.itemId) != -1)
        return;
    if (!link.panel) {
        link.panel = other.panel;
        link.itemId = -1;
    }
    bindItem(std::int16_t(other.itemId), index);
}

void DialogControl::bindItem(std::int16_t itemId, std::int16_t) {
    if (std::int16_t(link.itemId) != -1)
        return;
    link.itemId = itemId;
    if (link.panel && itemId != -1)
        link.panel->addControl(this);
}

void DialogControl::setPosition(const ScreenPoint& point, std::int16_t index) {
    const ScreenRect current = getRect(index);
    storePosition(point, index);
    if (hostapi::DialogServices* d = dialogServices())
        d->moveGrowItem(getPanelId(), getItemId(index), point.x - current.topLeft.x, point.y - current.topLeft.y, 0, 0);
}

void DialogControl::setSize(const ScreenPoint& size, std::int16_t index) {
    const ScreenRect current = getRect(0);
    storeSize(size, index);
    if (hostapi::DialogServices* d = dialogServices())
        d->moveGrowItem(getPanelId(), getItemId(index), 0, 0,
                        size.x - absolute(current.bottomRight.x - current.topLeft.x),
                        size.y - absolute(current.bottomRight.y - current.topLeft.y));
}

void DialogControl::setRect(const ScreenRect& rect, std::int16_t index) {
    const ScreenRect current = getRect(0);
    storePosition(rect.topLeft, index);
    storeSize(ScreenPoint(std::int16_t(rect.bottomRight.x - rect.topLeft.x),
                          std::int16_t(rect.bottomRight.y - rect.topLeft.y)),
              index);
    if (hostapi::DialogServices* d = dialogServices())
        d->moveGrowItem(
            getPanelId(), getItemId(index), rect.topLeft.x - current.topLeft.x, rect.topLeft.y - current.topLeft.y,
            absolute(rect.bottomRight.x - rect.topLeft.x) - absolute(current.bottomRight.x - current.topLeft.x),
            absolute(rect.bottomRight.y - rect.topLeft.y) - absolute(current.bottomRight.y - current.topLeft.y));
}

void DialogControl::setWidth(std::int16_t width, std::int16_t index) {
    setSize(ScreenPoint(width, getHeight(index)), index);
}

void DialogControl::setHeight(std::int16_t height, std::int16_t index) {
    setSize(ScreenPoint(getWidth(index), height), index);
}

void DialogControl::moveBy(const ScreenPoint& delta, std::int16_t index) {
    ScreenRect current = getRect(index);
    current += delta;
    storePosition(current.topLeft, index);
    if (hostapi::DialogServices* d = dialogServices())
        d->moveGrowItem(getPanelId(), getItemId(index), delta.x, delta.y, 0, 0);
}

void DialogControl::grow(const ScreenPoint& growth, std::int16_t index) {
    ScreenPoint size = getSize(index);
    size += growth;
    storeSize(size, index);
    if (hostapi::DialogServices* d = dialogServices())
        d->moveGrowItem(getPanelId(), getItemId(index), 0, 0, growth.x, growth.y);
}

void DialogControl::moveAndGrow(const ScreenPoint& growth, const ScreenPoint& delta, std::int16_t index) {
    ScreenRect current = getRect(index);
    current += delta;
    ScreenPoint size(absolute(current.bottomRight.x - current.topLeft.x),
                     absolute(current.bottomRight.y - current.topLeft.y));
    size += growth;
    storePosition(current.topLeft, index);
    storeSize(size, index);
    if (hostapi::DialogServices* d = dialogServices())
        d->moveGrowItem(getPanelId(), getItemId(index), delta.x, delta.y, growth.x, growth.y);
}

void DialogControl::show(bool visible, std::int16_t index) {
    if (hostapi::DialogServices* d = dialogServices())
        d->showItem(getPanelId(), getItemId(index), visible);
}

void DialogControl::enable(bool enabled, std::int16_t index) {
    if (hostapi::DialogServices* d = dialogServices())
        d->enableItem(getPanelId(), getItemId(index), enabled);
}

void DialogControl::setFocus(std::int16_t) {
    if (hostapi::DialogServices* d = dialogServices())
        d->setFocus(getPanelId(), getItemId(0));
}

void DialogControl::setFont(std::int16_t fontCode, std::int16_t) {
    if (hostapi::DialogServices* d = dialogServices())
        d->setItemFont(getPanelId(), getItemId(0), fontCode);
}

bool DialogControl::resize(std::int16_t rows, std::int16_t newColumns) {
    count = rows;
    columns = newColumns;
    // Elements that go take what they stored with them; new ones have stored nothing.
    const std::size_t n = std::size_t(std::max<int>(rows, 1));
    if (stored.size() > n)
        stored.resize(n);
    return true;
}

void DialogControl::setText(const String&, std::int16_t, std::int16_t) {}

void DialogControl::setImage(const Image&, std::int16_t, std::int16_t) {}

std::int16_t DialogControl::fontCodeOf(int points) {
    if (points >= 1 && points <= 9)
        return 8;
    if (points == 10 || points == 11)
        return 4;
    return 0;
}

void DialogControl::setTextStyle(const TextStyle& style) {
    setFont(fontCodeOf(style.getSizeInPoints()), 0);
}

const DialogControl::StoredGeometry* DialogControl::storedAt(std::int16_t index) const {
    return index >= 0 && std::size_t(index) < stored.size() ? &stored[std::size_t(index)] : nullptr;
}

DialogControl::StoredGeometry* DialogControl::storeAt(std::int16_t index) {
    if (index < 0 || index >= std::max<int>(count, 1))
        return nullptr;
    if (std::size_t(index) >= stored.size())
        stored.resize(std::size_t(index) + 1);
    return &stored[std::size_t(index)];
}

bool DialogControl::hasStoredPosition(std::int16_t index) const {
    const StoredGeometry* g = storedAt(index);
    return g && g->hasPosition;
}

bool DialogControl::hasStoredSize(std::int16_t index) const {
    const StoredGeometry* g = storedAt(index);
    return g && g->hasSize;
}

void DialogControl::storePosition(const ScreenPoint& point, std::int16_t index) {
    if (StoredGeometry* g = storeAt(index)) {
        g->position = point;
        g->hasPosition = true;
    }
}

void DialogControl::storeSize(const ScreenPoint& size, std::int16_t index) {
    if (StoredGeometry* g = storeAt(index)) {
        g->size = size;
        g->hasSize = true;
    }
}

ScreenPoint DialogControl::getStoredPosition(std::int16_t index) const {
    return hasStoredPosition(index) ? stored[std::size_t(index)].position : ScreenPoint();
}

ScreenPoint DialogControl::getStoredSize(std::int16_t index) const {
    return hasStoredSize(index) ? stored[std::size_t(index)].size : ScreenPoint();
}

} // namespace kestrova
