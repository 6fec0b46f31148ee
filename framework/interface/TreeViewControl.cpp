/*
 * Works a host tree view by tree item id through the host's dialog item services, so a Node call
 * asks or changes the host directly. An id comes from relation() or from a first or last lookup, a
 * Node is built on it, and -1 makes that node an end. The control keeps just the host item and a
 * node for the root, which getRoot() inserts on first need, so begin() or collect() can add the
 * root as a side effect. Host messages enter through Observer::notify and go to the panel as
 * events; publish() acts on expand and collapse events before passing them on.
 */
#include "interface/TreeViewControl.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "interface/DialogAreas.h"
#include "interface/DialogItemAreas.h"
#include "interface/InterfacePanel.h"
#include "interface/ItemReceiver.h"
#include "presets/settings/StringSetting.h"
#include "shipping/TextStyle.h"

namespace kestrova {

namespace dgtree = hostapi::dgtree;

namespace {

// Host style of a face (16 bold, 32 italic, 48 underline) and back.
std::int16_t hostStyleOf(std::uint16_t face) {
    switch (face) {
    case 1:
        return dgtree::Bold;
    case 2:
        return dgtree::Italic;
    case 4:
        return dgtree::Underline;
    default:
        return 0;
    }
}

// Styles are compared as whole values, because they are not separate bits: Underline (48) is the
// sum of Bold (16) and Italic (32), so a bit test would read an underlined item as bold and
// italic. A style other than these three gives face 0.
std::uint16_t faceOf(std::int16_t style) {
    switch (style) {
    case dgtree::Bold:
        return 1;
    case dgtree::Italic:
        return 2;
    case dgtree::Underline:
        return 4;
    default:
        return 0;
    }
}

constexpr double TreeTextSize = 4.2333333333336;

} // namespace

// ---- Node

std::int32_t TreeViewControl::Node::relation(std::int32_t code) const {
    // Missing services give -1, the same answer as a relation that has no item, so callers need
    // one test for both.
    hostapi::DialogItemServices* d = host::dialogItems();
    return d ? d->getTreeItem(getDialogId(), std::int16_t(itemId), treeItem, code) : -1;
}

TreeViewControl::Node::Iterator TreeViewControl::Node::at(std::int32_t item) const {
    // The new node takes this node's dialog and item link. With item -1 its constructor sets
    // atEnd, which is how a failed lookup or a refused insertion becomes an end iterator.
    return Iterator(new Node(*this, item), 1);
}

TreeViewControl::Node::Iterator TreeViewControl::Node::firstChild() const {
    return at(relation(dgtree::FirstChild));
}

TreeViewControl::Node::Iterator TreeViewControl::Node::childrenEnd() const {
    return at(-1);
}

TreeViewControl::Node::Iterator TreeViewControl::Node::getParent() const {
    const std::int32_t parent = relation(dgtree::Parent);
    // The host names 0 as the parent of a top-level item. It is turned into -1 here, since a node
    // on 0 would not count as an end.
    return at(parent == 0 ? -1 : parent);
}

TreeViewControl::Node::Iterator TreeViewControl::Node::appendChild() const {
    hostapi::DialogItemServices* d = host::dialogItems();
    return at(d ? d->insertTreeItem(getDialogId(), std::int16_t(itemId), treeItem, dgtree::Last) : -1);
}

// Moves the node itself. When the walk runs out it returns false, sets atEnd and leaves treeItem
// unchanged; a further call then throws.
bool TreeViewControl::Node::next(int mode) {
    if (isEnd())
        throw std::out_of_range("");
    hostapi::DialogItemServices* d = host::dialogItems();
    const std::int16_t dialog = getDialogId(), tree = std::int16_t(itemId);
    std::int32_t result = -1;
    switch (mode) {
    case 0:
        // Depth-first order: first child, then next sibling, then the next sibling of the nearest
        // ancestor that has one. With root R holding A (child A1) and B, a step from A1 finds no
        // child and no sibling, climbs to A and lands on B. The climb is not limited to the
        // subtree where the walk began.
        result = relation(dgtree::FirstChild);
        if (result == -1)
            result = relation(dgtree::NextSibling);
        for (std::int32_t up = treeItem; result == -1 && d;) {
            up = d->getTreeItem(dialog, tree, up, dgtree::Parent);
            // 0 means the climb has passed a top-level item and -1 that the host has no answer;
            // both end the walk.
            if (up <= 0)
                break;
            result = d->getTreeItem(dialog, tree, up, dgtree::NextSibling);
        }
        break;
    case 1:
        result = relation(dgtree::NextSibling);
        break;
    case 2:
        if (d && d->getTreeSelectionCount(dialog, tree) >= 1) {
            std::vector<std::int32_t> selected;
            d->getTreeSelection(dialog, tree, selected);
            // The selection may change during a walk. If the current item is no longer in the
            // host's list, the host is asked for a selected item starting from this one; otherwise
            // the list's next entry follows, and being the last entry ends the walk.
            auto it = std::find(selected.begin(), selected.end(), treeItem);
            if (selected.empty() || it == selected.end())
                result = d->getSelectedTreeItem(dialog, tree, treeItem);
            else if (it + 1 != selected.end())
                result = *(it + 1);
        }
        break;
    case 3:
        result = relation(dgtree::NextItem);
        break;
    default:
        break;
    }
    if (result == -1) {
        atEnd = true;
        return false;
    }
    treeItem = result;
    return true;
}

// Unlike next(), this does not return false: it moves and returns true, or throws. The node is
// written after the check at the bottom, so a throw leaves it as it was.
bool TreeViewControl::Node::previous(int mode) {
    hostapi::DialogItemServices* d = host::dialogItems();
    const std::int16_t dialog = getDialogId(), tree = std::int16_t(itemId);
    std::int32_t result = -1;
    if (d && treeItem != -1) {
        switch (mode) {
        case 0:
            result = relation(dgtree::PreviousSibling);
            if (result != -1) {
                // Down to the last descendant of the previous sibling.
                for (std::int32_t child = d->getTreeItem(dialog, tree, result, dgtree::FirstChild); child != -1;
                     child = d->getTreeItem(dialog, tree, result, dgtree::FirstChild)) {
                    // Each round steps to the last child of the current result, then the outer
                    // loop looks for children of that one. If the previous sibling B has children
                    // B1 and B2, and B2 has a child B2a, result goes B, B1, B2, B2a, which is the
                    // item just before this one in depth-first order.
                    result = child;
                    for (std::int32_t s = child; s != -1; s = d->getTreeItem(dialog, tree, s, dgtree::NextSibling))
                        result = s;
                }
            } else {
                // A first child is preceded by its parent. Parent 0 marks a top-level item, which
                // has nothing before it, so the step throws.
                result = relation(dgtree::Parent);
                if (result == 0)
                    result = -1;
            }
            break;
        case 1:
            result = relation(dgtree::PreviousSibling);
            break;
        case 2: {
            std::vector<std::int32_t> selected;
            d->getTreeSelection(dialog, tree, selected);
            auto it = std::find(selected.begin(), selected.end(), treeItem);
            // An item that has dropped out of the selection steps back to the last selected item.
            if (it == selected.end())
                result = selected.empty() ? -1 : selected.back();
            else if (it != selected.begin())
                result = *(it - 1);
            break;
        }
        case 3:
            // A node that ran off the end still holds its old item, so atEnd decides here:
            // stepping back from the end gives the host's last item, not the one before the held
            // item.
            result = atEnd ? d->getTreeItem(dialog, tree, 0, dgtree::LastItem) : relation(dgtree::PreviousItem);
            break;
        default:
            break;
        }
    } else if (d && mode == 3) {
        // A node made by end() holds -1 and has no neighbours to ask about. Mode 3 is the one walk
        // that can still step back from it, through the host's last item.
        result = d->getTreeItem(dialog, tree, 0, dgtree::LastItem);
    }
    if (result == -1)
        throw std::out_of_range("");
    treeItem = result;
    atEnd = false;
    return true;
}

String TreeViewControl::Node::getText() const {
    std::string text;
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->getTreeItemText(getDialogId(), std::int16_t(itemId), treeItem, text);
    return String(text.c_str());
}

void TreeViewControl::Node::setText(const String& text) const {
    setText(text.getText(), std::size_t(text.getByteLength()));
}

void TreeViewControl::Node::setText(const char* bytes, std::size_t byteCount) const {
    hostapi::DialogItemServices* d = host::dialogItems();
    if (!d)
        return;
    // The host takes its own copy: one buffer on this thread serves every item, so a refill of thousands
    // makes no block per text here.
    thread_local std::string text;
    // Copies by byte count, so the bytes need no terminating zero.
    text.assign(bytes, byteCount);
    d->setTreeItemText(getDialogId(), std::int16_t(itemId), treeItem, text);
}

Setting* TreeViewControl::Node::getValue() const {
    return new StringSetting(getText());
}

void TreeViewControl::Node::setValue(const Setting& value) const {
    setText(value.textValue());
}

Colour TreeViewControl::Node::getColour() const {
    // Stays black if there are no host services.
    std::uint16_t rgb[3] = {0, 0, 0};
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->getTreeItemColour(getDialogId(), std::int16_t(itemId), treeItem, rgb);
    return Colour(rgb[0], rgb[1], rgb[2], std::uint16_t(65535));
}

void TreeViewControl::Node::setColour(const Colour& colour) const {
    std::uint16_t rgb[3] = {0, 0, 0};
    colour.getRGB16(rgb[0], rgb[1], rgb[2]);
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->setTreeItemColour(getDialogId(), std::int16_t(itemId), treeItem, rgb);
}

TextStyle TreeViewControl::Node::getTextStyle() const {
    hostapi::DialogItemServices* d = host::dialogItems();
    // The host is asked for style and colour but not for a size: the size is a constant, so a size
    // given to setTextStyle() does not come back from here.
    TextStyle style(faceOf(d ? d->getTreeItemStyle(getDialogId(), std::int16_t(itemId), treeItem) : 0), TreeTextSize);
    style.setColour(getColour());
    return style;
}

void TreeViewControl::Node::setTextStyle(const TextStyle& style) const {
    // Face and colour are the parts of the style that reach the host.
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->setTreeItemStyle(getDialogId(), std::int16_t(itemId), treeItem, hostStyleOf(style.face));
    setColour(style.colour);
}

void TreeViewControl::Node::setIcon(const Image& image) const {
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->setTreeItemIcon(getDialogId(), std::int16_t(itemId), treeItem, 0, image.toDGImage().resourceId);
}

std::uintptr_t TreeViewControl::Node::getUserData() const {
    hostapi::DialogItemServices* d = host::dialogItems();
    return d ? std::uintptr_t(d->getTreeItemUserData(getDialogId(), std::int16_t(itemId), treeItem)) : 0;
}

void TreeViewControl::Node::setUserData(std::uintptr_t data) const {
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->setTreeItemUserData(getDialogId(), std::int16_t(itemId), treeItem, data);
}

bool TreeViewControl::Node::isExpanded() const {
    hostapi::DialogItemServices* d = host::dialogItems();
    return d && d->isTreeItemExpanded(getDialogId(), std::int16_t(itemId), treeItem);
}

void TreeViewControl::Node::expand(bool on) const {
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->expandTreeItem(getDialogId(), std::int16_t(itemId), treeItem, on);
}

void TreeViewControl::Node::select(bool on) const {
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->selectTreeItem(getDialogId(), std::int16_t(itemId), treeItem, on);
}

bool TreeViewControl::Node::isSelected() const {
    hostapi::DialogItemServices* d = host::dialogItems();
    // The host answers with a selected item looked up from this one, which may be a different
    // item, so only an answer equal to this item means it is selected itself.
    return d && treeItem != -1 && d->getSelectedTreeItem(getDialogId(), std::int16_t(itemId), treeItem) == treeItem;
}

bool TreeViewControl::Node::isTopLevel() const {
    return relation(dgtree::Parent) == 0;
}

void TreeViewControl::Node::redraw() const {
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->redrawTreeItem(getDialogId(), std::int16_t(itemId), treeItem);
}

// ---- the control

TreeViewControl::TreeViewControl(const TreeViewControl& other)
    : DialogControl(other), root(other.root ? std::make_unique<Node>(*other.root) : nullptr), treeView(other.treeView) {
}

// Inside a destructor the call resolves to this class's own releaseItem(), not to an override in a
// derived class. It drops this control's share of the host item; a clone may still hold another
// share.
TreeViewControl::~TreeViewControl() {
    releaseItem();
}

void TreeViewControl::createItem(InterfacePanel& panel) {
    treeView = makeHostItem(panel, getItemId(0), hostapi::dgitem::TreeView);
}

TreeViewControl::Node* TreeViewControl::rootNode() const {
    return root.get();
}

// Const, yet it may insert an item in the host: root is mutable so that const walks can create it
// too. A refusal is not remembered, and the next call tries again.
TreeViewControl::Node* TreeViewControl::getRoot() const {
    if (!root) {
        hostapi::DialogItemServices* d = host::dialogItems();
        const std::int32_t id = d ? d->insertTreeItem(getPanelId(), getItemId(0), 0, 0) : -1;
        if (id == -1)
            return nullptr;
        root = std::make_unique<Node>(link, id);
    }
    return root.get();
}

// Gives the starting id for begin(). Modes 0 and 3 start on the root itself, mode 1 on the root's
// first child, and mode 2 on the selected item the host finds from the root. An unknown mode, a
// refused root or an empty result gives -1, so begin() is then already at its end.
std::int32_t TreeViewControl::firstIdOf(int mode) const {
    const Node* r = getRoot();
    if (!r)
        return -1;
    switch (mode) {
    case 0:
    case 3:
        return r->treeItem;
    case 1: {
        const iterator child = r->firstChild();
        return child.atEnd() ? -1 : child.getNode()->treeItem;
    }
    case 2: {
        hostapi::DialogItemServices* d = host::dialogItems();
        return d ? d->getSelectedTreeItem(getPanelId(), getItemId(0), r->treeItem) : -1;
    }
    default:
        return -1;
    }
}

std::int32_t TreeViewControl::lastIdOf(int mode) const {
    const Node* r = getRoot();
    hostapi::DialogItemServices* d = host::dialogItems();
    if (!r || !d)
        return -1;
    if (mode == 1) {
        // Steps through all the root's children to find the last, so the cost grows with their
        // number. A root without children leaves -1.
        std::int32_t last = -1;
        for (iterator it = r->firstChild(); !it.atEnd(); ++it)
            last = it->getTreeItem();
        return last;
    }
    const std::int32_t last = d->getTreeItem(getPanelId(), getItemId(0), 0, dgtree::LastItem);
    // In mode 2 the host's last item is tested first, and the whole selection is fetched only if
    // that item is not selected.
    if (mode != 2 || last == -1 || Node(link, last).isSelected())
        return last;
    std::vector<std::int32_t> selected;
    d->getTreeSelection(getPanelId(), getItemId(0), selected);
    return selected.empty() ? -1 : selected.back();
}

TreeViewControl::const_iterator TreeViewControl::begin(int mode) const {
    return const_iterator(new Node(link, firstIdOf(mode)), mode);
}

TreeViewControl::iterator TreeViewControl::begin(int mode) {
    return iterator(new Node(link, firstIdOf(mode)), mode);
}

TreeViewControl::const_iterator TreeViewControl::end() const {
    return const_iterator(new Node(link, -1), 0);
}

TreeViewControl::iterator TreeViewControl::end() {
    return iterator(new Node(link, -1), 0);
}

TreeViewControl::const_iterator TreeViewControl::last(int mode) const {
    return const_iterator(new Node(link, lastIdOf(mode)), mode);
}

TreeViewControl::iterator TreeViewControl::last(int mode) {
    return iterator(new Node(link, lastIdOf(mode)), mode);
}

TreeViewControl::const_iterator TreeViewControl::iteratorAt(std::int32_t treeItem, int mode) const {
    return const_iterator(new Node(link, treeItem), mode);
}

TreeViewControl::iterator TreeViewControl::iteratorAt(std::int32_t treeItem, int mode) {
    return iterator(new Node(link, treeItem), mode);
}

void TreeViewControl::selectAll() {
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->selectTreeItem(getPanelId(), getItemId(0), 0, true);
}

void TreeViewControl::deselectAll() {
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->selectTreeItem(getPanelId(), getItemId(0), 0, false);
}

std::int32_t TreeViewControl::getCount() const {
    hostapi::DialogItemServices* d = host::dialogItems();
    return d ? d->getTreeItemCount(getPanelId(), getItemId(0)) : 0;
}

void TreeViewControl::enableDraw(bool on) {
    if (hostapi::DialogItemServices* d = host::dialogItems())
        d->enableTreeDraw(getPanelId(), getItemId(0), on);
}

// The new iterator takes over the position's mode, so a walk can go on from the inserted item.
TreeViewControl::iterator TreeViewControl::insert(const iterator& position) {
    hostapi::DialogItemServices* d = host::dialogItems();
    if (position.atEnd()) {
        // begin(0) gives the root and makes it if needed, so inserting at the end of an empty
        // control first creates the root and then its first child.
        iterator top = begin(0);
        if (top.atEnd())
            return end();
        iterator made = top->appendChild();
        return made.atEnd() ? end() : iteratorAt(made->getTreeItem(), position.getMode());
    }
    if (!d)
        return end();
    const Node& at = *position;
    std::int32_t made = -1;
    // An item placed before the root would lie outside it, so the root is handled apart and the
    // new item becomes its first child.
    if (root && at.treeItem == root->treeItem) {
        made = d->insertTreeItem(getPanelId(), getItemId(0), at.treeItem, dgtree::First);
    } else {
        const std::int32_t parent = d->getTreeItem(getPanelId(), getItemId(0), at.treeItem, dgtree::Parent);
        // The host inserts after a given sibling, so "before this item" becomes "after its
        // previous sibling". With children 11 and 12, inserting at 12 passes 11 and the new item
        // lands between them; inserting at 11 finds no previous sibling and passes First.
        const std::int32_t before = d->getTreeItem(getPanelId(), getItemId(0), at.treeItem, dgtree::PreviousSibling);
        if (parent != -1)
            made = d->insertTreeItem(getPanelId(), getItemId(0), parent, before == -1 ? dgtree::First : before);
    }
    return made == -1 ? end() : iteratorAt(made, position.getMode());
}

// The following position must be worked out before the deletion, because it is found through the
// relations of the item that is about to go.
TreeViewControl::iterator TreeViewControl::erase(const iterator& position) {
    if (position.atEnd())
        throw std::out_of_range("");
    const std::int32_t gone = position->getTreeItem();
    const int mode = position.getMode();
    iterator after(position);
    hostapi::DialogItemServices* d = host::dialogItems();
    if (mode == 0 || mode == 2 || mode == 3) {
        // These walks go on after the deleted subtree: at the next sibling of the item or of its nearest
        // ancestor that has one (the selection walk at the first selected item from there).
        std::int32_t next = -1;
        // With root R holding A (children A1, A2) and B, erasing A gives B and not A1, which is
        // deleted along with A. Erasing A2 finds no sibling, climbs to A and gives B as well. The
        // climb stops at parent 0, and the iterator is then marked as at its end.
        for (std::int32_t up = gone; d && next == -1 && up > 0;
             up = d->getTreeItem(getPanelId(), getItemId(0), up, dgtree::Parent))
            next = d->getTreeItem(getPanelId(), getItemId(0), up, dgtree::NextSibling);
        if (mode == 2 && next != -1)
            next = d->getSelectedTreeItem(getPanelId(), getItemId(0), next);
        if (next == -1)
            after.getNode()->atEnd = true;
        else
            after.getNode()->treeItem = next;
    } else {
        ++after; // siblings stay outside the subtree
    }
    if (d)
        d->deleteTreeItem(getPanelId(), getItemId(0), gone);
    // Forgetting the node lets getRoot() insert a new root; otherwise it would go on returning the
    // deleted id.
    if (root && root->treeItem == gone)
        root.reset();
    return after;
}

// Looks at root directly and not through getRoot(), which would insert a root just to delete it.
void TreeViewControl::clear() {
    if (root)
        if (hostapi::DialogItemServices* d = host::dialogItems())
            d->deleteTreeItem(getPanelId(), getItemId(0), root->treeItem);
    root.reset();
}

// The whole-tree walks keep their own stacks: tree data comes from user databases, and a tree may be
// far deeper than the call stack allows.

void TreeViewControl::expandAll(const iterator& start) {
    // An end iterator as the start means the whole tree from the root.
    iterator from = start.atEnd() ? begin(0) : start;
    if (from.atEnd())
        return;
    // Parents before children: each level's next child waits on the stack while the subtree of the
    // one before it is expanded.
    from->expand(true);
    std::vector<iterator> pending{from->firstChild()};
    while (!pending.empty()) {
        if (pending.back().atEnd()) {
            pending.pop_back();
            continue;
        }
        // The child is copied and its level advanced before push_back: the push may move the
        // vector's storage and makes back() a different level. With root R holding A (children A1,
        // A2) and B, the order is R, A, A1, A2, B.
        const iterator child = pending.back();
        ++pending.back();
        child->expand(true);
        pending.push_back(child->firstChild());
    }
}

// Uses the same kind of stack as expandAll(), but each level also keeps its own item, which is
// needed again once its children are done. With root R holding A (children A1, A2) and B, the
// order is A1, A2, A, B, R.
void TreeViewControl::collapseAll(const iterator& start) {
    iterator from = start.atEnd() ? begin(0) : start;
    if (from.atEnd())
        return;
    // Children before their parent: an item is collapsed when its last child is done.
    struct Level {
        iterator item, child;
    };
    std::vector<Level> pending{{from, from->firstChild()}};
    while (!pending.empty()) {
        if (pending.back().child.atEnd()) {
            pending.back().item->expand(false);
            pending.pop_back();
            continue;
        }
        const iterator child = pending.back().child;
        ++pending.back().child;
        pending.push_back({child, child->firstChild()});
    }
}

void TreeViewControl::collect(ItemSet& items, bool selectedOnly, bool wholeSelection, bool branches, bool leaves,
                              const iterator& start) {
    const Node* r = getRoot();
    if (!r)
        return;
    // The children still to visit on each level, with the selectedOnly flag they are visited with.
    struct Level {
        iterator child;
        bool selectedOnly;
    };
    std::vector<Level> pending;
    // Tests one node, then queues its children. An item that fails the selection test is not
    // added, but its children are still visited, so a selected item below an unselected one is
    // found.
    const auto visit = [&](const Node& node, bool considered, bool onlySelected) {
        const bool selected = node.isSelected();
        if (considered && !(onlySelected && !selected)) {
            const bool hasChildren = !node.firstChild().atEnd();
            // Plain selection mode: selectedOnly without the other three flags. In every other
            // combination an item is added only as a leaf or a branch, so with both leaves and
            // branches false nothing is added, even with wholeSelection.
            const bool asSelection = onlySelected && !wholeSelection && !branches && !leaves;
            if (asSelection || (leaves && !hasChildren) || (branches && hasChildren))
                items.insert(iteratorAt(node.treeItem, 0));
            // In plain selection mode a selected item stands for its subtree: if A and its child
            // A1 are both selected, only A is added.
            if (asSelection)
                return;
        }
        // Below a selected item wholeSelection lifts the selection test for the entire subtree.
        // With selectedOnly, wholeSelection and leaves, a selected A with an unselected leaf A1
        // adds A1; without wholeSelection A1 would be passed over.
        pending.push_back({node.firstChild(), (selected && wholeSelection) ? false : onlySelected});
    };
    // The root is not considered for the set, though its selection still counts for
    // wholeSelection. Another start item is considered itself, along with what lies below it.
    if (start.atEnd() || start->getTreeItem() == r->treeItem)
        visit(*r, false, selectedOnly);
    else
        visit(*start, true, selectedOnly);
    while (!pending.empty()) {
        if (pending.back().child.atEnd()) {
            pending.pop_back();
            continue;
        }
        const iterator child = pending.back().child;
        const bool onlySelected = pending.back().selectedOnly;
        // Advance before visit(), which pushes a new level and so changes what back() refers to.
        ++pending.back().child;
        visit(*child, true, onlySelected);
    }
}

// Handles the subtree first and passes the event on last, so subscribers find the subtree already
// expanded or collapsed. Events that do not match go straight to the base class.
bool TreeViewControl::publish(Event& event) {
    auto* item = dynamic_cast<ItemEvent*>(&event);
    hostapi::DialogItemServices* d = host::dialogItems();
    if (item && item->getSubKind() == 6 && d) {
        hostapi::MouseState mouse;
        d->getMousePosition(getPanelId(), mouse);
        if (mouse.modifiers == 2) {
            d->enableTreeDraw(getPanelId(), getItemId(0), false);
            // Selection changes arrive with the same sub-kind 6 but with value 0, so the null test
            // tells them from expand and collapse events. A nonzero value is read as an
            // ExpandRecord pointer, which binds whoever publishes such an event for this control.
            const auto* record = reinterpret_cast<const ExpandRecord*>(item->getValue());
            if (record && record->treeItem != 0) {
                // Searches from the root for the item the record names; if the walk does not meet
                // it, nothing is expanded or collapsed.
                for (iterator it = begin(0); !it.atEnd(); ++it) {
                    if (it->getTreeItem() != record->treeItem)
                        continue;
                    if (record->kind == 3)
                        expandAll(it);
                    else if (record->kind == 4)
                        collapseAll(it);
                    break;
                }
            }
            // Drawing was switched off above so that the many single changes are not drawn one by
            // one. It must be on again before the redraw, and this line is reached whether or not
            // an item was found.
            d->enableTreeDraw(getPanelId(), getItemId(0), true);
            if (hostapi::DialogServices* dialogs = host::dialogs())
                dialogs->redrawItem(getPanelId(), getItemId(0));
        }
    }
    return Publisher::publish(event);
}

// ---- the observer

ControlObserver* TreeViewControl::createObserver() {
    return new Observer;
}

std::uint16_t TreeViewControl::Observer::publishDrop(InterfacePanel& panel, std::int16_t itemId, std::int16_t phase,
                                                     std::int32_t insertPosition, std::int16_t relativePosition) {
    // The event carries a pointer to this local record, so handlers may change it during
    // handleEvent() but must not keep it. If none changes the effect, 7 is returned.
    DropData data{};
    data.phase = phase;
    data.effect = 7;
    data.insertPosition = insertPosition;
    data.relativePosition = relativePosition;
    DropEvent event(17, ControlLink(itemId, &panel), &data);
    panel.handleEvent(event);
    return data.effect;
}

// Turns a host message into a panel event. The result is 0 except in drag phases 0, 4 and 5, which
// return the receiver's value.
std::int32_t TreeViewControl::Observer::notify(InterfacePanel& panel, const hostapi::DialogMessage& message) {
    namespace dgmsg = hostapi::dgmsg;
    const ControlLink link(message.itemId, &panel);
    switch (message.code) {
    case dgmsg::TreeSelection: {
        ItemEvent event(6, link, 0);
        panel.handleEvent(event);
        return 0;
    }
    case dgmsg::TreeItemClick: {
        ActionEvent event(0, link, 0);
        panel.handleEvent(event);
        return 0;
    }
    case dgmsg::TreeClick:
    case dgmsg::TreeDoubleClick: {
        ActionEvent event(message.code == dgmsg::TreeClick ? 4 : 5, link, message.value);
        panel.handleEvent(event);
        return 0;
    }
    case dgmsg::TreeExpand:
    case dgmsg::TreeCollapse: {
        // Lives on the stack and is passed by address in the event's value, so it is valid only
        // until handleEvent() returns.
        ExpandRecord record;
        record.kind = message.code == dgmsg::TreeExpand ? 3 : 4;
        record.treeItem = std::int32_t(message.value);
        ItemEvent event(6, link, reinterpret_cast<std::uint64_t>(&record));
        panel.handleEvent(event);
        return 0;
    }
    case dgmsg::TreeDragSource:
    case dgmsg::TreeDropTarget: {
        auto* host = reinterpret_cast<hostapi::TreeDragRecord*>(message.value);
        if (!host)
            return 0;
        // Starts zeroed. The position fields are filled for a drop target only, so handlers of a
        // drag source message see zeros there.
        DropData data{};
        data.phase = host->phase;
        if (message.code == dgmsg::TreeDropTarget) {
            data.relativePosition = host->relativePosition;
            data.insertPosition = host->insertItem;
            data.x = host->x;
            data.y = host->y;
        }
        std::int16_t flag = 0;
        bool withReceiver = false;
        // Sets what handlers find before they answer: the effect in data and, for phases 0, 4 and
        // 5, the receiver's starting value. That value is also the answer if no handler changes
        // it: 1 in phase 0, 0 in phase 5, and in phase 4 the host's accept if it supplied one,
        // otherwise 1.
        switch (host->phase) {
        case 0:
            withReceiver = true;
            flag = 1;
            break;
        case 1:
            // An effect of 0 from the host is replaced by 7 here and by 2 in phase 5; a nonzero
            // one is kept.
            data.effect = host->effect != 0 ? host->effect : 7;
            break;
        case 2:
            data.effect = host->effect;
            break;
        case 4:
            data.effect = 7;
            withReceiver = true;
            flag = host->hasAccept ? host->accept : 1;
            break;
        case 5:
            data.effect = host->effect != 0 ? host->effect : 2;
            withReceiver = true;
            flag = 0;
            break;
        case 6:
        case 7:
            data.effect = 7;
            break;
        default:
            // Any other phase, such as 3, publishes no event and leaves the host's record
            // unchanged.
            return 0;
        }
        ItemReceiver receiver(flag);
        // The receiver is handed over only in the phases that return its value; in the others the
        // event gets a null pointer.
        DropEvent event(17, link, &data, withReceiver ? &receiver : nullptr);
        panel.handleEvent(event);
        // Copies the handlers' answers back into the host's record, so it has to follow
        // handleEvent(). Phase 2 falls to the default: its handlers see the effect, but a change
        // they make does not reach the host.
        switch (host->phase) {
        case 0:
            host->accept = receiver.value;
            return receiver.value;
        case 1:
            host->sourceFlag = data.sourceFlag;
            host->effect = data.effect;
            return 0;
        case 4:
        case 5:
            host->effect = data.effect;
            host->accept = receiver.value;
            return receiver.value;
        case 6:
        case 7:
            host->effect = data.effect;
            return 0;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

} // namespace kestrova
