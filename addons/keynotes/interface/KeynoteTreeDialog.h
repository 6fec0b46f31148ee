#pragma once
// KeynoteTreeDialog: the base of the dialogs whose tab pages show keynote trees. It owns the keynote tree
// all its pages show, builds it from its keynote database when it opens, and is where the pages reach the
// databases they edit and report their changes. Which databases those are (working copies, the
// project's own packages) is the subclass's choice.
#include "data/ExternalFile.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynoteTree.h"

#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"
#include "presets/DeletedDatabase.h"

#include <memory>
#include <vector>

namespace keynotes {

class KeynoteTreeDialog : public kestrova::Dialog {
public:
    KeynoteTreeDialog(std::int16_t resourceId, bool modal);
    ~KeynoteTreeDialog() override;

    // Subscribes the resize handler.
    void onOpen() override;
    // Drag and drop on; the tree built from the keynote database (every source, sorted) before the
    // pages fill their views.
    void onOpened() override;

    // The databases the pages edit; each may be null.
    virtual KeynoteDatabase* getKeynoteDatabase() = 0;
    virtual kestrova::DeletedDatabase* getDeletedDatabase() = 0;
    virtual ExternalFileDatabase* getExternalFileDatabase() = 0;
    virtual KeynoteTree* getTree() { return tree_.get(); }
    // Takes the two databases (the second may be null) in place of the current ones.
    virtual void replaceDatabases(std::unique_ptr<KeynoteDatabase> keynotes,
                                  std::unique_ptr<ExternalFileDatabase> linkedFiles) = 0;

    // What the pages report; nothing here.
    // The keynote database changed.
    virtual void databaseChanged() {}
    // The vertices of the tree selected in a page.
    virtual void selectionChanged(const std::vector<long>&) {}
    // A page changed the databases.
    virtual void saveChanges() {}
    // The dialog's size changed by (dx, dy).
    virtual void resize(std::int16_t, std::int16_t) {}

    // A resize step with a change resizes the dialog's contents; the end of a resize redraws it.
    class ResizeDialog : public kestrova::ResizeSubscriber {
    public:
        bool handleResize(kestrova::ResizeEvent& event) override;
    };

private:
    ResizeDialog resizeHandler_;
    std::shared_ptr<KeynoteTree> tree_;
};

} // namespace keynotes
