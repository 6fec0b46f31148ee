/*
 * Row texts, icons, colours, user values and the selection live in the host's list view, while the
 * row count is held on this side. The row methods check the row against that count, look up the
 * host's list services and turn the 0-based row into the host's 1-based one. Growing and shrinking
 * change the count first and then the host's rows, so the two have to move by the same number. The
 * observer turns host notices into panel events, and nodes forward to the row methods of their
 * control.
 */
#include "interface/ListViewControl.h"

#include <algorithm>

#include "interface/InterfacePanel.h"
#include "interface/ListControl.h"
#include "interface/RowRange.h"
#include "presets/settings/StringSetting.h"

namespace kestrova {

namespace {

// Row 0 is host row 1. Host row 0 addresses the whole list in listDelete and listSelect, so a row
// of -1 must be caught before it gets here, as it would come out as 0.
std::uint16_t hostRow(std::int16_t row) {
    return std::uint16_t(row + 1);
}

// The row's text and image are those of the host list's first column.
constexpr std::uint16_t kCell = 1;

} // namespace

ListViewControl::ListViewControl(const ControlLink& controlLink, std::int16_t viewMode)
    : DialogControl(controlLink, 0, 1), mode(viewMode) {}

ListViewControl::~ListViewControl() {
    // Drops only this control's share of the host item; a copy made by clone() holds its own, so
    // the item lives until the last share goes.
    releaseItem();
}

// Until this has run the item is null, and insertRows and deleteRows change the count alone.
void ListViewControl::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::ListView);
}

// ---- rows

bool ListViewControl::resize(std::int16_t rows, std::int16_t) {
    if (rows == count)
        return true;
    // The surplus comes off the end: going from 5 rows to 3 deletes two rows from row 3 on.
    if (rows < count)
        return deleteRows(rows, count - rows);
    return appendRows(rows - count);
}

bool ListViewControl::insertRows(std::int32_t position, std::int32_t n) {
    // Subtracting from the limit cannot overflow, whereas count + n could for a huge n. With 32760
    // rows, 7 more pass and 8 are refused.
    if (n > MaxRows - count)
        return false;
    std::int32_t at = position == -1 ? count : position;
    std::int32_t total = n;
    // Both arguments may be changed here. With 5 rows, position 8 and n 2, the gap of 3 makes the
    // total 5, so the first test of n is not enough.
    clampInsert(at, total, count);
    if (total <= 0)
        return true;
    // A gap filled past the end counts too: the host's rows and the count must not part.
    if (total > MaxRows - count)
        return false;
    // The base resize changes count, and the old value is still needed to tell an append from an
    // insertion.
    const std::int16_t old = count;
    // The base version is named because this class's own resize would lead back here through
    // appendRows.
    DialogControl::resize(std::int16_t(count + total), columns);
    // Each pass asks for the same position, so the new rows push one another down and the number
    // needs no step. An append uses ListEnd instead of a row number.
    if (hostapi::ListBoxServices* l = item ? listServices() : nullptr)
        for (std::int32_t i = 0; i < total; ++i)
            l->listInsert(getPanelId(), getItemId(0), at == old ? hostapi::ListEnd : std::uint16_t(at + 1));
    return true;
}

bool ListViewControl::deleteRows(std::int32_t first, std::int32_t n) {
    std::int32_t at = first == -1 ? count - 1 : first;
    std::int32_t total = n;
    // Nothing left to delete after clamping counts as success, and the host is not called.
    if (!clampDelete(at, total, count))
        return true;
    // Must be worked out before the base resize lowers count, or total would be compared with the
    // rows that remain.
    const bool everyRow = total == count;
    DialogControl::resize(std::int16_t(count - total), columns);
    if (hostapi::ListBoxServices* l = item ? listServices() : nullptr) {
        // Rows below a deleted one move up, so the loop repeats the same number: deleting rows 2
        // and 3 deletes host row 3 twice.
        if (everyRow)
            l->listDelete(getPanelId(), getItemId(0), 0);
        else
            for (std::int32_t i = 0; i < total; ++i)
                l->listDelete(getPanelId(), getItemId(0), std::uint16_t(at + 1));
    }
    return true;
}

void ListViewControl::enableDraw(bool on) {
    if (hostapi::ListBoxServices* l = listServices())
        l->enableListDraw(getPanelId(), getItemId(0), on);
}

// ---- selection and row values

std::uint16_t ListViewControl::getSelected(std::int16_t start) const {
    hostapi::ListBoxServices* l = listServices();
    if (!l)
        return 0xFFFF;
    // A negative start means the first row; left as it is, -1 would become host row 0.
    const std::int16_t from = std::max<std::int16_t>(start, 0);
    const std::uint16_t found = l->listSelected(getPanelId(), getItemId(0), hostRow(from));
    // The host answers 1-based, with 0 for none. A row before the start is dropped as well, so
    // host row 4 gives 3 when the search began at row 2, and none when it began at row 4.
    if (found != 0 && std::int32_t(found) - 1 >= from)
        return std::uint16_t(found - 1);
    return 0xFFFF;
}

bool ListViewControl::isSelected(std::int16_t row) const {
    hostapi::ListBoxServices* l = listServices();
    // The host reports the first selected row from the given one on, so only an answer equal to
    // the row itself proves that it is selected.
    return validRow(row) && l && l->listSelected(getPanelId(), getItemId(0), hostRow(row)) == hostRow(row);
}

void ListViewControl::selectRow(bool on, std::int16_t row) {
    if (hostapi::ListBoxServices* l = listServices(); l && validRow(row))
        l->listSelect(getPanelId(), getItemId(0), hostRow(row), on);
}

void ListViewControl::deselectAll() {
    // Host row 0 stands for all rows, so the selected one need not be looked up first.
    if (hostapi::ListBoxServices* l = listServices())
        l->listSelect(getPanelId(), getItemId(0), 0, false);
}

Setting* ListViewControl::getValue(std::int16_t row, std::int16_t) const {
    return validRow(row) ? new StringSetting(getText(row)) : nullptr;
}

// The setting is reduced to its text whatever its type, so the row does not remember what kind of
// value it was given.
void ListViewControl::setValue(const Setting& value, std::int16_t row, std::int16_t) {
    String text;
    value.getText(text);
    setText(text, row);
}

String ListViewControl::getText(std::int16_t row, std::int16_t) const {
    hostapi::ListBoxServices* l = listServices();
    // An invalid row and absent list services both read as an empty text, which a caller cannot
    // tell from a row without text.
    return validRow(row) && l ? String(l->listCellText(getPanelId(), getItemId(0), hostRow(row), kCell).c_str())
                              : String();
}

void ListViewControl::setText(const String& text, std::int16_t row, std::int16_t) {
    if (hostapi::ListBoxServices* l = listServices(); l && validRow(row))
        l->setListCellText(getPanelId(), getItemId(0), hostRow(row), kCell, text.getText());
}

void ListViewControl::setImage(const Image& image, std::int16_t row, std::int16_t) {
    if (!validRow(row) || image.isEmpty())
        return;
    if (hostapi::ListBoxServices* l = listServices())
        l->setListCellIcon(getPanelId(), getItemId(0), hostRow(row), kCell, image.toDGIcon().resourceId);
}

Colour ListViewControl::getItemColour(std::int16_t row) const {
    // These zeros are what the caller gets, as black, when the host is not asked.
    std::uint16_t r = 0, g = 0, b = 0;
    hostapi::ListBoxServices* l = listServices();
    if (validRow(row) && l)
        l->listItemColour(getPanelId(), getItemId(0), hostRow(row), false, r, g, b);
    return Colour(r, g, b, std::uint16_t(65535));
}

void ListViewControl::setItemColour(const Colour& colour, std::int16_t row) {
    hostapi::ListBoxServices* l = listServices();
    if (!validRow(row) || !l)
        return;
    std::uint16_t r = 0, g = 0, b = 0;
    colour.getRGB16(r, g, b);
    l->setListItemColour(getPanelId(), getItemId(0), hostRow(row), false, r, g, b);
}

std::uint64_t ListViewControl::getUserData(std::int16_t row) const {
    hostapi::ListBoxServices* l = listServices();
    return validRow(row) && l ? l->listUserData(getPanelId(), getItemId(0), hostRow(row)) : 0;
}

void ListViewControl::setUserData(std::uint64_t value, std::int16_t row) {
    if (hostapi::ListBoxServices* l = listServices(); l && validRow(row))
        l->setListUserData(getPanelId(), getItemId(0), hostRow(row), value);
}

// ---- events

void ListViewControl::Observer::attach(InterfacePanel& panel, DialogControl* control) {
    auto* view = dynamic_cast<ListViewControl*>(control);
    // Without a host item there is nothing to observe, so createItem has to come before attach.
    if (view && view->item)
        panel.observeItem(view->getItemId(0), this, false);
}

std::int32_t ListViewControl::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    const ControlLink link(message.itemId, &panel);
    if (message.code == hostapi::lbmsg::SelectionChange) {
        ItemEvent event(link);
        panel.handleEvent(event);
    } else if (message.code == hostapi::dgmsg::DoubleClick) {
        ActionEvent event(hostapi::dgmsg::DoubleClick, link, 0);
        panel.handleEvent(event);
    }
    return 0;
}

// ---- rows as nodes and iterators

ListViewControl::iterator ListViewControl::begin(int walk) {
    // The cast turns 0xFFFF into -1; as a plain int the walk would take it for row 65535 instead
    // of none.
    const int row = walkBegin(count, walk, [this](int from) { return std::int16_t(getSelected(std::int16_t(from))); });
    return iterator(new Node(this, std::int16_t(row)), walk);
}

ListViewControl::const_iterator ListViewControl::begin(int walk) const {
    // Borrows the non-const begin so that the first row is chosen in one place; that call changes
    // nothing in the control.
    return const_iterator(const_cast<ListViewControl*>(this)->begin(walk));
}

ListViewControl::iterator ListViewControl::end() {
    return iterator(new Node(this, -1), 0);
}

ListViewControl::const_iterator ListViewControl::end() const {
    return const_iterator(new Node(this, -1), 0);
}

// The end node has no row to ask for, so the getters give a neutral value and the setters do
// nothing.
String ListViewControl::Node::getText() const {
    return isEnd() ? String() : owner->getText(entry);
}

Colour ListViewControl::Node::getItemColour() const {
    return isEnd() ? Colour(0.0, 0.0, 0.0, 1.0) : owner->getItemColour(entry);
}

std::uint64_t ListViewControl::Node::getUserData() const {
    return isEnd() ? 0 : owner->getUserData(entry);
}

bool ListViewControl::Node::isSelected() const {
    return !isEnd() && owner->isSelected(entry);
}

// The argument is 0 and not the row, because the control has a single host item that holds all its
// rows.
void ListViewControl::Node::redraw() const {
    if (!isEnd())
        target()->redraw(0);
}

void ListViewControl::Node::setText(const String& text) const {
    if (!isEnd())
        target()->setText(text, entry);
}

void ListViewControl::Node::setItemColour(const Colour& colour) const {
    if (!isEnd())
        target()->setItemColour(colour, entry);
}

void ListViewControl::Node::setImage(const Image& image) const {
    if (!isEnd())
        target()->setImage(image, entry);
}

void ListViewControl::Node::select(bool on) const {
    if (!isEnd())
        target()->selectRow(on, entry);
}

void ListViewControl::Node::setUserData(std::uint64_t value) const {
    if (!isEnd())
        target()->setUserData(value, entry);
}

} // namespace kestrova
