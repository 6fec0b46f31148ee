/*
 * Runs a menu on either a host pop-up or a user item with a UC button, and isHostPopUp() decides
 * wherever their host calls differ. Texts, icons and user values go through the same calls for
 * both. The item count is held here, starts from the host's own and is changed along with the
 * host's items. A UC menu also caches its selected index: select fills the cache, and publish
 * clears it after a user's choice so that the host is asked again.
 */
#include "interface/PopupMenu.h"

#include <stdexcept>

#include "Src/Environment/Host.h"
#include "interface/InterfacePanel.h"
#include "interface/ListControl.h"
#include "presets/settings/StringSetting.h"
#include "shipping/TextStyle.h"

namespace kestrova {

namespace {

// Takes the link and not the control, because it runs while the base class is still being
// constructed. With no panel or no list services the menu starts empty.
std::int16_t hostItemCount(const ControlLink& link) {
    hostapi::ListBoxServices* l = listServices();
    return l && link.panel ? l->popUpItemCount(link.getDialogId(), link.itemId) : std::int16_t(0);
}

// Item 0 is host item 1. An index of -1 would become 0, so insertItems swaps it for an end mark
// before coming here.
std::uint16_t hostIndex(std::int16_t index) {
    return std::uint16_t(index + 1);
}

} // namespace

PopupMenu::PopupMenu(const ControlLink& controlLink, std::int16_t requestedCount, std::int32_t kind)
    : DialogControl(controlLink, hostItemCount(controlLink), 1), controlKind(kind) {
    // A request of zero or less keeps whatever the host has. With 5 host items, a request for 7
    // appends two and a request for 3 deletes items 3 and 4.
    if (requestedCount > 0 && requestedCount != count) {
        if (requestedCount > count)
            appendItems(std::int16_t(requestedCount - count));
        else
            deleteItems(requestedCount, std::int16_t(count - requestedCount));
    }
}

void PopupMenu::createItem(InterfacePanel& panel) {
    if (isHostPopUp()) {
        hostPopUp = makeHostItem(panel, getItemId(0), hostapi::dgitem::PopUp);
        return;
    }
    ucPopUp = makeHostItem(panel, getItemId(0), hostapi::dgitem::UserItem);
    // The kind can be set only once the user item exists. The host gets its low 16 bits; any
    // higher bits stay on this side.
    if (ucPopUp)
        if (hostapi::ListBoxServices* l = listServices())
            l->setUCKind(getPanelId(), getItemId(0), std::int16_t(controlKind & 0xFFFF));
}

// Has to make the same choice as createItem, since each observer attaches only if its own sort of
// host item was created.
ControlObserver* PopupMenu::createObserver() {
    if (isHostPopUp())
        return new DGObserver;
    return new UCObserver;
}

bool PopupMenu::publish(Event& event) {
    const bool result = Publisher::publish(event);
    if (dynamic_cast<ItemEvent*>(&event)) {
        // The user's choice: the cached index is stale; selecting again brings the UC button up to date.
        selectionCache = -1;
        // With the cache empty this reads the host's selection. A result of -1 leaves the cache
        // empty, so later reads go to the host too.
        const std::int16_t selected = selectedIndex(0);
        if (selected != -1)
            select(true, selected);
    }
    return result;
}

// ---- selection

std::int16_t PopupMenu::hostSelected() const {
    hostapi::ListBoxServices* l = listServices();
    if (!l)
        return -1;
    const std::int32_t s =
        isHostPopUp() ? l->popUpSelected(getPanelId(), getItemId(0)) : l->ucSelected(getPanelId(), getItemId(0));
    // The host counts from 1, so taking one off gives the index and turns its 0 into -1, none.
    return std::int16_t(s - 1);
}

std::uint16_t PopupMenu::getSelected(std::int16_t from) const {
    const std::int16_t s = selectedIndex(from);
    return s == -1 ? std::uint16_t(0xFFFF) : std::uint16_t(s);
}

std::int16_t PopupMenu::selectedIndex(std::int16_t from) const {
    // Only a UC menu uses the cache; a host pop-up is asked each time. A selection before the
    // start counts as none: with item 2 selected, a start of 2 gives 2 and a start of 3 gives -1.
    const std::int16_t s = !isHostPopUp() && selectionCache != -1 ? selectionCache : hostSelected();
    return s < from || s < 0 ? std::int16_t(-1) : s;
}

bool PopupMenu::isSelected(std::int16_t index) const {
    // Goes to the host and past the cache. Without the lower bound, index -1 would match a menu
    // with nothing selected.
    return index >= 0 && hostSelected() == index;
}

// The flag plays no part: false selects the item just as true does. An invalid index leaves the
// selection as it was.
void PopupMenu::select(bool, std::int16_t index) {
    hostapi::ListBoxServices* l = listServices();
    if (!validIndex(index) || !l)
        return;
    // The host pop-up keeps its own selection and shows it itself, so neither the cache nor a
    // button needs attention.
    if (isHostPopUp()) {
        l->selectPopUp(getPanelId(), getItemId(0), hostIndex(index));
        return;
    }
    selectionCache = index;
    l->ucSelect(getPanelId(), getItemId(0), hostIndex(index));
    // The UC button's face must be set separately from the selection. Kind 0 shows text and icon,
    // kind 1 the icon alone and kind 2 the text alone; a part not shown is passed as null.
    const bool showText = controlKind == 0 || controlKind == 2;
    const bool showIcon = controlKind == 0 || controlKind == 1;
    // Text and icon are held in locals because the host gets pointers to them, which must stay
    // valid throughout the call.
    const std::string text = showText ? getText(index).getText() : std::string();
    const std::int16_t icon = showIcon ? getImage(index).toDGIcon().resourceId : std::int16_t(0);
    l->setUCButton(getPanelId(), getItemId(0), showText ? &text : nullptr, showIcon ? &icon : nullptr);
}

// A number is taken as an index, and any other setting is looked up by its text. If neither leads
// to an item, the selection stays.
void PopupMenu::setValue(const Setting& value, std::int16_t, std::int16_t) {
    std::int16_t index = -1;
    if (const auto* number = dynamic_cast<const Int32Setting*>(&value)) {
        std::int32_t i = 0;
        number->getInt32(i);
        // The range is tested before narrowing: 65536 cut to 16 bits would be 0 and select the
        // first item.
        index = i >= 0 && i < count ? std::int16_t(i) : std::int16_t(-1);
    } else {
        String text;
        value.getText(text);
        index = findText(text);
    }
    if (index != -1)
        select(true, index);
}

String PopupMenu::selectText(const String& text, std::int16_t fallback) {
    String result = text;
    std::int16_t index = findText(text);
    if (index == -1) {
        // A fallback past the end means the last item, so 9 in a menu of 4 gives 3. In an empty
        // menu that yields -1, with which the result is an empty text and nothing is selected.
        index = fallback >= count ? std::int16_t(count - 1) : fallback;
        result = getText(index);
    }
    select(true, index);
    return result;
}

std::int16_t PopupMenu::findText(const String& text) const {
    // Searching from the end makes the last of several equal texts win. In an empty menu the loop
    // starts at -1 and ends at once.
    for (std::int16_t i = std::int16_t(count - 1); i >= 0; --i)
        if (getText(i) == text)
            return i;
    return -1;
}

String PopupMenu::getSelectedText() const {
    return getText(selectedIndex(0));
}

// ---- item values

Setting* PopupMenu::getValue(std::int16_t, std::int16_t) const {
    // The value of a menu is its selected item, whichever index is passed. With nothing selected
    // it holds -1 and an empty text.
    const std::int16_t s = selectedIndex(0);
    return new MenuSetting(s, getText(s));
}

String PopupMenu::getText(std::int16_t index, std::int16_t) const {
    hostapi::ListBoxServices* l = listServices();
    if (!validIndex(index) || !l)
        return String();
    return String(l->popUpText(getPanelId(), getItemId(0), hostIndex(index)).c_str());
}

void PopupMenu::setText(const String& text, std::int16_t index, std::int16_t) {
    if (hostapi::ListBoxServices* l = listServices(); l && validIndex(index))
        l->setPopUpText(getPanelId(), getItemId(0), hostIndex(index), text.getText());
}

Image PopupMenu::getImage(std::int16_t index, std::int16_t) const {
    hostapi::ListBoxServices* l = listServices();
    if (!validIndex(index) || !l)
        return Image(0);
    return Image(l->popUpIcon(getPanelId(), getItemId(0), hostIndex(index)));
}

void PopupMenu::setImage(const Image& image, std::int16_t index, std::int16_t) {
    hostapi::ListBoxServices* l = listServices();
    if (!validIndex(index) || !l)
        return;
    if (image.isEmpty()) {
        // An empty image resets a UC item's icon number to 0, while an item of a host pop-up keeps
        // the icon it has.
        if (!isHostPopUp())
            l->setPopUpIcon(getPanelId(), getItemId(0), hostIndex(index), 0);
        return;
    }
    l->setPopUpIcon(getPanelId(), getItemId(0), hostIndex(index), image.toDGIcon().resourceId);
}

std::uint64_t PopupMenu::getUserData(std::int16_t index) const {
    hostapi::ListBoxServices* l = listServices();
    return validIndex(index) && l ? l->popUpUserData(getPanelId(), getItemId(0), hostIndex(index)) : 0;
}

void PopupMenu::setUserData(std::uint64_t value, std::int16_t index) {
    if (hostapi::ListBoxServices* l = listServices(); l && validIndex(index))
        l->setPopUpUserData(getPanelId(), getItemId(0), hostIndex(index), value);
}

void PopupMenu::enable(bool on, std::int16_t index) {
    // Index -1 addresses the whole menu, not an item.
    if (index == -1) {
        DialogControl::enable(on, 0);
        return;
    }
    hostapi::ListBoxServices* l = listServices();
    if (!validIndex(index) || !l)
        return;
    // Both calls are told about the disabled state: on passes 0 or false, off passes 2 or true.
    if (isHostPopUp())
        l->setPopUpStatus(getPanelId(), getItemId(0), hostIndex(index), on ? 0 : 2);
    else
        l->ucStatus(getPanelId(), getItemId(0), index, !on);
}

void PopupMenu::setTextStyle(const TextStyle& style, std::int16_t index) {
    if (index == -1) {
        DialogControl::setTextStyle(style);
        return;
    }
    hostapi::ListBoxServices* l = listServices();
    if (!validIndex(index) || !l)
        return;
    // Faces are matched as whole values and not as bits, so a face of 3 gets code 0 and not a
    // mixture of the first two.
    const std::int16_t code = style.face == 1 ? 16 : style.face == 2 ? 32 : style.face == 4 ? 48 : 0;
    l->setPopUpStyle(getPanelId(), getItemId(0), hostIndex(index), code);
}

// ---- items

bool PopupMenu::resize(std::int16_t items, std::int16_t) {
    if (items == count)
        return true;
    // Items come and go at the end: shrinking from 6 to 4 deletes items 4 and 5.
    if (items < count)
        return deleteItems(items, std::int16_t(count - items));
    return appendItems(std::int16_t(items - count));
}

bool PopupMenu::appendItem(const String& text, std::int16_t iconId, std::uint64_t userData) {
    insertItems(-1, 1);
    // insertItems has already raised count, so the new item is the last one.
    Node node(this, std::int16_t(count - 1));
    node.setText(text);
    // An icon number below 1 or a user value of 0 is not sent, which leaves the item as the host
    // inserted it.
    if (iconId > 0)
        node.setImage(Image(iconId));
    if (userData != 0)
        node.setUserData(userData);
    return true;
}

bool PopupMenu::insertItems(std::int16_t index, std::int16_t n) {
    if (n < 0)
        return false;
    if (n == 0)
        return true;
    // The count rises even when there are no list services to insert into.
    DialogControl::resize(std::int16_t(count + n), 1);
    hostapi::ListBoxServices* l = listServices();
    if (!l)
        return true;
    for (std::int16_t i = 0; i < n; ++i) {
        // Each call has its own mark for the end, ListEnd for the host pop-up and -1 for the UC
        // menu, so the two are not interchangeable.
        if (isHostPopUp())
            l->popUpInsert(getPanelId(), getItemId(0), index == -1 ? hostapi::ListEnd : hostIndex(index), false);
        else
            l->ucInsert(getPanelId(), getItemId(0), index == -1 ? -1 : hostIndex(index), false);
    }
    return true;
}

bool PopupMenu::deleteItems(std::int16_t index, std::int16_t n) {
    std::int32_t total = n;
    // A run past the end is cut short: with 5 items, index 3 and n 4 delete two. Index 5 leaves 0,
    // which succeeds without a change, and index 6 leaves -1, which is refused.
    if (index + total > count)
        total = count - index;
    if (total < 0)
        return false;
    if (total == 0)
        return true;
    // The base version is named because the menu's own resize would call deleteItems again.
    DialogControl::resize(std::int16_t(count - total), 1);
    // Later items move up after each deletion, so the same host index is used every time.
    if (hostapi::ListBoxServices* l = listServices())
        for (std::int32_t i = 0; i < total; ++i)
            l->popUpDelete(getPanelId(), getItemId(0), hostIndex(index));
    return true;
}

bool PopupMenu::insertSeparator(std::int16_t index) {
    // The position is already 1-based: index 2 of 5 items gives 3. An index outside the menu means
    // the end.
    const std::int32_t position = index >= 0 && index < count ? index + 1 : -1;
    // A separator counts as an item, so the indices of items after it go up by one.
    DialogControl::resize(std::int16_t(count + 1), 1);
    if (hostapi::ListBoxServices* l = listServices()) {
        if (isHostPopUp())
            l->popUpInsert(getPanelId(), getItemId(0), position == -1 ? hostapi::ListEnd : std::uint16_t(position),
                           true);
        else
            l->ucInsert(getPanelId(), getItemId(0), position, true);
    }
    return true;
}

// ---- observers

void PopupMenu::DGObserver::attach(InterfacePanel& panel, DialogControl* control) {
    auto* menu = dynamic_cast<PopupMenu*>(control);
    if (menu && menu->hostPopUp)
        panel.observeItem(menu->getItemId(0), this, false);
}

void PopupMenu::UCObserver::attach(InterfacePanel& panel, DialogControl* control) {
    auto* menu = dynamic_cast<PopupMenu*>(control);
    if (menu && menu->ucPopUp)
        panel.observeItem(menu->getItemId(0), this, false);
}

std::int32_t PopupMenu::DGObserver::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    if (message.code == hostapi::dgmsg::Change) {
        ItemEvent event(ControlLink(message.itemId, &panel));
        panel.handleEvent(event);
    }
    return 0;
}

// ---- iterators

PopupMenu::iterator PopupMenu::begin(int kind) {
    const int index = walkBegin(count, kind, [this](int from) { return selectedIndex(std::int16_t(from)); });
    return iterator(new Node(this, std::int16_t(index)), kind);
}

PopupMenu::const_iterator PopupMenu::begin(int kind) const {
    return const_iterator(const_cast<PopupMenu*>(this)->begin(kind));
}

PopupMenu::iterator PopupMenu::end() {
    return iterator(new Node(this, -1), 0);
}

PopupMenu::const_iterator PopupMenu::end() const {
    return const_iterator(new Node(this, -1), 0);
}

PopupMenu::iterator PopupMenu::last(int kind) {
    // Tests items one by one, whereas begin asks for the selection from a start onward;
    // selectedIndex cannot search backwards.
    const int index = walkLast(count, kind, [this](int i) { return isSelected(std::int16_t(i)); });
    return iterator(new Node(this, std::int16_t(index)), kind);
}

PopupMenu::const_iterator PopupMenu::last(int kind) const {
    return const_iterator(const_cast<PopupMenu*>(this)->last(kind));
}

Setting* PopupMenu::Node::getValue() const {
    // The end node gives null here, so a caller must test the result before using it.
    return isEnd() ? nullptr : owner->getValue(entry, 0);
}

String PopupMenu::Node::getText() const {
    return isEnd() ? String() : owner->getText(entry, 0);
}

Image PopupMenu::Node::getImage() const {
    return isEnd() ? Image(0) : owner->getImage(entry, 0);
}

Colour PopupMenu::Node::getItemColour() const {
    return isEnd() ? Colour() : owner->getItemColour(entry);
}

std::uint64_t PopupMenu::Node::getUserData() const {
    return isEnd() ? 0 : owner->getUserData(entry);
}

bool PopupMenu::Node::isSelected() const {
    return !isEnd() && owner->isSelected(entry);
}

void PopupMenu::Node::redraw() const {
    if (!isEnd())
        target()->redraw(0);
}

// PopupMenu::setValue ignores the index, so this moves the menu's selection and does not alter
// this node's item.
void PopupMenu::Node::setValue(const Setting& value) const {
    if (!isEnd())
        target()->setValue(value, entry, 0);
}

void PopupMenu::Node::setText(const String& text) const {
    if (!isEnd())
        target()->setText(text, entry, 0);
}

void PopupMenu::Node::setImage(const Image& image) const {
    if (!isEnd())
        target()->setImage(image, entry, 0);
}

void PopupMenu::Node::setItemColour(const Colour& colour) const {
    if (!isEnd())
        target()->setItemColour(colour, entry);
}

void PopupMenu::Node::setTextStyle(const TextStyle& style) const {
    if (!isEnd())
        target()->setTextStyle(style, entry);
}

void PopupMenu::Node::select(bool on) const {
    if (!isEnd())
        target()->select(on, entry);
}

void PopupMenu::Node::setUserData(std::uint64_t value) const {
    if (!isEnd())
        target()->setUserData(value, entry);
}

// ---- UserDataStatusMenu

void UserDataStatusMenu::fillItems(std::int16_t status) {
    // The three items must exist already, as setText skips an index outside the count. Texts come
    // before the selection because select copies the chosen item's text to a UC button that shows
    // text.
    for (std::int16_t i = 0; i < 3; ++i)
        setText(Host::instance().getResourceString(32703, 3 + i), i, 0);
    select(true, status);
}

std::int16_t UserDataStatusMenu::getStatus() const {
    const std::int16_t s = selectedIndex(0);
    // No selection, or an item past the third, reads as status 0.
    return s >= 0 && s <= 2 ? s : std::int16_t(0);
}

} // namespace kestrova
