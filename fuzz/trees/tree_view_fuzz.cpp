// Byte-driven edits of a tree view (insert at the end, before an item, as a last child, a deep chain below
// an item; erase; select; clear; expand or collapse a whole subtree) with, after each (on a deep tree
// after the last), the checks: the depth-first walk visits the host's order and steps back along it (at
// every step down a branch, on a sample of the steps up to a parent), the selection walk is the host's
// selection, the sibling walk is the root's children, and collect gives only items that meet its flags,
// never the root.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <vector>

#include "FuzzDialogs.h"
#include "interface/InterfacePanel.h"
#include "interface/TreeViewControl.h"
#include "standin/DialogManager.h"

namespace {

using kestrova::TreeViewControl;
namespace dgtree = hostapi::dgtree;

// A deep chain makes each edit's checks walk hundreds of items: one input grows at most one, of up to
// 256 items, and the items that the edits and the checks after them walk are bounded, so that most
// inputs stay small and fast. The walks keep their own stacks, which behave alike at every depth past
// their first few growths (the call stack's limit, at depths no input reaches in time, is the unit
// tests' part), and an input's time grows with the chain's length. Growing the chain raises the bound
// by enough for DeepEdits more edits on the deep tree (the expand, collapse, collect and erase of a
// whole subtree on it are what the chain is there for). On the deep tree each edit keeps the checks
// of its own, and the walks (each a thousand host calls) are checked once, after the input's last
// edit: what an edit breaks in the walks stays broken for that check, unless a later edit removes it.
constexpr std::size_t MaxWork = 2000, DeepEdits = 4;
// Steps back up from a first child to its parent checked per edit (see checkWalks).
constexpr std::size_t SampledSteps = 64;

void check(bool ok) {
    if (!ok)
        std::abort();
}

standin::DialogManager& manager() {
    return fuzzhost::dialogManager();
}

std::vector<std::int32_t> hostOrder(standin::DialogManager& d, std::int16_t panel) {
    std::vector<std::int32_t> order;
    for (std::int32_t i = d.getTreeItem(panel, 3, 0, dgtree::LastItem); i != -1;
         i = d.getTreeItem(panel, 3, i, dgtree::PreviousItem))
        order.push_back(i);
    std::reverse(order.begin(), order.end());
    return order;
}

bool below(standin::DialogManager& d, std::int16_t panel, std::int32_t item, std::int32_t ancestor) {
    for (std::int32_t up = d.getTreeItem(panel, 3, item, dgtree::Parent); up > 0;
         up = d.getTreeItem(panel, 3, up, dgtree::Parent))
        if (up == ancestor)
            return true;
    return false;
}

// Returns the number of items walked; after: the host's order, for the next edit.
std::size_t checkWalks(TreeViewControl& tree, standin::DialogManager& d, std::int16_t panel,
                       std::vector<std::int32_t>& after) {
    const std::vector<std::int32_t> order = hostOrder(d, panel);
    check(std::int32_t(order.size()) == tree.getCount());
    std::vector<std::int32_t> walked;
    TreeViewControl::iterator it = tree.begin(0); // makes the root when there is none
    for (; !it.atEnd(); ++it)
        walked.push_back(it->getTreeItem());
    after = order.empty() ? hostOrder(d, panel) : order; // only a walk of an empty tree adds (the root)
    check(walked == after);
    if (walked.empty())
        return order.size();
    // Stepping back from an item gives the one before it. From an item with a sibling before it the
    // step goes down that sibling's last branch: checked at every such item. From a first child it goes
    // up to the parent: checked on a bounded sample, as a deep chain is a thousand of those.
    const std::size_t stride = std::max<std::size_t>(1, walked.size() / SampledSteps);
    for (std::size_t i = walked.size() - 1; i > 0; --i) {
        if (i % stride != 0 && i != walked.size() - 1 &&
            d.getTreeItem(panel, 3, walked[i], dgtree::PreviousSibling) == -1)
            continue;
        TreeViewControl::Node node(*tree.getRoot(), walked[i]);
        node.previous(0);
        check(node.getTreeItem() == walked[i - 1]);
    }
    std::vector<std::int32_t> selected, walkedSelection;
    d.getTreeSelection(panel, 3, selected);
    for (TreeViewControl::iterator s = tree.begin(2); !s.atEnd(); ++s)
        walkedSelection.push_back(s->getTreeItem());
    check(walkedSelection == selected);
    std::vector<std::int32_t> children;
    for (TreeViewControl::iterator c = tree.begin(1); !c.atEnd(); ++c)
        children.push_back(c->getTreeItem());
    check(children.empty() ? tree.last(1).atEnd() : tree.last(1)->getTreeItem() == children.back());
    return 4 * order.size() + selected.size() + children.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    standin::DialogManager& d = manager();
    if (size > 4096)
        return 0;
    d.reset();
    hostapi::DialogItem item;
    item.id = 3;
    item.kind = hostapi::dgitem::TreeView;
    d.defineDialog(1, {item});
    kestrova::InterfacePanel panel(1);
    if (!panel.open())
        std::abort();
    auto* tree = new TreeViewControl(kestrova::ControlLink(3, &panel)); // the panel owns it
    const std::int16_t id = panel.getPanelId();
    std::size_t work = 0;
    bool grown = false;
    std::size_t budget = MaxWork;
    std::vector<std::int32_t> order = hostOrder(d, id);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        if ((work += order.size()) > budget)
            break;
        const std::int32_t pick = order.empty() ? -1 : order[data[i + 1] % order.size()];
        switch (data[i] % 10) {
        case 0:
            tree->insert(tree->end());
            break;
        case 1:
            if (pick != -1) {
                const std::int32_t parent = d.getTreeItem(id, 3, pick, dgtree::Parent);
                TreeViewControl::iterator made = tree->insert(tree->iteratorAt(pick));
                check(!made.atEnd());
                const std::int32_t madeParent = d.getTreeItem(id, 3, made->getTreeItem(), dgtree::Parent);
                check(madeParent == (pick == tree->getRoot()->getTreeItem() ? pick : parent));
            }
            break;
        case 2:
            if (pick != -1)
                tree->iteratorAt(pick)->appendChild();
            break;
        case 3:
            if (pick != -1) {
                TreeViewControl::iterator after = tree->erase(tree->iteratorAt(pick, data[i + 1] % 4));
                check(after.atEnd() || !below(d, id, after->getTreeItem(), pick));
                check(d.getTreeItem(id, 3, pick, dgtree::Parent) == -1);
            }
            break;
        case 4:
            if (pick != -1)
                tree->iteratorAt(pick)->select(!tree->iteratorAt(pick)->isSelected());
            break;
        case 5: {
            const std::uint8_t flags = data[i + 1];
            const bool selectedOnly = flags & 1, whole = flags & 2, branches = flags & 4, leaves = flags & 8;
            TreeViewControl::ItemSet items;
            tree->collect(items, selectedOnly, whole, branches, leaves, tree->end());
            for (const auto& member : items) {
                const std::int32_t m = member->getTreeItem();
                check(m != tree->getRoot()->getTreeItem());
                const bool hasChildren = d.getTreeItem(id, 3, m, dgtree::FirstChild) != -1;
                if (!(selectedOnly && !whole && !branches && !leaves))
                    check((leaves && !hasChildren) || (branches && hasChildren));
                else
                    check(member->isSelected());
            }
            break;
        }
        case 6:
            if (data[i + 1] % 8 == 0)
                tree->clear();
            break;
        case 7:
            if (pick != -1)
                tree->iteratorAt(pick)->expand(data[i + 1] & 1);
            break;
        case 8:
            // Once per input, a deep chain below the item for the walks that keep their own stacks.
            if (pick != -1 && data[i + 1] >= 0xF0 && !grown) {
                grown = true;
                std::int32_t parent = pick;
                for (int n = (data[i + 1] - 0xEF) * 16; n > 0 && parent != -1; --n) {
                    TreeViewControl::iterator made = tree->iteratorAt(parent)->appendChild();
                    parent = made.atEnd() ? -1 : made->getTreeItem();
                }
                budget = work + 2 * DeepEdits * std::size_t(tree->getCount()); // a deep edit walks 2 orders
            }
            break;
        default: {
            const bool expand = data[i + 1] & 1;
            const TreeViewControl::iterator from =
                (data[i + 1] & 2) || pick == -1 ? tree->end() : tree->iteratorAt(pick);
            if (expand)
                tree->expandAll(from);
            else
                tree->collapseAll(from);
            // Every item of the subtree, found in one pass: the host order has parents before children.
            std::set<std::int32_t> subtree{from.atEnd() ? tree->getRoot()->getTreeItem() : pick};
            for (std::int32_t item : hostOrder(d, id)) {
                if (!subtree.count(item) && !subtree.count(d.getTreeItem(id, 3, item, dgtree::Parent)))
                    continue;
                subtree.insert(item);
                check(d.isTreeItemExpanded(id, 3, item) == expand);
            }
            break;
        }
        }
        if (grown) {
            order = hostOrder(d, id);
            work += order.size();
        } else {
            work += checkWalks(*tree, d, id, order);
        }
    }
    if (grown)
        checkWalks(*tree, d, id, order);
    return 0;
}
