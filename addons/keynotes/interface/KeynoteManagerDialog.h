#pragma once
// KeynoteManagerDialog: the Vurovuza Manager (dialog 32527), two tab pages over one keynote tree: the
// keynote database with the chosen keynote's fields (KeynoteManagerPanel) and the keynotes of project
// attributes (AttributeManagerPanel). Everything is edited in working copies of 'KNDB', 'DLDB', 'ALDB' and
// 'EFDB' taken when the dialog opens; OK stores copies of them in the project, each with its
// package-changed event, and writes the project's preferences; Cancel drops them. No undo step is made.
#include "data/AttributeNotes.h"
#include "interface/KeynoteTreeDialog.h"

#include "interface/Controls.h"

#include <memory>

namespace kestrova {
class TabControl;
}

namespace keynotes {

class AttributeManagerPanel;
class KeynoteManagerPanel;

class KeynoteManagerDialog : public KeynoteTreeDialog {
public:
    static constexpr std::int16_t DialogId = 32527;
    static constexpr std::int16_t KeynotePage = 0, AttributePage = 1;

    KeynoteManagerDialog();
    ~KeynoteManagerDialog() override;

    // The buttons, the tab control with both pages and the working copies, then the base's set-up.
    void onOpen() override;
    // The tree built, the pages titled and the keynote page shown.
    void onOpened() override;
    // The current tab's page keeps its expansion; the working copies that exist are stored in the order
    // 'DLDB', 'ALDB', 'EFDB', 'KNDB', then the project's preferences are written. Never vetoes.
    void onAccept(kestrova::ActionEvent& event) override;

    KeynoteDatabase* getKeynoteDatabase() override { return keynotes_.get(); }
    kestrova::DeletedDatabase* getDeletedDatabase() override { return deleted_.get(); }
    ExternalFileDatabase* getExternalFileDatabase() override { return linkedFiles_.get(); }
    AttributeNotesDatabase* getAttributeNotesDatabase() { return attributeNotes_.get(); }
    // With a keynote database and both pages: it becomes the working copy (and the linked files, when
    // given), the deleted records see the keynotes it holds again, and both pages show the new tree
    // with nothing selected.
    void replaceDatabases(std::unique_ptr<KeynoteDatabase> keynotes,
                          std::unique_ptr<ExternalFileDatabase> linkedFiles) override;
    // The keynote page shows the first editable selected keynote, else the last selected one; the
    // attribute page may attach exactly when something is selected.
    void selectionChanged(const std::vector<long>& vertices) override;
    // OK and Cancel follow the corner, the tab control and both pages grow by the change.
    void resize(std::int16_t dx, std::int16_t dy) override;

    KeynoteManagerPanel* getKeynotePanel() const { return keynotePanel_; }
    AttributeManagerPanel* getAttributePanel() const { return attributePanel_; }
    // Rebuilds the tree from the working keynote copy (every source, sorted).
    void rebuildTree();

private:
    class TabClick : public kestrova::ActionSubscriber {
    public:
        bool handleAction(kestrova::ActionEvent& event) override;
    };
    class TabChange : public kestrova::ItemSubscriber {
    public:
        bool handleItem(kestrova::ItemEvent& event) override;
    };

    void tabChanged();

    TabClick tabClick_;
    TabChange tabChange_;
    // The controls and the pages belong to the panel and the tab control.
    kestrova::Button* okButton_ = nullptr;
    kestrova::Button* cancelButton_ = nullptr;
    kestrova::TabControl* tabs_ = nullptr;
    KeynoteManagerPanel* keynotePanel_ = nullptr;
    AttributeManagerPanel* attributePanel_ = nullptr;
    std::int16_t shownPage_ = KeynotePage;
    std::unique_ptr<KeynoteDatabase> keynotes_;
    std::unique_ptr<kestrova::DeletedDatabase> deleted_;
    std::unique_ptr<AttributeNotesDatabase> attributeNotes_;
    std::unique_ptr<ExternalFileDatabase> linkedFiles_;
};

} // namespace keynotes
