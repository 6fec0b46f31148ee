#pragma once
// The review of an incoming keynote database against the project's ("Vurovuza Review"): two trees of
// the incoming keynotes, the incoming panel coloured by what each pending change does (new blue, edited
// orange, deleted red, restored green) and the project panel showing the project's side of the same
// keynotes. During an import the user takes over single changes (Import) or all of them (Import All).
// The dialog changes no database: after OK its caller reads the keys taken over, where an empty list
// means "keep the whole incoming database".
#include "data/ExternalFile.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynoteList.h"
#include "data/KeynoteTree.h"
#include "exchange/KeynoteChanges.h"
#include "interface/KeynoteTreeView.h"

#include "interface/CheckboxControl.h"
#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"
#include "interface/TabControl.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace keynotes {

// Which keynotes a panel of the review shows; with changesOnly, only those with a pending change.
class ChangesFilter : public KeynoteTree::Filter {
public:
    explicit ChangesFilter(const ChangeMap* changes) : changes(changes) {}
    bool changesOnly = false;

protected:
    const ChangeMap* changes; // the dialog's
};

// The incoming panel: every keynote, or with changesOnly those with a pending change.
class ImportedFilter : public ChangesFilter {
public:
    using ChangesFilter::ChangesFilter;
    bool accept(const KeynotePair& candidate, const KeynotePair& other) const override;
};

// The project panel: the incoming keynotes the project holds (all but the new ones), whatever changesOnly.
class ProjectFilter : public ChangesFilter {
public:
    using ChangesFilter::ChangesFilter;
    bool accept(const KeynotePair& candidate, const KeynotePair& other) const override;
};

// The colour of a keynote in a panel of the review; true when it has one. mask (when given) receives
// the changed fields of an edited keynote.
class StyleGenerator {
public:
    virtual ~StyleGenerator() = default;
    virtual bool getStyle(const KeynotePair& entry, const ChangeMap& changes, kestrova::TextStyle& style,
                          std::uint16_t* mask) const = 0;
};

// The colour of the pending change's kind.
class ImportedStyle : public StyleGenerator {
public:
    bool getStyle(const KeynotePair& entry, const ChangeMap& changes, kestrova::TextStyle& style,
                  std::uint16_t* mask) const override;
};

// Red for the keynotes that the changes taken over delete from the project.
class ProjectStyle : public StyleGenerator {
public:
    bool getStyle(const KeynotePair& entry, const ChangeMap& changes, kestrova::TextStyle& style,
                  std::uint16_t* mask) const override;
    KeynoteList deletedKeys;
};

// The tree of a review panel: coloured by the panel's style alone (cut keynotes are not set in italics);
// in the project panel a keynote with a pending change shows the project's text.
class KeynoteChangesTree : public KeynoteTreeView {
public:
    KeynoteChangesTree(const kestrova::ControlLink& link, std::shared_ptr<StyleGenerator> style,
                       KeynoteDatabase* database)
        : KeynoteTreeView(link, true), style_(std::move(style)), database_(database) {}

    void setChanges(const ChangeMap* changes) { changes_ = changes; }
    bool styleRow(const KeynotePair& entry, kestrova::TextStyle& style) override;
    iterator insertItem(const iterator& parent, const KeynotePair& entry, bool registerItem,
                        const String* text) override;
    kestrova::DialogControl* clone() const override { return new KeynoteChangesTree(*this); }

private:
    std::shared_ptr<StyleGenerator> style_;
    KeynoteDatabase* database_; // the project's, in the project panel; null in the incoming one
    const ChangeMap* changes_ = nullptr;
};

// Refills the view from the tree with no selection, then reveals every keynote with a pending change.
void fillChangesTree(KeynoteChangesTree& view, KeynoteTree& tree, const ChangeMap& changes,
                     ExternalFileDatabase* linkedFiles);

// One panel of the review (page 32530): the tree over the dialog's tree, and the key, title, reference
// and description of the keynote selected.
class ChangesPanel : public kestrova::TabPanel {
public:
    static constexpr std::int16_t PageId = 32530;

    ChangesPanel(KeynoteTree* tree, ChangeMap* changes, std::shared_ptr<ChangesFilter> filter,
                 std::shared_ptr<StyleGenerator> style, KeynoteDatabase* database);
    ~ChangesPanel() override;

    void onOpen() override;

    // Shows the keynote of key in the detail fields: the project's record in the project panel when the
    // keynote is not new there, else the incoming one; the fields that changed in the change's colour.
    void showDetails(const TaggedIndex& key);
    // The details of the first selected keynote.
    void showSelection();
    // The keys of the selected items with the keys of every leaf below them.
    void collectSelectedKeys(KeynoteList& out) const;
    // Selects (and reveals) the items of the keys, nothing else.
    void selectKeys(const KeynoteList& keys);
    // Every item's expanded state into its keynote, the groups' into 'KTVP'.
    void saveExpansion();
    // The tree grows by the change; the fields below it move down and the value fields widen.
    void layout(std::int16_t dx, std::int16_t dy);
    void fill(ExternalFileDatabase* linkedFiles);

    bool isIncoming() const { return database_ == nullptr; }
    KeynoteChangesTree* getTreeView() const { return view_; }
    ProjectStyle* getProjectStyle() const { return dynamic_cast<ProjectStyle*>(style_.get()); }

    class SelectionHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };

private:
    KeynoteTree* tree_; // the dialog's
    ChangeMap* changes_;
    std::shared_ptr<ChangesFilter> filter_;
    std::shared_ptr<StyleGenerator> style_;
    KeynoteDatabase* database_;
    KeynoteChangesTree* view_ = nullptr;
    // Items 2 to 8: the labels and values of key, title and reference, and the description.
    std::array<kestrova::StaticText*, 7> texts_{};
    SelectionHandler selectionHandler_;
};

class KeynoteChangesDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t DialogId = 32522;

    // Neither database is owned; without linkedFiles the project's linked files name the sources.
    KeynoteChangesDialog(KeynoteDatabase* project, KeynoteDatabase* incoming, ExternalFileDatabase* linkedFiles,
                         bool import);
    ~KeynoteChangesDialog() override;

    // The controls and the two panels.
    void onOpen() override;
    // The tree of the incoming keynotes, the changes, the "changes only" state and the first fill.
    void onOpened() override;
    // The "changes only" state into 'KNRP'.
    void onAccept(kestrova::ActionEvent& event) override;

    // Takes the changes of the keys over: they leave the change map and join the accepted keys.
    void acceptKeys(const KeynoteList& keys);
    void refreshPanels();
    void updateImportButton();
    // The keys selected in the incoming panel become the project panel's selection.
    void mirrorSelection();
    // Places the controls for a size changed by (dx, dy).
    void layout(std::int16_t dx, std::int16_t dy);

    // The keys taken over with Import; empty after Import All and without any Import.
    const KeynoteList& getAcceptedKeys() const { return acceptedKeys_; }
    const ChangeMap& getChanges() const { return changes_; }
    ChangesPanel* getIncomingPanel() const { return incomingPanel_; }
    ChangesPanel* getProjectPanel() const { return projectPanel_; }

    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };
    class ChangesOnlyHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ImportHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class ImportAllHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };

private:
    KeynoteDatabase* project_;
    KeynoteDatabase* incoming_;
    ExternalFileDatabase* linkedFiles_;
    bool import_;
    KeynoteTree tree_;
    ChangeMap changes_;
    KeynoteList acceptedKeys_;
    std::shared_ptr<ImportedFilter> importedFilter_;
    std::shared_ptr<ProjectFilter> projectFilter_;
    ResizeDialog resizeHandler_;
    ChangesOnlyHandler changesOnlyHandler_;
    ImportHandler importHandler_;
    ImportAllHandler importAllHandler_;

    kestrova::Button* okButton_ = nullptr;
    kestrova::Button* cancelButton_ = nullptr;
    kestrova::StaticText* incomingLabel_ = nullptr;
    kestrova::CheckboxControl* changesOnly_ = nullptr;
    kestrova::StaticText* projectLabel_ = nullptr;
    kestrova::Button* importButton_ = nullptr;
    kestrova::Button* importAllButton_ = nullptr;
    kestrova::TabControl* incomingTabs_ = nullptr;
    kestrova::TabControl* projectTabs_ = nullptr;
    ChangesPanel* incomingPanel_ = nullptr; // pages of the tab controls
    ChangesPanel* projectPanel_ = nullptr;
};

} // namespace keynotes
