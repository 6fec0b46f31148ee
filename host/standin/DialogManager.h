#pragma once
// The stand-in's dialog manager: headless, scriptable and recording. Panels (modeless panels, modal
// dialogs, palettes, tab pages) open from the calling add-on's dialog resources or from templates
// that tests define, with one observer each. Modal dialogs and palettes play scripted user actions;
// tests may also inject messages into an open panel directly. Every call and delivery is logged, and
// deliveries go through the host's scheduler (host/README.md, "The dialog manager").
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "hostapi/DialogItems.h"
#include "hostapi/DialogResource.h"
#include "hostapi/Dialogs.h"
#include "hostapi/ListBoxes.h"

namespace standin {

struct DrawRecord;

// One message delivered to a panel and the observer's answer.
struct DeliveredMessage {
    std::int32_t code = 0;
    std::int16_t panelId = 0;
    std::int16_t itemId = 0;
    std::uint64_t value = 0;
    std::int32_t answer = 0;
};

// One scripted user action.
struct DialogAction {
    enum class Kind {
        // Tree views (item: the tree view), check boxes, radio buttons, user controls:
        SelectTreeItems,     // rows: the tree items of the new selection
        ClickTreeItem,       // number = the tree item: an item click, then a click
        DoubleClickTreeItem, // number = the tree item
        ExpandTreeItem,      // number = the tree item; modifiers held meanwhile
        CollapseTreeItem,    // number = the tree item; modifiers held meanwhile
        DragTreeItem,        // number = the dragged tree item, target = the tree item dropped on (0: left)
        Toggle,              // a check box
        ChooseRadio,         // a radio button
        PickAttribute,       // a user control chooser: number = the attribute index

        Type,         // item, text; perKeystroke: one change notification per accepted character
        Click,        // item; number: the tab page (from 1) of the item, 0 the dialog's or the first page's
        DoubleClick,  // item
        Ok,           // click item 1
        Cancel,       // click item 2
        CloseRequest, // the host asks to close: accepted (OK) or not (Cancel)
        SwitchTab,    // item (the tab control), number = page from 1
        ClickTab,     // item, number = page from 1
        Focus,        // item
        HotKey,       // number = key id
        Resize,       // x, y = horizontal and vertical change
        DragOver,     // x, y relative to the panel
        Drop,         // x, y relative to the panel
        // List boxes and pop-ups (host/README.md, "List boxes and pop-ups").
        SelectRows,     // item, rows (1-based; empty deselects all), modifiers
        ClickRow,       // item, number = row, x, y, modifiers
        DoubleClickRow, // item, number = row, x, y, modifiers
        HeaderClick,    // item, number = header item
        HeaderDrag,     // item, number = header item, rows[0] = new position
        HeaderResize,   // item, number = header item, x = size change
        DragRows,       // item, rows dragged, number = target row, x, y
        PickPopUp,      // item, number = pop-up item (1-based)
        TypeInRow,      // item (the list), number = column (1-based), text: into its placed editor
        DragSplitter,   // item (a splitter), number = the new position: drag notices of phases 0, 1 and 2
        // Steps of the host while the dialog stays open (through hostStep; nothing without it):
        RunTasks,     // the host's message loop turns: the pending tasks run
        SettingsIdle, // a tool settings dialog's pages get the idle notice
        EditDefault,  // text "name=value": the user sets a parameter of a tool settings dialog's element
        // User items (host/README.md, "User items"): the mouse at item position x, y with buttons and
        // modifiers held.
        UserClick,       // item, x, y, buttons, modifiers
        UserDoubleClick, // item, x, y, buttons, modifiers
        UserMove,        // item, x, y, buttons, modifiers
        Wheel,           // item, x, y, trackX, trackY per step, steps, modifiers
        UserDrag,        // item: from x, y to toX, toY in steps moves
        Wait,            // number = seconds the host's clock moves on
    };
    DialogAction(Kind kind = Kind::Click, std::int16_t item = 0) : kind(kind), item(item) {}
    Kind kind = Kind::Click;
    std::int16_t item = 0;
    std::string text;
    std::int32_t target = 0; // a drag's target tree item
    bool perKeystroke = false;
    bool accepted = true;
    std::int32_t number = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::vector<std::int32_t> rows;
    std::uint32_t modifiers = 0; // 1 command, 2 option, 4 shift
    std::uint32_t buttons = 0;   // user items: 1 left, 2 right, 4 wheel button
    std::int16_t toX = 0;        // a user item drag's end
    std::int16_t toY = 0;
    std::int16_t trackX = 0; // a wheel step's track values
    std::int16_t trackY = 0;
    std::int32_t steps = 1; // wheel steps; drag moves
    // Not 0: the action goes to the open tab page of this resource id on the dialog, where items of a
    // dialog and its pages share ids and the first that can take it would be another's.
    std::int16_t page = 0;
};

// The actions of one dialog, matched by resource id (not 0) or else by title.
struct DialogScript {
    std::int16_t resourceId = 0;
    std::string title;
    std::vector<DialogAction> actions;
};

// A dialog as recorded at open and at close.
struct DialogRecord {
    std::int16_t panelId = 0;
    std::int16_t resourceId = 0;
    bool atOpen = true;
    std::string title;
    std::vector<hostapi::DialogItem> items;
    // The items' help texts (the resource's DLGH list: text k is item k's); empty without one.
    std::vector<std::string> helpTexts;
};

// A compiled string list (STRS, DLGH): a 32-bit item count, then the items NUL-terminated.
std::vector<std::string> decodeStringList(const void* data, std::uint32_t size);
// The string at a place (from 0) of such a list, without decoding the others; none past its end.
std::optional<std::string> decodeStringAt(const void* data, std::uint32_t size, std::size_t place);

// A scripted action the manager could not play as written (an item the dialog lacks, or one that cannot
// take the action), or a dialog it aborted: one line naming the dialog, the action and the item.
struct ScriptFault {
    std::int16_t panelId = 0;
    std::int16_t resourceId = 0;
    std::string text;
};

// A progress window as recorded.
struct ProgressRecord {
    std::string title;
    std::int32_t phases = 0;
    std::vector<std::pair<std::string, std::int32_t>> phaseNames; // name, maximum
    std::vector<std::pair<char, std::int32_t>> values;            // 'S' set, 'I' increment
    bool closed = false;
};

class DialogManager : public hostapi::DialogServices, public hostapi::ListBoxServices {
public:
    // ---- hostapi::DialogServices
    hostapi::Result openPanel(std::int16_t resourceId, hostapi::PanelObserver* observer,
                              std::int16_t& panelId) override;
    hostapi::Result closePanel(std::int16_t panelId) override;
    hostapi::Result attachObserver(std::int16_t panelId, hostapi::PanelObserver* observer) override;
    hostapi::Result getItem(std::int16_t panelId, std::int16_t itemId, hostapi::DialogItem& item) override;
    hostapi::Result setItemText(std::int16_t panelId, std::int16_t itemId, const std::string& text) override;
    hostapi::Result setItemValue(std::int16_t panelId, std::int16_t itemId, double value) override;
    std::int32_t getItemCount(std::int16_t panelId) override;

    hostapi::Result createDialog(const hostapi::ResourceModule* module, std::int16_t resourceId, std::int32_t kind,
                                 const hostapi::Guid* paletteGuid, std::int16_t& panelId) override;
    hostapi::Result destroyDialog(std::int16_t panelId) override;
    hostapi::Result detachObserver(std::int16_t panelId) override;
    hostapi::Result invoke(std::int16_t panelId, bool& accepted) override;
    hostapi::Result abort(std::int16_t panelId) override;
    hostapi::Result postCloseRequest(std::int16_t panelId, std::int16_t response) override;
    hostapi::Result beginEventProcessing(std::int16_t panelId) override;
    hostapi::Result endEventProcessing(std::int16_t panelId) override;
    hostapi::Result show(std::int16_t panelId, std::int16_t reference) override;
    hostapi::Result hide(std::int16_t panelId) override;
    hostapi::Result activate(std::int16_t panelId) override;
    bool isVisible(std::int16_t panelId) override;
    hostapi::Result createTabPage(const hostapi::ResourceModule* module, std::int16_t panelId, std::int16_t tabItemId,
                                  std::int16_t pageNumber, std::int16_t resourceId, std::int16_t& pageId) override;
    std::int16_t getParentDialog(std::int16_t pageId) override;
    std::int32_t getFixPoint(std::int16_t panelId) override;
    hostapi::Result setFixPoint(std::int16_t panelId, std::int32_t fixPoint) override;
    hostapi::Result getTitle(std::int16_t panelId, std::string& title) override;
    hostapi::Result setTitle(std::int16_t panelId, const std::string& title) override;
    hostapi::Result getPosition(std::int16_t panelId, bool frame, std::int32_t& x, std::int32_t& y) override;
    hostapi::Result setPosition(std::int16_t panelId, bool frame, std::int32_t x, std::int32_t y) override;
    hostapi::Result getSize(std::int16_t panelId, std::int32_t sizeKind, std::int32_t& width,
                            std::int32_t& height) override;
    hostapi::Result setSize(std::int16_t panelId, std::int32_t sizeKind, std::int32_t width, std::int32_t height,
                            std::int32_t fixPoint) override;
    hostapi::Result getMinSize(std::int16_t panelId, std::int32_t sizeKind, std::int32_t& width,
                               std::int32_t& height) override;
    hostapi::Result setMinSize(std::int16_t panelId, std::int32_t sizeKind, std::int32_t width,
                               std::int32_t height) override;
    hostapi::Result setGrowType(std::int16_t panelId, std::int32_t growType) override;
    hostapi::Result setZPosition(std::int16_t panelId, std::int16_t reference) override;
    hostapi::Result setFocus(std::int16_t panelId, std::int16_t itemId) override;
    hostapi::Result redrawDialog(std::int16_t panelId) override;
    std::int16_t registerHotKey(std::int16_t panelId, std::int32_t key, std::int32_t modifier1, std::int32_t modifier2,
                                std::int32_t modifier3) override;
    hostapi::Result enableHotKeys(std::int16_t panelId, bool enable) override;
    hostapi::Result enableDragAndDrop(std::int16_t panelId) override;
    hostapi::Result getItemRect(std::int16_t panelId, std::int16_t itemId, hostapi::PanelRect& rect) override;
    hostapi::Result moveGrowItem(std::int16_t panelId, std::int16_t itemId, std::int32_t dx, std::int32_t dy,
                                 std::int32_t dWidth, std::int32_t dHeight) override;
    hostapi::Result beginMoveGrowItems(std::int16_t panelId) override;
    hostapi::Result endMoveGrowItems(std::int16_t panelId) override;
    hostapi::Result showItem(std::int16_t panelId, std::int16_t itemId, bool show) override;
    hostapi::Result enableItem(std::int16_t panelId, std::int16_t itemId, bool enable) override;
    hostapi::Result setItemFont(std::int16_t panelId, std::int16_t itemId, std::int32_t font) override;
    hostapi::Result redrawItem(std::int16_t panelId, std::int16_t itemId) override;
    hostapi::Result setItemImage(std::int16_t panelId, std::int16_t itemId, std::int16_t resourceId) override;
    hostapi::Result setItemColour(std::int16_t panelId, std::int16_t itemId, bool background, std::uint16_t red,
                                  std::uint16_t green, std::uint16_t blue) override;
    hostapi::Result setTabItemText(std::int16_t panelId, std::int16_t itemId, std::int16_t page,
                                   const std::string& text) override;
    hostapi::Result setTabItemIcon(std::int16_t panelId, std::int16_t itemId, std::int16_t page,
                                   std::int16_t iconId) override;
    hostapi::Result selectTabItem(std::int16_t panelId, std::int16_t itemId, std::int16_t page) override;
    hostapi::Result setTabClientSize(std::int16_t panelId, std::int16_t itemId, std::int32_t width,
                                     std::int32_t height) override;
    hostapi::Result deleteTabItem(std::int16_t panelId, std::int16_t itemId, std::int16_t page) override;
    std::int16_t getActiveWindow() override;
    hostapi::Result getMonitorRect(const hostapi::PanelRect& rect, hostapi::PanelRect& monitor) override;

    // ---- hostapi::ListBoxServices (DialogLists.cpp)
    std::int32_t listItemCount(std::int16_t panelId, std::int16_t itemId) override;
    hostapi::Result listInsert(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) override;
    hostapi::Result listDelete(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) override;
    hostapi::Result listSelect(std::int16_t panelId, std::int16_t itemId, std::uint16_t row, bool on) override;
    std::uint16_t listSelected(std::int16_t panelId, std::int16_t itemId, std::uint16_t from) override;
    std::string listCellText(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                             std::uint16_t column) override;
    hostapi::Result setListCellText(std::int16_t panelId, std::int16_t itemId, std::uint16_t row, std::uint16_t column,
                                    const std::string& text) override;
    std::int16_t listCellIcon(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                              std::uint16_t column) override;
    hostapi::Result setListCellIcon(std::int16_t panelId, std::int16_t itemId, std::uint16_t row, std::uint16_t column,
                                    std::int16_t iconId) override;
    hostapi::Result setListItemStyle(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                     std::int16_t style) override;
    std::int16_t listItemStyle(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) override;
    hostapi::Result setListItemColour(std::int16_t panelId, std::int16_t itemId, std::uint16_t row, bool background,
                                      std::uint16_t red, std::uint16_t green, std::uint16_t blue) override;
    hostapi::Result listItemColour(std::int16_t panelId, std::int16_t itemId, std::uint16_t row, bool background,
                                   std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) override;
    hostapi::Result setListItemStatus(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                      std::int32_t flags) override;
    std::int32_t listItemStatus(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) override;
    hostapi::Result setListUserData(std::int16_t panelId, std::int16_t itemId, std::uint16_t row,
                                    std::uint64_t value) override;
    std::uint64_t listUserData(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) override;
    std::int16_t listItemHeight(std::int16_t panelId, std::int16_t itemId) override;
    hostapi::Result setListItemHeight(std::int16_t panelId, std::int16_t itemId, std::int16_t height) override;
    std::int32_t listScroll(std::int16_t panelId, std::int16_t itemId, bool horizontal) override;
    hostapi::Result setListScroll(std::int16_t panelId, std::int16_t itemId, bool horizontal,
                                  std::int32_t position) override;
    hostapi::Result setListTabs(std::int16_t panelId, std::int16_t itemId, const hostapi::ListTabRecord* records,
                                std::int32_t count) override;
    hostapi::Result setListTabFieldItem(std::int16_t panelId, std::int16_t itemId, std::uint16_t column,
                                        std::int16_t fieldItemId) override;
    hostapi::Result enableListDraw(std::int16_t panelId, std::int16_t itemId, bool on) override;
    hostapi::Result redrawListRow(std::int16_t panelId, std::int16_t itemId, std::uint16_t row) override;
    hostapi::Result listHeaderFlags(std::int16_t panelId, std::int16_t itemId, bool& a, bool& b, bool& c) override;
    hostapi::Result setListHeaderFlags(std::int16_t panelId, std::int16_t itemId, bool a, bool b, bool c) override;
    std::int16_t listHeaderHeight(std::int16_t panelId, std::int16_t itemId) override;
    std::int16_t listHeaderItemCount(std::int16_t panelId, std::int16_t itemId) override;
    hostapi::Result setListHeaderItemCount(std::int16_t panelId, std::int16_t itemId, std::int16_t count) override;
    std::string listHeaderItemText(std::int16_t panelId, std::int16_t itemId, std::int16_t header) override;
    hostapi::Result setListHeaderItemText(std::int16_t panelId, std::int16_t itemId, std::int16_t header,
                                          const std::string& text) override;
    std::int32_t listHeaderItemValue(std::int16_t panelId, std::int16_t itemId, std::int16_t header,
                                     std::int32_t what) override;
    hostapi::Result setListHeaderItemValue(std::int16_t panelId, std::int16_t itemId, std::int16_t header,
                                           std::int32_t what, std::int32_t value, std::int32_t extra) override;
    std::int16_t popUpItemCount(std::int16_t panelId, std::int16_t itemId) override;
    hostapi::Result popUpInsert(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                bool separator) override;
    hostapi::Result popUpDelete(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) override;
    std::string popUpText(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) override;
    hostapi::Result setPopUpText(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                 const std::string& text) override;
    std::int16_t popUpIcon(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) override;
    hostapi::Result setPopUpIcon(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                 std::int16_t iconId) override;
    std::uint64_t popUpUserData(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) override;
    hostapi::Result setPopUpUserData(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                     std::uint64_t value) override;
    hostapi::Result setPopUpStatus(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                   std::int16_t status) override;
    hostapi::Result setPopUpStyle(std::int16_t panelId, std::int16_t itemId, std::uint16_t position,
                                  std::int16_t style) override;
    std::uint16_t popUpSelected(std::int16_t panelId, std::int16_t itemId) override;
    hostapi::Result selectPopUp(std::int16_t panelId, std::int16_t itemId, std::uint16_t position) override;
    hostapi::Result setUCKind(std::int16_t panelId, std::int16_t itemId, std::int16_t kind) override;
    hostapi::Result ucInsert(std::int16_t panelId, std::int16_t itemId, std::int32_t position, bool separator) override;
    hostapi::Result ucStatus(std::int16_t panelId, std::int16_t itemId, std::int32_t index, bool disabled) override;
    hostapi::Result ucSelect(std::int16_t panelId, std::int16_t itemId, std::int32_t position) override;
    std::int32_t ucSelected(std::int16_t panelId, std::int16_t itemId) override;
    hostapi::Result setUCButton(std::int16_t panelId, std::int16_t itemId, const std::string* text,
                                const std::int16_t* iconId) override;

    // The state of a list box and of a pop-up (either form) as the manager keeps it.
    struct ListRow {
        std::vector<std::string> texts; // by column from 0
        std::vector<std::int16_t> icons;
        bool selected = false;
        std::int16_t style = 0;
        std::uint16_t textColour[3] = {0, 0, 0};
        std::uint16_t backgroundColour[3] = {65535, 65535, 65535};
        std::int32_t status = 0;
        std::uint64_t userData = 0;
    };
    struct HeaderItem {
        std::string text;
        std::int32_t values[5] = {0, 0, 0, 0, 0}; // size, minimum size, arrow, font, flags
        std::int32_t flagByte = 0;
    };
    struct ListBox {
        std::vector<ListRow> rows;
        std::vector<hostapi::ListTabRecord> tabs;
        std::vector<std::int16_t> tabFieldItems; // by column from 0
        std::int16_t itemHeight = 16;
        std::int32_t hScroll = 0, vScroll = 0;
        bool headerFlags[3] = {false, false, false};
        std::int16_t headerHeight = 20;
        std::vector<HeaderItem> header;
        bool drawing = true;
        std::int32_t rowRedraws = 0;
        bool singleSelection = false; // a list view: at most one row selected
        // Insertions or deletions of single rows at one place, one after another (how a control adds or
        // removes many rows), gathered and applied to rows at once before anything else looks at the
        // list: each one alone moved every row after it. runInserted empty rows go in at row index
        // runAt, or runDeleted rows from runAt come out; never both.
        std::size_t runAt = 0, runInserted = 0, runDeleted = 0;
    };
    struct PopUpEntry {
        std::string text;
        std::int16_t icon = 0;
        std::uint64_t userData = 0;
        std::int16_t status = 0;
        std::int16_t style = 0;
        bool separator = false;
    };
    struct PopUp {
        std::vector<PopUpEntry> entries;
        std::uint16_t selected = 0;
        std::int16_t ucKind = 0;
        std::string buttonText;
        std::int16_t buttonIcon = 0;
    };
    // Null unless the panel has the item as a list box (or a pop-up: a PopUp item or a user item).
    // A pop-up's first items are the lines of its resource text.
    ListBox* listBox(std::int16_t panelId, std::int16_t itemId);
    PopUp* popUp(std::int16_t panelId, std::int16_t itemId);
    // The user's list and pop-up actions (also played from scripts): they change the state as the
    // user would and send the notifications.
    void selectRows(std::int16_t panelId, std::int16_t itemId, const std::vector<std::int32_t>& rows);
    void clickRow(std::int16_t panelId, std::int16_t itemId, std::int32_t code, std::int16_t row, std::int16_t x,
                  std::int16_t y, std::uint32_t modifiers);
    // Drags the rows and drops them at the 1-based target row ("before that row"); the answers of the
    // notifications are kept in dragAnswers().
    void dragRows(std::int16_t panelId, std::int16_t itemId, const std::vector<std::int32_t>& rows,
                  std::int16_t targetRow, std::int16_t x, std::int16_t y);
    struct DragAnswer {
        std::int32_t code = 0;
        std::int32_t answer = 0;
        hostapi::ListDragRecord record;
    };
    const std::vector<DragAnswer>& dragAnswers() const { return dragAnswers_; }
    void pickPopUp(std::int16_t panelId, std::int16_t itemId, std::uint16_t position);

    // ---- The host's own dialogs ----
    // A closed modal dialog of the host (no add-on owns it) with the title, size and items; scripts
    // match it by scriptResourceId. Its id.
    std::int16_t createHostDialog(std::int16_t scriptResourceId, std::string title, std::int32_t width,
                                  std::int32_t height, std::vector<hostapi::DialogItem> items);

    // ---- Test control ----
    // The items of a dialog resource; such a template wins over the add-on's resource.
    void defineDialog(std::int16_t resourceId, std::vector<hostapi::DialogItem> items, std::string title = {});
    bool isOpen(std::int16_t panelId) const;
    bool exists(std::int16_t panelId) const { return panels_.count(panelId) != 0; }
    // Scripts are taken by the dialogs in the order they open (host/README.md); gives the script's
    // number, for scriptTaken.
    std::size_t script(DialogScript script) {
        scripts_.push_back({std::move(script), false});
        return scripts_.size() - 1;
    }
    std::size_t unusedScripts() const;
    bool scriptTaken(std::size_t number) const { return number < scripts_.size() && scripts_[number].second; }
    // Every fault of the scripts played so far, in order.
    const std::vector<ScriptFault>& scriptFaults() const { return faults_; }
    void setMonitorRect(const hostapi::PanelRect& rect) { monitor_ = rect; }
    // Palette actions still waiting when no event loop is set; gives the number played.
    int runPaletteActions();

    // Messages to an open panel (0 when the panel is not open or has no observer; the message is
    // then logged with answer 0). Records live on the caller's stack for the call.
    std::int32_t sendMessage(std::int16_t panelId, std::int32_t code, std::int16_t itemId, std::uint64_t value = 0);
    std::int32_t click(std::int16_t panelId, std::int16_t itemId) { return sendMessage(panelId, 4, itemId); }
    std::int32_t doubleClick(std::int16_t panelId, std::int16_t itemId) { return sendMessage(panelId, 5, itemId); }
    // A click of the user on an item of an open panel: a radio button is chosen (the others of its group
    // go to 0, then Change), a disabled item takes nothing (logged), any other item gets Click.
    void userClick(std::int16_t panelId, std::int16_t itemId);
    // Drag and drop over the panel: the record is handed over as it is and the observer's writes
    // (effect, value, flag) stay in it.
    std::int32_t dragAndDrop(std::int16_t panelId, std::int16_t itemId, hostapi::DragRecord& record);
    std::int32_t listHeader(std::int16_t panelId, std::int16_t itemId, std::int32_t code,
                            hostapi::ListHeaderRecord record);
    std::int32_t resize(std::int16_t panelId, hostapi::ResizeRecord record);
    // A typed character (any UTF-16 unit, not only ASCII); true when the observer let it through.
    bool typeCharacter(std::int16_t panelId, std::int16_t itemId, char16_t character);
    // A user item redraw; the observer draws into a context made from the update record.
    std::int32_t updateUserItem(std::int16_t panelId, std::int16_t itemId, bool withSurface = true);
    // ---- User items (DialogUserItems.cpp). The user's mouse on a user item at an item position: Click,
    // DoubleClick, or MouseMove while the item has it enabled; the observer's answer (0 when nothing
    // was delivered).
    std::int32_t mouseOnUserItem(std::int16_t panelId, std::int16_t itemId, std::int32_t code, std::int16_t x,
                                 std::int16_t y, std::uint32_t buttons, std::uint32_t modifiers);
    // A wheel gesture while WheelTrack is enabled: entered, one tracked per step, exited; false when the
    // item has it not enabled.
    bool wheelOnUserItem(std::int16_t panelId, std::int16_t itemId, std::int16_t x, std::int16_t y, std::int16_t xTrack,
                         std::int16_t yTrack, std::int32_t steps, std::uint32_t modifiers);
    // A drag within a user item while ItemDragDrop is enabled: start requested (a 0 answer ends it),
    // started, entered at the start, moved per step, dropped at the end, ended. Each phase's answer and
    // record (as the observer left it) are kept in userDragAnswers(); false when nothing started.
    bool dragOnUserItem(std::int16_t panelId, std::int16_t itemId, std::int16_t fromX, std::int16_t fromY,
                        std::int16_t toX, std::int16_t toY, std::int32_t steps);
    struct UserDragAnswer {
        std::int32_t answer = 0;
        hostapi::DragRecord record;
    };
    const std::vector<UserDragAnswer>& userDragAnswers() const { return userDragAnswers_; }
    hostapi::Result enableMessage(std::int16_t panelId, std::int16_t itemId, std::int32_t code,
                                  std::int32_t value) override;
    hostapi::Result redrawUserItem(std::int16_t panelId, std::int16_t itemId, std::int32_t mode) override;

    // Plays one action on an open panel now (palettes and tests).
    void play(std::int16_t panelId, const DialogAction& action);

    const std::vector<DeliveredMessage>& messages() const { return messages_; }
    const std::vector<DialogRecord>& records() const { return records_; }
    // The last panel made from the resource id (0 none).
    std::int16_t lastPanelOf(std::int16_t resourceId) const;
    const hostapi::DialogItem* item(std::int16_t panelId, std::int16_t itemId) const;
    // The item's help text from the panel's DLGH list; empty when it has none.
    std::string helpText(std::int16_t panelId, std::int16_t itemId) const;

    // Progress window (the 'IPWD' family of requests; host/README.md).
    hostapi::Result progressRequest(std::uint32_t code, void* p1, void* p2);
    void cancelProgressAfter(std::int32_t steps) { cancelAfter_ = steps; }
    const std::vector<ProgressRecord>& progress() const { return progress_; }
    bool progressOpen() const { return progressOpen_; }

    // A picture of the panel (frame, title, items with their texts clipped to them, the selected tab
    // page) as PNG; false when the panel is unknown or the file cannot be written. snapshotDrawing gives
    // the drawing itself (null for an unknown panel).
    bool snapshot(std::int16_t panelId, const std::string& path) const;
    std::shared_ptr<DrawRecord> snapshotDrawing(std::int16_t panelId) const;
    // The last drawing the add-on made into a user item (the host looks it up in its drawing area); a
    // snapshot shows it in the item. Unset or null: the item is drawn as a frame with its text.
    std::function<std::shared_ptr<DrawRecord>(std::int16_t panelId, std::int16_t itemId)> userItemDrawing;
    // Called at every dialog's open and close with its record (the runner writes snapshots there).
    std::function<void(const DialogRecord&)> onRecord;

    // Host hooks: who owns a resource module, the one scheduler of deliveries, the call log, and the
    // event loop for palette actions. Unset, calls run directly and nothing is logged.
    using Scheduler = std::function<hostapi::Result(const void* owner, const char* kind,
                                                    const std::function<hostapi::Result()>& body)>;
    std::function<const void*(const hostapi::ResourceModule*)> ownerOf;
    Scheduler scheduler;
    std::function<void(const void* owner, const std::string& service, const std::string& args, hostapi::Result)> logger;
    // Whether the logger keeps what it is given now (unset: always); log lines are made only then.
    std::function<bool()> logging;
    bool logs() const { return logger && (!logging || logging()); }
    std::function<void(const void* owner, const std::string& description, std::function<void()> run)> poster;
    // Plays the host's steps of a script (RunTasks, SettingsIdle, EditDefault); false refuses the step.
    std::function<bool(const DialogAction&)> hostStep;

    void reset();

    // ---- Tree views, mouse state and radio groups: the calls of hostapi::DialogItemServices, which
    // DialogItemArea hands to the manager (DialogItems.cpp)
    std::int32_t insertTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t parent, std::int32_t position);
    hostapi::Result deleteTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem);
    std::int32_t getTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem, std::int32_t relation);
    std::int32_t getTreeItemCount(std::int16_t panelId, std::int16_t itemId);
    std::int32_t getSelectedTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t from);
    std::int32_t getTreeSelectionCount(std::int16_t panelId, std::int16_t itemId);
    hostapi::Result getTreeSelection(std::int16_t panelId, std::int16_t itemId, std::vector<std::int32_t>& items);
    hostapi::Result selectTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem, bool select);
    hostapi::Result getTreeItemText(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                    std::string& text);
    hostapi::Result setTreeItemText(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                    const std::string& text);
    hostapi::Result getTreeItemColour(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                      std::uint16_t rgb[3]);
    hostapi::Result setTreeItemColour(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                      const std::uint16_t rgb[3]);
    std::int16_t getTreeItemStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem);
    hostapi::Result setTreeItemStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                     std::int16_t style);
    hostapi::Result setTreeItemIcon(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem, std::int16_t slot,
                                    std::int16_t iconId);
    std::uint64_t getTreeItemUserData(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem);
    hostapi::Result setTreeItemUserData(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                        std::uint64_t data);
    bool isTreeItemExpanded(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem);
    hostapi::Result expandTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem, bool expand);
    hostapi::Result enableTreeDraw(std::int16_t panelId, std::int16_t itemId, bool enable);
    hostapi::Result redrawTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem);
    hostapi::Result getMousePosition(std::int16_t panelId, hostapi::MouseState& state);
    std::int16_t getCheckedRadio(std::int16_t panelId, std::int16_t group);
    hostapi::Result makeRollDown(std::int16_t panelId, std::int16_t itemId);
    hostapi::Result setRollDownStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t style);
    hostapi::Result setRollDownIconFieldWidth(std::int16_t panelId, std::int16_t itemId, std::int16_t width);

    // One item of a tree view as the manager keeps it.
    struct TreeItem {
        std::int32_t id = 0;
        std::int32_t parent = 0; // 0: top level
        std::vector<std::int32_t> children;
        std::string text;
        std::uint16_t colour[3] = {0, 0, 0};
        std::int16_t style = 0;
        std::int16_t icon = 0;
        std::uint64_t userData = 0;
        bool expanded = false;
        bool selected = false;
        // Kept by the manager for its walks: the item's place in the host order (while the tree's
        // order is known) and, as a hint, its place among its siblings.
        mutable std::size_t place = 0, siblingPlace = 0;
    };
    // The items of a tree view by id, in id order (ids only grow), each found through a table from id
    // to place: every host call on a tree item looks its item up.
    class TreeItems {
    public:
        template <class Item> class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = TreeItem;
            using difference_type = std::ptrdiff_t;
            using pointer = Item*;
            using reference = Item&;
            Iterator(Item* at, Item* end) : at_(at), end_(end) { skip(); }
            Item& operator*() const { return *at_; }
            Item* operator->() const { return at_; }
            Iterator& operator++() {
                ++at_;
                skip();
                return *this;
            }
            bool operator==(const Iterator& other) const { return at_ == other.at_; }

        private:
            void skip() {
                while (at_ != end_ && at_->id == 0)
                    ++at_;
            }
            Item *at_, *end_;
        };
        using iterator = Iterator<TreeItem>;
        using const_iterator = Iterator<const TreeItem>;

        TreeItem* find(std::int32_t id) {
            const std::size_t at = placeOf(id);
            return at == npos ? nullptr : &items_[at];
        }
        const TreeItem* find(std::int32_t id) const { return const_cast<TreeItems*>(this)->find(id); }
        // Throws std::out_of_range for an id the tree does not hold.
        TreeItem& at(std::int32_t id);
        const TreeItem& at(std::int32_t id) const { return const_cast<TreeItems*>(this)->at(id); }
        std::size_t count(std::int32_t id) const { return find(id) ? 1 : 0; }
        std::size_t size() const { return live_; }
        bool empty() const { return live_ == 0; }
        // Adds an item whose id is above the id of every item added before.
        TreeItem& add(TreeItem item);
        void erase(std::int32_t id);
        void clear();
        iterator begin() { return {items_.data(), items_.data() + items_.size()}; }
        iterator end() { return {items_.data() + items_.size(), items_.data() + items_.size()}; }
        const_iterator begin() const { return {items_.data(), items_.data() + items_.size()}; }
        const_iterator end() const { return {items_.data() + items_.size(), items_.data() + items_.size()}; }

    private:
        static constexpr std::size_t npos = std::size_t(-1);
        std::size_t placeOf(std::int32_t id) const {
            if (id < base_ || std::size_t(id - base_) >= places_.size())
                return npos;
            const std::int32_t at = places_[std::size_t(id - base_)];
            return at < 0 ? npos : std::size_t(at);
        }
        std::vector<TreeItem> items_;      // an erased item keeps its slot, with id 0, until the next compaction
        std::vector<std::int32_t> places_; // the place in items_ of the id base_ + i; -1: none
        std::int32_t base_ = 0;
        std::size_t live_ = 0;
    };
    struct TreeView {
        TreeItems items;
        std::vector<std::int32_t> top; // top-level items in order
        std::int32_t nextId = 1;
        bool drawing = true;
        std::int32_t redraws = 0;
        std::int32_t insertLimit = -1; // tests: refuse inserts once the count reaches it (-1 never)
        // The host order (each item keeps its place in it), and the places of the selected items; made
        // on first use after an insert, a delete or a change of the selection (DialogItems.cpp).
        mutable std::vector<std::int32_t> order;
        mutable std::set<std::size_t> selectedPlaces;
        mutable bool orderKnown = false, selectionKnown = false;
    };
    // The tree of a tree view item (null when the item is no tree view).
    TreeView* tree(std::int16_t panelId, std::int16_t itemId);
    // The 'SUCC' request: the user control shows the project's attributes of the list type.
    hostapi::Result registerUserControl(const hostapi::UserControlRecord* record);
    // The modifier keys the system reports (the host sets it to the system's key state), and the
    // count of the project's attributes of a type (the host sets it to its attribute table).
    std::function<std::int32_t()> modifierState;
    std::function<std::int32_t(std::uint8_t type)> attributeCount;

    // Notifications one played action may cause before its dialog is aborted as looping; the character
    // notifications of one typed text count as one.
    static constexpr int NotificationLimit = 10000;

private:
    // The list box as listBox finds it, with a run of row edits perhaps not yet applied.
    ListBox* listState(std::int16_t panelId, std::int16_t itemId);
    struct Panel {
        std::int16_t id = 0;
        std::int32_t kind = hostapi::dgpanel::Modeless;
        std::int16_t resourceId = 0;
        const void* owner = nullptr;
        const hostapi::ResourceModule* module = nullptr; // where its resources (and icons) come from
        hostapi::PanelObserver* observer = nullptr;
        std::string title;
        std::vector<hostapi::DialogItem> items;
        std::vector<std::string> helpTexts; // DLGH, by item id from 1
        bool open = false;
        bool visible = false;
        std::int32_t x = 100, y = 100; // client position
        std::int32_t width = 0, height = 0, minWidth = 0, minHeight = 0;
        // Resources carry no grow type: a panel grows both ways until it sets one (0 none, 1 horizontal,
        // 2 vertical, 3 both).
        std::int32_t growType = 3, fixPoint = 0, lastFixPoint = 0;
        bool hasGuid = false;
        hostapi::Guid guid;
        std::int16_t focus = -1;
        std::int32_t redraws = 0;
        std::vector<std::int32_t> hotKeys; // key id = index + 1
        bool hotKeysEnabled = true;
        bool dragAndDrop = false;
        std::int16_t parent = 0, tabItem = 0, pageNumber = 0;
        std::deque<DialogAction> script;
        std::deque<std::int16_t> closeRequests;
        int notifications = 0; // of the action playing (or of the opening)
        int played = 0;        // scripted actions played
        bool scriptFailed = false;
        bool ended = false, accepted = false, aborted = false;
        std::string endNote;
        // An open group of item moves: (item, dx, dy, dWidth, dHeight) in call order, applied at its end.
        bool moveGroup = false;
        std::vector<std::array<std::int32_t, 5>> pendingMoves;
    };

    Panel* find(std::int16_t panelId);
    const Panel* find(std::int16_t panelId) const;
    // Moves and grows an item; a tab control's pages grow with it, as they fill its page area.
    void moveGrow(hostapi::DialogItem& item, std::int32_t dx, std::int32_t dy, std::int32_t dWidth,
                  std::int32_t dHeight);
    hostapi::DialogItem* findItem(std::int16_t panelId, std::int16_t itemId);
    // The panel holding an item of a dialog: the dialog itself, else its tab pages in page order.
    Panel* panelOfItem(std::int16_t dialogId, std::int16_t itemId);
    // The same for an action: the first of them whose item of that id can take it and is shown (a palette
    // and its pages may share item ids, and a person reaches only a shown item), else the first whose item
    // can take it, else panelOfItem's. An item of a tab page is shown only while its page is selected.
    Panel* panelOfItem(std::int16_t dialogId, std::int16_t itemId, DialogAction::Kind kind);
    // A dialog, or a tab page that is the selected page (the first when none is) of a shown tab control
    // on a shown panel.
    bool pageShown(std::int16_t panelId);
    bool loadTemplate(const hostapi::ResourceModule* module, std::int16_t resourceId, Panel& panel);
    std::int16_t newId();
    // counted false: the notification belongs to a typed text that is already counted.
    std::int32_t deliver(std::int16_t panelId, std::int32_t code, std::int16_t itemId, std::uint64_t value,
                         bool counted = true);
    bool deliverCharacter(std::int16_t panelId, std::int16_t itemId, char16_t character, bool counted);
    // What keeps the action from being played on the panel ("" when nothing does).
    std::string actionFault(std::int16_t panelId, const DialogAction& action);
    void fault(const Panel& panel, const std::string& text);
    void log(const void* owner, const std::string& service, const std::string& args, hostapi::Result answer) const;
    void record(const Panel& panel, bool atOpen);
    void takeScript(Panel& panel);
    void runModal(std::int16_t panelId);
    void closePanelNow(std::int16_t panelId);
    void raiseFront(std::int16_t panelId);
    void typeText(std::int16_t dialogId, const DialogAction& action);
    // Tree views, check boxes, radio buttons and user controls (DialogItems.cpp).
    void playItemAction(std::int16_t panelId, const DialogAction& action);
    std::int32_t treeDrag(std::int16_t panelId, std::int16_t itemId, std::int32_t code, hostapi::TreeDragRecord& r);
    // The host order of the tree's items (made when the tree changed) and the selected ones in it.
    static const std::vector<std::int32_t>& treeOrder(const TreeView& tree);
    static const std::set<std::size_t>& selectedPlaces(const TreeView& tree);
    std::map<std::pair<std::int16_t, std::int16_t>, TreeView> trees_;
    // The tree found last: a control's walk asks for the same tree at every step (the map's entries
    // stay in place until the reset clears them).
    std::pair<std::int16_t, std::int16_t> lastTreeKey_{0, 0};
    TreeView* lastTree_ = nullptr;
    std::int32_t heldModifiers_ = 0;
    // Real edits: a value kept within the item's limits; typed text read as a number.
    static double realEditValue(const hostapi::DialogItem& item, double value);
    static void realEditTyped(hostapi::DialogItem& item, const std::string& text);
    // Integer edits: a 32-bit whole number kept within the item's limits; typed text read as one.
    static double intEditValue(const hostapi::DialogItem& item, double value);
    static void intEditTyped(hostapi::DialogItem& item, const std::string& text);

    std::map<std::int16_t, hostapi::DialogTemplate> templates_;
    std::map<std::int16_t, std::unique_ptr<Panel>> panels_;
    std::int16_t nextPanelId_ = 0;
    std::vector<DeliveredMessage> messages_;
    std::vector<DialogRecord> records_;
    std::vector<std::pair<DialogScript, bool>> scripts_; // script, taken
    std::vector<ScriptFault> faults_;
    std::deque<std::pair<std::int16_t, DialogAction>> paletteActions_;
    std::vector<std::int16_t> zOrder_; // back to front
    std::map<hostapi::Guid, std::pair<std::int32_t, std::int32_t>> places_;
    hostapi::PanelRect monitor_{0, 0, 1920, 1080};
    bool progressOpen_ = false;
    std::int32_t cancelAfter_ = -1;
    std::int32_t progressSteps_ = 0;
    std::vector<ProgressRecord> progress_;
    std::map<std::pair<std::int16_t, std::int16_t>, ListBox> lists_;
    std::map<std::pair<std::int16_t, std::int16_t>, PopUp> popUps_;
    std::vector<DragAnswer> dragAnswers_;
    void playListAction(std::int16_t panelId, const DialogAction& action);
    void playUserItemAction(std::int16_t panelId, const DialogAction& action);
    // Redraws asked for while a delivery is under way, delivered once it has returned.
    void flushUserItemUpdates();
    bool messageEnabled(std::int16_t panelId, std::int16_t itemId, std::int32_t code);
    std::vector<UserDragAnswer> userDragAnswers_;
    std::vector<std::pair<std::int16_t, std::int16_t>> pendingUpdates_;
    int deliveryDepth_ = 0;
    bool flushing_ = false;
};

} // namespace standin
