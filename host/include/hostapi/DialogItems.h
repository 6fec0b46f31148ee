#pragma once
// The dialog manager's item functions beyond the plain item record: multi-selection tree views, the
// mouse and modifier state, radio groups and the attribute choosers over user controls. Check boxes,
// user controls and real edits keep their value in the item record's value (DialogServices::getItem
// and setItemValue); a real edit clamps it to its limits and shows it in number format 3.
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/Codes.h"

namespace hostapi {

// Messages of tree views (the item is the tree view). Check boxes, radio buttons, user controls and
// real edits send dgmsg::Change; icons send dgmsg::Click and dgmsg::DoubleClick.
namespace dgmsg {
constexpr std::int32_t TreeSelection = 60;   // the selection changed
constexpr std::int32_t TreeItemClick = 61;   // an item was clicked: value = the tree item
constexpr std::int32_t TreeClick = 62;       // value = the clicked tree item
constexpr std::int32_t TreeDoubleClick = 63; // value = the clicked tree item
constexpr std::int32_t TreeExpand = 64;      // value = the expanded tree item
constexpr std::int32_t TreeCollapse = 65;    // value = the collapsed tree item
constexpr std::int32_t TreeDragSource = 66;  // value -> TreeDragRecord (phases 0, 1, 2)
constexpr std::int32_t TreeDropTarget = 67;  // value -> TreeDragRecord (phases 4, 5, 6, 7)
} // namespace dgmsg

// Tree item relations (getTreeItem) and insert positions (insertTreeItem).
namespace dgtree {
constexpr std::int32_t NextSibling = 1;
constexpr std::int32_t PreviousSibling = 2;
constexpr std::int32_t Parent = 3; // 0 for a top-level item
constexpr std::int32_t FirstChild = 4;
constexpr std::int32_t LastItem = 5;     // asked of item 0: the last item in the host's order
constexpr std::int32_t NextItem = 6;     // the host's order: depth-first over every item
constexpr std::int32_t PreviousItem = 7; //
constexpr std::int32_t First = -65535;   // insert first among the parent's children
constexpr std::int32_t Last = -65534;    // insert last
constexpr std::int16_t Bold = 16;        // item styles
constexpr std::int16_t Italic = 32;
constexpr std::int16_t Underline = 48;
} // namespace dgtree

// A tree view's drag notification. Phases 0 (a drag may start), 1 (its data is wanted), 2 (it
// ended), 4 (the pointer enters), 5 (moves over), 6 (leaves), 7 (dropped). The host fills what it
// knows and reads back effect, accept and sourceFlag.
struct TreeDragRecord {
    std::int16_t phase = 0;
    std::uint16_t effect = 0; // the host's drop effect; 0 when it passes none
    bool hasAccept = false;   // whether the host passes an acceptance flag
    std::int16_t accept = 0;  // in: the host's flag; out: the answer (may start, accepts the drop)
    std::int16_t x = 0;       // drop target: the pointer
    std::int16_t y = 0;
    std::int32_t insertItem = 0;       // drop target: the tree item under the pointer
    std::int16_t relativePosition = 0; // drop target: 1 before, 2 on, 3 after the item
    std::uint8_t sourceFlag = 0;       // out: the data phase's answer
};

// The pointer over a panel and the modifier keys held (1 command, 2 option, 4 shift).
struct MouseState {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int32_t modifiers = 0;
};

// The 'SUCC' request (interface family): the user control becomes the chooser of the project's
// attributes of the list type (host/README.md lists the types).
struct UserControlRecord {
    std::int32_t listType = 0;
    std::int16_t dialogId = 0;
    std::int16_t itemId = 0;
};

class DialogItemServices {
public:
    virtual ~DialogItemServices() = default;

    // ---- tree views (panel, tree view item); tree items are ids above 0, -1 none.
    // Inserts after the sibling (or First, Last) under the parent (0: the top level); -1 when refused.
    virtual std::int32_t insertTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t parent,
                                        std::int32_t position) = 0;
    virtual Result deleteTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) = 0;
    virtual std::int32_t getTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                     std::int32_t relation) = 0;
    virtual std::int32_t getTreeItemCount(std::int16_t panelId, std::int16_t itemId) = 0;
    // The first selected item at or after the tree item in the host's order (0: from the start).
    virtual std::int32_t getSelectedTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t from) = 0;
    virtual std::int32_t getTreeSelectionCount(std::int16_t panelId, std::int16_t itemId) = 0;
    // The selected items in the host's order.
    virtual Result getTreeSelection(std::int16_t panelId, std::int16_t itemId, std::vector<std::int32_t>& items) = 0;
    // Tree item 0: every item.
    virtual Result selectTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem, bool select) = 0;
    virtual Result getTreeItemText(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                   std::string& text) = 0;
    virtual Result setTreeItemText(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                   const std::string& text) = 0;
    virtual Result getTreeItemColour(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                     std::uint16_t rgb[3]) = 0;
    virtual Result setTreeItemColour(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                     const std::uint16_t rgb[3]) = 0;
    virtual std::int16_t getTreeItemStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) = 0;
    virtual Result setTreeItemStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                    std::int16_t style) = 0;
    virtual Result setTreeItemIcon(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem, std::int16_t slot,
                                   std::int16_t iconId) = 0;
    virtual std::uint64_t getTreeItemUserData(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) = 0;
    virtual Result setTreeItemUserData(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                       std::uint64_t data) = 0;
    virtual bool isTreeItemExpanded(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) = 0;
    virtual Result expandTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem, bool expand) = 0;
    virtual Result enableTreeDraw(std::int16_t panelId, std::int16_t itemId, bool enable) = 0;
    virtual Result redrawTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) = 0;

    // ---- the pointer and modifier keys over a panel
    virtual Result getMousePosition(std::int16_t panelId, MouseState& state) = 0;
    // ---- radio groups: the checked radio button of the group (0 none)
    virtual std::int16_t getCheckedRadio(std::int16_t panelId, std::int16_t group) = 0;

    // ---- roll-downs over user items (DialogItem's roll-down members); another item kind answers General
    virtual Result makeRollDown(std::int16_t panelId, std::int16_t itemId) = 0;
    virtual Result setRollDownStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t style) = 0;
    virtual Result setRollDownIconFieldWidth(std::int16_t panelId, std::int16_t itemId, std::int16_t width) = 0;
};

} // namespace hostapi
