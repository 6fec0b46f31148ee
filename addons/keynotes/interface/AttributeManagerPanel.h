#pragma once
// AttributeManagerPanel: the Vurovuza Manager's attribute page (page 32529): the keynote tree beside an
// attribute chooser (the attribute type, then one chooser per type), the keynotes attached to the chosen
// attribute, Attach and Remove, and the import and export of attribute-keynote files ("attkey"). It
// changes only the manager's working copies of the keynotes and attribute notes.
#include "data/AttributeNotes.h"
#include "interface/KeynoteTreePanel.h"

#include "presets/UserDataListView.h"

#include <array>

namespace kestrova {
class AttributeMenu;
class PopupMenu;
class UserDatabaseCollection;
} // namespace kestrova

namespace keynotes {

class KeynoteManagerDialog;

class AttributeManagerPanel : public KeynoteTreePanel {
public:
    static constexpr std::int16_t PageId = 32529;
    static constexpr int TypeCount = 6;

    // The keynotes an attribute-keynote file carries: with a key list, only the listed keynotes (an
    // empty list lists none: every keynote); never those of a specification. Cut keynotes pass.
    class ExportFilter : public KeynoteDatabase::Filter, public KeynoteList {
    public:
        ExportFilter() : KeynoteList(false) {}
        bool accept(const KeynoteDatabase::Pair& candidate, const KeynoteDatabase::Pair& other) const override;
    };

    AttributeManagerPanel();
    ~AttributeManagerPanel() override;

    // The tree page's controls, then the attribute controls, the list and the buttons with their handlers.
    void onOpen() override;
    // The type entries, each chooser on its first attribute, the line types shown, the attached keys.
    void onOpened() override;
    bool allowsDrag() const override { return false; }
    void resize(std::int16_t dx, std::int16_t dy) override;
    // The tree page's refresh, then the attached keys.
    void refresh(const TaggedIndex& key) override;

    // The working keynote copy with the filters, then the attribute notes, each as it is or, with
    // copyFirst, as a full copy the collection owns; the collection's root is "keynotesAttributes".
    virtual void addDatabasesTo(kestrova::UserDatabaseCollection& collection, bool copyFirst,
                                const KeynoteDatabase::FilterList& filters);
    // Merges the keynotes and the attribute notes a read left in the collection into the working
    // copies; false, with neither copy changed, unless the collection holds both of their classes.
    virtual bool mergeImported(kestrova::UserDatabaseCollection& collection);
    // The same into the given databases.
    static bool mergeAttributeKeynotes(kestrova::UserDatabaseCollection& collection, KeynoteDatabase& keynotes,
                                       AttributeNotesDatabase& notes);

    // The keys attached to the chosen attribute (a cut record's too), one row per existing keynote.
    void showAttributeNotes();
    void enableAttach(bool on);
    // The chooser shown, and its attribute.
    kestrova::AttributeMenu* getCurrentMenu() const { return currentMenu_; }
    const KeynoteList& getShownKeys() const { return shownKeys_; }

private:
    class TypeChangeHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class AttributeChangeHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class ListSelectionHandler : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };
    class AttachHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class RemoveHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class ImportHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class ExportHandler : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };

    KeynoteManagerDialog* managerDialog() const;
    void chooseType(std::int16_t entry);
    // The record of the chosen attribute, cut ones included; null when none.
    std::shared_ptr<AttributeNotes> currentRecord() const;
    void attach();
    void remove();
    void importFile();
    void exportFile();

    TypeChangeHandler typeChangeHandler_;
    AttributeChangeHandler attributeChangeHandler_;
    ListSelectionHandler listSelectionHandler_;
    AttachHandler attachHandler_;
    RemoveHandler removeHandler_;
    ImportHandler importHandler_;
    ExportHandler exportHandler_;
    // The controls belong to the panel.
    kestrova::StaticText* attributeLabel_ = nullptr;
    kestrova::PopupMenu* typeMenu_ = nullptr;
    std::array<kestrova::AttributeMenu*, TypeCount> menus_{};
    kestrova::UserDataListView<KeynoteList>* list_ = nullptr;
    kestrova::Button* attachButton_ = nullptr;
    kestrova::Button* removeButton_ = nullptr;
    kestrova::Button* importButton_ = nullptr;
    kestrova::Button* exportButton_ = nullptr;
    KeynoteList shownKeys_;
    kestrova::AttributeMenu* currentMenu_ = nullptr;
};

} // namespace keynotes
