#include "interface/TabControl.h"

#include <algorithm>
#include <stdexcept>

#include "Src/Environment/Host.h"
#include "interface/DialogAreas.h"
#include "interface/ItemReceiver.h"

namespace kestrova {

namespace {

const hostapi::DialogItem* tabItemOf(const DialogControl& control, hostapi::DialogItem& item) {
    hostapi::DialogServices* d = dialogServices();
    return d && d->getItem(control.getPanelId(), control.getItemId(0), item) == hostapi::err::NoError ? &item : nullptr;
}

} // namespace

// ---- TabPanel

TabPanel::TabPanel(std::int16_t resource) : InterfacePanel(resource, true) {}

TabPanel::~TabPanel() {
    InterfacePanel::detach();
    if (pageId != 0)
        if (hostapi::DialogServices* d = dialogServices()) {
            d->detachObserver(pageId);
            d->destroyDialog(pageId);
        }
}

bool TabPanel::attachTo(std::int16_t dialogPanelId, std::int16_t tabItemId, std::int16_t pageNumber) {
    hostapi::DialogServices* d = dialogServices();
    std::int16_t id = 0;
    if (!d || d->createTabPage(Host::instance().resourceModule, dialogPanelId, tabItemId, pageNumber, resourceId, id) !=
                  hostapi::err::NoError)
        return false;
    pageId = id;
    panelId = id;
    setObserver(new InterfacePanelObserver(getPanelNumber()));
    d->attachObserver(id, getObserver());
    return true;
}

void TabPanel::detach() {
    InterfacePanel::detach();
    if (pageId != 0 && getObserver()) {
        if (hostapi::DialogServices* d = dialogServices())
            d->detachObserver(pageId);
        setObserver(nullptr);
    }
}

std::int16_t TabPanel::getDialogId() const {
    hostapi::DialogServices* d = dialogServices();
    return d && pageId != 0 ? d->getParentDialog(pageId) : 0;
}

InterfacePanel* TabPanel::getParent() const {
    const std::int16_t dialog = getDialogId();
    return dialog != 0 ? InterfacePanel::find(dialog) : nullptr;
}

ScreenPoint TabPanel::getSize(std::int32_t) const {
    std::int32_t w = 0, h = 0;
    if (pageId != 0)
        if (hostapi::DialogServices* d = dialogServices())
            d->getSize(pageId, 0, w, h);
    return ScreenPoint(std::int16_t(w), std::int16_t(h));
}

void TabPanel::setSize(const ScreenPoint& size, std::int32_t fixPoint) {
    if (pageId == 0)
        return;
    setFixPoint(fixPoint);
    if (hostapi::DialogServices* d = dialogServices())
        d->setSize(pageId, 0, size.x, size.y, fixPoint);
}

std::int32_t TabPanel::getFixPoint() const {
    hostapi::DialogServices* d = dialogServices();
    return d && pageId != 0 ? d->getFixPoint(pageId) : 0;
}

void TabPanel::setFixPoint(std::int32_t fixPoint) {
    if (pageId != 0)
        if (hostapi::DialogServices* d = dialogServices())
            d->setFixPoint(pageId, fixPoint);
}

// ---- TabControl

TabControl::TabControl(const ControlLink& controlLink, bool normal, std::int16_t pageCount)
    : DialogControl(controlLink, pageCount, 1), normalTabs(normal) {
    pages.resize(std::size_t(std::max<int>(pageCount, 0)), nullptr);
}

TabControl::TabControl(const TabControl& other) : DialogControl(other), normalTabs(other.normalTabs) {
    pages.resize(other.pages.size(), nullptr);
}

TabControl::~TabControl() {
    releaseItem();
}

bool TabControl::setPage(TabPanel* page, std::int16_t index) {
    if (!validPage(index) || !page || std::size_t(index) >= pages.size())
        return false;
    TabPanel* old = pages[std::size_t(index)];
    pages[std::size_t(index)] = page;
    if (old && old != page && std::find(pages.begin(), pages.end(), old) == pages.end()) {
        old->detach();
        delete old;
    }
    return true;
}

TabPanel* TabControl::getPage(std::int16_t index) const {
    if (!validPage(index))
        return nullptr;
    return pages.at(std::size_t(index));
}

bool TabControl::removePage(std::int16_t index) {
    if (!validPage(index))
        return false;
    TabPanel* page = pages.at(std::size_t(index));
    if (getHostItem() && page && page->getPanelId() != 0)
        if (hostapi::DialogServices* d = dialogServices())
            d->deleteTabItem(getPanelId(), getItemId(0), std::int16_t(index + 1));
    delete pages.takeAt(std::size_t(index));
    resize(std::int16_t(count - 1), columns);
    return true;
}

bool TabControl::selectPage(bool select, std::int16_t index) {
    if (!validPage(index))
        return false;
    if (select)
        if (hostapi::DialogServices* d = dialogServices())
            d->selectTabItem(getPanelId(), getItemId(0), std::int16_t(index + 1));
    return true;
}

std::uint16_t TabControl::getSelected(std::int16_t from) const {
    if (!validPage(from))
        return 0xFFFF;
    hostapi::DialogItem item;
    const hostapi::DialogItem* tab = tabItemOf(*this, item);
    const std::int32_t selected = tab ? tab->selectedPage : 0;
    if (selected > 0 && selected - 1 >= from)
        return std::uint16_t(selected - 1);
    return 0xFFFF;
}

bool TabControl::isSelected(std::int16_t index) const {
    hostapi::DialogItem item;
    const hostapi::DialogItem* tab = tabItemOf(*this, item);
    return validPage(index) && tab && tab->selectedPage == index + 1;
}

String TabControl::getText(std::int16_t index, std::int16_t) const {
    hostapi::DialogItem item;
    const hostapi::DialogItem* tab = normalTabs && validPage(index) ? tabItemOf(*this, item) : nullptr;
    if (!tab || std::size_t(index) >= tab->pages.size())
        return String();
    return String(tab->pages[std::size_t(index)].text.c_str());
}

Image TabControl::getImage(std::int16_t index, std::int16_t) const {
    hostapi::DialogItem item;
    const hostapi::DialogItem* tab = normalTabs && validPage(index) ? tabItemOf(*this, item) : nullptr;
    if (!tab || std::size_t(index) >= tab->pages.size() || tab->pages[std::size_t(index)].icon == 0)
        return Image();
    return Image(tab->pages[std::size_t(index)].icon);
}

void TabControl::setText(const String& title, std::int16_t index, std::int16_t) {
    if (normalTabs && validPage(index))
        if (hostapi::DialogServices* d = dialogServices())
            d->setTabItemText(getPanelId(), getItemId(0), std::int16_t(index + 1), title.getText());
}

void TabControl::setImage(const Image& image, std::int16_t index, std::int16_t) {
    if (validPage(index) && !image.isEmpty())
        if (hostapi::DialogServices* d = dialogServices())
            d->setTabItemIcon(getPanelId(), getItemId(0), std::int16_t(index + 1), image.toDGIcon().resourceId);
}

void TabControl::setSize(const ScreenPoint& size, std::int16_t) {
    if (hostapi::DialogServices* d = dialogServices())
        d->setTabClientSize(getPanelId(), getItemId(0), size.x, size.y);
}

ControlObserver* TabControl::createObserver() {
    return normalTabs && normalItem ? new Observer : nullptr;
}

void TabControl::createItem(InterfacePanel& panel) {
    if (normalTabs)
        normalItem = makeHostItem(panel, getItemId(0), hostapi::dgitem::TabControl);
    else
        simpleItem = makeHostItem(panel, getItemId(0), hostapi::dgitem::SimpleTab);
    const std::shared_ptr<HostItem>& tab = normalItem ? normalItem : simpleItem;
    if (!tab)
        return;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i])
            pages[i]->attachTo(tab->panelId, tab->itemId, std::int16_t(i + 1));
}

void TabControl::releaseItem() {
    normalItem.reset();
    simpleItem.reset();
}

void TabControl::Observer::attach(InterfacePanel& panel, DialogControl* control) {
    auto* tab = dynamic_cast<TabControl*>(control);
    if (tab && tab->normalItem)
        panel.observeItem(tab->getItemId(0), this, false);
}

std::int32_t TabControl::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    const ControlLink link(message.itemId, &panel);
    if (message.code == hostapi::dgmsg::Change) {
        ItemEvent event(link);
        panel.handleEvent(event);
        return 0;
    }
    if (message.code == hostapi::dgmsg::Click) {
        // The click on a tab is handed back as the subscribers' flag (start 0).
        ItemReceiver receiver(0);
        ActionEvent event(0, link, 0, &receiver);
        panel.handleEvent(event);
        return receiver.value != 0 ? 1 : 0;
    }
    return 0;
}

// ---- iterators

std::int16_t TabControl::firstSelectedFrom(int start) const {
    const std::uint16_t s = getSelected(std::int16_t(start));
    return s == 0xFFFF ? std::int16_t(-1) : std::int16_t(s);
}

TabControl::iterator TabControl::begin(int mode) {
    std::int16_t index = -1;
    int walk = mode;
    if (count > 0 && mode >= 0) {
        if (mode == 0 || mode == 1 || mode == 3) {
            index = 0;
            walk = 0;
        } else if (mode == 2) {
            index = firstSelectedFrom(0);
        }
    }
    return iterator(new Node(this, index), walk);
}

TabControl::const_iterator TabControl::begin(int mode) const {
    return const_iterator(const_cast<TabControl*>(this)->begin(mode));
}

TabControl::iterator TabControl::end() {
    return iterator(new Node(this, -1), 0);
}

TabControl::const_iterator TabControl::end() const {
    return const_iterator(new Node(this, -1), 0);
}

TabControl::iterator TabControl::last(int mode) {
    std::int16_t index = -1;
    int walk = mode;
    if (mode < 2 || mode == 3) {
        index = std::int16_t(count - 1);
        walk = 0;
    } else if (mode == 2) {
        for (int i = count - 1; i >= 0; --i)
            if (isSelected(std::int16_t(i))) {
                index = std::int16_t(i);
                break;
            }
    }
    return iterator(new Node(this, index), walk);
}

TabControl::const_iterator TabControl::last(int mode) const {
    return const_iterator(const_cast<TabControl*>(this)->last(mode));
}

bool TabControl::Node::isEnd() const {
    return !control || index < 0 || index >= control->getCount();
}

TabPanel* TabControl::Node::getPage() const {
    return isEnd() ? nullptr : control->getPage(index);
}

String TabControl::Node::getText(std::int16_t column) const {
    return isEnd() ? String() : control->getText(index, column);
}

bool TabControl::Node::isSelected() const {
    return !isEnd() && control->isSelected(index);
}

void TabControl::Node::redraw() const {
    if (!isEnd())
        const_cast<TabControl*>(control)->redraw(index);
}

void TabControl::Node::setText(const String& title) const {
    if (!isEnd())
        const_cast<TabControl*>(control)->setText(title, index, 0);
}

void TabControl::Node::select(bool on) const {
    if (!isEnd())
        const_cast<TabControl*>(control)->selectPage(on, index);
}

bool TabControl::Node::next(int mode) {
    if (isEnd())
        throw std::out_of_range("");
    if (mode == 2)
        index = control->firstSelectedFrom(index + 1);
    else
        ++index;
    return !isEnd();
}

bool TabControl::Node::previous(int mode) {
    if (isEnd())
        throw std::out_of_range("");
    --index;
    if (mode == 2)
        while (!isEnd() && !control->isSelected(index))
            --index;
    return !isEnd();
}

} // namespace kestrova
