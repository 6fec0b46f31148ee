#pragma once
// The host's dialog manager as the framework meets it: panels (dialogs, palettes, tab pages) made from
// the add-on's dialog resources, with items named by 16-bit ids, and the messages the manager sends to
// the observer of an open panel. A message carries a code (the list below) and a 64-bit value: a
// number, or the address of one of the message records declared here, valid during the call.
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/Codes.h"

namespace hostapi {

// Message codes of the dialog manager.
namespace dgmsg {
constexpr std::int32_t Init = 1;              // the panel opened
constexpr std::int32_t Close = 3;             // the panel is closing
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
constexpr std::int32_t ListHeaderClick = 23;  // value -> ListHeaderRecord
constexpr std::int32_t ListHeaderDrag = 24;   // value -> ListHeaderRecord
constexpr std::int32_t ListHeaderResize = 25; // value -> ListHeaderRecord
constexpr std::int32_t SplitterDrag = 27;     // a splitter was dragged: value = the new position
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
constexpr std::int32_t TabControl = 20;
} // namespace dgitem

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
    std::int32_t maxLength = 0; // edit texts; 0 = no limit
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

// The drag-and-drop record. Phases: 0 a drag may start, 1 data wanted, 2 drag ended, 4 entering,
// 5 moving over, 6 leaving, 7 dropped. The observer writes effect, value and flag back.
struct DragRecord {
    std::int16_t phase = 0;
    std::uint16_t effect = 0;
    std::int16_t value = 0;
    std::int16_t x = 0; // pointer position relative to the panel
    std::int16_t y = 0;
    std::int32_t insertPosition = 0;   // list row (1-based; 0 none) or tree item
    std::int16_t relativePosition = 0; // 2: before that row
    std::uint8_t flag = 0;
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
};

} // namespace hostapi
