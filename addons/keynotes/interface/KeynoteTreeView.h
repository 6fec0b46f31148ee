#pragma once
// KeynoteTreeView: the tree view in which keynotes are seen and picked. It shows a keynote tree below a
// root item named after the project: the project's own keynotes in one "Project Vurovuza" group, each
// linked file's keynotes in a group named after the file, and each specification with its custom
// keynotes in a "Custom Vurovuza" group as its last child. Groups keep their expanded state in 'KTVP',
// keynotes in their record's marked flag. Every fill remakes all items.
#include "data/ExternalFile.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynotePrefs.h"
#include "data/KeynoteTree.h"

#include "interface/Image.h"
#include "presets/UserDataListView.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace keynotes {

class KeynoteTreeView : public kestrova::UserDataTreeView<KeynoteTree> {
public:
    // The icons of the items.
    static constexpr int ProjectIcon = 32542;
    static constexpr int ProjectGroupIcon = 32508;
    static constexpr int LinkedFileIcon = 32525;
    static constexpr int SpecificationIcon = 32509;
    static constexpr int CategoryIcon = 32527; // also the "Custom Vurovuza" group's
    static constexpr int KeynoteIcon = 32526;
    static constexpr int SearchIcon = 32517;

    KeynoteTreeView(const kestrova::ControlLink& link, bool keepMatchingCategories)
        : UserDataTreeView(link, keepMatchingCategories) {}

    // Places the entry by its source: a top-level keynote in its group below the root, a specification
    // directly below the root, a custom keynote hanging directly below its specification into that
    // specification's "Custom Vurovuza" group (blue, as every custom keynote). The icon tells whether
    // the keynote has children in the tree. The end when nothing was inserted.
    iterator insertItem(const iterator& parent, const Pair& entry, bool registerItem, const String* text) override;
    // A group of the project's or a linked file's keynotes as 'KTVP' says; others as the base.
    bool isExpanded(const iterator& item) const override;
    // Shows the tree (linkedFiles names the linked-file groups; may be null) and selects requested,
    // else the hint, else the last item; see rebuild. Both must outlive the next fill.
    virtual iterator fill(KeynoteTree& tree, ExternalFileDatabase* linkedFiles, const TaggedIndex& requested,
                          const iterator& hint);

    // The group an item stands for; none for keynotes, the root and the end.
    std::optional<KeynoteGroupKey> findGroup(const const_iterator& item) const;
    // A "Custom Vurovuza" group as the parent's last child.
    iterator addCustomGroup(const iterator& parent, const Guid& specification);
    // Stores the expanded state of every group item still shown in 'KTVP' (nothing without it).
    void saveGroupExpansion();

    ExternalFileDatabase* getLinkedFiles() const { return linkedFiles_; }
    KeynoteTree* getTree() const { return tree_; }

    kestrova::DialogControl* clone() const override { return new KeynoteTreeView(*this); }

protected:
    // The tree's search states and item faces, and what the filters of exactly the status and the search
    // types ask of the states, for acceptVertex. A derived view that overrides it calls it.
    void preparePass(KeynoteTree& tree) override;
    // Refuses from the vertex's search state what the status filters or the search would refuse, without
    // reading the keynote; accepts from it where the state answers every filter exactly (status filters
    // and a search for one letter or digit over ASCII texts); asks the filters about the rest.
    bool acceptVertex(KeynoteTree& tree, long vertex, bool leaf) override;
    // The record style's rule, read from the tree's face of the keynote being filled.
    bool styleRow(const Pair& pair, kestrova::TextStyle& style) override;
    // The mark read from the face.
    bool isExpandedAfterFill(KeynoteTree& tree, long vertex, const iterator& item, const Keynote* record) override;

private:
    // A new group item below the root, recorded in both group maps.
    iterator addGroup(const iterator& parent, const KeynoteGroupKey& group, const String& text, int icon);

    std::map<std::int32_t, KeynoteGroupKey> groupOfItem_;
    std::map<KeynoteGroupKey, std::int32_t> itemOfGroup_;
    ExternalFileDatabase* linkedFiles_ = nullptr; // not owned
    KeynoteTree* tree_ = nullptr;                 // not owned
    std::map<TaggedIndex, std::int32_t> specificationItems_;
    // Set by preparePass for the pass that follows.
    const std::vector<std::uint64_t>* searchStates_ = nullptr;
    std::vector<const kestrova::UserDataStatusFilter<KeynoteTree>*> statusFilters_;
    std::uint64_t searchLetters_ = 0; // the bits every text the search keeps must hold
    // What the search states decide alone: refusals only, or also acceptance (always, or where the
    // keynote's texts are ASCII).
    enum WordsDecide { WordsRefuse, WordsDecideAscii, WordsDecideAlways };
    WordsDecide searchDecides_ = WordsRefuse;
    KeynoteTree* faceTree_ = nullptr;                    // the tree of the last pass
    const KeynoteTree::ItemFace* fillingFace_ = nullptr; // the face of the keynote being inserted
    // The icons of keynote items, made once.
    kestrova::Image categoryIcon_{CategoryIcon};
    kestrova::Image keynoteIcon_{KeynoteIcon};
};

} // namespace keynotes
