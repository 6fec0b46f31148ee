#include "interface/Dialog.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "interface/Controls.h"
#include "interface/DialogAreas.h"
#include "interface/ItemReceiver.h"
#include "interface/TabControl.h"

namespace kestrova {

Dialog::Dialog(std::int16_t resource, bool isModal, bool apply, bool restore)
    : InterfacePanel(resource, apply), modal(isModal), restorePosition(restore) {}

Dialog::~Dialog() {
    close();
    if (hostDialog != 0)
        if (hostapi::DialogServices* d = dialogServices())
            d->destroyDialog(hostDialog);
    hostDialog = 0;
}

std::int16_t Dialog::open(bool activate) {
    hostapi::DialogServices* d = dialogServices();
    if (!d)
        return 0;
    bool created = false;
    if (!isOpen()) {
        if (hostDialog != 0)
            d->destroyDialog(hostDialog);
        hostDialog = 0;
        std::int16_t id = 0;
        const hostapi::Guid* guid = !modal && !paletteGuid.isNull() ? &paletteGuid.getRecord() : nullptr;
        if (d->createDialog(Host::instance().resourceModule, resourceId,
                            modal ? hostapi::dgpanel::Modal : hostapi::dgpanel::Palette, guid,
                            id) == hostapi::err::NoError)
            hostDialog = id;
        created = hostDialog != 0;
    }
    if (!created) {
        if (!modal && hostDialog != 0) {
            d->show(hostDialog, -32768);
            d->activate(hostDialog);
        }
        return 0;
    }
    retired.reset();
    setObserver(new DialogObserver(getPanelNumber()));
    d->attachObserver(hostDialog, getObserver());
    panelId = hostDialog;
    if (modal) {
        bool accepted = false;
        d->invoke(hostDialog, accepted);
        detach();
        d->destroyDialog(hostDialog);
        hostDialog = 0;
        return accepted ? 1 : 2;
    }
    d->beginEventProcessing(hostDialog);
    if (hostDialog != 0 && isOpen()) {
        d->show(hostDialog, -32768);
        if (activate)
            d->activate(hostDialog);
    }
    return 0;
}

void Dialog::endPalette() {
    hostapi::DialogServices* d = dialogServices();
    if (!d || hostDialog == 0)
        return;
    const std::int16_t id = hostDialog;
    d->endEventProcessing(id);
    d->destroyDialog(id);
    if (hostDialog == id)
        hostDialog = 0;
}

void Dialog::close() {
    if (!isOpen())
        return;
    if (modal) {
        if (hostapi::DialogServices* d = dialogServices())
            d->abort(hostDialog);
    } else {
        endPalette();
    }
}

void Dialog::requestClose(bool accept) {
    if (!modal) {
        close();
        return;
    }
    if (hostapi::DialogServices* d = dialogServices())
        d->postCloseRequest(hostDialog, accept ? 1 : 2);
}

void Dialog::detach() {
    InterfacePanel::detach();
    if (hostDialog != 0 && getObserver())
        if (hostapi::DialogServices* d = dialogServices())
            d->detachObserver(hostDialog);
    retired = takeObserver();
}

bool Dialog::attachObservers() {
    if (!InterfacePanel::attachObservers())
        return false;
    if (!modal)
        return true;
    // Items 1 and 2 of a modal dialog are always the framework's accept and cancel buttons.
    bool made = false;
    for (std::int16_t id : {std::int16_t(1), std::int16_t(2)})
        if (!findControl(id)) {
            new Button(ControlLink(id, this), 1, 1);
            made = true;
        }
    if (made)
        InterfacePanel::attachObservers();
    return true;
}

bool Dialog::handleEvent(Event& event) {
    auto* action = dynamic_cast<ActionEvent*>(&event);
    // A palette's notifications arrive outside any command: they run as host callbacks of the add-on.
    HostCallbackScope callback(!modal && action ? Host::instance().addon : nullptr);
    const bool consumed = InterfacePanel::handleEvent(event);
    if (modal && action && dynamic_cast<Button*>(findControl(std::int16_t(action->getItemId())))) {
        if (action->getItemId() == 1)
            requestClose(true);
        else if (action->getItemId() == 2)
            requestClose(false);
    }
    return consumed;
}

ScreenPoint Dialog::getPosition(std::int32_t kind) const {
    if (!isOpen() || kind < 0 || kind > 5)
        return ScreenPoint();
    std::int32_t x = 0, y = 0;
    if (hostapi::DialogServices* d = dialogServices())
        d->getPosition(hostDialog, kind % 2 == 1, x, y);
    return ScreenPoint(std::int16_t(x), std::int16_t(y), kind);
}

void Dialog::setPosition(const ScreenPoint& position) {
    if (!isOpen() || position.value1 < 0 || position.value1 > 5)
        return;
    if (hostapi::DialogServices* d = dialogServices())
        d->setPosition(hostDialog, position.value1 % 2 == 1, position.x, position.y);
}

String Dialog::getTitle() const {
    std::string title;
    if (isOpen())
        if (hostapi::DialogServices* d = dialogServices())
            d->getTitle(hostDialog, title);
    return String(title.c_str());
}

void Dialog::setTitle(const String& title) {
    if (isOpen())
        if (hostapi::DialogServices* d = dialogServices())
            d->setTitle(hostDialog, title.getText());
}

bool Dialog::isVisible() const {
    hostapi::DialogServices* d = dialogServices();
    return !modal && hostDialog != 0 && d && d->isVisible(hostDialog);
}

void Dialog::hide() {
    if (!modal && isOpen())
        if (hostapi::DialogServices* d = dialogServices())
            d->hide(hostDialog);
}

void Dialog::bringToFront() {
    if (hostapi::DialogServices* d = dialogServices())
        d->setZPosition(getPanelId(), -32768);
}

void Dialog::setGrowType(std::int32_t growType) {
    if (hostDialog != 0)
        if (hostapi::DialogServices* d = dialogServices())
            d->setGrowType(hostDialog, growType);
}

std::int16_t Dialog::registerHotKey(std::int32_t key, std::int32_t m1, std::int32_t m2, std::int32_t m3) {
    hostapi::DialogServices* d = dialogServices();
    return d && hostDialog != 0 ? d->registerHotKey(hostDialog, key, m1, m2, m3) : 0;
}

void Dialog::enableHotKeys(bool enable) {
    if (hostDialog != 0)
        if (hostapi::DialogServices* d = dialogServices())
            d->enableHotKeys(hostDialog, enable);
}

// ---- the dialog's observer

namespace {

// The dialog's children by panel number: a hook may delete a page, so each is looked up again before
// it is called.
std::vector<std::int32_t> childrenOf(Dialog& dialog) {
    std::vector<InterfacePanel*> children;
    InterfacePanel::findChildren(&dialog, children);
    std::vector<std::int32_t> numbers;
    for (InterfacePanel* child : children)
        numbers.push_back(child->getPanelNumber());
    return numbers;
}

template <class F> void forEachChild(const std::vector<std::int32_t>& numbers, F call) {
    for (std::int32_t number : numbers)
        if (InterfacePanel* child = InterfacePanel::findByNumber(number))
            call(*child);
}

} // namespace

std::int32_t DialogObserver::panelOpened(InterfacePanel& panel, const hostapi::DialogMessage&) {
    auto* dialog = dynamic_cast<Dialog*>(&panel);
    if (!dialog)
        return 0;
    const std::int32_t number = dialog->getPanelNumber();
    if (dialog->getApplySize()) {
        ScreenPoint size = dialog->getSize(2);
        size.value1 = 0;
        dialog->setSize(size, 1);
    }
    if (dialog->getRestorePosition()) {
        ScreenPoint position = dialog->getPosition(2);
        position.value1 = 0;
        dialog->setPosition(position);
    }
    dialog->onOpen();
    dialog->attachObservers();
    const std::vector<std::int32_t> children = childrenOf(*dialog);
    forEachChild(children, [](InterfacePanel& child) {
        if (dynamic_cast<TabPanel*>(&child)) {
            child.onOpen();
            child.attachObservers();
        }
    });
    if (InterfacePanel::findByNumber(number) != dialog)
        return 0;
    DialogEvent opened(1, ControlLink(0, dialog), std::uint64_t(0), nullptr);
    dialog->handleEvent(opened);
    dialog->onOpened();
    forEachChild(children, [](InterfacePanel& child) {
        DialogEvent childOpened(1, ControlLink(0, &child), std::uint64_t(0), nullptr);
        child.handleEvent(childOpened);
        if (InterfacePanel::findByNumber(child.getPanelNumber()) == &child)
            child.onOpened();
    });
    return 0;
}

std::int32_t DialogObserver::panelCloseRequested(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    auto* dialog = dynamic_cast<Dialog*>(&panel);
    if (!dialog)
        return 0;
    HostCallbackScope callback(dialog->isModal() ? nullptr : Host::instance().addon);
    const std::vector<std::int32_t> children = childrenOf(*dialog);
    ItemReceiver receiver(1);
    const bool accept = message.value != 0;
    ActionEvent event(0, ControlLink(accept ? 1 : 2, dialog), 0, &receiver);
    forEachChild(children, [&](InterfacePanel& child) { accept ? child.onAccept(event) : child.onCancel(event); });
    accept ? dialog->onAccept(event) : dialog->onCancel(event);
    const bool accepted = receiver.value != 0;
    if (accepted && !dialog->isModal())
        dialog->endPalette();
    return accepted ? 1 : 0;
}

void DialogObserver::panelClosed(InterfacePanel& panel) {
    auto* dialog = dynamic_cast<Dialog*>(&panel);
    if (!dialog)
        return;
    forEachChild(childrenOf(*dialog), [](InterfacePanel& child) { child.onClosed(); });
    dialog->onClosed();
    dialog->detach();
}

} // namespace kestrova
