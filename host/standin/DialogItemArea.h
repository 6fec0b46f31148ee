/*
 * Gives add-ons the service-table interface for tree views, mouse state, radio buttons and
 * roll-downs, without holding any dialog state itself. Each override passes its arguments to the
 * DialogManager given at construction and returns that manager's answer unchanged. The panel id
 * and item id together name a control, and a tree item id is meaningful only within that control's
 * tree. Rules such as refusals and log entries therefore belong in the manager, and a change there
 * shows through this area at once.
 */
#pragma once
// The dialog manager's area of tree views, mouse state and radio groups in the service table: it hands
// every call to its manager (host/README.md, "Tree views, radio groups, real edits and user controls").
#include "hostapi/DialogItems.h"

namespace standin {

// A forward declaration is enough because the class keeps just a reference; the bodies that need
// the full type are in the source file.
class DialogManager;

class DialogItemArea : public hostapi::DialogItemServices {
public:
    // Binds the manager for the area's whole life, since a reference cannot be pointed elsewhere
    // later.
    explicit DialogItemArea(DialogManager& manager) : manager_(manager) {}
    // Answers the new item's id, or -1 when the insert is refused.
    std::int32_t insertTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t parent,
                                std::int32_t position) override;
    hostapi::Result deleteTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) override;
    // Answers -1 when there is no such relative, but the parent of a top-level item is 0.
    std::int32_t getTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                             std::int32_t relation) override;
    std::int32_t getTreeItemCount(std::int16_t panelId, std::int16_t itemId) override;
    // The search includes the item given as from; 0 searches the whole tree.
    std::int32_t getSelectedTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t from) override;
    std::int32_t getTreeSelectionCount(std::int16_t panelId, std::int16_t itemId) override;
    hostapi::Result getTreeSelection(std::int16_t panelId, std::int16_t itemId,
                                     std::vector<std::int32_t>& items) override;
    hostapi::Result selectTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                   bool select) override;
    hostapi::Result getTreeItemText(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                    std::string& text) override;
    hostapi::Result setTreeItemText(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                    const std::string& text) override;
    hostapi::Result getTreeItemColour(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                      std::uint16_t rgb[3]) override;
    hostapi::Result setTreeItemColour(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                      const std::uint16_t rgb[3]) override;
    std::int16_t getTreeItemStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) override;
    hostapi::Result setTreeItemStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                     std::int16_t style) override;
    // Slot 0 is the one slot accepted.
    hostapi::Result setTreeItemIcon(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem, std::int16_t slot,
                                    std::int16_t iconId) override;
    std::uint64_t getTreeItemUserData(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) override;
    hostapi::Result setTreeItemUserData(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                        std::uint64_t data) override;
    bool isTreeItemExpanded(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) override;
    hostapi::Result expandTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                   bool expand) override;
    hostapi::Result enableTreeDraw(std::int16_t panelId, std::int16_t itemId, bool enable) override;
    hostapi::Result redrawTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) override;
    hostapi::Result getMousePosition(std::int16_t panelId, hostapi::MouseState& state) override;
    std::int16_t getCheckedRadio(std::int16_t panelId, std::int16_t group) override;
    hostapi::Result makeRollDown(std::int16_t panelId, std::int16_t itemId) override;
    // Refused until makeRollDown has been called for the item; the icon field width has the same
    // condition.
    hostapi::Result setRollDownStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t style) override;
    hostapi::Result setRollDownIconFieldWidth(std::int16_t panelId, std::int16_t itemId, std::int16_t width) override;

private:
    // Not owned: the manager must outlive this area.
    DialogManager& manager_;
};

// The area of the process's dialog manager (elementAreas().dialogs).
DialogItemArea& dialogItemArea();

} // namespace standin
