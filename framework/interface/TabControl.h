#pragma once
// Tab pages and the tab control. A TabPanel is a panel whose host panel is a tab page loaded from the
// add-on's resources and placed on a host tab control; it keeps its own controls, subscribers and
// observer like a dialog. A TabControl owns one TabPanel per page, creates their host pages when its
// panel binds it, forwards titles, icons and the selected page, and (normal tabs only) turns the host's
// tab notifications into interface events. Page indices count from 0, the host's pages from 1.
#include <cstdint>
#include <memory>

#include "interface/Controls.h"
#include "interface/InterfacePanel.h"
#include "interface/ViewIterator.h"
#include "shipping/Vector.h"

namespace kestrova {

class TabPanel : public InterfacePanel {
public:
    explicit TabPanel(std::int16_t resourceId);
    ~TabPanel() override; // releases the host page

    // Creates the host page on page pageNumber (from 1) of the tab item and observes it.
    bool attachTo(std::int16_t dialogPanelId, std::int16_t tabItemId, std::int16_t pageNumber);
    InterfacePanel* getParent() const override;
    std::int16_t getDialogId() const;
    ScreenPoint getSize(std::int32_t sizeKind) const override;
    void setSize(const ScreenPoint& size, std::int32_t fixPoint) override;
    void detach() override;
    std::int16_t getHostPanel() const override { return pageId; }
    virtual std::int32_t getFixPoint() const;
    virtual void setFixPoint(std::int32_t fixPoint);
    virtual bool isPageQuery() const { return false; }

private:
    std::int16_t pageId = 0; // the host page; 0 before attachTo
};

class TabControl : public DialogControl {
public:
    static constexpr std::uint32_t Kind = fourCC("TABC");
    using PanelList = Vector<TabPanel>;

    // The page proxy of the iterators: the control and a page index (-1 none).
    class Node {
    public:
        Node(const TabControl* control = nullptr, std::int16_t index = -1) : control(control), index(index) {}
        String getText(std::int16_t column = 0) const;
        bool isSelected() const;
        void redraw() const;
        void setText(const String& title) const;
        void select(bool on) const;
        bool isEnd() const;
        // Steps in the walk mode (0 every page, 2 the selected one; 1 and 3 as 0); throws
        // std::out_of_range at the end. True while the node is valid.
        bool next(int mode);
        bool previous(int mode);
        std::int16_t key() const { return index; }
        std::int16_t getIndex() const { return index; }
        TabPanel* getPage() const;

    private:
        const TabControl* control;
        std::int16_t index;
    };
    using iterator = ViewIterator<Node>;
    using const_iterator = ViewIterator<const Node>;

    TabControl(const ControlLink& link, bool normalTabs, std::int16_t pageCount);
    // A copy has no pages (one empty entry per page of the source) and no host items.
    TabControl(const TabControl& other);
    ~TabControl() override;

    DialogControl* clone() const override { return new TabControl(*this); }
    Setting* getValue(std::int16_t, std::int16_t) const override { return nullptr; }
    void setValue(const Setting&, std::int16_t, std::int16_t) override {}
    std::uint16_t getSelected(std::int16_t from = 0) const override;
    bool isSelected(std::int16_t index) const override;
    String getText(std::int16_t index = 0, std::int16_t column = 0) const override;
    Image getImage(std::int16_t index = 0, std::int16_t column = 0) const override;
    void setSize(const ScreenPoint& size, std::int16_t index = 0) override; // the page area's size
    void setText(const String& title, std::int16_t index = 0, std::int16_t column = 0) override;
    void setImage(const Image& image, std::int16_t index = 0, std::int16_t column = 0) override;
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override;

    const_iterator begin(int mode = 0) const;
    iterator begin(int mode = 0);
    const_iterator end() const;
    iterator end();
    const_iterator last(int mode = 0) const;
    iterator last(int mode = 0);
    bool selectPage(bool select, std::int16_t index);
    TabPanel* getPage(std::int16_t index) const;
    // The control owns the page. A page it replaces is deleted (not the same page, nor one still held
    // in another entry).
    bool setPage(TabPanel* page, std::int16_t index);
    // Deletes the page (and its host page); the later pages move down and the page count shrinks.
    bool removePage(std::int16_t index);

    bool isNormal() const { return normalTabs; }
    const std::shared_ptr<HostItem>& getHostItem() const { return normalTabs ? normalItem : simpleItem; }

    class Observer : public ControlObserver {
    public:
        void attach(InterfacePanel& panel, DialogControl* control) override;
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
    };

private:
    bool validPage(std::int16_t index) const { return isValidCell(index, 0); }
    std::int16_t firstSelectedFrom(int start) const;

    PanelList pages;
    bool normalTabs;
    std::shared_ptr<HostItem> normalItem;
    std::shared_ptr<HostItem> simpleItem;
};

} // namespace kestrova
