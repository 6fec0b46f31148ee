// The dialog manager's tree views, radio groups, user-control choosers, real and integer edits and the scripted
// actions on them (host/README.md, "Tree views and user controls").
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "hostapi/Attributes.h"
#include "standin/DialogItemArea.h"
#include "standin/DialogManager.h"
#include "standin/ElementDatabaseAreas.h"
#include "standin/NumberFormats.h"

namespace standin {

using hostapi::Result;
namespace err = hostapi::err;
namespace dgmsg = hostapi::dgmsg;
namespace dgtree = hostapi::dgtree;

namespace {

// The host's depth-first order of the items of a level and their subtrees (collapsed ones included),
// walked with a stack of places in the levels so that a tree of any depth can be walked.
void collectOrder(const DialogManager::TreeView& tree, const std::vector<std::int32_t>& level,
                  std::vector<std::int32_t>& out) {
    // Each entry is a level and the index of its next item. With top items 1 and 4, and 2 and 3
    // under 1, the result is 1, 2, 3, 4. The levels are held by pointer, so the tree must not
    // change during the walk.
    std::vector<std::pair<const std::vector<std::int32_t>*, std::size_t>> pending{{&level, 0}};
    while (!pending.empty()) {
        auto& [items, next] = pending.back();
        // This level is finished; dropping it resumes the parent level at the place it had
        // reached.
        if (next == items->size()) {
            pending.pop_back();
            continue;
        }
        // The index moves on before a child level is pushed, because the push may reallocate the
        // stack and leave items and next dangling.
        const std::int32_t id = (*items)[next++];
        out.push_back(id);
        const std::vector<std::int32_t>& children = tree.items.at(id).children;
        if (!children.empty())
            pending.emplace_back(&children, 0);
    }
}

// Must follow every insert or delete. Both flags fall together because the selected places are
// indexes into the order, and a new order makes them point at other items.
void forgetOrder(DialogManager::TreeView& tree) {
    tree.orderKnown = tree.selectionKnown = false;
}

// Parent 0 stands for the top level; another parent must exist or at throws. The reference may
// point inside an item, so it must not be used after items are added or erased.
std::vector<std::int32_t>& siblingsOf(DialogManager::TreeView& tree, std::int32_t parent) {
    return parent == 0 ? tree.top : tree.items.at(parent).children;
}

// The attribute type of a chooser's list: fills, composites, surfaces, line types, complex profiles,
// building materials.
std::uint8_t attributeTypeOfList(std::int32_t list) {
    // Lists 16 and 17 share one type, and a list number without a case gives 0.
    switch (list) {
    case 5:
        return 4;
    case 15:
        return 5;
    case 16:
    case 17:
        return 6;
    case 21:
        return 3;
    case 26:
        return 11;
    case 28:
        return 17;
    case 1:
        return hostapi::attrtype::Pen;
    case 2:
        return hostapi::attrtype::Layer;
    default:
        return 0;
    }
}

// The item's sibling a step away; its place among the siblings is looked for only when the hint the
// item keeps is stale, so that a walk along the siblings takes one step each.
std::int32_t neighbour(const std::vector<std::int32_t>& list, const DialogManager::TreeItem& item, int step) {
    // The hint is trusted only if the list still has this item there, since inserts and deletes
    // beside it shift the places without updating the hint.
    std::size_t place = item.siblingPlace;
    if (place >= list.size() || list[place] != item.id) {
        auto it = std::find(list.begin(), list.end(), item.id);
        if (it == list.end())
            return -1;
        place = item.siblingPlace = std::size_t(it - list.begin());
    }
    // Signed arithmetic lets a step back from place 0 become -1 and be refused instead of wrapping
    // to a huge index. In the list 7, 9, 12, a step of 1 from 9 gives 12, and from 12 gives -1.
    const std::ptrdiff_t at = std::ptrdiff_t(place) + step;
    if (at < 0 || at >= std::ptrdiff_t(list.size()))
        return -1;
    return list[std::size_t(at)];
}

} // namespace

// For ids already known to exist: an unknown one throws. Code that handles ids from callers tests
// them first with count or find.
DialogManager::TreeItem& DialogManager::TreeItems::at(std::int32_t id) {
    TreeItem* found = find(id);
    if (!found)
        throw std::out_of_range("no tree item " + std::to_string(id));
    return *found;
}

// places_ maps an id, less base_, to its index in items_. The first item put into an empty table
// sets base_, so later ids must not be lower; insertTreeItem ensures this by handing out rising
// ids. The returned reference lasts until the items next move.
DialogManager::TreeItem& DialogManager::TreeItems::add(TreeItem item) {
    if (items_.empty()) {
        places_.clear();
        base_ = item.id;
    }
    const std::size_t slot = std::size_t(item.id - base_);
    // Ids that were skipped get -1, meaning no item. With base_ 5 and places_ of length 1, adding
    // id 8 uses slot 3 and leaves slots 1 and 2 at -1.
    if (slot >= places_.size())
        places_.resize(slot + 1, -1);
    // Taken before the push, the current size is the index the new item will have.
    places_[slot] = std::int32_t(items_.size());
    items_.push_back(std::move(item));
    ++live_;
    return items_.back();
}

// An unknown id is ignored. The slot is normally blanked rather than removed, which keeps the
// other items' indexes valid and makes most erases cheap.
void DialogManager::TreeItems::erase(std::int32_t id) {
    const std::size_t at = placeOf(id);
    if (at == npos)
        return;
    items_[at] = TreeItem{}; // id 0: erased
    places_[std::size_t(id - base_)] = -1;
    // With nothing live left the whole table is dropped, and the code below can count on at least
    // one item remaining.
    if (--live_ == 0) {
        clear();
        return;
    }
    // Once most slots are erased ones, the items move together (in id order) and the table drops the
    // ids below the first item left, so that a tree filled and emptied again and again stays small.
    if (items_.size() < 16 || items_.size() - live_ <= live_)
        return;
    // Reached with 16 slots or more and over half of them erased: 16 slots with 7 live items are
    // compacted, with 8 live they are not. This moves items, so references to them held across an
    // erase go stale.
    items_.erase(std::remove_if(items_.begin(), items_.end(), [](const TreeItem& i) { return i.id == 0; }),
                 items_.end());
    const std::int32_t first = items_.front().id;
    // Dropping as many entries as base_ rises keeps id minus base_ the right index. If base_ is 5
    // and the first item left is 20, fifteen entries go.
    places_.erase(places_.begin(), places_.begin() + (first - base_));
    base_ = first;
    // The compaction changed the indexes of the items, so the live entries are written again;
    // those of erased ids are already -1.
    for (std::size_t i = 0; i < items_.size(); ++i)
        places_[std::size_t(items_[i].id - base_)] = std::int32_t(i);
}

// The 0 in base_ is a placeholder that the next add replaces. The tree's nextId is separate and
// keeps counting, so emptying a tree does not bring old ids back.
void DialogManager::TreeItems::clear() {
    items_.clear();
    places_.clear();
    base_ = 0;
    live_ = 0;
}

// Null when the control is missing or is not a tree view. The control is looked up on every call,
// even when the tree is remembered, so a control that is gone is not answered from the cache.
DialogManager::TreeView* DialogManager::tree(std::int16_t panelId, std::int16_t itemId) {
    const hostapi::DialogItem* found = findItem(panelId, itemId);
    if (!found || found->kind != hostapi::dgitem::TreeView)
        return nullptr;
    const std::pair<std::int16_t, std::int16_t> key{panelId, itemId};
    // Remembers the last tree so that a run of calls on one control skips the search in trees_.
    // The index operator creates an empty tree on first use. Code that removes an entry from
    // trees_ must also reset lastTree_, or the pointer dangles.
    if (!lastTree_ || lastTreeKey_ != key) {
        lastTree_ = &trees_[key];
        lastTreeKey_ = key;
    }
    return lastTree_;
}

// Builds the order on demand and keeps it until forgetOrder, so many inserts in a row cost one
// rebuild at the next question. It also writes each item's place, which is therefore valid only
// after this call.
const std::vector<std::int32_t>& DialogManager::treeOrder(const TreeView& t) {
    if (!t.orderKnown) {
        t.order.clear();
        collectOrder(t, t.top, t.order);
        for (std::size_t i = 0; i < t.order.size(); ++i)
            t.items.at(t.order[i]).place = i;
        t.orderKnown = true;
    }
    return t.order;
}

// Holds indexes into treeOrder rather than ids, so that the selection reads in tree order and can
// be searched from a given place.
const std::set<std::size_t>& DialogManager::selectedPlaces(const TreeView& t) {
    if (!t.selectionKnown) {
        const std::vector<std::int32_t>& order = treeOrder(t);
        t.selectedPlaces.clear();
        // The places come in rising order, so the end is the exact insertion hint and each insert
        // takes constant time.
        for (std::size_t i = 0; i < order.size(); ++i)
            if (t.items.at(order[i]).selected)
                t.selectedPlaces.insert(t.selectedPlaces.end(), i);
        t.selectionKnown = true;
    }
    return t.selectedPlaces;
}

// The position is First, Last or the id of a sibling to insert after. A position of 0 is taken at
// the top level, where it means the end, and refused under a parent.
std::int32_t DialogManager::insertTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t parent,
                                           std::int32_t position) {
    TreeView* t = tree(panelId, itemId);
    // The log line, made only for a logger: a control fills a tree one item at a time.
    const auto logInsert = [&](const std::string& outcome, Result answer) {
        if (!logs())
            return;
        // The panel may be missing on a refused call, in which case the entry has no owner.
        const Panel* p = find(panelId);
        log(p ? p->owner : nullptr, "treeViewInsert",
            std::to_string(panelId) + " item " + std::to_string(itemId) + " parent " + std::to_string(parent) +
                " position " + std::to_string(position) + outcome,
            answer);
    };
    // Shared by all refusals, so that each is logged and answers -1. They all happen before the
    // tree is changed.
    const auto refuse = [&] {
        logInsert(" [refused]", err::General);
        return -1;
    };
    // A negative insertLimit means no limit. A limit of 3 lets three items in and refuses a fourth
    // while those three remain.
    if (!t || (parent != 0 && !t->items.count(parent)) ||
        (t->insertLimit >= 0 && std::int32_t(t->items.size()) >= t->insertLimit))
        return refuse();
    std::vector<std::int32_t>& level = siblingsOf(*t, parent);
    std::size_t at = level.size();
    if (position == dgtree::First)
        at = 0;
    else if (position > 0) {
        auto it = std::find(level.begin(), level.end(), position);
        if (it == level.end())
            return refuse();
        // One past the named sibling: in the level 4, 6, 9, position 6 gives index 2, and the new
        // item lands between 6 and 9.
        at = std::size_t(it - level.begin()) + 1;
    } else if (position != dgtree::Last && !(position == 0 && parent == 0))
        return refuse();
    TreeItem item;
    // The id is taken after all checks, so a refused insert uses none up. The counter only rises
    // here, which TreeItems::add depends on.
    item.id = t->nextId++;
    item.parent = parent;
    // Kept apart because the item is moved away before its id is last needed.
    const std::int32_t made = item.id;
    level.insert(level.begin() + std::ptrdiff_t(at), made);
    t->items.add(std::move(item)); // after the last use of level: the add may move the items
    forgetOrder(*t);
    logInsert(" -> " + std::to_string(made), 0);
    return made;
}

// Removes the item with its whole subtree. The ids are collected first, as the child lists that
// name them disappear with the items.
Result DialogManager::deleteTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) {
    TreeView* t = tree(panelId, itemId);
    if (!t || !t->items.count(treeItem))
        return err::General;
    std::vector<std::int32_t> gone{treeItem};
    collectOrder(*t, t->items.at(treeItem).children, gone);
    std::vector<std::int32_t>& level = siblingsOf(*t, t->items.at(treeItem).parent);
    // Relies on each item being listed in its parent's level; erasing at the end position would be
    // undefined. The unlinking comes before the erase loop, which may move the items and leave
    // level dangling.
    level.erase(std::find(level.begin(), level.end(), treeItem));
    for (std::int32_t id : gone)
        t->items.erase(id);
    forgetOrder(*t);
    if (logs()) {
        const Panel* p = find(panelId);
        log(p ? p->owner : nullptr, "treeViewDelete", std::to_string(panelId) + " item " + std::to_string(treeItem), 0);
    }
    return err::NoError;
}

// Answers one step of navigation, or -1 when there is none. Sibling steps use the parent's level,
// while next and previous item follow the depth-first order and so enter collapsed branches too.
std::int32_t DialogManager::getTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                        std::int32_t relation) {
    TreeView* t = tree(panelId, itemId);
    if (!t)
        return -1;
    // Handled before the lookup because it concerns the whole tree: treeItem is ignored and may be
    // any number.
    if (relation == dgtree::LastItem) {
        const std::vector<std::int32_t>& order = treeOrder(*t);
        return order.empty() ? -1 : order.back();
    }
    const TreeItem* found = t->items.find(treeItem);
    if (!found)
        return -1;
    const TreeItem& item = *found;
    switch (relation) {
    case dgtree::NextSibling:
        return neighbour(siblingsOf(*t, item.parent), item, 1);
    case dgtree::PreviousSibling:
        return neighbour(siblingsOf(*t, item.parent), item, -1);
    case dgtree::Parent:
        // A top-level item answers 0 here, which differs from the -1 for an unknown item.
        return item.parent;
    case dgtree::FirstChild:
        return item.children.empty() ? -1 : item.children.front();
    case dgtree::NextItem:
    case dgtree::PreviousItem: {
        const std::vector<std::int32_t>& order = treeOrder(*t);
        // Read after treeOrder, which may just have renumbered the places. The item reference
        // survives that call since no items move.
        const std::size_t place = item.place;
        if (relation == dgtree::NextItem)
            return place + 1 < order.size() ? order[place + 1] : -1;
        return place > 0 ? order[place - 1] : -1;
    }
    default:
        return -1;
    }
}

// A control that is not a tree gives 0, the same answer as an empty tree.
std::int32_t DialogManager::getTreeItemCount(std::int16_t panelId, std::int16_t itemId) {
    TreeView* t = tree(panelId, itemId);
    return t ? std::int32_t(t->items.size()) : 0;
}

// Finds the first selected item at or after from. In the order 1, 2, 3, 4 with 2 and 4 selected,
// from 0 gives 2, from 3 gives 4, and from 4 gives 4 again. A caller stepping through the
// selection must therefore continue from the item after the one found.
std::int32_t DialogManager::getSelectedTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t from) {
    TreeView* t = tree(panelId, itemId);
    if (!t)
        return -1;
    // Needed before found->place is read, since the place may be stale until the order is known.
    const std::vector<std::int32_t>& order = treeOrder(*t);
    const std::set<std::size_t>& selected = selectedPlaces(*t);
    std::size_t place = 0;
    if (from != 0) {
        const TreeItem* found = t->items.find(from);
        if (!found)
            return -1;
        place = found->place;
    }
    auto first = selected.lower_bound(place);
    return first == selected.end() ? -1 : order[*first];
}

std::int32_t DialogManager::getTreeSelectionCount(std::int16_t panelId, std::int16_t itemId) {
    TreeView* t = tree(panelId, itemId);
    return t ? std::int32_t(selectedPlaces(*t).size()) : 0;
}

// The ids come in tree order, not in the order they were selected. The list is emptied first, so a
// failed call does not leave old ids in it.
Result DialogManager::getTreeSelection(std::int16_t panelId, std::int16_t itemId, std::vector<std::int32_t>& items) {
    items.clear();
    TreeView* t = tree(panelId, itemId);
    if (!t)
        return err::General;
    const std::vector<std::int32_t>& order = treeOrder(*t);
    for (std::size_t place : selectedPlaces(*t))
        items.push_back(order[place]);
    return err::NoError;
}

// Item 0 stands for the whole tree, so selecting or deselecting it changes every item. No
// selection message is delivered, unlike the scripted SelectTreeItems action.
Result DialogManager::selectTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem, bool select) {
    TreeView* t = tree(panelId, itemId);
    if (!t || (treeItem != 0 && !t->items.count(treeItem)))
        return err::General;
    if (treeItem != 0)
        t->items.at(treeItem).selected = select;
    else
        for (TreeItem& item : t->items)
            item.selected = select;
    // The shape of the tree is unchanged, so the order stays valid and just the selected places
    // are rebuilt.
    t->selectionKnown = false;
    if (logs()) {
        const Panel* p = find(panelId);
        log(p ? p->owner : nullptr, select ? "treeViewSelect" : "treeViewDeselect",
            std::to_string(panelId) + " item " + std::to_string(treeItem), 0);
    }
    return err::NoError;
}

// Declares the tree and item pointers in the calling method, whose parameters must be named
// panelId, itemId and treeItem. The item stays null if either the tree or the item is missing, so
// one test covers both.
#define KESTROVA_TREE_ITEM(t, item)                                                                                    \
    TreeView* t = tree(panelId, itemId);                                                                               \
    TreeItem* item = nullptr;                                                                                          \
    if (t)                                                                                                             \
        item = t->items.find(treeItem);

// A missing item also empties the text, so the caller cannot mistake an earlier string for an
// answer.
Result DialogManager::getTreeItemText(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                      std::string& text) {
    KESTROVA_TREE_ITEM(t, item)
    text = item ? item->text : std::string();
    return item ? err::NoError : err::General;
}

// Text plays no part in the order or the selection, so neither cache is dropped.
Result DialogManager::setTreeItemText(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                      const std::string& text) {
    KESTROVA_TREE_ITEM(t, item)
    if (!item)
        return err::General;
    item->text = text;
    return err::NoError;
}

// Writes all three components in either case, with zeros for a missing item; the caller's array
// must have room for three.
Result DialogManager::getTreeItemColour(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                        std::uint16_t rgb[3]) {
    KESTROVA_TREE_ITEM(t, item)
    for (int i = 0; i < 3; ++i)
        rgb[i] = item ? item->colour[i] : 0;
    return item ? err::NoError : err::General;
}

// Reads exactly three components from the caller's array and copies them, so the array need not
// outlive the call.
Result DialogManager::setTreeItemColour(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                        const std::uint16_t rgb[3]) {
    KESTROVA_TREE_ITEM(t, item)
    if (!item)
        return err::General;
    std::copy(rgb, rgb + 3, item->colour);
    return err::NoError;
}

// The 0 for a missing item looks the same as a stored style of 0.
std::int16_t DialogManager::getTreeItemStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) {
    KESTROVA_TREE_ITEM(t, item)
    return item ? item->style : 0;
}

Result DialogManager::setTreeItemStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                       std::int16_t style) {
    KESTROVA_TREE_ITEM(t, item)
    if (!item)
        return err::General;
    item->style = style;
    return err::NoError;
}

// An item keeps a single icon, so a slot other than 0 is refused and the icon stays as it was.
Result DialogManager::setTreeItemIcon(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                      std::int16_t slot, std::int16_t iconId) {
    KESTROVA_TREE_ITEM(t, item)
    if (!item || slot != 0)
        return err::General;
    item->icon = iconId;
    return err::NoError;
}

// A missing item gives 0, which cannot be told from stored data of 0.
std::uint64_t DialogManager::getTreeItemUserData(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) {
    KESTROVA_TREE_ITEM(t, item)
    return item ? item->userData : 0;
}

// The number is stored without being interpreted. If it stands for memory, the caller must release
// that itself, since deleting the item just drops the number.
Result DialogManager::setTreeItemUserData(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                          std::uint64_t data) {
    KESTROVA_TREE_ITEM(t, item)
    if (!item)
        return err::General;
    item->userData = data;
    return err::NoError;
}

// False covers a collapsed item as well as a missing one.
bool DialogManager::isTreeItemExpanded(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) {
    KESTROVA_TREE_ITEM(t, item)
    return item && item->expanded;
}

// Sets the flag without delivering a message, unlike the scripted expand and collapse actions. The
// order cache stays valid because it includes items in collapsed branches.
Result DialogManager::expandTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem, bool expand) {
    KESTROVA_TREE_ITEM(t, item)
    if (!item)
        return err::General;
    item->expanded = expand;
    if (logs()) {
        const Panel* p = find(panelId);
        log(p ? p->owner : nullptr, expand ? "treeViewExpand" : "treeViewCollapse",
            std::to_string(panelId) + " item " + std::to_string(treeItem), 0);
    }
    return err::NoError;
}

#undef KESTROVA_TREE_ITEM

// Records the switch for the tree as a whole; the other tree calls here do not consult it, so
// items can be filled in while drawing is off.
Result DialogManager::enableTreeDraw(std::int16_t panelId, std::int16_t itemId, bool enable) {
    TreeView* t = tree(panelId, itemId);
    if (!t)
        return err::General;
    t->drawing = enable;
    const Panel* p = find(panelId);
    log(p ? p->owner : nullptr, enable ? "treeViewEnableDraw" : "treeViewDisableDraw",
        std::to_string(panelId) + " item " + std::to_string(itemId), 0);
    return err::NoError;
}

// The count belongs to the tree, not to the item, but the item must exist for the request to
// count.
Result DialogManager::redrawTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) {
    TreeView* t = tree(panelId, itemId);
    if (!t || !t->items.count(treeItem))
        return err::General;
    ++t->redraws;
    return err::NoError;
}

// Fills in the modifiers alone and leaves the other fields at their defaults. Keys held by a
// scripted action are combined with those from the modifierState hook, which may be unset.
Result DialogManager::getMousePosition(std::int16_t panelId, hostapi::MouseState& state) {
    state = hostapi::MouseState{};
    if (!find(panelId))
        return err::General;
    state.modifiers = heldModifiers_ | (modifierState ? modifierState() : 0);
    return err::NoError;
}

// Returns the first checked button of the group in panel order. The 0 covers a missing panel, an
// unknown group and a group with nothing checked.
std::int16_t DialogManager::getCheckedRadio(std::int16_t panelId, std::int16_t group) {
    const Panel* p = find(panelId);
    if (!p)
        return 0;
    for (const hostapi::DialogItem& item : p->items)
        if (item.kind == hostapi::dgitem::RadioButton && item.radioGroup == group && item.value != 0)
            return item.id;
    return 0;
}

// ---- roll-downs

Result DialogManager::makeRollDown(std::int16_t panelId, std::int16_t itemId) {
    hostapi::DialogItem* item = findItem(panelId, itemId);
    if (!item || item->kind != hostapi::dgitem::UserItem)
        return err::General;
    // This mark is what the style and icon width setters test, so it must be set before they are
    // called.
    item->rollDown = true;
    return err::NoError;
}

// Does not look at the item's kind again: the rollDown mark can stand for it, as makeRollDown sets
// it on user items alone.
Result DialogManager::setRollDownStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t style) {
    hostapi::DialogItem* item = findItem(panelId, itemId);
    if (!item || !item->rollDown)
        return err::General;
    item->rollDownStyle = style;
    return err::NoError;
}

Result DialogManager::setRollDownIconFieldWidth(std::int16_t panelId, std::int16_t itemId, std::int16_t width) {
    hostapi::DialogItem* item = findItem(panelId, itemId);
    if (!item || !item->rollDown)
        return err::General;
    item->iconFieldWidth = width;
    return err::NoError;
}

// ---- user-control choosers

Result DialogManager::registerUserControl(const hostapi::UserControlRecord* record) {
    // Tested first because the lookups and the log text below all read the record.
    if (!record)
        return err::BadParameter;
    hostapi::DialogItem* item = findItem(record->dialogId, record->itemId);
    const Panel* p = find(record->dialogId);
    const std::string args = "list " + std::to_string(record->listType) + " dialog " +
                             std::to_string(record->dialogId) + " item " + std::to_string(record->itemId);
    if (!item || item->kind != hostapi::dgitem::UserItem) {
        log(p ? p->owner : nullptr, "userControl", args + " [no user control]", err::General);
        return err::General;
    }
    // A list type of 0 would leave the item looking unregistered, and PickAttribute would then
    // refuse every pick.
    item->attributeList = record->listType;
    // Uses the panel without a test, relying on findItem having found the item in a panel that
    // find also knows.
    log(p->owner, "userControl", args, 0);
    return err::NoError;
}

// ---- real edits

double DialogManager::realEditValue(const hostapi::DialogItem& item, double value) {
    // A NaN would pass through clamp, as its comparisons are all false, so the old value is kept
    // instead. With limits 0 and 10, a value of 12.5 becomes 10.
    if (std::isnan(value))
        return item.value;
    return std::clamp(value, item.minValue, item.maxValue);
}

// Text that cannot be read leaves the value alone. The text is rewritten from the value either
// way, so the field shows the number it holds.
void DialogManager::realEditTyped(hostapi::DialogItem& item, const std::string& text) {
    NumberFormats formats;
    double value = 0;
    if (formats.stringToDouble(text, hostapi::numberformat::Real, value) == err::NoError)
        item.value = realEditValue(item, value);
    item.text = formats.doubleToString(item.value, hostapi::numberformat::Real);
}

// ---- integer edits

double DialogManager::intEditValue(const hostapi::DialogItem& item, double value) {
    if (std::isnan(value))
        return item.value;
    // Narrows the item's own limits to what a signed 32-bit number can hold.
    const double low = std::max(item.minValue, double(std::numeric_limits<std::int32_t>::min()));
    const double high = std::min(item.maxValue, double(std::numeric_limits<std::int32_t>::max()));
    // Rounding the limits inwards keeps the result whole and within range: with limits 0.5 and
    // 9.8, a value of 12.7 is cut to 12 and then clamped to 9. The range must contain a whole
    // number, since clamp needs its low bound not to exceed the high one.
    return std::clamp(std::trunc(value), std::ceil(low), std::floor(high));
}

void DialogManager::intEditTyped(hostapi::DialogItem& item, const std::string& text) {
    // The whole text must be one whole number (an optional sign, then digits).
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars reads a minus sign but not a plus, so a leading plus is stepped over first.
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // Comparing end with last rejects trailing characters, as in "12abc". Digits too large for 64
    // bits give an error and keep the old value, while 9000000000 is read and then clamped to at
    // most 2147483647.
    if (error == std::errc() && end == last && first != last)
        item.value = intEditValue(item, double(value));
    // The cast to a whole number prints the stored double without decimals.
    item.text = std::to_string(std::int64_t(item.value));
}

// ---- scripted actions

std::int32_t DialogManager::treeDrag(std::int16_t panelId, std::int16_t itemId, std::int32_t code,
                                     hostapi::TreeDragRecord& r) {
    // The record travels as its address, and the observer's answers are read from it after the
    // call. It lives on the caller's stack, so the delivery must finish before this returns.
    return deliver(panelId, code, itemId, reinterpret_cast<std::uint64_t>(&r));
}

// Plays one user action: the control's state changes first, then the message goes out, so an
// observer that asks back sees the new state. An observer may close the panel, so the item pointer
// must not be used after a delivery.
void DialogManager::playItemAction(std::int16_t panelId, const DialogAction& action) {
    using K = DialogAction::Kind;
    hostapi::DialogItem* item = findItem(panelId, action.item);
    switch (action.kind) {
    case K::SelectTreeItems: {
        TreeView* t = tree(panelId, action.item);
        if (!t)
            return;
        // Replaces the whole selection: items not named in rows are deselected, and ids in rows
        // that the tree lacks have no effect.
        for (TreeItem& entry : t->items)
            entry.selected = std::find(action.rows.begin(), action.rows.end(), entry.id) != action.rows.end();
        t->selectionKnown = false;
        deliver(panelId, dgmsg::TreeSelection, action.item, 0);
        return;
    }
    case K::ClickTreeItem:
    case K::DoubleClickTreeItem: {
        TreeView* t = tree(panelId, action.item);
        if (!t || !t->items.count(action.number))
            return;
        // The cast through an unsigned 32-bit type fills the upper half of the message value with
        // zeros instead of copies of the sign bit.
        const auto clicked = std::uint64_t(std::uint32_t(action.number));
        // A click sends two messages, the item's before the tree's. A double click sends its one
        // message without any click before it.
        if (action.kind == K::ClickTreeItem) {
            deliver(panelId, dgmsg::TreeItemClick, action.item, clicked);
            deliver(panelId, dgmsg::TreeClick, action.item, clicked);
        } else {
            deliver(panelId, dgmsg::TreeDoubleClick, action.item, clicked);
        }
        return;
    }
    case K::ExpandTreeItem:
    case K::CollapseTreeItem: {
        TreeView* t = tree(panelId, action.item);
        if (!t || !t->items.count(action.number))
            return;
        const bool expand = action.kind == K::ExpandTreeItem;
        // The message follows even when the item was already in this state.
        t->items.at(action.number).expanded = expand;
        heldModifiers_ = std::int32_t(action.modifiers); // held while the action plays
        deliver(panelId, expand ? dgmsg::TreeExpand : dgmsg::TreeCollapse, action.item,
                std::uint64_t(std::uint32_t(action.number)));
        // Cleared after the delivery so that later mouse queries report just the keys from the
        // modifierState hook.
        heldModifiers_ = 0;
        return;
    }
    case K::DragTreeItem: {
        TreeView* t = tree(panelId, action.item);
        if (!t || !t->items.count(action.number))
            return;
        hostapi::TreeDragRecord start;
        start.phase = 0;
        start.accept = 1; // the drag starts unless the observer answers 0
        treeDrag(panelId, action.item, dgmsg::TreeDragSource, start);
        // The observer may have closed the panel or turned the drag down; in both cases no further
        // drag messages are sent.
        if (!find(panelId) || start.accept == 0)
            return;
        hostapi::TreeDragRecord data;
        data.phase = 1;
        treeDrag(panelId, action.item, dgmsg::TreeDragSource, data);
        std::uint16_t effect = 0;
        // The last phase depends on the target: 4, 5, 7 with a target item, and 4, 5, 6 when the
        // target is 0.
        for (std::int16_t phase : {std::int16_t(4), std::int16_t(5), std::int16_t(action.target != 0 ? 7 : 6)}) {
            hostapi::TreeDragRecord r;
            r.phase = phase;
            r.x = action.x;
            r.y = action.y;
            r.insertItem = action.target;
            r.relativePosition = 2;
            if (!find(panelId))
                return;
            treeDrag(panelId, action.item, dgmsg::TreeDropTarget, r);
            // Each phase starts with a fresh record and overwrites the effect, so the one reported
            // to the source at the end is from the last phase.
            effect = r.effect;
        }
        hostapi::TreeDragRecord end;
        end.phase = 2;
        end.effect = effect;
        if (find(panelId))
            treeDrag(panelId, action.item, dgmsg::TreeDragSource, end);
        return;
    }
    case K::Toggle:
        if (item && item->kind == hostapi::dgitem::CheckBox) {
            // Any value other than 0 counts as checked and becomes 0.
            item->value = item->value != 0 ? 0 : 1;
            deliver(panelId, dgmsg::Change, action.item, 0);
        }
        return;
    case K::ChooseRadio:
        if (item && item->kind == hostapi::dgitem::RadioButton) {
            // Sets the chosen button and clears the rest of its group, so getCheckedRadio finds a
            // single answer. Buttons of other groups are left alone.
            const std::int16_t group = item->radioGroup;
            if (Panel* p = find(panelId))
                for (hostapi::DialogItem& other : p->items)
                    if (other.kind == hostapi::dgitem::RadioButton && other.radioGroup == group)
                        other.value = other.id == action.item ? 1 : 0;
            deliver(panelId, dgmsg::Change, action.item, 0);
        }
        return;
    case K::PickAttribute:
        if (item && item->kind == hostapi::dgitem::UserItem) {
            // The item has had no list registered through registerUserControl, so there is nothing
            // to pick from; the attempt is logged and the value stays.
            if (item->attributeList == 0) {
                const Panel* p = find(panelId);
                log(p ? p->owner : nullptr, "userControl",
                    "pick " + std::to_string(action.number) + " item " + std::to_string(action.item) +
                        " [no attribute list]",
                    err::General);
                return;
            }
            // A pen list always offers pens 1 to 255, whatever the table holds.
            const std::uint8_t type = attributeTypeOfList(item->attributeList);
            const bool pens = type == hostapi::attrtype::Pen;
            // Attributes count from 1: with 40 of them, 40 is accepted while 0 and 41 are refused.
            // Without the attributeCount hook, just the lower bound applies to lists other than
            // pens.
            if (action.number < 1 || (pens && action.number > 255) ||
                (!pens && attributeCount && action.number > attributeCount(type))) {
                const Panel* p = find(panelId);
                log(p ? p->owner : nullptr, "userControl",
                    "pick " + std::to_string(action.number) + " item " + std::to_string(action.item) +
                        " [no such attribute]",
                    err::General);
                return;
            }
            // Composite lists hold negative values; every other list the index itself.
            item->value = item->attributeList == 15 ? -action.number : action.number;
            // Sent after the value is stored, and only for an accepted pick.
            deliver(panelId, dgmsg::Change, action.item, 0);
        }
        return;
    // Kinds not handled here are ignored without a message or a log entry.
    default:
        return;
    }
}

// ---- the service-table area

DialogItemArea& dialogItemArea() {
    // Created on the first call and kept until the process ends, so callers share one area and may
    // keep the reference.
    static DialogItemArea area(elementAreas().dialogs);
    return area;
}

// This and the forwards below add no checks or logging of their own; a new rule belongs in the
// DialogManager method of the same name.
std::int32_t DialogItemArea::insertTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t parent,
                                            std::int32_t position) {
    return manager_.insertTreeItem(panelId, itemId, parent, position);
}

hostapi::Result DialogItemArea::deleteTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) {
    return manager_.deleteTreeItem(panelId, itemId, treeItem);
}

std::int32_t DialogItemArea::getTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                         std::int32_t relation) {
    return manager_.getTreeItem(panelId, itemId, treeItem, relation);
}

std::int32_t DialogItemArea::getTreeItemCount(std::int16_t panelId, std::int16_t itemId) {
    return manager_.getTreeItemCount(panelId, itemId);
}

std::int32_t DialogItemArea::getSelectedTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t from) {
    return manager_.getSelectedTreeItem(panelId, itemId, from);
}

std::int32_t DialogItemArea::getTreeSelectionCount(std::int16_t panelId, std::int16_t itemId) {
    return manager_.getTreeSelectionCount(panelId, itemId);
}

// The caller's own vector goes through, so whatever it held before is replaced.
hostapi::Result DialogItemArea::getTreeSelection(std::int16_t panelId, std::int16_t itemId,
                                                 std::vector<std::int32_t>& items) {
    return manager_.getTreeSelection(panelId, itemId, items);
}

// Item 0 is passed on as it is, since the manager reads it as the whole tree.
hostapi::Result DialogItemArea::selectTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                               bool select) {
    return manager_.selectTreeItem(panelId, itemId, treeItem, select);
}

hostapi::Result DialogItemArea::getTreeItemText(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                                std::string& text) {
    return manager_.getTreeItemText(panelId, itemId, treeItem, text);
}

hostapi::Result DialogItemArea::setTreeItemText(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                                const std::string& text) {
    return manager_.setTreeItemText(panelId, itemId, treeItem, text);
}

// The array parameter is really a pointer, so the manager writes straight into the caller's three
// components.
hostapi::Result DialogItemArea::getTreeItemColour(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                                  std::uint16_t rgb[3]) {
    return manager_.getTreeItemColour(panelId, itemId, treeItem, rgb);
}

hostapi::Result DialogItemArea::setTreeItemColour(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                                  const std::uint16_t rgb[3]) {
    return manager_.setTreeItemColour(panelId, itemId, treeItem, rgb);
}

std::int16_t DialogItemArea::getTreeItemStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) {
    return manager_.getTreeItemStyle(panelId, itemId, treeItem);
}

hostapi::Result DialogItemArea::setTreeItemStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                                 std::int16_t style) {
    return manager_.setTreeItemStyle(panelId, itemId, treeItem, style);
}

hostapi::Result DialogItemArea::setTreeItemIcon(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                                std::int16_t slot, std::int16_t iconId) {
    return manager_.setTreeItemIcon(panelId, itemId, treeItem, slot, iconId);
}

std::uint64_t DialogItemArea::getTreeItemUserData(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) {
    return manager_.getTreeItemUserData(panelId, itemId, treeItem);
}

hostapi::Result DialogItemArea::setTreeItemUserData(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                                    std::uint64_t data) {
    return manager_.setTreeItemUserData(panelId, itemId, treeItem, data);
}

bool DialogItemArea::isTreeItemExpanded(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) {
    return manager_.isTreeItemExpanded(panelId, itemId, treeItem);
}

// An add-on's call comes this way and stays silent; messages about expanding come from scripted
// actions.
hostapi::Result DialogItemArea::expandTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem,
                                               bool expand) {
    return manager_.expandTreeItem(panelId, itemId, treeItem, expand);
}

hostapi::Result DialogItemArea::enableTreeDraw(std::int16_t panelId, std::int16_t itemId, bool enable) {
    return manager_.enableTreeDraw(panelId, itemId, enable);
}

hostapi::Result DialogItemArea::redrawTreeItem(std::int16_t panelId, std::int16_t itemId, std::int32_t treeItem) {
    return manager_.redrawTreeItem(panelId, itemId, treeItem);
}

// The caller's state is reset even when the panel is unknown, so the result must be checked before
// it is used.
hostapi::Result DialogItemArea::getMousePosition(std::int16_t panelId, hostapi::MouseState& state) {
    return manager_.getMousePosition(panelId, state);
}

std::int16_t DialogItemArea::getCheckedRadio(std::int16_t panelId, std::int16_t group) {
    return manager_.getCheckedRadio(panelId, group);
}

hostapi::Result DialogItemArea::makeRollDown(std::int16_t panelId, std::int16_t itemId) {
    return manager_.makeRollDown(panelId, itemId);
}

hostapi::Result DialogItemArea::setRollDownStyle(std::int16_t panelId, std::int16_t itemId, std::int32_t style) {
    return manager_.setRollDownStyle(panelId, itemId, style);
}

// The width is passed on unchecked, and the manager stores it without a range test.
hostapi::Result DialogItemArea::setRollDownIconFieldWidth(std::int16_t panelId, std::int16_t itemId,
                                                          std::int16_t width) {
    return manager_.setRollDownIconFieldWidth(panelId, itemId, width);
}

} // namespace standin
