// The dialog manager's list boxes and pop-ups (DG::MultiSelListBox, DG::PopUp) and the user-control
// library's pop-up menu: their state per panel item, the calls on it, and the user's actions with the
// notifications they send (host/README.md, "List boxes and pop-ups").
#include <algorithm>
#include <sstream>

#include "standin/DialogManager.h"

namespace standin {

using hostapi::Result;
namespace err = hostapi::err;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

template <class T> T* rowOf(std::vector<T>& rows, std::uint32_t row) {
    return row >= 1 && row <= rows.size() ? &rows[row - 1] : nullptr;
}

template <class T> void setAt(std::vector<T>& values, std::uint32_t column, const T& value) {
    if (column < 1)
        return;
    if (values.size() < column)
        values.resize(column);
    values[column - 1] = value;
}

template <class T> T getAt(const std::vector<T>& values, std::uint32_t column) {
    return column >= 1 && column <= values.size() ? values[column - 1] : T();
}

// The 1-based row of a list box, or the entry of a pop-up; null when there is none.
DialogManager::ListRow* listRow(DialogManager& m, std::int16_t panelId, std::int16_t itemId, std::uint16_t row) {
    DialogManager::ListBox* l = m.listBox(panelId, itemId);
    return l ? rowOf(l->rows, row) : nullptr;
}

DialogManager::PopUpEntry* popUpEntry(DialogManager& m, std::int16_t panelId, std::int16_t itemId,
                                      std::uint16_t position) {
    DialogManager::PopUp* p = m.popUp(panelId, itemId);
    return p ? rowOf(p->entries, position) : nullptr;
}

// The rows the list has, counting a run of edits not yet applied.
std::size_t rowCount(const DialogManager::ListBox& l) {
    return l.rows.size() + l.runInserted - l.runDeleted;
}

// Applies the list's run of row insertions or deletions to its rows, with one move of the rows after it.
void applyRun(DialogManager::ListBox& l) {
    const auto at = l.rows.begin() + std::ptrdiff_t(l.runAt);
    if (l.runInserted > 0)
        l.rows.insert(at, l.runInserted, DialogManager::ListRow());
    else if (l.runDeleted > 0)
        l.rows.erase(at, at + std::ptrdiff_t(l.runDeleted));
    l.runInserted = l.runDeleted = 0;
}

} // namespace

DialogManager::ListBox* DialogManager::listState(std::int16_t panelId, std::int16_t itemId) {
    const hostapi::DialogItem* item = findItem(panelId, itemId);
    if (!item || (item->kind != hostapi::dgitem::ListBox && item->kind != hostapi::dgitem::ListView))
        return nullptr;
    ListBox& l = lists_[{panelId, itemId}];
    l.singleSelection = item->kind == hostapi::dgitem::ListView;
    return &l;
}

DialogManager::ListBox* DialogManager::listBox(std::int16_t panelId, std::int16_t itemId) {
    ListBox* l = listState(panelId, itemId);
    if (l)
        applyRun(*l);
    return l;
}

DialogManager::PopUp* DialogManager::popUp(std::int16_t panelId, std::int16_t itemId) {
    const hostapi::DialogItem* item = findItem(panelId, itemId);
    if (!item || (item->kind != hostapi::dgitem::PopUp && item->kind != hostapi::dgitem::UserItem))
        return nullptr;
    const auto key = std::make_pair(panelId, itemId);
    auto found = popUps_.find(key);
    if (found == popUps_.end()) {
        PopUp made;
        for (const std::string& line : linesOf(item->text))
            made.entries.push_back(PopUpEntry{line});
        found = popUps_.emplace(key, std::move(made)).first;
    }
    return &found->second;
}

// ---- list boxes

std::int32_t DialogManager::listItemCount(std::int16_t panelId, std::int16_t itemId) {
    ListBox* l = listBox(panelId, itemId);
    return l ? std::int32_t(l->rows.size()) : 0;
}

Result DialogManager::listInsert(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) {
    ListBox* l = listState(panelId, itemId);
    if (!l || rowCount(*l) >= 32767)
        return err::General;
    const std::size_t count = rowCount(*l);
    const std::size_t at =
        position == hostapi::ListEnd || position < 1 ? count : std::min<std::size_t>(position - 1u, count);
    // An empty row anywhere in a run of empty rows, or at either end of it, makes the same list as one
    // more row in the run.
    if (l->runInserted > 0 && at >= l->runAt && at <= l->runAt + l->runInserted) {
        ++l->runInserted;
        return err::NoError;
    }
    applyRun(*l);
    l->runAt = at;
    l->runInserted = 1;
    return err::NoError;
}

Result DialogManager::listDelete(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) {
    ListBox* l = listState(panelId, itemId);
    if (!l)
        return err::General;
    if (logs()) {
        const Panel* p = find(panelId);
        log(p ? p->owner : nullptr, "listDelete",
            std::to_string(panelId) + " item " + std::to_string(itemId) + " row " + std::to_string(row), 0);
    }
    if (row == 0) {
        l->rows.clear();
        l->runInserted = l->runDeleted = 0;
        return err::NoError;
    }
    if (row > rowCount(*l))
        return err::General;
    // The row after a run of deleted rows, asked for at the run's place, joins the run.
    if (l->runDeleted > 0 && row - 1u == l->runAt) {
        ++l->runDeleted;
        return err::NoError;
    }
    applyRun(*l);
    l->runAt = row - 1u;
    l->runDeleted = 1;
    return err::NoError;
}

Result DialogManager::listSelect(std::int16_t panelId, std::int16_t itemId, std::uint16_t row, bool on) {
    ListBox* l = listBox(panelId, itemId);
    if (!l)
        return err::General;
    if (row == 0) {
        for (ListRow& r : l->rows)
            r.selected = on;
        return err::NoError;
    }
    ListRow* r = rowOf(l->rows, row);
    if (!r)
        return err::General;
    if (on && l->singleSelection)
        for (ListRow& other : l->rows)
            other.selected = false;
    r->selected = on;
    return err::NoError;
}

std::uint16_t DialogManager::listSelected(std::int16_t panelId, std::int16_t itemId, std::uint16_t from) {
    ListBox* l = listBox(panelId, itemId);
    if (!l)
        return 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i <= l->rows.size(); ++i)
        if (l->rows[i - 1].selected)
            return std::uint16_t(i);
    return 0;
}

std::string DialogManager::listCellText(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                        std::uint16_t column) {
    ListRow* r = listRow(*this, panelId, itemId, row);
    return r ? getAt(r->texts, column) : std::string();
}

Result DialogManager::setListCellText(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                      std::uint16_t column, const std::string& text) {
    ListRow* r = listRow(*this, panelId, itemId, row);
    if (!r || column < 1)
        return err::General;
    setAt(r->texts, column, text);
    return err::NoError;
}

std::int16_t DialogManager::listCellIcon(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                         std::uint16_t column) {
    ListRow* r = listRow(*this, panelId, itemId, row);
    return r ? getAt(r->icons, column) : std::int16_t(0);
}

Result DialogManager::setListCellIcon(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                      std::uint16_t column, std::int16_t iconId) {
    ListRow* r = listRow(*this, panelId, itemId, row);
    if (!r || column < 1)
        return err::General;
    setAt(r->icons, column, iconId);
    return err::NoError;
}

Result DialogManager::setListItemStyle(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                       std::int16_t style) {
    ListRow* r = listRow(*this, panelId, itemId, row);
    if (!r)
        return err::General;
    r->style = style;
    return err::NoError;
}

std::int16_t DialogManager::listItemStyle(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) {
    ListRow* r = listRow(*this, panelId, itemId, row);
    return r ? r->style : std::int16_t(0);
}

Result DialogManager::setListItemColour(std::int16_t panelId, std::int16_t itemId, std::uint16_t row, bool background,
                                        std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    ListRow* r = listRow(*this, panelId, itemId, row);
    if (!r)
        return err::General;
    std::uint16_t* c = background ? r->backgroundColour : r->textColour;
    c[0] = red;
    c[1] = green;
    c[2] = blue;
    return err::NoError;
}

Result DialogManager::listItemColour(std::int16_t panelId, std::int16_t itemId, std::uint16_t row, bool background,
                                     std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) {
    ListRow* r = listRow(*this, panelId, itemId, row);
    if (!r)
        return err::General;
    const std::uint16_t* c = background ? r->backgroundColour : r->textColour;
    red = c[0];
    green = c[1];
    blue = c[2];
    return err::NoError;
}

Result DialogManager::setListItemStatus(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                        std::int32_t flags) {
    ListRow* r = listRow(*this, panelId, itemId, row);
    if (!r)
        return err::General;
    r->status = flags;
    return err::NoError;
}

std::int32_t DialogManager::listItemStatus(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) {
    ListRow* r = listRow(*this, panelId, itemId, row);
    return r ? r->status : 0;
}

Result DialogManager::setListUserData(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                      std::uint64_t value) {
    ListRow* r = listRow(*this, panelId, itemId, row);
    if (!r)
        return err::General;
    r->userData = value;
    return err::NoError;
}

std::uint64_t DialogManager::listUserData(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) {
    ListRow* r = listRow(*this, panelId, itemId, row);
    return r ? r->userData : 0;
}

std::int16_t DialogManager::listItemHeight(std::int16_t panelId, std::int16_t itemId) {
    ListBox* l = listBox(panelId, itemId);
    return l ? l->itemHeight : std::int16_t(0);
}

Result DialogManager::setListItemHeight(std::int16_t panelId, std::int16_t itemId, std::int16_t height) {
    ListBox* l = listBox(panelId, itemId);
    if (!l)
        return err::General;
    l->itemHeight = height;
    return err::NoError;
}

std::int32_t DialogManager::listScroll(std::int16_t panelId, std::int16_t itemId, bool horizontal) {
    ListBox* l = listBox(panelId, itemId);
    return l ? (horizontal ? l->hScroll : l->vScroll) : 0;
}

Result DialogManager::setListScroll(std::int16_t panelId, std::int16_t itemId, bool horizontal, std::int32_t position) {
    ListBox* l = listBox(panelId, itemId);
    if (!l)
        return err::General;
    (horizontal ? l->hScroll : l->vScroll) = position;
    return err::NoError;
}

Result DialogManager::setListTabs(std::int16_t panelId, std::int16_t itemId, const hostapi::ListTabRecord* records,
                                  std::int32_t count) {
    ListBox* l = listBox(panelId, itemId);
    if (!l || count < 0 || (count > 0 && !records))
        return err::General;
    l->tabs.assign(records, records + count);
    return err::NoError;
}

Result DialogManager::setListTabFieldItem(std::int16_t panelId, std::int16_t itemId, std::uint16_t column,
                                          std::int16_t fieldItemId) {
    ListBox* l = listBox(panelId, itemId);
    if (!l || column < 1 || (fieldItemId != 0 && !findItem(panelId, fieldItemId)))
        return err::General;
    setAt(l->tabFieldItems, column, fieldItemId);
    return err::NoError;
}

Result DialogManager::enableListDraw(std::int16_t panelId, std::int16_t itemId, bool on) {
    ListBox* l = listBox(panelId, itemId);
    if (!l)
        return err::General;
    l->drawing = on;
    return err::NoError;
}

Result DialogManager::redrawListRow(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) {
    ListBox* l = listBox(panelId, itemId);
    if (!l || !rowOf(l->rows, row))
        return err::General;
    ++l->rowRedraws;
    return err::NoError;
}

Result DialogManager::listHeaderFlags(std::int16_t panelId, std::int16_t itemId, bool& a, bool& b, bool& c) {
    ListBox* l = listBox(panelId, itemId);
    if (!l)
        return err::General;
    a = l->headerFlags[0];
    b = l->headerFlags[1];
    c = l->headerFlags[2];
    return err::NoError;
}

Result DialogManager::setListHeaderFlags(std::int16_t panelId, std::int16_t itemId, bool a, bool b, bool c) {
    ListBox* l = listBox(panelId, itemId);
    if (!l)
        return err::General;
    l->headerFlags[0] = a;
    l->headerFlags[1] = b;
    l->headerFlags[2] = c;
    return err::NoError;
}

std::int16_t DialogManager::listHeaderHeight(std::int16_t panelId, std::int16_t itemId) {
    ListBox* l = listBox(panelId, itemId);
    return l ? l->headerHeight : std::int16_t(0);
}

std::int16_t DialogManager::listHeaderItemCount(std::int16_t panelId, std::int16_t itemId) {
    ListBox* l = listBox(panelId, itemId);
    return l ? std::int16_t(l->header.size()) : std::int16_t(0);
}

Result DialogManager::setListHeaderItemCount(std::int16_t panelId, std::int16_t itemId, std::int16_t count) {
    ListBox* l = listBox(panelId, itemId);
    if (!l || count < 0)
        return err::General;
    l->header.resize(std::size_t(count));
    return err::NoError;
}

std::string DialogManager::listHeaderItemText(std::int16_t panelId, std::int16_t itemId, std::int16_t header) {
    ListBox* l = listBox(panelId, itemId);
    HeaderItem* h = l && header >= 1 ? rowOf(l->header, std::uint32_t(header)) : nullptr;
    return h ? h->text : std::string();
}

Result DialogManager::setListHeaderItemText(std::int16_t panelId, std::int16_t itemId, std::int16_t header,
                                            const std::string& text) {
    ListBox* l = listBox(panelId, itemId);
    HeaderItem* h = l && header >= 1 ? rowOf(l->header, std::uint32_t(header)) : nullptr;
    if (!h)
        return err::General;
    h->text = text;
    return err::NoError;
}

std::int32_t DialogManager::listHeaderItemValue(std::int16_t panelId, std::int16_t itemId, std::int16_t header,
                                                std::int32_t what) {
    ListBox* l = listBox(panelId, itemId);
    HeaderItem* h = l && header >= 1 ? rowOf(l->header, std::uint32_t(header)) : nullptr;
    return h && what >= 0 && what < 5 ? h->values[what] : 0;
}

Result DialogManager::setListHeaderItemValue(std::int16_t panelId, std::int16_t itemId, std::int16_t header,
                                             std::int32_t what, std::int32_t value, std::int32_t extra) {
    ListBox* l = listBox(panelId, itemId);
    HeaderItem* h = l && header >= 1 ? rowOf(l->header, std::uint32_t(header)) : nullptr;
    if (!h || what < 0 || what >= 5)
        return err::General;
    h->values[what] = value;
    if (what == 4)
        h->flagByte = extra;
    return err::NoError;
}

// ---- pop-ups (both forms keep their items here)

std::int16_t DialogManager::popUpItemCount(std::int16_t panelId, std::int16_t itemId) {
    PopUp* p = popUp(panelId, itemId);
    return p ? std::int16_t(p->entries.size()) : std::int16_t(0);
}

Result DialogManager::popUpInsert(std::int16_t panelId, std::int16_t itemId, std::uint16_t position, bool separator) {
    PopUp* p = popUp(panelId, itemId);
    if (!p)
        return err::General;
    const std::size_t at = position == hostapi::ListEnd || position < 1
                               ? p->entries.size()
                               : std::min<std::size_t>(position - 1u, p->entries.size());
    PopUpEntry entry;
    entry.separator = separator;
    p->entries.insert(p->entries.begin() + std::ptrdiff_t(at), entry);
    if (p->selected > at)
        ++p->selected;
    return err::NoError;
}

Result DialogManager::popUpDelete(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) {
    PopUp* p = popUp(panelId, itemId);
    if (!p || !rowOf(p->entries, position))
        return err::General;
    p->entries.erase(p->entries.begin() + (position - 1));
    if (p->selected == position)
        p->selected = 0;
    else if (p->selected > position)
        --p->selected;
    return err::NoError;
}

std::string DialogManager::popUpText(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) {
    PopUpEntry* e = popUpEntry(*this, panelId, itemId, position);
    return e ? e->text : std::string();
}

Result DialogManager::setPopUpText(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                   const std::string& text) {
    PopUpEntry* e = popUpEntry(*this, panelId, itemId, position);
    if (!e)
        return err::General;
    e->text = text;
    return err::NoError;
}

std::int16_t DialogManager::popUpIcon(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) {
    PopUpEntry* e = popUpEntry(*this, panelId, itemId, position);
    return e ? e->icon : std::int16_t(0);
}

Result DialogManager::setPopUpIcon(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                   std::int16_t iconId) {
    PopUpEntry* e = popUpEntry(*this, panelId, itemId, position);
    if (!e)
        return err::General;
    e->icon = iconId;
    return err::NoError;
}

std::uint64_t DialogManager::popUpUserData(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) {
    PopUpEntry* e = popUpEntry(*this, panelId, itemId, position);
    return e ? e->userData : 0;
}

Result DialogManager::setPopUpUserData(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                       std::uint64_t value) {
    PopUpEntry* e = popUpEntry(*this, panelId, itemId, position);
    if (!e)
        return err::General;
    e->userData = value;
    return err::NoError;
}

Result DialogManager::setPopUpStatus(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                     std::int16_t status) {
    PopUpEntry* e = popUpEntry(*this, panelId, itemId, position);
    if (!e)
        return err::General;
    e->status = status;
    return err::NoError;
}

Result DialogManager::setPopUpStyle(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                    std::int16_t style) {
    PopUpEntry* e = popUpEntry(*this, panelId, itemId, position);
    if (!e)
        return err::General;
    e->style = style;
    return err::NoError;
}

std::uint16_t DialogManager::popUpSelected(std::int16_t panelId, std::int16_t itemId) {
    PopUp* p = popUp(panelId, itemId);
    return p ? p->selected : std::uint16_t(0);
}

Result DialogManager::selectPopUp(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) {
    PopUp* p = popUp(panelId, itemId);
    PopUpEntry* e = p ? rowOf(p->entries, position) : nullptr;
    if (!e || e->separator)
        return err::General;
    p->selected = position;
    return err::NoError;
}

Result DialogManager::setUCKind(std::int16_t panelId, std::int16_t itemId, std::int16_t kind) {
    PopUp* p = popUp(panelId, itemId);
    if (!p)
        return err::General;
    p->ucKind = kind;
    return err::NoError;
}

Result DialogManager::ucInsert(std::int16_t panelId, std::int16_t itemId, std::int32_t position, bool separator) {
    return popUpInsert(panelId, itemId, position < 1 ? hostapi::ListEnd : std::uint16_t(position), separator);
}

Result DialogManager::ucStatus(std::int16_t panelId, std::int16_t itemId, std::int32_t index, bool disabled) {
    return setPopUpStatus(panelId, itemId, std::uint16_t(index + 1), disabled ? 2 : 0);
}

Result DialogManager::ucSelect(std::int16_t panelId, std::int16_t itemId, std::int32_t position) {
    return selectPopUp(panelId, itemId, std::uint16_t(position));
}

std::int32_t DialogManager::ucSelected(std::int16_t panelId, std::int16_t itemId) {
    return popUpSelected(panelId, itemId);
}

Result DialogManager::setUCButton(std::int16_t panelId, std::int16_t itemId, const std::string* text,
                                  const std::int16_t* iconId) {
    PopUp* p = popUp(panelId, itemId);
    if (!p)
        return err::General;
    if (text)
        p->buttonText = *text;
    if (iconId)
        p->buttonIcon = *iconId;
    return err::NoError;
}

// ---- the user's actions

void DialogManager::selectRows(std::int16_t panelId, std::int16_t itemId, const std::vector<std::int32_t>& rows) {
    ListBox* l = listBox(panelId, itemId);
    if (!l)
        return;
    for (ListRow& r : l->rows)
        r.selected = false;
    for (std::int32_t row : rows)
        if (ListRow* r = rowOf(l->rows, std::uint32_t(std::max(row, 0)))) {
            r->selected = true;
            if (l->singleSelection)
                break; // a list view takes the first of the rows
        }
    deliver(panelId, hostapi::lbmsg::SelectionChange, itemId, 0);
}

void DialogManager::clickRow(std::int16_t panelId, std::int16_t itemId, std::int32_t code, std::int16_t row,
                             std::int16_t x, std::int16_t y, std::uint32_t modifiers) {
    ListBox* l = listBox(panelId, itemId);
    if (!l)
        return;
    // A list view selects the row clicked first, so that the click's handler reads that row.
    if (l->singleSelection)
        if (ListRow* clicked = rowOf(l->rows, std::uint32_t(std::max<std::int16_t>(row, 0)));
            clicked && !clicked->selected) {
            for (ListRow& r : l->rows)
                r.selected = false;
            clicked->selected = true;
            deliver(panelId, hostapi::lbmsg::SelectionChange, itemId, 0);
        }
    hostapi::ListClickRecord record;
    record.listItem = row;
    record.mouseX = x;
    record.mouseY = y;
    record.commandDown = (modifiers & 1) != 0;
    record.optionDown = (modifiers & 2) != 0;
    record.shiftDown = (modifiers & 4) != 0;
    deliver(panelId, code, itemId, reinterpret_cast<std::uintptr_t>(&record));
}

void DialogManager::dragRows(std::int16_t panelId, std::int16_t itemId, const std::vector<std::int32_t>& rows,
                             std::int16_t targetRow, std::int16_t x, std::int16_t y) {
    if (!listBox(panelId, itemId))
        return;
    dragAnswers_.clear();
    selectRows(panelId, itemId, rows);
    const auto send = [&](std::int32_t code, hostapi::ListDragRecord record) {
        DragAnswer a;
        a.code = code;
        a.answer = deliver(panelId, code, itemId, reinterpret_cast<std::uintptr_t>(&record));
        a.record = record;
        dragAnswers_.push_back(a);
        return a;
    };
    using namespace hostapi::lbmsg;
    if (send(DragStarting, {}).answer == 0)
        return;
    send(DragSetData, {});
    const auto target = [&](bool withSource) {
        hostapi::ListDragRecord r;
        r.x = x;
        r.y = y;
        r.insertPosition = std::uint16_t(targetRow);
        r.relativePosition = 2;
        r.hasSourceFlag = withSource;
        return r;
    };
    const bool accepted = send(DragEntered, target(true)).record.accept;
    send(DragEnteredPlain, target(false));
    send(DragMoved, target(false));
    if (accepted)
        send(Dropped, target(false));
    else
        send(DragExited, target(false));
    hostapi::ListDragRecord ended;
    ended.effect = 2;
    ended.hasEffect = true;
    send(DragEnded, ended);
}

void DialogManager::pickPopUp(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) {
    if (selectPopUp(panelId, itemId, position) == err::NoError)
        deliver(panelId, hostapi::dgmsg::Change, itemId, 0);
}

void DialogManager::playListAction(std::int16_t panelId, const DialogAction& action) {
    using K = DialogAction::Kind;
    Panel* owner = panelOfItem(panelId, action.item, action.kind);
    const std::int16_t at = owner ? owner->id : panelId;
    hostapi::ListHeaderRecord header;
    header.itemIndex = std::int16_t(action.number);
    switch (action.kind) {
    case K::SelectRows:
        selectRows(at, action.item, action.rows);
        break;
    case K::ClickRow:
    case K::DoubleClickRow:
        clickRow(at, action.item, action.kind == K::ClickRow ? hostapi::dgmsg::Click : hostapi::dgmsg::DoubleClick,
                 std::int16_t(action.number), action.x, action.y, action.modifiers);
        break;
    case K::HeaderClick:
        header.targetIndex = header.itemIndex;
        listHeader(at, action.item, hostapi::dgmsg::ListHeaderClick, header);
        break;
    case K::HeaderDrag:
        header.targetIndex = action.rows.empty() ? header.itemIndex : std::int16_t(action.rows.front());
        listHeader(at, action.item, hostapi::dgmsg::ListHeaderDrag, header);
        break;
    case K::HeaderResize:
        header.targetIndex = header.itemIndex;
        header.size = action.x;
        for (std::int32_t code :
             {hostapi::lbmsg::HeaderResizeEnter, hostapi::lbmsg::HeaderResize, hostapi::lbmsg::HeaderResizeExit})
            listHeader(at, action.item, code, header);
        break;
    case K::DragRows:
        dragRows(at, action.item, action.rows, std::int16_t(action.number), action.x, action.y);
        break;
    case K::PickPopUp:
        pickPopUp(at, action.item, std::uint16_t(action.number));
        break;
    case K::TypeInRow: {
        ListBox* l = listBox(at, action.item);
        const std::int16_t field = l ? getAt(l->tabFieldItems, std::uint32_t(std::max(action.number, 0))) : 0;
        if (field == 0 || listSelected(at, action.item, 1) == 0)
            break;
        DialogAction typing(K::Type, field);
        typing.text = action.text;
        typeText(at, typing);
        deliver(at, hostapi::lbmsg::TabItemUpdate, action.item, 0);
        break;
    }
    default:
        break;
    }
}

} // namespace standin
