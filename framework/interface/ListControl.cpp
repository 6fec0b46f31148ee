/*
 * Drives a host list box whose rows and columns count from 0 here and from 1 in the host. The row
 * and column counts, the column styles and the FieldProxy values of each column are kept beside
 * the host's cells and have to change together with them. A column may have an editor control:
 * editRow saves the editors into the row they leave and loads them from the row they enter, and
 * select, deleteRows and publish rely on it. Host notifications reach Observer::notify, become
 * events for the panel, and drag answers are written back into the host's record.
 */
#include "interface/ListControl.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "interface/DialogAreas.h"
#include "interface/InterfacePanel.h"
#include "interface/ItemReceiver.h"
#include "interface/RowRange.h"
#include "presets/settings/StringSetting.h"
#include "shipping/TextStyle.h"

namespace kestrova {

// Gives null without dialog services or when they offer no list interface; the methods below then
// do nothing or give an empty answer.
hostapi::ListBoxServices* listServices() {
    // The cross-cast is made once per dialog services object, not on every list call.
    static hostapi::DialogServices* from = nullptr;
    static hostapi::ListBoxServices* found = nullptr;
    hostapi::DialogServices* d = dialogServices();
    // Comparing with the object of the last call renews the cast when the services appear, change
    // or go away. A null d casts to null, so the old pointer is not returned after the services
    // are gone.
    if (d != from) {
        from = d;
        found = dynamic_cast<hostapi::ListBoxServices*>(d);
    }
    return found;
}

namespace {

// The host item style of a face: bold, italic and underline alone; any other face is plain.
std::int16_t styleOfFace(std::uint16_t face) {
    switch (face) {
    case 1:
        return 16;
    case 2:
        return 32;
    case 4:
        return 48;
    default:
        return 0;
    }
}

// A message value of zero gives null, so callers test the record before reading it.
template <class T> T* recordAt(std::uint64_t value) {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(value));
}

// Also used for columns. Row 0 becomes 1, and -1 becomes 0, the number that listSelect and
// listDelete are given to mean all rows.
std::uint16_t hostRow(std::int16_t row) {
    return std::uint16_t(row + 1);
}

} // namespace

// ---- ListColumnStyle

ListColumnStyle::ListColumnStyle(std::int16_t width, std::int16_t left) {
    // A negative left becomes 0 and a negative width gives an empty column: width 40 at left 10
    // spans 10 to 50, width -1 at left 10 spans 10 to 10.
    record.left = left < 0 ? std::int16_t(0) : left;
    record.right = width < 0 ? record.left : std::int16_t(record.left + width);
}

// ---- FieldProxy

FieldProxy::FieldProxy(DialogControl* editor, std::size_t capacity) : editor(editor) {
    // Only capacity is reserved, so the list of values starts empty. A row past its end simply has
    // no stored value yet; getValue and setValue lengthen it on demand.
    values.reserve(capacity);
}

// The copy gets its own clones of the values but shares the editor, which is not cloned.
FieldProxy::FieldProxy(const FieldProxy& other) : editor(other.editor), enabled(other.enabled) {
    values.reserve(other.values.size());
    for (const Setting* v : other.values)
        values.push_back(v ? v->clone() : nullptr);
}

FieldProxy& FieldProxy::operator=(const FieldProxy& other) {
    if (this != &other) {
        // Cloning into a temporary first leaves this proxy as it was if a clone throws; the
        // finished copy is then moved in.
        FieldProxy copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The returned setting still belongs to the proxy, so a caller that hands it on has to clone it.
// Null means a negative row or no value stored yet. Asking for row 5 when there are two entries
// lengthens the list to six, the new ones null.
Setting* FieldProxy::getValue(std::int16_t row) {
    if (row < 0)
        return nullptr;
    if (values.size() < std::size_t(row) + 1)
        values.resize(std::size_t(row) + 1, nullptr);
    return values[std::size_t(row)];
}

// Takes ownership of the value in every case; for a negative row it is deleted at once. The former
// value is deleted before the new one is stored, so the pointer passed in must not be the one
// getValue returned for the same row.
void FieldProxy::setValue(Setting* value, std::int16_t row) {
    if (row < 0) {
        delete value;
        return;
    }
    if (values.size() < std::size_t(row) + 1)
        values.resize(std::size_t(row) + 1, nullptr);
    delete values[std::size_t(row)];
    values[std::size_t(row)] = value;
}

// The limit is the number of entries, not the list's row count, because the entries may stop short
// of it; rows past them hold nothing to delete. The entries are owning raw pointers, so they are
// deleted before erase drops them.
void FieldProxy::deleteRows(std::int32_t index, std::int32_t n) {
    if (!clampDelete(index, n, std::int32_t(values.size())))
        return;
    for (std::int32_t i = index; i < index + n; ++i)
        delete values[std::size_t(i)];
    values.erase(values.begin() + index, values.begin() + index + n);
}

void FieldProxy::insertRows(std::int32_t index, std::int32_t n) {
    clampInsert(index, n, std::int32_t(values.size()));
    // New rows get null entries, so a later ListControl::getValue converts their cell text instead
    // of finding a value.
    if (n > 0)
        values.insert(values.begin() + index, std::size_t(n), nullptr);
}

// ---- ProxyList

ListControl::ProxyList::ProxyList(std::int16_t columnCount, std::int16_t rows) {
    // Columns start without an editor, and a negative row count reserves nothing.
    for (std::int16_t c = 0; c < columnCount; ++c)
        emplace_back(nullptr, std::size_t(std::max<int>(rows, 0)));
}

void ListControl::ProxyList::deleteRows(std::int32_t index, std::int32_t n) {
    for (FieldProxy& p : *this)
        p.deleteRows(index, n);
}

void ListControl::ProxyList::insertRows(std::int32_t index, std::int32_t n) {
    for (FieldProxy& p : *this)
        p.insertRows(index, n);
}

void ListControl::ProxyList::insertColumns(std::int32_t index, std::int32_t n) {
    clampInsert(index, n, std::int32_t(size()));
    // The new proxies have no editor, so their cells are plain text until setColumnControl gives
    // them one.
    for (std::int32_t i = 0; i < n; ++i)
        emplace(begin() + index, nullptr, 50);
}

void ListControl::ProxyList::deleteColumns(std::int32_t index, std::int32_t n) {
    if (clampDelete(index, n, std::int32_t(size())))
        erase(begin() + index, begin() + index + n);
}

// ---- ListControl: construction

ListControl::ListControl(const ControlLink& controlLink, std::int16_t rows, std::int16_t columnCount,
                         const ListColumnStyle& style)
    : DialogControl(controlLink, 0, 0), columnStyles(std::make_unique<ColumnList>()) {
    // The base starts at 0 by 0, so resize sees the difference and builds rows and styles the same
    // way as any later change. It gives new columns a width of 40, which the loop below replaces
    // with the requested style.
    resize(rows, columnCount);
    for (ListColumnStyle* s : *columnStyles)
        s->record = style.record;
}

ListControl::ListControl(const ListControl& other)
    : DialogControl(other), item(other.item), columnStyles(std::make_unique<ColumnList>()),
      proxies(other.proxies ? std::make_unique<ProxyList>(*other.proxies) : nullptr), editedRow(other.editedRow),
      columnGap(other.columnGap) {
    // The counts came with the DialogControl part; the host rows exist already.
    for (const ListColumnStyle* s : *other.columnStyles)
        columnStyles->push_back(s->clone());
}

ListControl::~ListControl() {
    releaseItem();
}

void ListControl::createItem(InterfacePanel& panel) {
    item = makeHostItem(panel, getItemId(0), hostapi::dgitem::ListBox);
}

// ---- rows and columns

bool ListControl::resize(std::int16_t rows, std::int16_t newColumns) {
    // Comes before the size comparison, so even a resize to the present size enables the column
    // editors again.
    enableColumnControl(true, -1);
    if (rows == count && newColumns == columns)
        return true;
    bool ok = true;
    if (rows > count)
        ok = appendRows(std::int16_t(rows - count)) && ok;
    else if (rows < count)
        ok = deleteRows(rows, std::int16_t(count - rows)) && ok;
    // Going from 3 to 5 columns appends two of width 40; going from 5 to 3 deletes two starting at
    // index 3, so the surviving columns keep their styles and editors.
    if (newColumns > columns)
        ok = appendColumns(ListColumnStyle(40, 0), std::int16_t(newColumns - columns)) && ok;
    else if (newColumns < columns)
        ok = deleteColumns(newColumns, std::int16_t(columns - newColumns)) && ok;
    return ok;
}

bool ListControl::insertRows(std::int16_t position, std::int16_t n) {
    // The limit is tested on the requested number here and on the clamped one below. Too many rows
    // are refused with false before anything has changed, whereas an insertion that comes down to
    // no rows counts as done. Position -1 appends.
    if (n > MaxRows - count)
        return false;
    std::int32_t at = position == -1 ? count : position;
    std::int32_t total = n;
    clampInsert(at, total, count);
    if (total <= 0)
        return true;
    if (total > MaxRows - count)
        return false;
    if (proxies)
        proxies->insertRows(at, total);
    // Rows inserted at or before the edited row push it down: the editors keep showing its values.
    if (editedRow != -1 && at <= editedRow)
        editedRow = std::int16_t(editedRow + total);
    // Kept because count changes in the next call. It tells an append, which the host takes as
    // ListEnd, from an insertion before an existing row.
    const std::int16_t old = count;
    DialogControl::resize(std::int16_t(count + total), columns);
    hostapi::ListBoxServices* l = item ? listServices() : nullptr;
    if (l) {
        // Host drawing is stopped and resumed only if it was on, so a caller that turned it off
        // around several changes does not find it switched on again here.
        if (drawing)
            l->enableListDraw(getPanelId(), getItemId(0), false);
        // The position stays the same for each new row: three rows inserted at index 2 of a longer
        // list all go in at host row 3, each pushing the one before it down.
        for (std::int32_t i = 0; i < total; ++i)
            l->listInsert(getPanelId(), getItemId(0), at == old ? hostapi::ListEnd : std::uint16_t(at + 1));
        if (drawing)
            l->enableListDraw(getPanelId(), getItemId(0), true);
    }
    if (drawing)
        DialogControl::redraw(0);
    return true;
}

bool ListControl::deleteRows(std::int16_t position, std::int16_t n) {
    // Position -1 means the last row.
    std::int32_t at = position == -1 ? count - 1 : position;
    std::int32_t total = n;
    if (!clampDelete(at, total, count))
        return true;
    const bool everyRow = total == count;
    // The editors move away while the old row numbers still hold, so editRow can save and load by
    // them. With ten rows and row 4 edited, deleting rows 3 and 4 sends the editors to row 5,
    // which is then renumbered to 5 - 2 = 3. Deleting rows 8 and 9 sends them to row 7, whose
    // number does not change. An edited row before the deleted ones stays as it is.
    if (editedRow != -1 && (editedRow >= at || everyRow)) {
        if (everyRow) {
            editedRow = -1;
        } else {
            const bool reachesEnd = at + total >= count;
            const std::int32_t target = reachesEnd ? at - 1 : at + total;
            editRow(std::int16_t(target));
            if (target > at)
                editedRow = std::int16_t(editedRow - total);
        }
    }
    if (proxies)
        proxies->deleteRows(at, total);
    // The selection is read before the count and the host rows change. Rows behind the deleted
    // block are noted under their new numbers: after deleting rows 3 and 4, selected row 7 is kept
    // as 5. When all rows go there is nothing to keep.
    std::vector<std::int16_t> survivors;
    if (!everyRow)
        for (std::int16_t r = firstSelectedFrom(0); r != -1; r = firstSelectedFrom(std::int16_t(r + 1))) {
            if (r < at)
                survivors.push_back(r);
            else if (r >= at + total)
                survivors.push_back(std::int16_t(r - total));
        }
    DialogControl::resize(std::int16_t(count - total), columns);
    hostapi::ListBoxServices* l = item ? listServices() : nullptr;
    if (l) {
        if (drawing)
            l->enableListDraw(getPanelId(), getItemId(0), false);
        // Host row 0 deletes all rows in a single call.
        if (everyRow) {
            l->listDelete(getPanelId(), getItemId(0), 0);
        } else {
            // Clearing the selection does not move the editors, but each select below also calls
            // editRow, so with several surviving rows the editors end up on the last of them.
            deselectAll();
            // The same host row is deleted each time, since the rows behind it move up.
            for (std::int32_t i = 0; i < total; ++i)
                l->listDelete(getPanelId(), getItemId(0), std::uint16_t(at + 1));
            for (std::int16_t r : survivors)
                select(true, r);
        }
        if (drawing)
            l->enableListDraw(getPanelId(), getItemId(0), true);
    }
    if (drawing)
        DialogControl::redraw(0);
    return true;
}

bool ListControl::insertColumns(std::int16_t position, const ListColumnStyle& style, std::int16_t n) {
    std::int32_t at = position;
    std::int32_t total = n;
    clampInsert(at, total, columns);
    if (total <= 0)
        return true;
    // Proxies, column count and styles have to agree on the number of columns. applyColumns comes
    // last because it reads the finished list of styles.
    if (proxies)
        proxies->insertColumns(at, total);
    DialogControl::resize(count, std::int16_t(columns + total));
    for (std::int32_t i = 0; i < total; ++i)
        columnStyles->insert(columnStyles->begin() + at, style.clone());
    applyColumns();
    return true;
}

bool ListControl::deleteColumns(std::int16_t position, std::int16_t n) {
    std::int32_t at = position;
    std::int32_t total = n;
    if (!clampDelete(at, total, columns))
        return true;
    if (proxies)
        proxies->deleteColumns(at, total);
    DialogControl::resize(count, std::int16_t(columns - total));
    // takeAt removes the style from the list and hands it over, so it is deleted here. The index
    // stays the same because the later styles move down.
    for (std::int32_t i = 0; i < total; ++i)
        delete columnStyles->takeAt(std::size_t(at));
    applyColumns();
    return true;
}

void ListControl::applyColumns() {
    if (columnStyles->empty())
        return;
    std::vector<hostapi::ListTabRecord> block;
    block.reserve(columnStyles->size());
    // Holds the leftmost place where the next column may start. With a gap of 2 and two columns
    // both given as 0 to 40, the first raises it to 42 and the second is shifted to 42 to 82,
    // keeping its width. The shifted edges are stored in the styles, where columnAt reads them.
    std::int16_t running = 0;
    for (ListColumnStyle* style : *columnStyles) {
        hostapi::ListTabRecord& r = style->record;
        if (r.left < running) {
            const std::int16_t shift = std::int16_t(running - r.left);
            r.left = running;
            r.right = std::int16_t(r.right + shift);
        }
        running = std::int16_t(running + (r.right - r.left) + columnGap);
        block.push_back(r);
    }
    // Until the host item exists only the stored styles are adjusted.
    if (hostapi::ListBoxServices* l = item ? listServices() : nullptr) {
        if (drawing)
            l->enableListDraw(getPanelId(), getItemId(0), false);
        l->setListTabs(getPanelId(), getItemId(0), block.data(), std::int32_t(block.size()));
        if (drawing)
            l->enableListDraw(getPanelId(), getItemId(0), true);
        DialogControl::redraw(0);
    }
}

ListColumnStyle& ListControl::getColumnStyle(std::int16_t column) {
    // An invalid column throws, and since setColumnStyle looks the column up first, it then leaves
    // the styles and the host unchanged.
    if (column < 0 || std::size_t(column) >= columnStyles->size())
        throw std::out_of_range("invalid vector<T> subscript");
    return *(*columnStyles)[std::size_t(column)];
}

const ListColumnStyle& ListControl::getColumnStyle(std::int16_t column) const {
    return const_cast<ListControl*>(this)->getColumnStyle(column);
}

void ListControl::setColumnStyle(const ListColumnStyle& style, std::int16_t column) {
    getColumnStyle(column).record = style.tabRecord();
    applyColumns();
}

void ListControl::setColumnGap(std::int16_t gap) {
    columnGap = gap;
    applyColumns();
}

// ---- selection and row values

std::int16_t ListControl::firstSelectedFrom(std::int16_t row) const {
    // Turns the 0xFFFF of getSelected into -1, which editRow and the row loops take as no row.
    const std::uint16_t s = getSelected(row);
    return s == 0xFFFF ? std::int16_t(-1) : std::int16_t(s);
}

std::uint16_t ListControl::getSelected(std::int16_t from) const {
    hostapi::ListBoxServices* l = listServices();
    if (!validRow(from) || !l)
        return 0xFFFF;
    // The host searches from this row onward and answers 0 for none. An answer before the starting
    // row is treated as none too, so a loop that asks again from the row after each hit always
    // moves forward and ends.
    const std::uint16_t found = l->listSelected(getPanelId(), getItemId(0), hostRow(from));
    if (found != 0 && std::int32_t(found) - 1 >= from)
        return std::uint16_t(found - 1);
    return 0xFFFF;
}

bool ListControl::isSelected(std::int16_t row, std::int16_t column) const {
    hostapi::ListBoxServices* l = listServices();
    // Because the host searches onward, only an answer equal to the row itself means that this row
    // is selected. The column has to be valid but has no other influence.
    return validRow(row) && isValidCell(row, column) && l &&
           l->listSelected(getPanelId(), getItemId(0), hostRow(row)) == hostRow(row);
}

void ListControl::select(bool on, std::int16_t row) {
    if (!validRow(row))
        return;
    if (hostapi::ListBoxServices* l = listServices())
        l->listSelect(getPanelId(), getItemId(0), hostRow(row), on);
    // Selecting a row brings the editors to it. Deselecting one ends the editing of whichever row
    // was edited, after its values were saved.
    editRow(on ? row : std::int16_t(-1));
}

// Host row 0 stands for all rows. Unlike select, this leaves the editors and the edited row alone.
void ListControl::selectAll() {
    if (hostapi::ListBoxServices* l = listServices())
        l->listSelect(getPanelId(), getItemId(0), 0, true);
}

void ListControl::deselectAll() {
    if (hostapi::ListBoxServices* l = listServices())
        l->listSelect(getPanelId(), getItemId(0), 0, false);
}

Colour ListControl::getItemColour(std::int16_t row) const {
    std::uint16_t r = 0, g = 0, b = 0;
    hostapi::ListBoxServices* l = listServices();
    // The false asks for the colour of the item itself; setBackgroundColour passes true for the
    // background. For an invalid row or without list services the zeros remain and the answer is
    // black.
    if (validRow(row) && l)
        l->listItemColour(getPanelId(), getItemId(0), hostRow(row), false, r, g, b);
    return Colour(r, g, b, std::uint16_t(65535));
}

void ListControl::setItemColour(const Colour& colour, std::int16_t row) {
    hostapi::ListBoxServices* l = listServices();
    if (!validRow(row) || !l)
        return;
    std::uint16_t r = 0, g = 0, b = 0;
    colour.getRGB16(r, g, b);
    l->setListItemColour(getPanelId(), getItemId(0), hostRow(row), false, r, g, b);
}

void ListControl::setBackgroundColour(const Colour& colour, std::int16_t row) {
    hostapi::ListBoxServices* l = listServices();
    if (!validRow(row) || !l)
        return;
    std::uint16_t r = 0, g = 0, b = 0;
    colour.getRGB16(r, g, b);
    l->setListItemColour(getPanelId(), getItemId(0), hostRow(row), true, r, g, b);
}

std::int32_t ListControl::getItemStatus(std::int16_t row) const {
    hostapi::ListBoxServices* l = listServices();
    return validRow(row) && l ? l->listItemStatus(getPanelId(), getItemId(0), hostRow(row)) : 0;
}

void ListControl::setItemStatus(std::int32_t flags, std::int16_t row) {
    if (hostapi::ListBoxServices* l = listServices(); l && validRow(row))
        l->setListItemStatus(getPanelId(), getItemId(0), hostRow(row), flags);
}

std::uint64_t ListControl::getUserData(std::int16_t row) const {
    hostapi::ListBoxServices* l = listServices();
    return validRow(row) && l ? l->listUserData(getPanelId(), getItemId(0), hostRow(row)) : 0;
}

void ListControl::setUserData(std::uint64_t value, std::int16_t row) {
    if (hostapi::ListBoxServices* l = listServices(); l && validRow(row))
        l->setListUserData(getPanelId(), getItemId(0), hostRow(row), value);
}

std::int32_t ListControl::getHScrollPosition() const {
    hostapi::ListBoxServices* l = listServices();
    return l ? l->listScroll(getPanelId(), getItemId(0), true) : 0;
}

std::int32_t ListControl::getScrollPosition() const {
    hostapi::ListBoxServices* l = listServices();
    return l ? l->listScroll(getPanelId(), getItemId(0), false) : 0;
}

void ListControl::setHScrollPosition(std::int32_t position) {
    if (hostapi::ListBoxServices* l = listServices())
        l->setListScroll(getPanelId(), getItemId(0), true, position);
}

void ListControl::setScrollPosition(std::int32_t position) {
    if (hostapi::ListBoxServices* l = listServices())
        l->setListScroll(getPanelId(), getItemId(0), false, position);
}

std::int16_t ListControl::getItemHeight() const {
    hostapi::ListBoxServices* l = listServices();
    return l ? l->listItemHeight(getPanelId(), getItemId(0)) : std::int16_t(0);
}

void ListControl::redraw(std::int16_t row) {
    if (row == -1) {
        DialogControl::redraw(0);
        return;
    }
    if (hostapi::ListBoxServices* l = listServices())
        l->redrawListRow(getPanelId(), getItemId(0), hostRow(row));
}

void ListControl::enableDraw(bool on) {
    // Remembered so that enabling the drawing twice does not redraw twice.
    const bool wasOff = !drawing;
    drawing = on;
    if (hostapi::ListBoxServices* l = listServices())
        l->enableListDraw(getPanelId(), getItemId(0), on);
    // Rows inserted while drawing was off are shown now.
    if (on && wasOff)
        DialogControl::redraw(0);
}

String ListControl::getCellText(std::int16_t row, std::int16_t column) const {
    hostapi::ListBoxServices* l = listServices();
    return l ? String(l->listCellText(getPanelId(), getItemId(0), hostRow(row), hostRow(column)).c_str()) : String();
}

void ListControl::setCellText(const String& text, std::int16_t row, std::int16_t column) {
    if (hostapi::ListBoxServices* l = listServices())
        l->setListCellText(getPanelId(), getItemId(0), hostRow(row), hostRow(column), text.getText());
}

void ListControl::setCellText(std::string_view text, std::int16_t row, std::int16_t column) {
    if (hostapi::ListBoxServices* l = listServices()) {
        // Copying into the member reuses its storage from call to call instead of building a new
        // string for each cell.
        cellBytes.assign(text);
        l->setListCellText(getPanelId(), getItemId(0), hostRow(row), hostRow(column), cellBytes);
    }
}

Image ListControl::getImage(std::int16_t row, std::int16_t column) const {
    if (!validRow(row))
        return Image(0);
    // A column with an editor answers with the editor's image whatever the row; for other columns
    // the host's cell icon is asked for.
    if (DialogControl* editor = getColumnControl(column))
        return editor->getImage(0, 0);
    hostapi::ListBoxServices* l = listServices();
    const std::int16_t icon = l ? l->listCellIcon(getPanelId(), getItemId(0), hostRow(row), hostRow(column)) : 0;
    return Image(icon);
}

void ListControl::setImage(const Image& image, std::int16_t row, std::int16_t column) {
    // An empty image is ignored, so this call does not take an existing icon away.
    if (!validRow(row) || image.isEmpty())
        return;
    if (hostapi::ListBoxServices* l = listServices())
        l->setListCellIcon(getPanelId(), getItemId(0), hostRow(row), hostRow(column), image.toDGIcon().resourceId);
}

void ListControl::setTextStyle(const TextStyle& style, std::int16_t row, std::int16_t) {
    // Row -1 styles the whole control. For a single row only the face and the colour reach the
    // host: the size is not sent, and the column argument is unused, so the style applies to the
    // row.
    if (row == -1) {
        DialogControl::setTextStyle(style);
        return;
    }
    if (!validRow(row))
        return;
    if (hostapi::ListBoxServices* l = listServices())
        l->setListItemStyle(getPanelId(), getItemId(0), hostRow(row), styleOfFace(style.face));
    setItemColour(style.colour, row);
}

// ---- hit tests

std::int16_t ListControl::columnAt(const ScreenPoint& point, bool controlRelative) {
    const std::int32_t x = controlRelative ? point.x : point.x - getPosition(0).x;
    for (std::size_t c = 0; c < columnStyles->size(); ++c) {
        // Both edges belong to the column and the lower index wins: with columns at 0 to 40 and 40
        // to 80, x = 40 gives column 0 and x = 41 gives column 1. A point in a gap gives -1.
        const hostapi::ListTabRecord& r = (*columnStyles)[c]->record;
        if (r.left <= x && x <= r.right)
            return std::int16_t(c);
    }
    return -1;
}

std::int16_t ListControl::rowAt(const ScreenPoint& point, bool controlRelative) {
    const std::int32_t y = controlRelative ? point.y : point.y - getPosition(0).y;
    const std::int32_t h = getItemHeight();
    std::int32_t top = getHeaderHeight();
    // Rows are stacked below the header and share their border, which goes to the upper row. With
    // a header of 20 and a row height of 16, y = 36 is still row 0 and y = 37 is row 1; a point in
    // the header gives -1.
    for (std::int16_t row = 0; row < count; ++row, top += h)
        if (top <= y && y <= top + h)
            return row;
    return -1;
}

// ---- header

void ListControl::getHeaderFlags(bool& a, bool& b, bool& c) const {
    a = b = c = false;
    if (hostapi::ListBoxServices* l = listServices())
        l->listHeaderFlags(getPanelId(), getItemId(0), a, b, c);
}

std::int16_t ListControl::getHeaderHeight() const {
    hostapi::ListBoxServices* l = listServices();
    return l ? l->listHeaderHeight(getPanelId(), getItemId(0)) : std::int16_t(0);
}

std::int16_t ListControl::getHeaderItemCount() const {
    hostapi::ListBoxServices* l = listServices();
    return l ? l->listHeaderItemCount(getPanelId(), getItemId(0)) : std::int16_t(0);
}

// The host number of a header index below the header item count; 0 otherwise.
std::int16_t ListControl::hostHeader(std::int16_t header) const {
    return header >= 0 && header < getHeaderItemCount() ? std::int16_t(header + 1) : std::int16_t(0);
}

String ListControl::getHeaderItemText(std::int16_t header) const {
    const std::int16_t h = hostHeader(header);
    // A header number other than 0 proves that the list services exist, because without them the
    // item count is 0 and hostHeader gives 0. The header methods below rely on this and use
    // listServices() without a test of their own.
    return h ? String(listServices()->listHeaderItemText(getPanelId(), getItemId(0), h).c_str()) : String();
}

std::int16_t ListControl::getHeaderItemSize(std::int16_t header) const {
    const std::int16_t h = hostHeader(header);
    // The last argument selects the property: 0 is the size and 2 the arrow type. The setters use
    // the same numbers, and in addition 1 for the minimum size, 3 for the font and 4 for the
    // flags.
    return h ? std::int16_t(listServices()->listHeaderItemValue(getPanelId(), getItemId(0), h, 0)) : std::int16_t(0);
}

std::int16_t ListControl::getHeaderItemArrowType(std::int16_t header) const {
    const std::int16_t h = hostHeader(header);
    return h ? std::int16_t(listServices()->listHeaderItemValue(getPanelId(), getItemId(0), h, 2)) : std::int16_t(0);
}

void ListControl::setHeaderFlags(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    if (hostapi::ListBoxServices* l = listServices())
        l->setListHeaderFlags(getPanelId(), getItemId(0), a != 0, b != 0, c != 0);
}

void ListControl::setHeaderItemCount(std::int16_t n) {
    if (hostapi::ListBoxServices* l = listServices())
        l->setListHeaderItemCount(getPanelId(), getItemId(0), n);
}

void ListControl::setHeaderItemText(const String& text, std::int16_t header) {
    if (const std::int16_t h = hostHeader(header))
        listServices()->setListHeaderItemText(getPanelId(), getItemId(0), h, text.getText());
}

void ListControl::setHeaderItemFont(const TextStyle& style, std::int16_t header) {
    const std::int16_t h = hostHeader(header);
    if (!h)
        return;
    // The small addition keeps a size that is a whole number of points from being rounded down by
    // floating-point error: 3.175 mm is exactly 9 points and must not become 8. A size of 3.5 mm
    // is about 9.92 points and gives 9.
    const int points = int(std::floor(style.size * 72.0 / 25.4 + 1e-9)); // the size is in millimetres
    // Sizes up to 9 points give code 8, 10 and 11 points give 4, and others 0. The codes share no
    // bits with the styles 16, 32 and 48, so both fit into one number: bold at 9 points is 8 | 16
    // = 24.
    const std::int32_t sizeCode = points <= 0 ? 0 : points <= 9 ? 8 : points <= 11 ? 4 : 0;
    listServices()->setListHeaderItemValue(getPanelId(), getItemId(0), h, 3, sizeCode | styleOfFace(style.face), 0);
}

void ListControl::setHeaderItemFlags(std::uint16_t flags, std::uint8_t flag, std::int16_t header) {
    if (const std::int16_t h = hostHeader(header))
        listServices()->setListHeaderItemValue(getPanelId(), getItemId(0), h, 4, flags, flag);
}

void ListControl::setHeaderItemSize(std::int16_t size, std::int16_t header) {
    if (const std::int16_t h = hostHeader(header))
        listServices()->setListHeaderItemValue(getPanelId(), getItemId(0), h, 0, size, 0);
}

void ListControl::setHeaderItemMinSize(std::int16_t size, std::int16_t header) {
    if (const std::int16_t h = hostHeader(header))
        listServices()->setListHeaderItemValue(getPanelId(), getItemId(0), h, 1, size, 0);
}

void ListControl::setHeaderItemArrowType(std::int16_t arrow, std::int16_t header) {
    if (const std::int16_t h = hostHeader(header))
        listServices()->setListHeaderItemValue(getPanelId(), getItemId(0), h, 2, arrow, 0);
}

// ---- column editors

FieldProxy* ListControl::findColumnProxy(std::int16_t column) const {
    // There are no proxies at all until setColumnControl is first called, so null is the normal
    // answer for a list without editors, and callers treat such a column as plain text.
    if (!proxies || column < 0 || std::size_t(column) >= proxies->size())
        return nullptr;
    return &(*proxies)[std::size_t(column)];
}

DialogControl* ListControl::getColumnControl(std::int16_t column) const {
    FieldProxy* p = findColumnProxy(column);
    return p ? p->editor : nullptr;
}

bool ListControl::isColumnControlEnabled(std::int16_t column) const {
    FieldProxy* p = findColumnProxy(column);
    return p && p->enabled;
}

bool ListControl::setColumnControl(DialogControl* control, std::int16_t column) {
    if (column < 0 || column >= columns)
        return false;
    // An editor has to be on the same panel and have a lower item id than the list. A null control
    // passes, and takes the column's editor away.
    if (control && (control->getPanelId() != getPanelId() || control->getItemId(0) >= getItemId(0)))
        return false;
    // Proxies are made on first use, one per column, and filled up to the column count if there
    // are fewer. Only the editor is recorded here; enableColumnControl or editRow places it in the
    // list.
    if (!proxies)
        proxies = std::make_unique<ProxyList>(columns, count);
    else if (proxies->size() <= std::size_t(columns))
        proxies->insertColumns(std::int32_t(proxies->size()), std::int32_t(columns) - std::int32_t(proxies->size()));
    (*proxies)[std::size_t(column)].editor = control;
    return true;
}

void ListControl::placeField(std::int16_t column, std::int16_t fieldItem) {
    // Item 0 means no field in the column. Nothing is sent before the list has its host item.
    if (hostapi::ListBoxServices* l = item ? listServices() : nullptr)
        l->setListTabFieldItem(getPanelId(), getItemId(0), hostRow(column), fieldItem);
}

void ListControl::enableColumnControl(bool on, std::int16_t column) {
    if (column >= columns)
        return;
    // Column -1 stands for all columns. In a list without columns the last index is then -1 and
    // the loop does not run.
    const std::int16_t first = column == -1 ? std::int16_t(0) : column;
    const std::int16_t lastColumn = column == -1 ? std::int16_t(columns - 1) : column;
    for (std::int16_t c = first; c <= lastColumn; ++c) {
        FieldProxy* p = findColumnProxy(c);
        if (!p)
            continue;
        p->enabled = on;
        placeField(c, on && p->editor ? p->editor->getItemId(0) : std::int16_t(0));
    }
}

// Ends the editing of the present row and starts that of the given one; with -1 the values are
// only saved. Calling it again for the row being edited writes the editors' values back and then
// reloads them.
void ListControl::editRow(std::int16_t row) {
    for (std::int16_t c = 0; c < columns; ++c) {
        FieldProxy* p = findColumnProxy(c);
        if (!p || !p->editor) {
            placeField(c, 0);
            continue;
        }
        if (editedRow != -1)
            if (Setting* value = p->editor->getValue(0, 0)) {
                String text;
                // The text is taken first because setValue then takes ownership of the setting.
                // Afterwards the host cell and the proxy hold the same value for the row being
                // left.
                value->getText(text);
                setCellText(text, editedRow, c);
                p->setValue(value, editedRow);
            }
        if (row != -1) {
            if (Setting* stored = p->getValue(row))
                p->editor->setValue(*stored, 0, 0);
            // The field is cleared before it is set again, so a disabled editor disappears from
            // its column and only an enabled one is placed.
            placeField(c, 0);
            if (p->enabled)
                placeField(c, p->editor->getItemId(0));
        }
    }
    // Set after the loop, since the saving step of each column needs the old row.
    editedRow = row;
}

// The caller owns the returned setting; null means an invalid cell or an editor without a value.
// The sources are tried in order: the cell text for a column without an editor, the editor for the
// edited row, the stored value, and last a conversion of the cell text.
Setting* ListControl::getValue(std::int16_t row, std::int16_t column) const {
    if (!validRow(row) || !isValidCell(row, column))
        return nullptr;
    FieldProxy* p = findColumnProxy(column);
    if (!p || !p->editor)
        return new StringSetting(getCellText(row, column));
    // The editor may hold input that editRow has not saved yet, so for the edited row it takes
    // precedence over the proxy.
    if (row == editedRow)
        return p->editor->getValue(0, 0);
    if (Setting* stored = p->getValue(row))
        return stored->clone();
    // Converts the cell text through a copy of the editor. Copies share the host item, so the shown
    // editor's value is saved first and given back after.
    std::unique_ptr<Setting> shown(p->editor->getValue(0, 0));
    std::unique_ptr<DialogControl> copy(p->editor->clone());
    copy->setValue(StringSetting(getCellText(row, column)), 0, 0);
    Setting* result = copy->getValue(0, 0);
    copy.reset();
    if (shown)
        p->editor->setValue(*shown, 0, 0);
    // A clone is stored, so the next call for this cell finds the value and skips the conversion,
    // while the result itself goes to the caller.
    if (result)
        p->setValue(result->clone(), row);
    return result;
}

void ListControl::setValue(const Setting& value, std::int16_t row, std::int16_t column) {
    if (!validRow(row) || !isValidCell(row, column))
        return;
    // The proxy keeps the typed value and the host cell its text, so both are written. The editor
    // is updated as well if the row is the first selected one, the row that publish gives to the
    // editors.
    if (FieldProxy* p = findColumnProxy(column)) {
        p->setValue(value.clone(), row);
        if (p->editor && firstSelectedFrom(0) == row)
            p->editor->setValue(value, 0, 0);
    }
    String text;
    value.getText(text);
    setCellText(text, row, column);
}

String ListControl::getText(std::int16_t row, std::int16_t column) const {
    DialogControl* editor = getColumnControl(column);
    return editor ? editor->getText(row, column) : String();
}

void ListControl::setText(const String& text, std::int16_t row, std::int16_t column) {
    if (DialogControl* editor = getColumnControl(column))
        editor->setText(text, row, column);
    setCellText(text, row, column);
}

// ---- events

bool ListControl::publish(Event& event) {
    auto* action = dynamic_cast<ActionEvent*>(&event);
    // For an action event the value is the address of a ClickRecord. The position is copied before
    // publishing, so subscribers already find the new clickPosition, and the record is not needed
    // afterwards.
    if (action && action->value != 0) {
        const auto* click = reinterpret_cast<const ClickRecord*>(static_cast<std::uintptr_t>(action->value));
        clickPosition = ScreenPoint(click->mouseX, click->mouseY);
    }
    const bool result = Publisher::publish(event);
    auto* e = dynamic_cast<InterfaceEvent*>(&event);
    if (proxies && e) {
        // Runs after the subscribers have had the event, and only for a list that has proxies.
        // Sub-kind 1 forgets the edited row without saving and hides the editors. Sub-kind 6 with
        // value 0 moves the editors to the first selected row, which saves the row they leave, or
        // only saves when nothing is selected.
        if (e->getSubKind() == 1) {
            editedRow = -1;
            for (FieldProxy& p : *proxies)
                if (p.editor)
                    p.editor->show(false, 0);
        } else if (e->getSubKind() == 6 && e->getValue() == 0) {
            editRow(firstSelectedFrom(0));
            redraw(-1);
        }
    }
    return result;
}

// Attaches only to a ListControl that already has its host item; other controls are passed over.
// The false registers this as the observer of the item's kind, not as the generic one.
void ListControl::Observer::attach(InterfacePanel& panel, DialogControl* control) {
    auto* list = dynamic_cast<ListControl*>(control);
    if (list && list->item)
        panel.observeItem(list->getItemId(0), this, false);
}

// Translates one host message into one event and routes it through the panel, which finds the
// control by the item id in the link. The records the events point to are locals of this call, so
// a handler must copy what it wants to keep. Only the drag messages carry an answer back; the
// others return 0.
std::int32_t ListControl::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    namespace lb = hostapi::lbmsg;
    const ControlLink link(message.itemId, &panel);
    switch (message.code) {
    case lb::SelectionChange:
    case lb::TabItemUpdate: {
        ItemEvent event(link);
        panel.handleEvent(event);
        return 0;
    }
    case hostapi::dgmsg::Click:
    case hostapi::dgmsg::DoubleClick: {
        ClickRecord click;
        // Without a host record the event still goes out, with the ClickRecord's default values.
        if (const hostapi::ListClickRecord* host = recordAt<const hostapi::ListClickRecord>(message.value)) {
            click.listItem = host->listItem;
            click.mouseX = host->mouseX;
            click.mouseY = host->mouseY;
            // Only one modifier is reported, the first that is down: command with shift gives 1,
            // not 5.
            click.modifier = host->commandDown ? 1 : host->optionDown ? 2 : host->shiftDown ? 4 : 0;
        }
        ActionEvent event(message.code, link, reinterpret_cast<std::uintptr_t>(&click), nullptr);
        panel.handleEvent(event);
        return 0;
    }
    case hostapi::dgmsg::ListHeaderClick:
    case hostapi::dgmsg::ListHeaderDrag:
    case lb::HeaderResizeEnter:
    case lb::HeaderResize:
    case lb::HeaderResizeExit: {
        hostapi::ListHeaderRecord header;
        if (const hostapi::ListHeaderRecord* host = recordAt<const hostapi::ListHeaderRecord>(message.value)) {
            header.itemIndex = host->itemIndex;
            // Only a drag has a target of its own; for the other messages the target is the
            // clicked or resized item itself.
            header.targetIndex = message.code == hostapi::dgmsg::ListHeaderDrag ? host->targetIndex : host->itemIndex;
            if (message.code >= lb::HeaderResizeEnter) {
                // The three resize messages are published under one code, so the mode tells them
                // apart: it is the distance from HeaderResizeEnter, which itself gives 0.
                header.mode = std::int16_t(message.code - lb::HeaderResizeEnter);
                header.size = host->size;
            }
        }
        const std::uint64_t value = reinterpret_cast<std::uintptr_t>(&header);
        if (message.code == hostapi::dgmsg::ListHeaderClick) {
            ListHeaderClickEvent event(hostapi::dgmsg::ListHeaderClick, link, value);
            panel.handleEvent(event);
        } else if (message.code == hostapi::dgmsg::ListHeaderDrag) {
            ListHeaderDragEvent event(hostapi::dgmsg::ListHeaderDrag, link, value);
            panel.handleEvent(event);
        } else {
            ListHeaderResizeEvent event(hostapi::dgmsg::ListHeaderResize, link, value);
            panel.handleEvent(event);
        }
        return 0;
    }
    default:
        break;
    }
    // From here on only drag messages remain; codes outside their range and DragSetDelayedData are
    // answered 0 without an event.
    if (message.code < lb::DragStarting || message.code > lb::Dropped || message.code == lb::DragSetDelayedData)
        return 0;
    hostapi::ListDragRecord* host = recordAt<hostapi::ListDragRecord>(message.value);
    hostapi::ListDragRecord none;
    // An empty local record takes the place of a missing one, so the reads and the write-back
    // below need no null tests.
    if (!host)
        host = &none;
    DropData data;
    std::optional<ItemReceiver> receiver;
    // The position is filled in only for messages from DragEntered on; for the earlier ones it
    // keeps its default.
    const bool target = message.code >= lb::DragEntered;
    if (target) {
        data.x = host->x;
        data.y = host->y;
        data.insertPosition = host->insertPosition;
        data.relativePosition = host->relativePosition;
    }
    switch (message.code) {
    case lb::DragStarting:
        data.phase = 0;
        // The starting value is the answer when no subscriber replies: a drag may start unless a
        // handler replies 0. Phases without a receiver take no reply.
        receiver.emplace(1);
        break;
    case lb::DragSetData:
        data.phase = 1;
        data.effect = host->hasEffect ? host->effect : 7;
        break;
    case lb::DragEnded:
        data.phase = 2;
        data.effect = host->effect;
        break;
    case lb::DragEntered:
    case lb::DragEnteredPlain:
        data.phase = 4;
        data.effect = 7;
        if (message.code == lb::DragEntered)
            data.sourceFlag = host->hasSourceFlag ? host->sourceFlag : 0;
        // Keeps an acceptance the host has already recorded, and accepts if there is none.
        receiver.emplace(host->hasAccept ? std::int16_t(host->accept ? 1 : 0) : std::int16_t(1));
        break;
    case lb::DragMoved:
        data.phase = 5;
        data.effect = host->hasEffect ? host->effect : 2;
        // Here the default is 0, so a move goes unanswered unless a handler replies.
        receiver.emplace(0);
        break;
    case lb::DragExited:
        data.phase = 6;
        data.effect = 7;
        break;
    default: // dropped
        data.phase = 7;
        data.effect = 7;
        break;
    }
    // Handlers change the DropData in place and reply through the receiver, so both have to
    // outlive handleEvent; the switch below reads them afterwards.
    DropEvent event(17, link, &data, receiver ? &*receiver : nullptr);
    panel.handleEvent(event);
    switch (message.code) {
    case lb::DragStarting:
        return receiver->value != 0 ? 1 : 0;
    case lb::DragSetData:
        host->effect = data.effect;
        host->sourceFlag = data.sourceFlag;
        return 0;
    case lb::DragEnded:
        return 0;
    case lb::DragEntered:
        // DragEntered also returns the source flag; the effect and the acceptance are then written
        // as for DragEnteredPlain.
        host->sourceFlag = data.sourceFlag;
        [[fallthrough]];
    case lb::DragEnteredPlain:
        host->effect = data.effect;
        host->accept = receiver->value != 0;
        return receiver->value != 0 ? 1 : 0;
    case lb::DragMoved:
        host->effect = data.effect;
        // The reply is passed on as it is, not reduced to 0 or 1 as for a drag that starts or
        // enters.
        return receiver->value;
    // Exited and dropped hand back the effect but always answer 0, having no receiver.
    default:
        host->effect = data.effect;
        return 0;
    }
}

// ---- rows as nodes and iterators

ListControl::iterator ListControl::begin(int kind) {
    // The walk helper gets the selection search as a function, so the host is asked about selected
    // rows only if the helper needs it for this kind.
    const int row = walkBegin(count, kind, [this](int from) { return firstSelectedFrom(std::int16_t(from)); });
    return iterator(new Node(this, std::int16_t(row)), kind);
}

ListControl::const_iterator ListControl::begin(int kind) const {
    return const_iterator(const_cast<ListControl*>(this)->begin(kind));
}

ListControl::iterator ListControl::end() {
    // Row -1 marks the end node. A node is just the list and a row number, so after rows are
    // inserted or deleted before it, it refers to whichever row now has that number.
    return iterator(new Node(this, -1), 0);
}

ListControl::const_iterator ListControl::end() const {
    return const_iterator(new Node(this, -1), 0);
}

ListControl::iterator ListControl::last(int kind) {
    // Tests single rows through isSelected, because the host's own search runs forward only.
    const int row = walkLast(count, kind, [this](int r) { return isSelected(std::int16_t(r), 0); });
    return iterator(new Node(this, std::int16_t(row)), kind);
}

ListControl::const_iterator ListControl::last(int kind) const {
    return const_iterator(const_cast<ListControl*>(this)->last(kind));
}

// Node methods forward to the list with the node's row. At the end, getters give an empty or null
// answer and setters do nothing, so the row number -1 does not reach methods such as redraw and
// setTextStyle, where it would mean the whole control.
Setting* ListControl::Node::getValue(std::int16_t column) const {
    return isEnd() ? nullptr : owner->getValue(entry, column);
}

String ListControl::Node::getText(std::int16_t column) const {
    return isEnd() ? String() : owner->getText(entry, column);
}

Image ListControl::Node::getImage(std::int16_t column) const {
    return isEnd() ? Image(0) : owner->getImage(entry, column);
}

Colour ListControl::Node::getItemColour() const {
    return isEnd() ? Colour() : owner->getItemColour(entry);
}

std::int32_t ListControl::Node::getItemStatus() const {
    return isEnd() ? 0 : owner->getItemStatus(entry);
}

std::uint64_t ListControl::Node::getUserData() const {
    return isEnd() ? 0 : owner->getUserData(entry);
}

bool ListControl::Node::isSelected() const {
    return !isEnd() && owner->isSelected(entry, 0);
}

void ListControl::Node::redraw() const {
    if (!isEnd())
        target()->redraw(entry);
}

void ListControl::Node::setValue(const Setting& value, std::int16_t column) const {
    if (!isEnd())
        target()->setValue(value, entry, column);
}

void ListControl::Node::setText(const String& text, std::int16_t column) const {
    if (!isEnd())
        target()->setText(text, entry, column);
}

void ListControl::Node::setImage(const Image& image, std::int16_t column) const {
    if (!isEnd())
        target()->setImage(image, entry, column);
}

void ListControl::Node::setStyle(const TextStyle& style, std::int16_t column) const {
    if (!isEnd())
        target()->setTextStyle(style, entry, column);
}

void ListControl::Node::setItemColour(const Colour& colour) const {
    if (!isEnd())
        target()->setItemColour(colour, entry);
}

void ListControl::Node::setItemStatus(std::int32_t flags) const {
    if (!isEnd())
        target()->setItemStatus(flags, entry);
}

void ListControl::Node::setUserData(std::uint64_t value) const {
    if (!isEnd())
        target()->setUserData(value, entry);
}

void ListControl::Node::setBackgroundColour(const Colour& colour) const {
    if (!isEnd())
        target()->setBackgroundColour(colour, entry);
}

void ListControl::Node::select(bool on) const {
    if (!isEnd())
        target()->select(on, entry);
}

} // namespace kestrova
