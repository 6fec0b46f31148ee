#pragma once
// Pages of the host's element tool settings dialogs: an add-on registers a page for a tool (element type
// and variation) and installs a handler whose callbacks make and drop the page each time the user opens
// the tool's settings dialog. The create callback gets the host's tab control to put the page on and the
// dialog's tool-settings data: the working copy of the tool's default element, its memo and the add-on's
// data block, with an observer for the dialog's notices. Both requests are of the Interface family.
#include "hostapi/Codes.h"
#include "hostapi/ElementRoles.h"
#include "hostapi/Elements.h"

#include <cstdint>

namespace hostapi {

namespace code {
constexpr std::uint32_t RegisterSettingsPanel = fourCC("RGSP"); // p1 const SettingsPanelRecord*
constexpr std::uint32_t InstallPanelHandler = fourCC("IPHD");   // p1 const PanelHandlerRecord*
} // namespace code

// A page of an element tool's settings dialog.
struct SettingsPanelRecord {
    std::int32_t kind = 1; // 1: a page of an element tool's settings dialog
    std::int16_t elementType = 0;
    std::uint32_t variation = 0; // 0 matches every variation of the type
    std::int32_t reserved = 0;
    std::int32_t refNumber = 0; // the add-on's number of the page, handed to its callbacks
    std::int16_t iconId = 0;
    std::int16_t titleListId = 0; // string list whose first text is the page's title
    std::int16_t pageResourceId = 0;
    std::int32_t flag = 1;
    std::int32_t growBits = 0; // 1 horizontally, 2 vertically
};

// The dialog's notices to a page.
class ToolSettingsObserver {
public:
    virtual ~ToolSettingsObserver() = default;
    virtual void pageOpened() = 0;
    // OK (accepted) or Cancel was asked for; allow comes in true, and false keeps the dialog open.
    virtual void closeRequested(bool accepted, bool& allow) = 0;
    virtual void idle() = 0;
    // The default element changed (flags: record, memo).
    virtual void elementChanged(std::uint8_t recordChanged, std::uint8_t memoChanged) = 0;
};

// The working copy of the tool's default that one page reads and writes while the dialog is open.
class ToolSettingsData {
public:
    virtual ~ToolSettingsData() = default;
    // The add-on's data block of the default (err::NoError with an empty block when it has none).
    virtual Result getUserData(UserData& data) = 0;
    virtual Result setUserData(const UserData& data) = 0;
    // The default element's record (and memo, in new handles of the host's memory, when asked).
    virtual Result getDefaultElement(ElementRecord& record, ElementMemo* memo) = 0;
    // Every field of the record, and the memo when given, becomes the default's; each set sends the
    // element-changed notice.
    virtual Result setDefaultElement(const ElementRecord& record, const ElementMemo* memo) = 0;
    virtual Result attachObserver(ToolSettingsObserver* observer) = 0;
    virtual Result detachObserver(ToolSettingsObserver* observer) = 0;
};

// Where a page goes: page pageNumber (from 1) of the tab item of the host's dialog.
struct SettingsTabControl {
    std::int16_t panelId = 0;
    std::int16_t tabItemId = 0;
    std::int16_t pageNumber = 0;
};

// The create callback answers 0 with the page's panel id in pageId; the destroy callback drops it.
using CreateSettingsPageProc = Result (*)(std::int32_t refNumber, const SettingsTabControl& tab, ToolSettingsData* data,
                                          std::int16_t* pageId);
using DestroySettingsPageProc = Result (*)(std::int32_t refNumber);

struct PanelHandlerRecord {
    std::int32_t refNumber = 0;
    CreateSettingsPageProc create = nullptr;
    DestroySettingsPageProc destroy = nullptr;
};

} // namespace hostapi
