#pragma once
// DatabasePanel: the palette's database tab (page 32531): the keynote tree page with a "Recent" check
// box that narrows the tree to the recently placed keynotes, and five push buttons made of one radio
// group whose hidden first button is checked again after every action (new keynote, delete, the
// auditor, the manager, update from sources). A double click on a keynote places the selected ones.
#include "interface/KeynoteTreePanel.h"

#include "interface/CheckboxControl.h"

#include <memory>

namespace keynotes {

// Passes every entry while "Recent" is unchecked; while checked, only the keynotes of the project's
// recent list ('KDBP'; everything without it). Group items are passed, so parents stay shown.
class RecentFilter : public KeynoteTree::Filter {
public:
    explicit RecentFilter(kestrova::CheckboxControl* recent) : recent_(recent) {}
    bool accept(const KeynotePair& candidate, const KeynotePair& other) const override;

private:
    kestrova::CheckboxControl* recent_; // not owned
};

class DatabasePanel : public KeynoteTreePanel {
public:
    static constexpr std::int16_t PageId = 32531;
    // The buttons' values in the radio group; 0 is the hidden resting button.
    enum Button : std::int16_t { Resting = 0, NewKeynote = 1, Delete = 2, Auditor = 3, Manager = 4, Update = 5 };

    DatabasePanel();
    ~DatabasePanel() override;

    // The tree page's controls, then "Recent", the buttons and the recent filter after the page's own.
    void onOpen() override;
    // The resting button checked, "Recent" cleared and the buttons' icons, then the view filled.
    void onOpened() override;
    // The tree grows; "Recent" and the buttons follow the right edge.
    void resize(std::int16_t dx, std::int16_t dy) override;
    void selectionChanged(const std::vector<long>& vertices) override;

    // New needs the edit section open; delete needs it open and a selection that may be deleted.
    void updateButtons();
    void setEditOpen(bool open) { editOpen_ = open; }
    bool isEditOpen() const { return editOpen_; }
    // The keynote's item becomes the only selected one, its ancestors expanded.
    void revealKeynote(const TaggedIndex& key);
    // The first selected keynote's entry from the position on; false at the end.
    bool nextSelectedEntry(KeynoteTreeView::iterator& position, KeynotePair& entry);

    kestrova::CheckboxControl* getRecentBox() const { return recent_; }
    kestrova::RadioControl* getButtons() const { return buttons_; }

    class ActionHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class RecentCheck : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class TreeClickHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };

private:
    ActionHandler actionHandler_;
    RecentCheck recentCheck_;
    TreeClickHandler treeClickHandler_;
    kestrova::CheckboxControl* recent_ = nullptr;
    kestrova::RadioControl* buttons_ = nullptr;
    bool editOpen_ = false;
};

} // namespace keynotes
