#pragma once
// ElementSettingsPanel: an add-on's page in the host's settings dialog of an element tool (type and
// variation; variation 0 serves every variation). The panel registers the page in the add-on's
// register-interface pass and installs the host's page handler in the initialise pass; the host then makes
// the page (a tab page of the panel's resource) each time the user opens the tool's settings, and drops
// it when the dialog closes. While the page exists the panel reads and writes the tool's default element
// and the add-on's data block of it through the dialog's tool-settings data; the panel and its settings
// outlive the pages, the controls do not. Exceptions never reach the host: the add-on reports them.
#include "interface/InterfacePanel.h"
#include "interface/SettingsPanel.h"

#include "Src/Environment/Subscriber.h"
#include "hostapi/ToolSettings.h"

#include <cstdint>
#include <memory>

namespace kestrova {

class Element;
class MemoryBlock;

class ElementSettingsPanel : public SettingsPanel, public virtual Subscriber {
public:
    // The host page while it exists: the tool-settings data, the tab page's id and the open flag.
    struct Panel {
        hostapi::ToolSettingsData* data = nullptr;
        std::int16_t pageId = 0;
        bool open = false;
    };

    ElementSettingsPanel(std::int16_t elementType, std::uint32_t variation, std::int16_t pageResourceId,
                         std::int16_t iconId, std::int16_t titleListId, bool growHorizontally, bool growVertically);
    ~ElementSettingsPanel() override;

    void getEventTypes(EventTypeList&) override {}
    // The page's registration; true when the host took it, or when the page is optional.
    bool registerInterface() override;
    // The page handler, only for a registered page; false when the host refused it or it threw.
    bool initialize() override;
    // Action, key and focus events first drop the host caches (the user may have changed the project).
    bool handleEvent(Event& event) override;

    // The tab page's host id; 0 while there is no page.
    std::int16_t getPanelId() const override;
    std::int16_t getHostPanel() const override { return getPanelId(); }
    // The tab page's size; (0, 0) without a page.
    ScreenPoint getSize(std::int32_t sizeKind) const override;
    void enableDragAndDrop() override;
    void close() override {}
    // The idle notice of the dialog; the element-changed notice with its two flag bytes.
    virtual void onIdle() {}
    virtual void onElementChanged(std::uint8_t, std::uint8_t) {}

    bool hasOpenPage() const { return page_ && page_->open; }
    // The add-on's data block of the tool's default; an empty block without a page.
    std::unique_ptr<MemoryBlock> getUserData() const;
    // The block becomes the add-on's data of the tool's default (version 0, this platform, flags 12);
    // true when the host took it, false without a page.
    bool setUserData(const MemoryBlock& block);
    // The tool's default element (with its memo when asked); null without a page.
    std::unique_ptr<Element> getElement(bool withMemo) const;
    // Every field of the element, and its memo when asked, becomes the tool's default; false without a
    // page, for an element without a host record and when the host refused it.
    bool setElement(const Element& element, bool withMemo);

    std::int16_t getElementType() const { return elementType_; }
    std::uint32_t getVariation() const { return variation_; }
    std::int16_t getIconId() const { return iconId_; }
    bool isRegistered() const { return registered_; }
    void setOptional(bool optional) { optional_ = optional; }

    // The host's callbacks (public for the handler record); 0 on success.
    static hostapi::Result createPage(std::int32_t panelNumber, const hostapi::SettingsTabControl& tab,
                                      hostapi::ToolSettingsData* data, std::int16_t* pageId);
    static hostapi::Result destroyPage(std::int32_t panelNumber);

private:
    class Observer;
    void makePage(const hostapi::SettingsTabControl& tab, hostapi::ToolSettingsData* data, std::int16_t* pageId);
    void dropPage();

    std::int16_t elementType_;
    std::uint32_t variation_;
    std::int16_t iconId_;
    bool growHorizontally_, growVertically_;
    bool optional_ = false;
    bool registered_ = false;
    bool handlerInstalled_ = false;
    std::unique_ptr<Panel> page_;
    std::unique_ptr<Observer> observer_;
};

} // namespace kestrova
