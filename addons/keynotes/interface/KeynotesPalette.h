#pragma once
// KeynotesPalette: the add-on's floating "Vurovuza" palette (dialog 32510). Top to bottom it stacks the
// database tab (the project's keynote tree), the foldable "Keynote Editing" section, the foldable
// "Label Contents" section and the label style menu. There is one palette for the add-on's life; its
// fold states and height are kept in the user's 'KNPP'. Every vertical position follows from the
// palette's height, so the layout is computed whole from the current size and fold states.
//
// LabelStyleMenu: the palette's pop-up of label styles. It chooses the style new labels take, applies
// it to the selected keynote labels ("Apply Label Style"), makes a new style and updates one from a
// selected label.
#include "data/LabelStyle.h"
#include "interface/KeynoteTreeDialog.h"
#include "interface/KeynoteTreeView.h"

#include "interface/Controls.h"
#include "interface/NameRequest.h"
#include "interface/PopupMenu.h"
#include "interface/RealText.h"
#include "interface/TabControl.h"
#include "presets/Transaction.h"

#include <map>
#include <memory>
#include <vector>

namespace kestrova {
class Drawing;
}

namespace keynotes {

class DatabasePanel;
class KeynotePanel;
class KeynotesLabel;
class LabelPanel;
class PalettePrefs;

// The palette's pop-up menu of label styles.
class LabelStyleMenu : public kestrova::PopupMenu {
public:
    // The values of the fixed items; a style's item has its position (from kFirstStyle) as value.
    static constexpr std::int16_t kNewStyle = -5;
    static constexpr std::int16_t kEditStyles = -4;
    static constexpr std::int16_t kApply = -3;
    static constexpr std::int16_t kUpdate = -2;
    static constexpr std::int16_t kCustom = -1;
    static constexpr std::int16_t kFirstStyle = 7;

    explicit LabelStyleMenu(const kestrova::ControlLink& link) : PopupMenu(link, 0) {}
    LabelStyleMenu(const LabelStyleMenu&) = default;
    kestrova::DialogControl* clone() const override { return new LabelStyleMenu(*this); }

    // The fixed items and then every live style of 'LBLS' in the database's order; selects the style
    // of the Guid (Custom Settings when none matches) and makes it the palette's current style.
    void fill(const Guid& style);
    // The texts of "Apply" and "Update" name the selected style; then updateEnabling.
    void updateItems();
    // "Apply" needs a keynote label among the front drawing's selected elements, "Update" exactly one.
    void updateEnabling();
    // A choice in the menu acts by the chosen item's value; other events pass on.
    bool publish(kestrova::Event& event) override;

    // The value of the item at the position, 0 for a separator or none.
    std::int16_t valueAt(std::int16_t position) const;
    // The style Guid of an item value; null for the fixed items.
    Guid styleOf(std::int16_t value) const;

private:
    void newStyle();
    void applyStyle();
    void updateStyle();
    std::int16_t positionOf(std::int16_t value) const;

    std::vector<std::int16_t> values_;    // by position
    std::map<std::int16_t, Guid> styles_; // item value to style Guid
};

// Refuses a label style name that any style of the database already has.
class NameFilter : public kestrova::NameRequest::Filter {
public:
    NameFilter(LabelStyleDatabase* styles, const Guid& style) : styles_(styles), style_(style) {}
    bool check(const String& name, String& message) override;

private:
    LabelStyleDatabase* styles_; // not owned
    Guid style_;
};

// Applies a label style to every selected keynote label of the front drawing, in one undo step.
class LabelStyleTransaction : public kestrova::Transaction {
public:
    explicit LabelStyleTransaction(PalettePrefs& prefs);
    // Needs the front drawing, a selection and the current style in 'LBLS'.
    bool canRun() override;
    std::int32_t run() override;

private:
    PalettePrefs& prefs_;
    std::shared_ptr<LabelStyle> style_;
    kestrova::Drawing* drawing_ = nullptr;
};

class KeynotesPalette : public KeynoteTreeDialog {
public:
    static constexpr std::int16_t DialogId = 32510;
    static constexpr int OpenIcon = 32348;
    static constexpr int FoldedIcon = 32349;
    // Heights of the parts of the layout below the database tab.
    static constexpr std::int16_t kHeaderHeight = 22;
    static constexpr std::int16_t kStyleRowHeight = 33;
    static constexpr std::int16_t kEditTabHeight = 225;
    static constexpr std::int16_t kLabelTabHeight = 134;
    static constexpr std::int16_t kWidth = 276;
    static constexpr std::int16_t kFullHeight = 693;

    KeynotesPalette();
    ~KeynotesPalette() override;

    // The controls and the three tab pages; the edit and label tabs keep a place for their pages.
    void onOpen() override;
    // The tree, the style menu, the fold states, the minimum size and the height from 'KNPP', then
    // one layout.
    void onOpened() override;

    // The project's packages.
    KeynoteDatabase* getKeynoteDatabase() override;
    kestrova::DeletedDatabase* getDeletedDatabase() override;
    ExternalFileDatabase* getExternalFileDatabase() override;
    void replaceDatabases(std::unique_ptr<KeynoteDatabase> keynotes,
                          std::unique_ptr<ExternalFileDatabase> linkedFiles) override;
    void databaseChanged() override;
    void selectionChanged(const std::vector<long>& vertices) override;
    // Writes the project's packages.
    void saveChanges() override;
    // Stores the height as "lastDepth" and lays the palette out (once skipped after opening and
    // after a fold, when the report is the echo of the palette's own size change).
    void resize(std::int16_t dx, std::int16_t dy) override;

    // Shows the tree's first selected keynote in the edit and label sections.
    virtual void showSelection();
    // When open: the tree rebuilt from the keynote database, the database tab refilled without a
    // selection, then databaseChanged. The key is not used.
    void refreshTree(const TaggedIndex& key);
    // The host's selection changed while the palette is open.
    void onHostSelection();
    // The database tab's edit-open flag from "isEditCollapsed", then its buttons.
    void syncEditState();
    // Folds or unfolds the tab (item 4 or 7) and turns its indicator; initial folds leave the palette's
    // size alone.
    void toggleSection(std::int16_t tabItem, bool initial);

    // The palette's services over its database tab; each does nothing or gives nothing without it.
    std::vector<TaggedIndex> getSelectedKeynotes() const;
    // The database tab's tree view: the view the edit section's handlers edit through.
    KeynoteTreeView* getEditView() const;
    // The entry of the first selected keynote from the position on (the position moves past it); false
    // at the end of the selection.
    bool nextSelectedEntry(KeynoteTreeView& view, kestrova::TreeViewControl::iterator& position, KeynotePair& entry);
    void revealKeynote(const TaggedIndex& key);
    void refreshKeeping(const TaggedIndex& key);
    void saveExpansion();

    DatabasePanel* getDatabasePanel() const { return databasePanel_; }
    // The edit tab's page; null before the palette made it.
    KeynotePanel* getEditPanel() const;
    // The client size less the 3 pixels the tabs and menu keep from the right edge.
    kestrova::ScreenPoint innerSize() const;
    LabelPanel* getLabelPanel() const { return labelPanel_; }
    LabelStyleMenu* getStyleMenu() const { return styleMenu_; }
    bool isEditOpen() const;
    bool isContentOpen() const;
    // The top of the "Keynote Editing" and "Label Contents" headers for the height.
    std::int16_t editTop(std::int16_t height) const;
    std::int16_t contentTop(std::int16_t height) const;

    // A single click on the indicator or header folds or unfolds the section.
    class CollapseEditTab : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class CollapseContent : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };

private:
    // Every control placed for the palette's current size and fold states.
    void layout();

    CollapseEditTab collapseEdit_;
    CollapseContent collapseContent_;
    kestrova::TabControl* databaseTabs_ = nullptr;
    kestrova::Icon* editIcon_ = nullptr;
    kestrova::StaticText* editHeader_ = nullptr;
    kestrova::TabControl* editTabs_ = nullptr;
    kestrova::Icon* contentIcon_ = nullptr;
    kestrova::StaticText* contentHeader_ = nullptr;
    kestrova::TabControl* labelTabs_ = nullptr;
    kestrova::StaticText* styleCaption_ = nullptr;
    LabelStyleMenu* styleMenu_ = nullptr;
    DatabasePanel* databasePanel_ = nullptr; // a page of databaseTabs_
    LabelPanel* labelPanel_ = nullptr;       // a page of labelTabs_
    bool skipNextLayout_ = false;
    kestrova::ScreenPoint laidOut_; // the size the controls were last placed for
};

// The add-on's one palette, made (closed) on first use.
KeynotesPalette* getKeynotesPalette();
// The palette if it was made; null otherwise.
KeynotesPalette* findKeynotesPalette();
// Closes the palette if open and deletes it; the add-on calls it as it ends.
void deleteKeynotesPalette();
// Whether the element is a keynote label.
bool isKeynoteLabel(const kestrova::Element& element);

} // namespace keynotes
