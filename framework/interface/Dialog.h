#pragma once
// Dialog: the panel of a top-level host window loaded from a dialog resource of the add-on: a modal
// dialog, which open runs to completion and answers accepted (1) or cancelled (2), or a palette, which
// stays open and may keep its place under a palette Guid. Its DialogObserver drives the framework's
// side: opening (size, position, controls of the dialog and its tab pages, the opened event), the
// close request (accept or cancel hooks, which may veto) and closing (the closed hooks, detaching).
#include <cstdint>
#include <memory>

#include "Src/Environment/Guid.h"
#include "interface/InterfacePanel.h"

namespace kestrova {

class Dialog : public InterfacePanel {
public:
    Dialog(std::int16_t resourceId, bool modal, bool applySize = true, bool restorePosition = false);
    ~Dialog() override;

    // 1 accepted, 2 cancelled (modal); 0 for palettes, an open dialog, or no host dialog.
    std::int16_t open(bool activate = true);
    ScreenPoint getPosition(std::int32_t positionKind) const override;
    void close() override;
    bool handleEvent(Event& event) override;
    void detach() override;
    std::int16_t getHostPanel() const override { return hostDialog; }
    bool attachObservers() override;
    // A palette closes; a modal dialog asks the host to close it (accept or cancel).
    virtual void requestClose(bool accept);

    void setPosition(const ScreenPoint& position);
    String getTitle() const;
    void setTitle(const String& title);
    bool isVisible() const;
    void hide();
    void bringToFront();
    void setGrowType(std::int32_t growType);
    std::int16_t registerHotKey(std::int32_t key, std::int32_t modifier1 = 0, std::int32_t modifier2 = 0,
                                std::int32_t modifier3 = 0);
    void enableHotKeys(bool enable);
    void setPaletteGuid(const Guid& guid) { paletteGuid = guid; }
    bool isModal() const { return modal; }
    bool getRestorePosition() const { return restorePosition; }

private:
    friend class DialogObserver;
    void endPalette(); // ends a palette's event processing and drops its host dialog

    Guid paletteGuid;
    bool modal;
    bool restorePosition;
    std::int16_t hostDialog = 0;
    std::shared_ptr<InterfacePanelObserver> retired; // the observer of the last opening
};

class DialogObserver : public InterfacePanelObserver {
public:
    using InterfacePanelObserver::InterfacePanelObserver;

protected:
    std::int32_t panelOpened(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    std::int32_t panelCloseRequested(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    void panelClosed(InterfacePanel& panel) override;
};

} // namespace kestrova
