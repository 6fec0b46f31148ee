#pragma once
// The host's dialog manager as the framework meets it: panels (dialogs, palettes, tab pages) made from
// the add-on's dialog resources, with items named by 16-bit ids, and the messages the manager sends to
// the observer of an open panel. A message carries a code (the list below) and a 64-bit value: a
// number, or the address of one of the message records declared here, valid during the call.
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/Codes.h"
#include "hostapi/Guid.h"
#include "hostapi/Resources.h"

namespace hostapi {

// Message codes of the dialog manager.
namespace dgmsg {
constexpr std::int32_t Init = 1;              // the panel opened
constexpr std::int32_t Closed = 2;            // the panel has closed
constexpr std::int32_t Close = 3;             // close requested: value 1 accepted (OK), 0 not; answer 0 vetoes
constexpr std::int32_t Click = 4;             // an item was clicked
constexpr std::int32_t DoubleClick = 5;       // an item was double-clicked
constexpr std::int32_t Change = 6;            // an item's value changed
constexpr std::int32_t Track = 7;             // an item is being tracked (scroll, slider)
constexpr std::int32_t MouseMove = 8;         // the pointer moved over an item
constexpr std::int32_t Focus = 9;             // an item gained (value 1) or lost (value 0) the focus
constexpr std::int32_t CharEntered = 10;      // a character was typed: value -> CharEnterRecord
constexpr std::int32_t HotKey = 11;           // a registered hot key: value = key id
constexpr std::int32_t ResizeStart = 12;      // unused by the manager itself
constexpr std::int32_t Resize = 13;           // the panel is resized: value -> ResizeRecord
constexpr std::int32_t Activate = 14;         // the palette was activated or deactivated
constexpr std::int32_t UserItemUpdate = 16;   // a user item must redraw: value -> UserItemUpdate
constexpr std::int32_t DragDrop = 17;         // drag and drop over the panel: value -> DragRecord
// A user item as drag source (phases 0, 1, 2) or drop target (4, 5, 7): value -> DragRecord with the
// position in item pixels. Delivered only while the item has the message enabled (enableMessage).
constexpr std::int32_t ItemDragDrop = 18;
constexpr std::int32_t WheelTrack = 20; // wheel tracking over a user item: value -> WheelRecord; enabled like 18
constexpr std::int32_t ListHeaderClick = 23;  // value -> ListHeaderRecord
constexpr std::int32_t ListHeaderDrag = 24;   // value -> ListHeaderRecord
constexpr std::int32_t ListHeaderResize = 25; // value -> ListHeaderRecord
constexpr std::int32_t SplitterDrag = 27;     // a splitter is dragged: value -> SplitterDragRecord
} // namespace dgmsg

// Item kinds of the dialog resources.
namespace dgitem {
constexpr std::int32_t Button = 1;
constexpr std::int32_t IconButton = 2;
constexpr std::int32_t CheckBox = 3;
constexpr std::int32_t RadioButton = 4;
constexpr std::int32_t StaticText = 5;
constexpr std::int32_t EditText = 6;
constexpr std::int32_t MultiLineEdit = 7;
constexpr std::int32_t RealEdit = 8;
constexpr std::int32_t IntegerEdit = 9;
constexpr std::int32_t GroupBox = 10;
constexpr std::int32_t Icon = 11;
constexpr std::int32_t Picture = 12;
constexpr std::int32_t Separator = 13;
constexpr std::int32_t Splitter = 14;
constexpr std::int32_t UserItem = 15;
constexpr std::int32_t PopUp = 16;
constexpr std::int32_t ListBox = 17;
constexpr std::int32_t ListView = 18;
constexpr std::int32_t TreeView = 19;
constexpr std::int32_t TabControl = 20; // normal tabs: titles, icons, notifications
constexpr std::int32_t CenterText = 21;
constexpr std::int32_t RightText = 22;
constexpr std::int32_t SimpleTab = 23; // pages only
// Real edits in the host's own units: the value is the number the item shows (degrees for the angles).
constexpr std::int32_t AngleEdit = 24;
constexpr std::int32_t LengthEdit = 25;
constexpr std::int32_t PolarAngleEdit = 26;

// The kinds that hold a real number with limits.
constexpr bool isRealEdit(std::int32_t kind) {
    return kind == RealEdit || kind == AngleEdit || kind == LengthEdit || kind == PolarAngleEdit;
}
} // namespace dgitem

// Panel kinds.
namespace dgpanel {
constexpr std::int32_t Modeless = 0; // openPanel: open at once, no opened message
constexpr std::int32_t Modal = 1;
constexpr std::int32_t Palette = 2;
constexpr std::int32_t TabPage = 3;
} // namespace dgpanel

// A panel rectangle in pixels (y grows downwards).
struct PanelRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// One item of a panel, as the manager keeps it.
struct DialogItem {
    std::int16_t id = 0;
    std::int32_t kind = 0;
    PanelRect rect;
    std::string text;
    double value = 0.0;
    bool visible = true;
    bool enabled = true;

    // Radio buttons: the group number. Real and integer edits: the limits of the value. User controls: the
    // attribute list they choose from ('SUCC', host/README.md); 0 none.
    std::int16_t radioGroup = 0;
    double minValue = -1e300;
    double maxValue = 1e300;
    std::int32_t attributeList = 0;
    // Roll-downs (a user item made one by makeRollDown): the value is 1 open, 0 closed; the title, icon
    // and font are the record's text, image and font.
    bool rollDown = false;
    std::int32_t rollDownStyle = 0; // bits 1, 2 and 4, stored as given
    std::int16_t iconFieldWidth = 0;

    std::int32_t maxLength = 0; // edit texts; 0 = no limit
    std::int32_t font = 0;      // font code (0 large, 4 small, 8 extra small) with the face bits
    std::int16_t image = 0;     // icon or picture resource id; 0 none
    bool hasTextColour = false;
    bool hasBackgroundColour = false;
    std::uint16_t textColour[3] = {0, 0, 0}; // 16-bit red, green, blue
    std::uint16_t backgroundColour[3] = {0, 0, 0};
    std::int32_t redraws = 0;
    // User items: the message codes enabled on the item (enableMessage), in call order.
    std::vector<std::int32_t> enabledMessages;
    // Tab controls: one entry per page (1-based pages in the host's calls), the selected page (0 none)
    // and the client size of the page area.
    struct Page {
        std::string text;
        std::int16_t icon = 0;
        std::int16_t panelId = 0; // the tab page on this page; 0 none
    };
    std::vector<Page> pages;
    std::int16_t selectedPage = 0;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
};

// The record of a typed character: the full 16-bit character (UTF-16 unit) and the answer.
struct CharEnterRecord {
    std::uint16_t charCode = 0;
    bool deny = false; // set by the observer to drop the character
};

// The record of a resize step: phase 0 start, 1 resize, 2 end.
struct ResizeRecord {
    std::int16_t code = 0;
    std::int16_t userResize = 0;
    std::int16_t horizontalChange = 0;
    std::int16_t verticalChange = 0;
};

// The record of a splitter drag: phase 0 the drag starts, 1 the splitter moved, 2 the drag ended, with
// the splitter's position (its left or top edge in the panel) at that phase.
struct SplitterDragRecord {
    std::int16_t phase = 0;
    std::int32_t position = 0;
};

// The drag-and-drop record (the framework's DropData). Phases: 0 a drag may start, 1 data wanted,
// 2 drag ended, 4 entering, 5 moving over, 6 leaving, 7 dropped. The observer writes effect, value and
// sourceFlag back.
struct DragRecord {
    std::int16_t phase = 0;
    std::uint16_t effect = 0;
    std::int16_t value = 0;
    std::int16_t x = 0; // pointer position relative to the panel
    std::int16_t y = 0;
    std::int32_t insertPosition = 0;   // list row (1-based; 0 none) or tree item
    std::int16_t relativePosition = 0; // 2: before that row
    std::uint8_t sourceFlag = 0;       // handed back in the data phase of a drag source
    // A user item's drag (ItemDragDrop): the requested drag format of the source phases, and the
    // right-drag menu flag of the started phase (in and out).
    std::uint32_t requestedFormat = 0;
    std::uint8_t rightDragMenu = 0;
};

// The mouse on a user item (Click, DoubleClick and MouseMove of a user item; a plain message of value 0
// has none): the item's client rectangle, the mouse offset in it, the modifier keys (1 command,
// 2 option, 4 shift) and the buttons (1 left, 2 right, 4 wheel button).
struct UserItemMouse {
    PanelRect clientRect;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint32_t modifiers = 0;
    std::uint32_t buttons = 0;
};

// Wheel tracking over a user item: phase 0 entered, 1 tracked, 2 exited; the offset, track values and
// modifiers are given for phase 1 only.
struct WheelRecord {
    std::int16_t phase = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t xTrack = 0;
    std::int16_t yTrack = 0;
    std::uint32_t modifiers = 0;
};

// The record of a list-box header operation: mode (0 for a click), the 1-based header item, the
// 1-based target item of a drag, and the new size of a resized item.
struct ListHeaderRecord {
    std::int16_t mode = 0;
    std::int16_t itemIndex = 0;
    std::int16_t targetIndex = 0;
    std::int16_t size = 0;
};

// A user item to be redrawn. hasSurface is false for an update without a drawing surface.
struct UserItemUpdate {
    std::int16_t panelId = 0;
    std::int16_t itemId = 0;
    std::int16_t sourceItemId = 0; // the item that asked for the update; 0 none
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool hasSurface = true;
};

// One message to a panel observer.
struct DialogMessage {
    std::int32_t code = 0;
    std::int16_t panelId = 0;
    std::int16_t itemId = 0; // 0: the panel itself
    std::uint64_t value = 0;
};

// What the framework attaches to an open panel. The answer's meaning depends on the message:
// Close: 0 vetoes; DragDrop: not 0 when handled; HotKey: not 0 when processed; otherwise ignored.
class PanelObserver {
public:
    virtual ~PanelObserver() = default;
    virtual std::int32_t panelMessage(const DialogMessage& message) = 0;
};

class DialogServices {
public:
    virtual ~DialogServices() = default;
    // Opens a panel from the add-on's dialog resource (modeless; the caller closes it). The new
    // panel id is written to panelId. The observer is not owned and may be null.
    virtual Result openPanel(std::int16_t resourceId, PanelObserver* observer, std::int16_t& panelId) = 0;
    virtual Result closePanel(std::int16_t panelId) = 0;
    virtual Result attachObserver(std::int16_t panelId, PanelObserver* observer) = 0;
    // Items of an open panel.
    virtual Result getItem(std::int16_t panelId, std::int16_t itemId, DialogItem& item) = 0;
    virtual Result setItemText(std::int16_t panelId, std::int16_t itemId, const std::string& text) = 0;
    virtual Result setItemValue(std::int16_t panelId, std::int16_t itemId, double value) = 0;
    virtual std::int32_t getItemCount(std::int16_t panelId) = 0;

    // ---- Dialogs, palettes and tab pages. The resource module names the calling add-on; the
    // panel is made closed. kind: dgpanel::Modal or dgpanel::Palette; a palette with a Guid keeps its
    // place under it.
    virtual Result createDialog(const ResourceModule* module, std::int16_t resourceId, std::int32_t kind,
                                const Guid* paletteGuid, std::int16_t& panelId) = 0;
    virtual Result destroyDialog(std::int16_t panelId) = 0;
    virtual Result detachObserver(std::int16_t panelId) = 0;
    // Modal: opens the dialog and runs it until a close is accepted; accepted tells OK from Cancel.
    virtual Result invoke(std::int16_t panelId, bool& accepted) = 0;
    virtual Result abort(std::int16_t panelId) = 0;
    virtual Result postCloseRequest(std::int16_t panelId, std::int16_t response) = 0; // 1 accept, 2 cancel
    // Palettes.
    virtual Result beginEventProcessing(std::int16_t panelId) = 0;
    virtual Result endEventProcessing(std::int16_t panelId) = 0; // closes the palette
    virtual Result show(std::int16_t panelId, std::int16_t reference) = 0;
    virtual Result hide(std::int16_t panelId) = 0;
    virtual Result activate(std::int16_t panelId) = 0;
    virtual bool isVisible(std::int16_t panelId) = 0;
    // A tab page from a resource on page pageNumber (from 1) of a tab item of an open or closed panel.
    virtual Result createTabPage(const ResourceModule* module, std::int16_t panelId, std::int16_t tabItemId,
                                 std::int16_t pageNumber, std::int16_t resourceId, std::int16_t& pageId) = 0;
    virtual std::int16_t getParentDialog(std::int16_t pageId) = 0; // 0 none
    virtual std::int32_t getFixPoint(std::int16_t panelId) = 0;
    virtual Result setFixPoint(std::int16_t panelId, std::int32_t fixPoint) = 0;

    // Both: title, positions (frame or client), sizes by size kind, grow type, Z position, focus
    // (item -1 is the panel), redraw, hot keys, drag and drop.
    virtual Result getTitle(std::int16_t panelId, std::string& title) = 0;
    virtual Result setTitle(std::int16_t panelId, const std::string& title) = 0;
    virtual Result getPosition(std::int16_t panelId, bool frame, std::int32_t& x, std::int32_t& y) = 0;
    virtual Result setPosition(std::int16_t panelId, bool frame, std::int32_t x, std::int32_t y) = 0;
    virtual Result getSize(std::int16_t panelId, std::int32_t sizeKind, std::int32_t& width, std::int32_t& height) = 0;
    virtual Result setSize(std::int16_t panelId, std::int32_t sizeKind, std::int32_t width, std::int32_t height,
                           std::int32_t fixPoint) = 0;
    virtual Result getMinSize(std::int16_t panelId, std::int32_t sizeKind, std::int32_t& width,
                              std::int32_t& height) = 0;
    virtual Result setMinSize(std::int16_t panelId, std::int32_t sizeKind, std::int32_t width, std::int32_t height) = 0;
    virtual Result setGrowType(std::int16_t panelId, std::int32_t growType) = 0;
    virtual Result setZPosition(std::int16_t panelId, std::int16_t reference) = 0;
    virtual Result setFocus(std::int16_t panelId, std::int16_t itemId) = 0;
    virtual Result redrawDialog(std::int16_t panelId) = 0;
    virtual std::int16_t registerHotKey(std::int16_t panelId, std::int32_t key, std::int32_t modifier1,
                                        std::int32_t modifier2, std::int32_t modifier3) = 0; // 0 on failure
    virtual Result enableHotKeys(std::int16_t panelId, bool enable) = 0;
    virtual Result enableDragAndDrop(std::int16_t panelId) = 0;

    // Item functions.
    virtual Result getItemRect(std::int16_t panelId, std::int16_t itemId, PanelRect& rect) = 0;
    virtual Result moveGrowItem(std::int16_t panelId, std::int16_t itemId, std::int32_t dx, std::int32_t dy,
                                std::int32_t dWidth, std::int32_t dHeight) = 0;
    // Grouped moves (DGBeginMoveGrowItems, DGEndMoveGrowItems): the moves and resizes of the panel's items
    // between the two calls take effect together when the group ends.
    virtual Result beginMoveGrowItems(std::int16_t panelId) = 0;
    virtual Result endMoveGrowItems(std::int16_t panelId) = 0;
    virtual Result showItem(std::int16_t panelId, std::int16_t itemId, bool show) = 0;
    virtual Result enableItem(std::int16_t panelId, std::int16_t itemId, bool enable) = 0;
    virtual Result setItemFont(std::int16_t panelId, std::int16_t itemId, std::int32_t font) = 0;
    virtual Result redrawItem(std::int16_t panelId, std::int16_t itemId) = 0;
    // User items: enables a notification of the item (MouseMove 8, ItemDragDrop 18, WheelTrack 20)
    // (DGEnableMessage), and asks for a redraw (DGUserRedrawItem): counted, and one UserItemUpdate
    // follows while the panel is open.
    virtual Result enableMessage(std::int16_t panelId, std::int16_t itemId, std::int32_t code, std::int32_t value) = 0;
    virtual Result redrawUserItem(std::int16_t panelId, std::int16_t itemId, std::int32_t mode) = 0;
    virtual Result setItemImage(std::int16_t panelId, std::int16_t itemId, std::int16_t resourceId) = 0;
    virtual Result setItemColour(std::int16_t panelId, std::int16_t itemId, bool background, std::uint16_t red,
                                 std::uint16_t green, std::uint16_t blue) = 0;
    // Tab items (pages from 1).
    virtual Result setTabItemText(std::int16_t panelId, std::int16_t itemId, std::int16_t page,
                                  const std::string& text) = 0;
    virtual Result setTabItemIcon(std::int16_t panelId, std::int16_t itemId, std::int16_t page,
                                  std::int16_t iconId) = 0;
    virtual Result selectTabItem(std::int16_t panelId, std::int16_t itemId, std::int16_t page) = 0;
    virtual Result setTabClientSize(std::int16_t panelId, std::int16_t itemId, std::int32_t width,
                                    std::int32_t height) = 0;
    virtual Result deleteTabItem(std::int16_t panelId, std::int16_t itemId, std::int16_t page) = 0;

    // Windows: the front open dialog or palette (0 none), and the monitor holding a rectangle.
    virtual std::int16_t getActiveWindow() = 0;
    virtual Result getMonitorRect(const PanelRect& rect, PanelRect& monitor) = 0;
};

} // namespace hostapi
