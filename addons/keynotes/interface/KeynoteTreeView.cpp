/*
 * Fills the keynote tree view and sorts its top level into specifications, a project group and one
 * group per linked file, with a further group for custom keynotes inside a specification. To keep
 * a refill quick, preparePass takes item faces and search words from the tree; acceptVertex,
 * insertItem and styleRow then work from these and turn to the keynotes or the base class only
 * where they don't suffice. Two maps tie group keys to control items in both directions. They hold
 * for one fill and are emptied at the start of the next.
 */
#include "interface/KeynoteTreeView.h"

#include "data/KeynoteText.h"

#include "interface/Image.h"
#include "interface/KeynoteTreeFilter.h"

#include <cctype>
#include <typeinfo>

namespace keynotes {

using namespace kestrova;

namespace {

constexpr int kProjectGroupText = 38; // "Project Vurovuza"
constexpr int kCustomGroupText = 52;  // "Custom Vurovuza"

// Opaque blue, given to custom keynotes by insertItem.
const Colour kCustomColour(0.0, 0.0, 1.0, 1.0);

} // namespace

KeynoteTreeView::iterator KeynoteTreeView::fill(KeynoteTree& tree, ExternalFileDatabase* linkedFiles,
                                                const TaggedIndex& requested, const iterator& hint) {
    // The maps hold item ids of the previous fill. Left in place, they would send new keynotes to
    // groups that are no longer there.
    groupOfItem_.clear();
    itemOfGroup_.clear();
    specificationItems_.clear();
    // Both are kept as plain pointers and used by insertItem after this call too, so tree and
    // linked files have to outlive their use by the view.
    tree_ = &tree;
    linkedFiles_ = linkedFiles;
    // The search and the item texts case the titles of the whole tree.
    const CasedTextScope casing;
    // The inserts made here fill the three maps, which is why the check for missing custom groups
    // can only follow.
    iterator chosen = rebuild(tree, requested, hint);
    if (Node* rootItem = getRoot())
        rootItem->setIcon(Image(ProjectIcon));
    // Every specification shows its "Custom Vurovuza" group, empty when no custom keynote went into it.
    for (const auto& [specification, item] : specificationItems_) {
        // Adding a group changes the two group maps but not specificationItems_, so the loop may
        // go on over it.
        if (!itemOfGroup_.count(KeynoteGroupKey{specification.getGuid(), 1}))
            addCustomGroup(iteratorAt(item), specification.getGuid());
    }
    return chosen;
}

KeynoteTreeView::iterator KeynoteTreeView::insertItem(const iterator& parent, const Pair& entry, bool registerItem,
                                                      const String* text) {
    const bool atRoot = isRootItem(parent);
    const Keynote* keynote = entry.second.get();
    // In a refill the tree's kept face gives the text and the flags, so the keynote is read only where
    // a group is looked for by its specification.
    const KeynoteTree::ItemFace* face =
        fillingVertex != -1 && faceTree_ ? faceTree_->getItemFace(fillingVertex) : nullptr;
    const std::uint32_t flags = face ? face->flags : keynote ? KeynoteTree::faceFlagsOf(*keynote) : 0;
    // A text handed in comes first, then the one kept in the face; with neither, a null pointer
    // and length 0 are passed on.
    const char* bytes = text ? text->getText() : face ? faceTree_->getItemText(*face) : nullptr;
    const std::size_t byteCount = text ? std::size_t(text->getByteLength()) : face ? face->textBytes : 0;
    // Unset again however the insert ends.
    struct Facing {
        const KeynoteTree::ItemFace*& face;
        ~Facing() { face = nullptr; }
    } facing{fillingFace_};
    // styleRow reads this during the insert. Facing sets it back to null on the early returns too,
    // so a later row is not styled by this keynote's flags.
    fillingFace_ = face;
    const bool custom = (flags & KeynoteTree::FaceCustom) != 0;
    iterator item;
    if (!atRoot) {
        // A custom keynote goes into the custom group only if its flags place it directly under
        // its specification; a deeper one stays below its given parent and just gets the colour.
        if (!custom || !(flags & KeynoteTree::FaceUnderOwnSpec)) {
            item = insertItemWithText(parent, entry, registerItem, bytes, byteCount);
        } else {
            const KeynoteGroupKey group{keynote->getSpecificationId().getGuid(), 1};
            const auto found = itemOfGroup_.find(group);
            // The group is made when its first keynote arrives. Those that get none are added at
            // the end of fill.
            const iterator below =
                found != itemOfGroup_.end() ? iteratorAt(found->second) : addCustomGroup(parent, group.guid);
            item = insertItemWithText(below, entry, registerItem, bytes, byteCount);
            // A group seen for the first time opens expanded from then on.
            if (KeynoteTreeViewPrefs* prefs = findProjectTreeViewPrefs()) {
                if (!prefs->hasNode(group))
                    prefs->setExpanded(group, true);
                if (prefs->isExpanded(group) && !below.atEnd())
                    below->expand(true);
            }
        }
        if (!item.atEnd() && custom)
            item->setColour(kCustomColour);
    } else {
        if (!keynote)
            return end();
        // A specification root sits directly under the tree's root and needs no group. It returns
        // early to keep its own icon, which the category or keynote icon below would replace.
        if (flags & KeynoteTree::FaceMasterspec) {
            item = insertItemWithText(parent, entry, registerItem, bytes, byteCount);
            if (!item.atEnd()) {
                specificationItems_[entry.first] = item->getTreeItem();
                item->setIcon(Image(SpecificationIcon));
            }
            return item;
        }
        // The key joins specification and source. Two linked files thus give two groups, say {A,
        // 2} and {B, 2}, while kind 0 is the project group.
        const KeynoteGroupKey group{keynote->getSpecificationId().getGuid(),
                                    static_cast<std::int32_t>(keynote->getSource())};
        iterator groupItem = end();
        if (const auto found = itemOfGroup_.find(group); found != itemOfGroup_.end()) {
            groupItem = iteratorAt(found->second);
        } else if (group.kind == 0) {
            groupItem = addGroup(parent, group, keynoteText(kProjectGroupText), ProjectGroupIcon);
        } else {
            // The name stays empty when there is no linked-file database or it has no record for
            // this Guid; the group is made all the same.
            String name;
            if (linkedFiles_)
                if (const auto file = linkedFiles_->findRecord(group.guid, false))
                    file->getDisplayName(name);
            groupItem = addGroup(parent, group, name, LinkedFileIcon);
        }
        if (groupItem.atEnd())
            return end();
        item = insertItemWithText(groupItem, entry, registerItem, bytes, byteCount);
        // Done after the insert, with the state the preferences hold for this group.
        groupItem->expand(isExpanded(groupItem));
    }
    if (!item.atEnd() && tree_) {
        bool category = false;
        // In a refill the current vertex is known, which spares a search for the key; a single
        // insert has to look it up in the tree.
        if (fillingVertex != -1) {
            category = fillingHasChildren();
        } else {
            const long vertex = tree_->findVertex(entry.first);
            category = vertex != -1 && tree_->hasChildren(vertex);
        }
        item->setIcon(category ? categoryIcon_ : keynoteIcon_);
    }
    return item;
}

bool KeynoteTreeView::styleRow(const Pair& pair, TextStyle& style) {
    const KeynoteTree::ItemFace* face = fillingFace_;
    // Outside a refill there is no face, and the base class styles the row from the record.
    if (!face || !pair.second)
        return UserDataTreeView::styleRow(pair, style);
    // The record style's rule over the face's flags.
    bool changed = false;
    // The two flags are independent: a keynote with both gets the face bit and the red colour.
    if (face->flags & KeynoteTree::FaceCut) {
        style.setFaceBit2(true);
        changed = true;
    }
    if (face->flags & KeynoteTree::FaceSpecial) {
        style.setColour(Colour(1.0, 0.0, 0.0, 1.0));
        changed = true;
    }
    // Tells the caller whether style was touched; with neither flag set it is left as it came.
    return changed;
}

bool KeynoteTreeView::isExpandedAfterFill(KeynoteTree& tree, long vertex, const iterator& item, const Keynote* record) {
    // The faces belong to the tree of the last preparePass, so for another tree the base class
    // decides.
    if (faceTree_ == &tree) {
        // The mark is the one KeynoteTreePanel::saveExpansion wrote into the record, which is how
        // an open category stays open across a refill.
        if (const KeynoteTree::ItemFace* face = tree.getItemFace(vertex))
            return (face->flags & KeynoteTree::FaceMarked) || isExpanded(item);
    }
    return UserDataTreeView::isExpandedAfterFill(tree, vertex, item, record);
}

void KeynoteTreeView::preparePass(KeynoteTree& tree) {
    // Everything below is set anew for each pass, as the filters and the search text may have
    // changed since the last one.
    tree.prepareItemFaces();
    faceTree_ = &tree;
    searchStates_ = &tree.getSearchStates();
    statusFilters_.clear();
    searchLetters_ = 0;
    // The words decide a vertex alone when every filter is a status filter or a search they answer
    // exactly; only filters of exactly these types count: a derived one may decide otherwise.
    searchDecides_ = WordsDecideAlways;
    // searchDecides_ only moves from WordsDecideAlways through WordsDecideAscii to WordsRefuse,
    // never back, so one filter the words cannot answer settles it for the whole pass.
    for (const FilterPtr& filter : filters) {
        if (!filter)
            continue;
        const auto& held = *filter; // typeid of a plain reference: no call inside the typeid
        const auto& filterType = typeid(held);
        if (filterType == typeid(UserDataStatusFilter<KeynoteTree>)) {
            statusFilters_.push_back(static_cast<const UserDataStatusFilter<KeynoteTree>*>(filter.get()));
            continue;
        }
        if (filterType != typeid(KeynoteTreeFilter)) {
            searchDecides_ = WordsRefuse;
            continue;
        }
        // Without a text filter, or with one that matches every text, the search keeps every keynote.
        const auto& search = static_cast<const KeynoteTreeFilter&>(*filter).getStringFilter();
        if (!search)
            continue;
        const auto& heldSearch = *search;
        const auto& searchType = typeid(heldSearch);
        // Leaves before any letters are gathered, because the test on them holds only for a plain
        // filter that ignores case.
        if (searchType != typeid(UserDataStringFilter) || search->isCaseSensitive()) {
            searchDecides_ = WordsRefuse;
            continue;
        }
        const WildcardPattern& pattern = search->getPattern();
        if (pattern.matchesAll())
            continue;
        // Ignoring case, an ASCII text that matches holds every byte of the pattern's parts.
        for (const String* part : {&pattern.getLeading(), &pattern.getMiddle(), &pattern.getTrailing()}) {
            const char* bytes = part->getText();
            // These bits are gathered even when the words cannot decide alone. A search for "ab"
            // needs the bits of both letters: a word lacking one refuses its vertex at once, and
            // one holding both is left to the full match.
            for (int i = 0, n = part->getByteLength(); i < n; ++i)
                searchLetters_ |= KeynoteTree::searchLetterBit(bytes[i]);
        }
        // One letter or digit anywhere: ASCII texts hold it exactly when their word has its bit.
        const String& middle = pattern.getMiddle();
        const bool oneCharacterAnywhere = !pattern.isExact() && pattern.getLeading().isEmpty() &&
                                          pattern.getTrailing().isEmpty() && middle.getByteLength() == 1 &&
                                          std::isalnum(static_cast<unsigned char>(middle.getText()[0]));
        // Letters can occur in a text without standing in the pattern's order, so only a single
        // one is settled by its bit. A search for "a" gives WordsDecideAscii, and a second search
        // filter for "b" keeps it.
        if (!oneCharacterAnywhere)
            searchDecides_ = WordsRefuse;
        else if (searchDecides_ == WordsDecideAlways)
            searchDecides_ = WordsDecideAscii;
    }
}

bool KeynoteTreeView::acceptVertex(KeynoteTree& tree, long vertex, bool leaf) {
    // The size check covers a vertex the words do not reach; it goes to the base class.
    if (searchStates_ && std::size_t(vertex) < searchStates_->size()) {
        const std::uint64_t state = (*searchStates_)[std::size_t(vertex)];
        // A leaf needs both a key and a keynote, so both bits are compared, not just one of them.
        if (leaf && (state & (KeynoteTree::SearchHasKey | KeynoteTree::SearchHasRecord)) !=
                        (KeynoteTree::SearchHasKey | KeynoteTree::SearchHasRecord))
            return false;
        if (state & KeynoteTree::SearchHasRecord) {
            const bool cut = (state & KeynoteTree::SearchCut) != 0;
            for (const auto* status : statusFilters_)
                if (!status->acceptsCut(cut))
                    return false;
            const bool ascii = (state & KeynoteTree::SearchLetters) != 0;
            // Without a search text searchLetters_ is 0 and this refuses nothing. A word without
            // the SearchLetters bit says nothing about its letters, so its vertex is not refused
            // here.
            if (ascii && (state & searchLetters_) != searchLetters_)
                return false;
            // Reached with status and letters passed. In WordsDecideAscii a vertex without the bit
            // still goes to the base class for the full match.
            if (searchDecides_ == WordsDecideAlways || (searchDecides_ == WordsDecideAscii && ascii))
                return true;
        }
    }
    return UserDataTreeView::acceptVertex(tree, vertex, leaf);
}

bool KeynoteTreeView::isExpanded(const iterator& item) const {
    if (!item.atEnd()) {
        const auto found = groupOfItem_.find(item->getTreeItem());
        // Project and linked-file groups take their state from the preferences and are closed when
        // there are none. Custom groups, kind 1, are left to the base class like ordinary items.
        if (found != groupOfItem_.end() && found->second.kind != 1) {
            const KeynoteTreeViewPrefs* prefs = findProjectTreeViewPrefs();
            return prefs && prefs->isExpanded(found->second);
        }
    }
    return UserDataTreeView::isExpanded(item);
}

// Empty for an item past the end and for one that is not a group, which is how KeynoteTreePanel
// tells the two apart.
std::optional<KeynoteGroupKey> KeynoteTreeView::findGroup(const const_iterator& item) const {
    if (item.atEnd())
        return std::nullopt;
    const auto found = groupOfItem_.find(item->getTreeItem());
    return found == groupOfItem_.end() ? std::nullopt : std::optional<KeynoteGroupKey>(found->second);
}

KeynoteTreeView::iterator KeynoteTreeView::addCustomGroup(const iterator& parent, const Guid& specification) {
    return addGroup(parent, KeynoteGroupKey{specification, 1}, keynoteText(kCustomGroupText), CategoryIcon);
}

KeynoteTreeView::iterator KeynoteTreeView::addGroup(const iterator& parent, const KeynoteGroupKey& group,
                                                    const String& text, int icon) {
    iterator item = parent->appendChild();
    // A failed insert is not recorded, so neither map ever names an item that was not made.
    if (item.atEnd())
        return end();
    item->setText(text);
    item->setIcon(Image(icon));
    // Both maps are written together: insertItem finds the item by its group, while isExpanded,
    // findGroup and saveGroupExpansion go the other way.
    groupOfItem_[item->getTreeItem()] = group;
    itemOfGroup_[group] = item->getTreeItem();
    return iteratorAt(item->getTreeItem());
}

void KeynoteTreeView::saveGroupExpansion() {
    KeynoteTreeViewPrefs* prefs = findProjectTreeViewPrefs();
    if (!prefs)
        return;
    // Custom groups are stored here as well; insertItem asks for their state when it puts a
    // keynote into them.
    for (const auto& [id, group] : groupOfItem_) {
        const Node node(link, id);
        // A group item is never the root: one without a parent is gone from the control.
        if (!node.getParent().atEnd())
            prefs->setExpanded(group, node.isExpanded());
    }
}

} // namespace keynotes
