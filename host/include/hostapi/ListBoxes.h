#pragma once
// The dialog manager's list boxes and pop-ups, and the user-control library's pop-up menu, as the
// framework meets them. The stand-in's DialogManager offers these services beside DialogServices (the
// framework finds them on the same object). Rows, columns, header items and pop-up items are 1-based;
// list item 0 stands for all rows in the delete, select and deselect calls, and insert position
// 0xFFFF means the end. Notifications reach the panel observer as item messages with the codes below
// and a record whose address is the message value.
#include <cstdint>
#include <string>

#include "hostapi/Codes.h"

namespace hostapi {

namespace lbmsg {
// dgmsg::Click and dgmsg::DoubleClick of a list box carry a ListClickRecord; dgmsg::ListHeaderClick and
// dgmsg::ListHeaderDrag a ListHeaderRecord; dgmsg::Change of a pop-up has value 0.
constexpr std::int32_t SelectionChange = 60; // value 0
constexpr std::int32_t TabItemUpdate = 61;   // an editor placed on a row changed; value 0
// A header item is resized: entering, resizing, exited; value -> ListHeaderRecord (item, size change).
constexpr std::int32_t HeaderResizeEnter = 62;
constexpr std::int32_t HeaderResize = 63;
constexpr std::int32_t HeaderResizeExit = 64;
// Drag source, in the order of the host's observer; value -> ListDragRecord. The third one is left
// to the host's default behaviour and never sent.
constexpr std::int32_t DragStarting = 70;
constexpr std::int32_t DragSetData = 71;
constexpr std::int32_t DragSetDelayedData = 72;
constexpr std::int32_t DragEnded = 73;
// Drop target, in order; value -> ListDragRecord.
constexpr std::int32_t DragEntered = 74;      // with the source flag
constexpr std::int32_t DragEnteredPlain = 75; // without it
constexpr std::int32_t DragMoved = 76;
constexpr std::int32_t DragExited = 77;
constexpr std::int32_t Dropped = 78;
} // namespace lbmsg

constexpr std::uint16_t ListEnd = 0xFFFF; // insert position: after the last row; as a row: none

// A click on a row: the 1-based row, the offset of the mouse and the modifier keys down.
struct ListClickRecord {
    std::int16_t listItem = 0;
    std::int16_t mouseX = 0;
    std::int16_t mouseY = 0;
    bool commandDown = false;
    bool optionDown = false;
    bool shiftDown = false;
};

// A drag over a list box. Each in/out field has a flag saying whether the host passes it; the
// observer writes its answers into the fields (and the answer of the message where the notification
// asks for a number).
struct ListDragRecord {
    std::uint16_t effect = 0;
    bool hasEffect = false;
    bool accept = false;
    bool hasAccept = false;
    std::uint8_t sourceFlag = 0;
    bool hasSourceFlag = false;
    std::int16_t x = 0; // the target point as the host reports it
    std::int16_t y = 0;
    std::uint16_t insertPosition = 0;  // the 1-based row; 0 or 0xFFFF none
    std::int16_t relativePosition = 0; // 2: before that row
};

// One column of the tab data: left and right edge, two format words, two flag bytes.
struct ListTabRecord {
    std::int16_t left = 0;
    std::int16_t right = 0;
    std::uint16_t format1 = 0;
    std::uint16_t format2 = 4096;
    std::uint8_t flag1 = 0;
    std::uint8_t flag2 = 0;
};

class ListBoxServices {
public:
    virtual ~ListBoxServices() = default;
    // ---- DG::MultiSelListBox
    virtual std::int32_t listItemCount(std::int16_t panelId, std::int16_t itemId) = 0;
    virtual Result listInsert(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) = 0;
    virtual Result listDelete(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) = 0; // 0: all
    virtual Result listSelect(std::int16_t panelId, std::int16_t itemId, std::uint16_t row, bool on) = 0;
    // The first selected row at or after from; 0 none.
    virtual std::uint16_t listSelected(std::int16_t panelId, std::int16_t itemId, std::uint16_t from) = 0;
    virtual std::string listCellText(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                     std::uint16_t column) = 0;
    virtual Result setListCellText(std::int16_t panelId, std::int16_t itemId, std::uint16_t row, std::uint16_t column,
                                   const std::string& text) = 0;
    virtual std::int16_t listCellIcon(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                      std::uint16_t column) = 0;
    virtual Result setListCellIcon(std::int16_t panelId, std::int16_t itemId, std::uint16_t row, std::uint16_t column,
                                   std::int16_t iconId) = 0;
    virtual Result setListItemStyle(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                    std::int16_t style) = 0;
    virtual std::int16_t listItemStyle(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) = 0;
    // Text (background false) or background colour of a row, 16-bit channels.
    virtual Result setListItemColour(std::int16_t panelId, std::int16_t itemId, std::uint16_t row, bool background,
                                     std::uint16_t red, std::uint16_t green, std::uint16_t blue) = 0;
    virtual Result listItemColour(std::int16_t panelId, std::int16_t itemId, std::uint16_t row, bool background,
                                  std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) = 0;
    virtual Result setListItemStatus(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                     std::int32_t flags) = 0;
    virtual std::int32_t listItemStatus(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) = 0;
    virtual Result setListUserData(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                   std::uint64_t value) = 0;
    virtual std::uint64_t listUserData(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) = 0;
    virtual std::int16_t listItemHeight(std::int16_t panelId, std::int16_t itemId) = 0;
    virtual Result setListItemHeight(std::int16_t panelId, std::int16_t itemId, std::int16_t height) = 0;
    // Scroll positions: horizontal (true) or vertical.
    virtual std::int32_t listScroll(std::int16_t panelId, std::int16_t itemId, bool horizontal) = 0;
    virtual Result setListScroll(std::int16_t panelId, std::int16_t itemId, bool horizontal, std::int32_t position) = 0;
    // The tab data of all columns: count records.
    virtual Result setListTabs(std::int16_t panelId, std::int16_t itemId, const ListTabRecord* records,
                               std::int32_t count) = 0;
    // The item placed on the selected row's tab field column (1-based); 0 none.
    virtual Result setListTabFieldItem(std::int16_t panelId, std::int16_t itemId, std::uint16_t column,
                                       std::int16_t fieldItemId) = 0;
    virtual Result enableListDraw(std::int16_t panelId, std::int16_t itemId, bool on) = 0;
    virtual Result redrawListRow(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) = 0;
    // Header: three flags, height, item count, per item text, size, minimum size, arrow, font, flags.
    virtual Result listHeaderFlags(std::int16_t panelId, std::int16_t itemId, bool& a, bool& b, bool& c) = 0;
    virtual Result setListHeaderFlags(std::int16_t panelId, std::int16_t itemId, bool a, bool b, bool c) = 0;
    virtual std::int16_t listHeaderHeight(std::int16_t panelId, std::int16_t itemId) = 0;
    virtual std::int16_t listHeaderItemCount(std::int16_t panelId, std::int16_t itemId) = 0;
    virtual Result setListHeaderItemCount(std::int16_t panelId, std::int16_t itemId, std::int16_t count) = 0;
    virtual std::string listHeaderItemText(std::int16_t panelId, std::int16_t itemId, std::int16_t header) = 0;
    virtual Result setListHeaderItemText(std::int16_t panelId, std::int16_t itemId, std::int16_t header,
                                         const std::string& text) = 0;
    // What: 0 size, 1 minimum size, 2 arrow type, 3 font, 4 flags (with the flag byte in extra).
    virtual std::int32_t listHeaderItemValue(std::int16_t panelId, std::int16_t itemId, std::int16_t header,
                                             std::int32_t what) = 0;
    virtual Result setListHeaderItemValue(std::int16_t panelId, std::int16_t itemId, std::int16_t header,
                                          std::int32_t what, std::int32_t value, std::int32_t extra) = 0;

    // ---- DG::PopUp (items from 1; position 0xFFFF the end)
    virtual std::int16_t popUpItemCount(std::int16_t panelId, std::int16_t itemId) = 0;
    virtual Result popUpInsert(std::int16_t panelId, std::int16_t itemId, std::uint16_t position, bool separator) = 0;
    virtual Result popUpDelete(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) = 0;
    virtual std::string popUpText(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) = 0;
    virtual Result setPopUpText(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                const std::string& text) = 0;
    virtual std::int16_t popUpIcon(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) = 0;
    virtual Result setPopUpIcon(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                std::int16_t iconId) = 0;
    virtual std::uint64_t popUpUserData(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) = 0;
    virtual Result setPopUpUserData(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                    std::uint64_t value) = 0;
    virtual Result setPopUpStatus(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                  std::int16_t status) = 0; // 0 enabled, 2 disabled
    virtual Result setPopUpStyle(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                 std::int16_t style) = 0;
    virtual std::uint16_t popUpSelected(std::int16_t panelId, std::int16_t itemId) = 0; // 0 none
    virtual Result selectPopUp(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) = 0;

    // ---- UC::PopupMenu (a user item; items from 1 except the status call, which takes the 0-based
    // index)
    virtual Result setUCKind(std::int16_t panelId, std::int16_t itemId, std::int16_t kind) = 0;
    virtual Result ucInsert(std::int16_t panelId, std::int16_t itemId, std::int32_t position, bool separator) = 0;
    virtual Result ucStatus(std::int16_t panelId, std::int16_t itemId, std::int32_t index, bool disabled) = 0;
    virtual Result ucSelect(std::int16_t panelId, std::int16_t itemId, std::int32_t position) = 0;
    virtual std::int32_t ucSelected(std::int16_t panelId, std::int16_t itemId) = 0; // 0 none
    virtual Result setUCButton(std::int16_t panelId, std::int16_t itemId, const std::string* text,
                               const std::int16_t* iconId) = 0; // each when given
};

} // namespace hostapi
