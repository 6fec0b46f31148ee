#include "interface/ElementSettingsPanel.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/System.h"
#include "elements/Element.h"
#include "elements/ElementMemoStore.h"
#include "interface/DialogAreas.h"
#include "interface/InterfaceEvent.h"
#include "interface/ItemReceiver.h"
#include "model/ElementAreas.h"
#include "model/ElementLink.h"
#include "model/Project.h"

namespace kestrova {

namespace {

// Runs body; an exception is reported by the add-on and gives false.
template <class Body> bool guarded(Body&& body) {
    try {
        return body();
    } catch (...) {
        if (Addon* addon = Host::instance().addon)
            addon->handleException();
        return false;
    }
}

ElementSettingsPanel* panelOf(std::int32_t number) {
    return dynamic_cast<ElementSettingsPanel*>(InterfacePanel::findByNumber(number));
}

} // namespace

// Forwards the notices of the tab page and of the tool-settings data to the panel of its number.
class ElementSettingsPanel::Observer : public InterfacePanelObserver, public hostapi::ToolSettingsObserver {
public:
    using InterfacePanelObserver::InterfacePanelObserver;

    void pageOpened() override {
        notice([](ElementSettingsPanel& panel) { panel.onOpened(); });
    }
    void closeRequested(bool accepted, bool& allow) override {
        notice([&](ElementSettingsPanel& panel) {
            ItemReceiver receiver(1);
            ActionEvent event(0, ControlLink(accepted ? 1 : 2, &panel), 0, &receiver);
            accepted ? panel.onAccept(event) : panel.onCancel(event);
            allow = receiver.value != 0;
        });
    }
    void idle() override {
        notice([](ElementSettingsPanel& panel) { panel.onIdle(); });
    }
    void elementChanged(std::uint8_t recordChanged, std::uint8_t memoChanged) override {
        if (ElementSettingsPanel* panel = panelOf(panelNumber))
            guarded([&] {
                panel->onElementChanged(recordChanged, memoChanged);
                return true;
            });
    }

private:
    template <class F> void notice(F&& f) {
        Host::instance().addon ? Host::instance().addon->resetHostCaches() : Host::instance().resetCaches();
        if (ElementSettingsPanel* panel = panelOf(panelNumber))
            guarded([&] {
                f(*panel);
                return true;
            });
    }
};

ElementSettingsPanel::ElementSettingsPanel(std::int16_t elementType, std::uint32_t variation,
                                           std::int16_t pageResourceId, std::int16_t iconId, std::int16_t titleListId,
                                           bool growHorizontally, bool growVertically)
    : SettingsPanel(pageResourceId, titleListId), elementType_(elementType), variation_(variation), iconId_(iconId),
      growHorizontally_(growHorizontally), growVertically_(growVertically) {}

ElementSettingsPanel::~ElementSettingsPanel() {
    if (page_)
        dropPage();
}

bool ElementSettingsPanel::registerInterface() {
    hostapi::SettingsPanelRecord record;
    record.kind = 1;
    record.elementType = elementType_;
    record.variation = variation_;
    record.reserved = 0;
    record.refNumber = getPanelNumber();
    record.iconId = iconId_;
    record.titleListId = getTitleListId();
    record.pageResourceId = getResourceId();
    record.flag = 1;
    record.growBits = (growHorizontally_ ? 1 : 0) | (growVertically_ ? 2 : 0);
    registered_ = host::interfaceFunction(hostapi::code::RegisterSettingsPanel, &record) == hostapi::err::NoError;
    return registered_ || optional_;
}

bool ElementSettingsPanel::initialize() {
    if (!registered_)
        return true;
    return guarded([&] {
        hostapi::PanelHandlerRecord record;
        record.refNumber = getPanelNumber();
        record.create = &ElementSettingsPanel::createPage;
        record.destroy = &ElementSettingsPanel::destroyPage;
        handlerInstalled_ =
            host::interfaceFunction(hostapi::code::InstallPanelHandler, &record) == hostapi::err::NoError;
        return handlerInstalled_;
    });
}

bool ElementSettingsPanel::handleEvent(Event& event) {
    if (dynamic_cast<ActionEvent*>(&event) || dynamic_cast<KeyEvent*>(&event) || dynamic_cast<FocusEvent*>(&event))
        if (Addon* addon = Host::instance().addon)
            addon->resetHostCaches();
    return InterfacePanel::handleEvent(event);
}

std::int16_t ElementSettingsPanel::getPanelId() const {
    return page_ ? page_->pageId : 0;
}

ScreenPoint ElementSettingsPanel::getSize(std::int32_t sizeKind) const {
    return page_ ? InterfacePanel::getSize(sizeKind) : ScreenPoint(0, 0);
}

void ElementSettingsPanel::enableDragAndDrop() {
    if (page_)
        InterfacePanel::enableDragAndDrop();
}

hostapi::Result ElementSettingsPanel::createPage(std::int32_t panelNumber, const hostapi::SettingsTabControl& tab,
                                                 hostapi::ToolSettingsData* data, std::int16_t* pageId) {
    ElementSettingsPanel* panel = panelOf(panelNumber);
    if (!panel)
        return 0;
    bool made = false;
    try {
        panel->makePage(tab, data, pageId);
        made = panel->hasOpenPage();
    } catch (...) {
        if (Addon* addon = Host::instance().addon)
            addon->handleException();
        return 0;
    }
    return made ? hostapi::Result(0) : hostapi::Result(0x81060001);
}

hostapi::Result ElementSettingsPanel::destroyPage(std::int32_t panelNumber) {
    if (ElementSettingsPanel* panel = panelOf(panelNumber))
        guarded([&] {
            panel->dropPage();
            return true;
        });
    return 0;
}

void ElementSettingsPanel::makePage(const hostapi::SettingsTabControl& tab, hostapi::ToolSettingsData* data,
                                    std::int16_t* pageId) {
    if (page_)
        dropPage();
    hostapi::DialogServices* dialogs = host::dialogs();
    std::int16_t id = 0;
    if (!dialogs || !data ||
        dialogs->createTabPage(Host::instance().resourceModule, tab.panelId, tab.tabItemId, tab.pageNumber,
                               getResourceId(), id) != hostapi::err::NoError)
        return;
    page_ = std::make_unique<Panel>();
    page_->data = data;
    page_->pageId = id;
    panelId = id;
    if (pageId)
        *pageId = id;
    onOpen();
    attachObservers();
    observer_ = std::make_unique<Observer>(getPanelNumber());
    dialogs->attachObserver(id, observer_.get());
    data->attachObserver(observer_.get());
    page_->open = true;
}

void ElementSettingsPanel::dropPage() {
    if (!page_)
        return;
    page_->open = false;
    hostapi::DialogServices* dialogs = host::dialogs();
    if (observer_) {
        if (dialogs)
            dialogs->detachObserver(page_->pageId);
        if (page_->data)
            page_->data->detachObserver(observer_.get());
    }
    onClosed();
    detach();
    if (dialogs)
        dialogs->destroyDialog(page_->pageId);
    observer_.reset();
    page_.reset();
    panelId = 0;
}

std::unique_ptr<MemoryBlock> ElementSettingsPanel::getUserData() const {
    hostapi::UserData data;
    if (!page_ || !page_->data || page_->data->getUserData(data) != hostapi::err::NoError || data.data.empty())
        return std::make_unique<MemoryBlock>();
    return std::make_unique<MemoryBlock>(data.data.data(), int(data.data.size()));
}

bool ElementSettingsPanel::setUserData(const MemoryBlock& block) {
    if (!page_ || !page_->data)
        return false;
    hostapi::UserData data;
    data.dataVersion = 0;
    data.platformSign = System::getPlatformSign();
    data.flags = 12;
    const char* bytes = block.getData();
    if (bytes)
        data.data.assign(bytes, bytes + block.getSize());
    return page_->data->setUserData(data) == hostapi::err::NoError;
}

std::unique_ptr<Element> ElementSettingsPanel::getElement(bool withMemo) const {
    if (!page_ || !page_->data)
        return nullptr;
    hostapi::ElementRecord record;
    auto memo = std::make_unique<hostapi::ElementMemo>();
    if (page_->data->getDefaultElement(record, withMemo ? memo.get() : nullptr) != hostapi::err::NoError)
        return nullptr;
    Project* project = Host::instance().getProject();
    const ElementLink link(element_id(std::uint8_t(elementType_)), std::int32_t(variation_),
                           project ? project->getPlan() : nullptr);
    if (!withMemo)
        return std::unique_ptr<Element>(link.createElement(record, nullptr));
    ElementMemoStore store(memo.release());
    return std::unique_ptr<Element>(link.createElement(record, &store));
}

bool ElementSettingsPanel::setElement(const Element& element, bool withMemo) {
    if (!page_ || !page_->data)
        return false;
    std::unique_ptr<hostapi::ElementRecord> record(element.makeHostRecord());
    if (!record)
        return false;
    std::uint64_t mask = 0;
    std::unique_ptr<hostapi::ElementMemo> memo(withMemo ? element.makeMemoRecord(mask) : nullptr);
    const bool stored = page_->data->setDefaultElement(*record, memo.get()) == hostapi::err::NoError;
    if (memo)
        if (hostapi::ElementServices* services = host::elements())
            services->disposeMemo(*memo);
    return stored;
}

} // namespace kestrova
