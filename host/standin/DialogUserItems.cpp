// The dialog manager's user items: the notifications an item the add-on draws itself gets (mouse,
// wheel, drag and drop, redraws), each through deliver() and so through the one scheduler and the log.
#include <algorithm>
#include <string>

#include "standin/DialogManager.h"

namespace standin {

using hostapi::Result;
namespace dgmsg = hostapi::dgmsg;
namespace err = hostapi::err;

namespace {
std::string where(std::int16_t panelId, std::int16_t itemId) {
    return std::to_string(panelId) + " item " + std::to_string(itemId);
}
} // namespace

// Adds the code to the item's list once; a repeated call changes nothing there but is logged
// again. The value appears only in the log entry.
Result DialogManager::enableMessage(std::int16_t panelId, std::int16_t itemId, std::int32_t code, std::int32_t value) {
    hostapi::DialogItem* item = findItem(panelId, itemId);
    if (!item)
        return err::General;
    if (std::find(item->enabledMessages.begin(), item->enabledMessages.end(), code) == item->enabledMessages.end())
        item->enabledMessages.push_back(code);
    // find() is used without a null test because findItem() has already found an item on this
    // panel.
    log(find(panelId)->owner, "enable message",
        where(panelId, itemId) + " code " + std::to_string(code) + " " + std::to_string(value), err::NoError);
    return err::NoError;
}

// Asked before mouse moves, wheel turns and drags are delivered; clicks are not filtered by it. An
// unknown item counts as not enabled.
bool DialogManager::messageEnabled(std::int16_t panelId, std::int16_t itemId, std::int32_t code) {
    const hostapi::DialogItem* item = findItem(panelId, itemId);
    return item &&
           std::find(item->enabledMessages.begin(), item->enabledMessages.end(), code) != item->enabledMessages.end();
}

// Counts and logs the request even when the panel is not open, but only an open panel gets an
// update queued.
Result DialogManager::redrawUserItem(std::int16_t panelId, std::int16_t itemId, std::int32_t mode) {
    hostapi::DialogItem* item = findItem(panelId, itemId);
    if (!item)
        return err::General;
    ++item->redraws;
    log(find(panelId)->owner, "user redraw", where(panelId, itemId) + " mode " + std::to_string(mode), err::NoError);
    if (!isOpen(panelId))
        return err::NoError;
    // One update per item: a redraw asked for while one is pending adds nothing.
    const auto key = std::make_pair(panelId, itemId);
    if (std::find(pendingUpdates_.begin(), pendingUpdates_.end(), key) == pendingUpdates_.end())
        pendingUpdates_.push_back(key);
    // During a delivery the request only joins the queue; outside of one it is carried out before
    // this method returns.
    if (deliveryDepth_ == 0)
        flushUserItemUpdates();
    return err::NoError;
}

// Updates the queued items in the order they were asked for. When a handler's redraw request leads
// back here, flushing_ ends the inner call at once and the outer loop picks up the new entry, so
// flushes do not nest.
void DialogManager::flushUserItemUpdates() {
    if (flushing_)
        return;
    flushing_ = true;
    // A paint handler that asks for a redraw each time would never end: the flush stops at the limit.
    for (int delivered = 0; !pendingUpdates_.empty() && delivered < NotificationLimit; ++delivered) {
        // Copied and removed before the update runs. If the entry stayed in the queue, a redraw
        // the handler requests for the same item would count as already pending and be lost.
        const auto [panelId, itemId] = pendingUpdates_.front();
        pendingUpdates_.erase(pendingUpdates_.begin());
        // An earlier update may have closed the panel; its remaining entries are then used up
        // without a delivery.
        if (isOpen(panelId))
            updateUserItem(panelId, itemId);
    }
    // Drops what is left when the limit was reached, so that it does not carry over into the next
    // flush.
    pendingUpdates_.clear();
    flushing_ = false;
}

// Returns the answer from deliver(), or 0 when the item is unknown or a move is not enabled. Only
// moves need enabling; other codes go straight through.
std::int32_t DialogManager::mouseOnUserItem(std::int16_t panelId, std::int16_t itemId, std::int32_t code,
                                            std::int16_t x, std::int16_t y, std::uint32_t buttons,
                                            std::uint32_t modifiers) {
    const hostapi::DialogItem* item = findItem(panelId, itemId);
    if (!item)
        return 0;
    if (code == dgmsg::MouseMove && !messageEnabled(panelId, itemId, dgmsg::MouseMove)) {
        log(find(panelId)->owner, "mouse move", where(panelId, itemId) + " [not enabled]", err::NoError);
        return 0;
    }
    hostapi::UserItemMouse mouse;
    // The item's size with its origin at zero: an item from (10, 20) to (110, 50) gives a width of
    // 100 and a height of 30. The coordinates x and y are passed on unchanged.
    mouse.clientRect = {0, 0, item->rect.right - item->rect.left, item->rect.bottom - item->rect.top};
    mouse.x = x;
    mouse.y = y;
    mouse.buttons = buttons;
    mouse.modifiers = modifiers;
    // The record lives on this stack frame, so its address holds only until deliver() returns.
    return deliver(panelId, code, itemId, reinterpret_cast<std::uintptr_t>(&mouse));
}

// Sends phase 0, then phase 1 once per step, then phase 2: three steps make five deliveries, and
// zero steps make two. False means only that the message was not enabled; a panel closed midway
// still gives true.
bool DialogManager::wheelOnUserItem(std::int16_t panelId, std::int16_t itemId, std::int16_t x, std::int16_t y,
                                    std::int16_t xTrack, std::int16_t yTrack, std::int32_t steps,
                                    std::uint32_t modifiers) {
    if (!messageEnabled(panelId, itemId, dgmsg::WheelTrack)) {
        if (const Panel* p = find(panelId))
            log(p->owner, "wheel", where(panelId, itemId) + " [not enabled]", err::NoError);
        return false;
    }
    // Each phase gets a fresh record, and only phase 1 fills in position, track and modifiers. The
    // result tells whether the panel is still open, since a handler may close it.
    const auto send = [&](std::int16_t phase) {
        hostapi::WheelRecord record;
        record.phase = phase;
        if (phase == 1) {
            record.x = x;
            record.y = y;
            record.xTrack = xTrack;
            record.yTrack = yTrack;
            record.modifiers = modifiers;
        }
        deliver(panelId, dgmsg::WheelTrack, itemId, reinterpret_cast<std::uintptr_t>(&record));
        return isOpen(panelId);
    };
    if (!send(0))
        return true;
    for (std::int32_t i = 0; i < steps; ++i)
        if (!send(1))
            return true;
    send(2);
    return true;
}

bool DialogManager::dragOnUserItem(std::int16_t panelId, std::int16_t itemId, std::int16_t fromX, std::int16_t fromY,
                                   std::int16_t toX, std::int16_t toY, std::int32_t steps) {
    if (!messageEnabled(panelId, itemId, dgmsg::ItemDragDrop)) {
        if (const Panel* p = find(panelId))
            log(p->owner, "drag", where(panelId, itemId) + " [not enabled]", err::NoError);
        return false;
    }
    // The record of one phase as the observer leaves it; false once the panel has closed.
    hostapi::DragRecord source;
    source.x = fromX;
    source.y = fromY;
    source.requestedFormat = 1;
    const auto send = [&](hostapi::DragRecord& record, std::int16_t phase) {
        record.phase = phase;
        const std::int32_t answer =
            deliver(panelId, dgmsg::ItemDragDrop, itemId, reinterpret_cast<std::uintptr_t>(&record));
        userDragAnswers_.push_back({answer, record});
        return answer;
    };
    // An answer of 0 to the first phase refuses the drag, and no target record is sent. Once past
    // this point the result is true, even if the panel closes on the way.
    if (send(source, 0) == 0 || !isOpen(panelId))
        return false;
    send(source, 1);
    // At least one move, which also keeps the divisions below from dividing by zero.
    const std::int32_t moves = std::max(steps, 1);
    // Two steps from x = 10 to x = 30 send phase 4 at 10, phase 5 at 20 and at 30, then phase 7 at
    // 30 again.
    for (std::int32_t i = 0; i <= moves + 1 && isOpen(panelId); ++i) {
        // Entered at the start, moved step by step, dropped at the end.
        const std::int32_t at = std::min(i, moves);
        hostapi::DragRecord target;
        // Multiplying before dividing makes the last move land exactly on the target: from 0 to 10
        // in three moves gives 3, 6 and 10.
        target.x = std::int16_t(fromX + (toX - fromX) * at / moves);
        target.y = std::int16_t(fromY + (toY - fromY) * at / moves);
        target.effect = source.effect;
        send(target, i == 0 ? 4 : i <= moves ? 5 : 7);
    }
    if (isOpen(panelId))
        send(source, 2);
    return true;
}

// Maps a scripted action to the matching call above and discards its result; kinds that do not
// concern user items are ignored.
void DialogManager::playUserItemAction(std::int16_t panelId, const DialogAction& action) {
    using K = DialogAction::Kind;
    switch (action.kind) {
    case K::UserClick:
        mouseOnUserItem(panelId, action.item, dgmsg::Click, action.x, action.y, action.buttons, action.modifiers);
        break;
    case K::UserDoubleClick:
        mouseOnUserItem(panelId, action.item, dgmsg::DoubleClick, action.x, action.y, action.buttons, action.modifiers);
        break;
    case K::UserMove:
        mouseOnUserItem(panelId, action.item, dgmsg::MouseMove, action.x, action.y, action.buttons, action.modifiers);
        break;
    case K::Wheel:
        wheelOnUserItem(panelId, action.item, action.x, action.y, action.trackX, action.trackY, action.steps,
                        action.modifiers);
        break;
    case K::UserDrag:
        dragOnUserItem(panelId, action.item, action.x, action.y, action.toX, action.toY, action.steps);
        break;
    default:
        break;
    }
}

} // namespace standin
