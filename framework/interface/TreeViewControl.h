#pragma once
// TreeViewControl: the control over a host multi-selection tree view. It holds no tree of its own:
// every item lives in the host, named by its tree item id, and the control hands out Node proxies and
// iterators that walk the host's tree in four modes (0 depth-first, 1 siblings, 2 the selected items,
// 3 the host's own order). The control inserts one root item itself; items added at the end go below
// it. Expanding or collapsing an item while the host reports modifier 2 does so for its whole
// subtree before the control's subscribers see the event.
#include <cstdint>
#include <memory>
#include <set>

#include "interface/Controls.h"
#include "interface/ViewIterator.h"

namespace kestrova {

class TextStyle;

class TreeViewControl : public DialogControl {
public:
    static constexpr std::uint32_t Kind = fourCC("TREE");

    // One host tree item of the control; at its end when atEnd is set or the item is -1.
    class Node : public ControlLink {
    public:
        using Iterator = ViewIterator<Node>;

        Node(const ControlLink& link = ControlLink(), std::int32_t treeItem = -1)
            : ControlLink(link), treeItem(treeItem), atEnd(treeItem == -1) {}
        Node(const Node&) = default;
        Node& operator=(const Node&) = default;
        ~Node() override = default;

        // Navigation: iterators in mode 1, at their end when the host has no such item.
        Iterator firstChild() const;
        Iterator childrenEnd() const;
        Iterator getParent() const;
        Iterator appendChild() const; // a new last child
        // Steps in the walk mode; throws std::out_of_range at the end. next marks the node at its end
        // (keeping its item) when there is no further item; previous throws when there is none.
        bool next(int mode);
        bool previous(int mode);

        String getText() const;
        void setText(const String& text) const;
        // The text as byteCount bytes of well-formed UTF-8.
        void setText(const char* bytes, std::size_t byteCount) const;
        Setting* getValue() const; // a new StringSetting of the text
        void setValue(const Setting& value) const;
        Colour getColour() const;
        void setColour(const Colour& colour) const;
        // Face 1, 2 or 4 from host styles 16, 32, 48; size 4.2333333333336; the item colour.
        TextStyle getTextStyle() const;
        void setTextStyle(const TextStyle& style) const;
        void setIcon(const Image& image) const;
        std::uintptr_t getUserData() const;
        void setUserData(std::uintptr_t data) const;
        bool isExpanded() const;
        void expand(bool on) const;
        void select(bool on) const;
        bool isSelected() const;
        bool isTopLevel() const;
        void redraw() const;

        bool isEnd() const { return atEnd || treeItem == -1; }
        std::int32_t key() const { return treeItem; }
        std::int32_t getTreeItem() const { return treeItem; }

        std::int32_t treeItem;
        bool atEnd;

    private:
        std::int32_t relation(std::int32_t code) const; // the host's answer for the relation
        Iterator at(std::int32_t item) const;           // an iterator in mode 1 on the item
    };

    using iterator = ViewIterator<Node>;
    using const_iterator = ViewIterator<const Node>;
    using ItemSet = std::set<iterator>;

    // What an expand or collapse event's value points to during its publication.
    struct ExpandRecord {
        std::int16_t kind = 0; // 3 expanded, 4 collapsed
        std::int32_t treeItem = 0;
        String text1, text2; // left empty
    };

    explicit TreeViewControl(const ControlLink& link) : DialogControl(link, 1, 1) {}
    // A copy has its own root node and shares the host tree view.
    TreeViewControl(const TreeViewControl& other);
    ~TreeViewControl() override;

    bool publish(Event& event) override;
    DialogControl* clone() const override { return new TreeViewControl(*this); }
    Setting* getValue(std::int16_t, std::int16_t) const override { return nullptr; }
    void setValue(const Setting&, std::int16_t, std::int16_t) override {}
    std::uint32_t getKind() const override { return Kind; }
    ControlObserver* createObserver() override;
    void createItem(InterfacePanel& panel) override;
    void releaseItem() override { treeView.reset(); }

    // Virtual, so that a view built on the control walks the same way through either.
    virtual const_iterator begin(int mode = 0) const;
    virtual iterator begin(int mode = 0);
    virtual const_iterator end() const;
    virtual iterator end();
    // Mode 1: the root's last child. Modes 0 and 3: the host's last item; mode 2 the same when it is
    // selected, otherwise the last selected item.
    virtual const_iterator last(int mode = 0) const;
    virtual iterator last(int mode = 0);
    const_iterator iteratorAt(std::int32_t treeItem, int mode = 0) const;
    iterator iteratorAt(std::int32_t treeItem, int mode = 0);
    virtual void selectAll();
    virtual void deselectAll();
    virtual void expandAll(const iterator& start);
    virtual void collapseAll(const iterator& start);
    // Adds to the set, below the start (the end or the root: the whole tree without the root), the
    // items that are selected (with selectedOnly; below a selected item every item counts with
    // wholeSelection), leaves, or branches.
    virtual void collect(ItemSet& items, bool selectedOnly, bool wholeSelection, bool branches, bool leaves,
                         const iterator& start);
    virtual std::int32_t getCount() const;

    // The root node; the first call inserts the root item (null while the host refuses it).
    Node* getRoot() const;
    // A new item directly before the position (at the end: the root's last child; on the root: its
    // first child); the end iterator when the host refuses.
    iterator insert(const iterator& position);
    // Deletes the item and its subtree; gives the next item in the position's mode outside them.
    iterator erase(const iterator& position);
    // Deletes the root item; the next use makes a new root.
    void clear();
    void enableDraw(bool on);
    const std::shared_ptr<HostItem>& getHostItem() const { return treeView; }

    class Observer : public ItemObserverOf<TreeViewControl> {
    public:
        std::int32_t notify(InterfacePanel& panel, const hostapi::DialogMessage& message) override;
        // Publishes a drop event of the phase over the item and gives the effect the handlers left.
        virtual std::uint16_t publishDrop(InterfacePanel& panel, std::int16_t itemId, std::int16_t phase,
                                          std::int32_t insertPosition, std::int16_t relativePosition);
    };

private:
    Node* rootNode() const; // the root without making it
    std::int32_t firstIdOf(int mode) const;
    std::int32_t lastIdOf(int mode) const;

    mutable std::unique_ptr<Node> root;
    std::shared_ptr<HostItem> treeView;
};

} // namespace kestrova
