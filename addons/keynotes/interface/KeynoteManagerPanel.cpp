/*
 * Connects the manager dialog's keynote page to its databases. Selecting tree vertices makes
 * showSelection pick one current keynote and fill the fields from it; a change in a field comes
 * back through the shared edit handler to editKeynote, which writes the record and has the dialog
 * rebuild its tree. The flag editing_ separates the two directions, so filling the fields is not
 * taken for typing. The buttons reach the panel through the event; Link, Import and Export publish
 * an event through the addon, and a database that comes back is copied into the dialog.
 */
#include "interface/KeynoteManagerPanel.h"

#include "data/KeynoteEvents.h"
#include "interface/KeynoteManagerDialog.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "interface/InterfaceEvent.h"
#include "interface/ItemReceiver.h"

#include <boost/make_shared.hpp>

namespace keynotes {

using namespace kestrova;

namespace {

// onOpen binds each control to the page item with its number, so a changed number attaches the
// control to a different item.
enum Item : std::int16_t {
    kNew = 4,
    kDelete = 5,
    kLink = 6,
    kImport = 7,
    kExport = 8,
    kUpdate = 9,
    kKeyLabel = 10,
    kKeyField = 11,
    kTitleLabel = 12,
    kTitleField = 13,
    kReferenceLabel = 14,
    kReferenceField = 15,
    kDescriptionLabel = 16,
    kDescriptionField = 17
};

// Null when the event comes from a panel of another type; the handlers then skip the work but
// still consume the event.
KeynoteManagerPanel* panelOf(InterfaceEvent& event) {
    return dynamic_cast<KeynoteManagerPanel*>(event.getPanel());
}

// Without an addon nothing is published, so a caller's receiver gets no reply.
void publishThroughAddon(Event& event) {
    if (Addon* addon = Host::instance().addon)
        addon->publish(event);
}

// A database of the reply that the dialog owns from now on.
template <class Database> std::unique_ptr<Database> ownCopy(const std::shared_ptr<Database>& received) {
    // A shared_ptr cannot give up its object, so the dialog gets a clone. A null reply stays null.
    return std::unique_ptr<Database>(received ? static_cast<Database*>(received->clone()) : nullptr);
}

} // namespace

KeynoteManagerPanel::KeynoteManagerPanel() : KeynoteTreePanel(PageId) {}

KeynoteManagerPanel::~KeynoteManagerPanel() = default;

// The handlers are members subscribed by address, so they must live as long as the controls can
// send events. The four fields share one handler because editKeynote writes all of them together.
void KeynoteManagerPanel::onOpen() {
    KeynoteTreePanel::onOpen();
    newButton_ = new Button(ControlLink(kNew, this));
    deleteButton_ = new Button(ControlLink(kDelete, this));
    linkButton_ = new Button(ControlLink(kLink, this));
    importButton_ = new Button(ControlLink(kImport, this));
    exportButton_ = new Button(ControlLink(kExport, this));
    updateButton_ = new Button(ControlLink(kUpdate, this));
    keyLabel_ = new StaticText(ControlLink(kKeyLabel, this));
    keyField_ = new EditText(ControlLink(kKeyField, this));
    titleLabel_ = new StaticText(ControlLink(kTitleLabel, this));
    titleField_ = new EditText(ControlLink(kTitleField, this));
    referenceLabel_ = new StaticText(ControlLink(kReferenceLabel, this));
    referenceField_ = new EditText(ControlLink(kReferenceField, this));
    descriptionLabel_ = new StaticText(ControlLink(kDescriptionLabel, this));
    descriptionField_ = new MultilineEditText(ControlLink(kDescriptionField, this));
    newButton_->subscribe(&newHandler_);
    deleteButton_->subscribe(&deleteHandler_);
    linkButton_->subscribe(&linkHandler_);
    importButton_->subscribe(&importHandler_);
    exportButton_->subscribe(&exportHandler_);
    updateButton_->subscribe(&updateHandler_);
    keyField_->subscribe(&editHandler_);
    titleField_->subscribe(&editHandler_);
    referenceField_->subscribe(&editHandler_);
    descriptionField_->subscribe(&editHandler_);
}

// Null when the page is not inside a manager dialog; callers test for it before using the result.
KeynoteManagerDialog* KeynoteManagerPanel::managerDialog() const {
    return dynamic_cast<KeynoteManagerDialog*>(findDialog());
}

// The arguments are changes, not sizes: with dx 20 and dy 10 a button moves 20 to the right, and
// the title field moves down 10 and becomes 20 wider. The null tests allow a resize before onOpen
// has created the controls.
void KeynoteManagerPanel::resize(std::int16_t dx, std::int16_t dy) {
    KeynoteTreePanel::resize(dx, dy);
    for (Button* button : {newButton_, deleteButton_, linkButton_, importButton_, exportButton_, updateButton_})
        if (button)
            button->moveBy(ScreenPoint(dx, 0));
    // The list type is spelled out because the pointers have different classes and no common type
    // would be deduced.
    for (DialogControl* control :
         std::initializer_list<DialogControl*>{keyLabel_, titleLabel_, referenceLabel_, descriptionLabel_, keyField_})
        if (control)
            control->moveBy(ScreenPoint(0, dy));
    for (DialogControl* field : std::initializer_list<DialogControl*>{titleField_, referenceField_, descriptionField_})
        if (field) {
            field->moveBy(ScreenPoint(0, dy));
            field->grow(ScreenPoint(dx, 0));
        }
}

void KeynoteManagerPanel::showSelection(const std::vector<long>& vertices) {
    KeynoteManagerDialog* dialog = managerDialog();
    KeynoteTree* tree = dialog ? dialog->getTree() : nullptr;
    if (!tree || !keyField_)
        return;
    // Cleared first, so that an empty selection leaves no current keynote and editKeynote has
    // nothing to write to.
    currentKey_ = TaggedIndex();
    currentKeynote_.reset();
    // With a read-only keynote followed by two editable ones the loop stops at the second vertex.
    // If none is editable, the last vertex stays current, even when it has no record.
    for (const long vertex : vertices) {
        currentKey_ = tree->getKey(vertex);
        currentKeynote_ = tree->getRecord(vertex);
        if (currentKeynote_ && currentKeynote_->isEditable())
            break;
    }
    const Keynote* keynote = currentKeynote_.get();
    // Setting a text may reach the edit handler. Without the flag, the new keynote could be stored
    // with the title of the previous one, which is still in its field after the key has been set.
    editing_ = true;
    keyField_->setItemText(keynote ? keynote->getRecordName() : String());
    titleField_->setItemText(keynote ? keynote->getCasedTitle() : String());
    referenceField_->setItemText(keynote ? keynote->getReference() : String());
    descriptionField_->setItemText(keynote ? keynote->getCasedDescription() : String());
    editing_ = false;
    const bool editable = keynote && keynote->isEditable();
    // A relocated custom keynote keeps its key locked while its other fields can be edited.
    keyField_->enable(editable && !keynote->isRelocatedCustom());
    titleField_->enable(editable);
    referenceField_->enable(editable);
    // A masterspec keynote accepts a description even when the rest of it is read-only.
    descriptionField_->enable(editable || (keynote && keynote->getSource() == DatabaseSource::masterspec));
    deleteButton_->enable(editable || !getSelectedSources().empty());
}

// Writes all four fields whichever one changed, then rebuilds the tree and refreshes the page for
// the same key.
void KeynoteManagerPanel::editKeynote() {
    KeynoteManagerDialog* dialog = managerDialog();
    if (editing_ || !dialog || !dialog->getTree() || !dialog->getKeynoteDatabase() || !currentKeynote_)
        return;
    // Each text through its setter, which stamps the record only when the text changes. A title or
    // description field that still shows the stored text in the project's case was not edited.
    const std::shared_ptr<Keynote> keynote = currentKeynote_;
    keynote->setName(keyField_->getItemText());
    if (const String title = titleField_->getItemText(); title != keynote->getCasedTitle())
        keynote->setTitle(title);
    // The reference is shown as stored, without a cased form, so it needs no comparison first.
    keynote->setReference(referenceField_->getItemText());
    if (const String description = descriptionField_->getItemText(); description != keynote->getCasedDescription())
        keynote->setDescription(description);
    // A copy, because showSelection resets currentKey_ when the selection is shown again.
    const TaggedIndex key = currentKey_;
    // Saved before the rebuild, while the tree still matches what the user has expanded.
    saveExpansion();
    dialog->rebuildTree();
    refresh(key);
}

void KeynoteManagerPanel::linkKeynotes() {
    KeynoteManagerDialog* dialog = managerDialog();
    if (!dialog || !dialog->getKeynoteDatabase() || !dialog->getExternalFileDatabase())
        return;
    // The receiver lives on the stack, so only a reply that arrives during the publish call is
    // used. Without a database in it the dialog keeps what it has.
    KeynoteDatabase::Receiver receiver;
    LinkKeynoteEvent event(dialog->getKeynoteDatabase(), dialog->getExternalFileDatabase(), &receiver);
    publishThroughAddon(event);
    if (receiver.getDatabase())
        dialog->replaceDatabases(ownCopy(receiver.getDatabase()), ownCopy(receiver.getLinkedFiles()));
}

// Works like linkKeynotes, but does not require an external file database and passes no linked
// files on to the dialog.
void KeynoteManagerPanel::importKeynotes() {
    KeynoteManagerDialog* dialog = managerDialog();
    if (!dialog || !dialog->getKeynoteDatabase())
        return;
    KeynoteDatabase::Receiver receiver;
    ImportKeynoteEvent event(dialog->getKeynoteDatabase(), dialog->getExternalFileDatabase(), &receiver);
    publishThroughAddon(event);
    if (receiver.getDatabase())
        dialog->replaceDatabases(ownCopy(receiver.getDatabase()), nullptr);
}

void KeynoteManagerPanel::exportKeynotes() {
    KeynoteManagerDialog* dialog = managerDialog();
    if (!dialog || !dialog->getKeynoteDatabase() || !dialog->getDeletedDatabase())
        return;
    // The event carries the selected keys along with the whole database and has no receiver, so
    // nothing in the dialog is replaced. An empty selection is still published, as an empty list.
    KeynoteList keys(false);
    for (const TaggedIndex& key : getSelectedKeynotes())
        keys.push_back(key);
    ExportKeynoteEvent event(keys, dialog->getKeynoteDatabase());
    publishThroughAddon(event);
}

bool KeynoteManagerPanel::EditHandler::handleItem(ItemEvent& event) {
    if (KeynoteManagerPanel* panel = panelOf(event))
        panel->editKeynote();
    return true;
}

// The reply goes out before the work and does not depend on finding the panel; the other button
// handlers keep this order. The methods for New, Delete and Update are inherited from the tree
// page.
bool KeynoteManagerPanel::NewHandler::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
    if (KeynoteManagerPanel* panel = panelOf(event))
        panel->newKeynote();
    return true;
}

bool KeynoteManagerPanel::DeleteHandler::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
    if (KeynoteManagerPanel* panel = panelOf(event))
        panel->deleteKeynotes(false);
    return true;
}

bool KeynoteManagerPanel::LinkHandler::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
    if (KeynoteManagerPanel* panel = panelOf(event))
        panel->linkKeynotes();
    return true;
}

bool KeynoteManagerPanel::ImportHandler::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
    if (KeynoteManagerPanel* panel = panelOf(event))
        panel->importKeynotes();
    return true;
}

bool KeynoteManagerPanel::ExportHandler::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
    if (KeynoteManagerPanel* panel = panelOf(event))
        panel->exportKeynotes();
    return true;
}

bool KeynoteManagerPanel::UpdateHandler::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
    if (KeynoteManagerPanel* panel = panelOf(event))
        panel->updateFromSources();
    return true;
}

} // namespace keynotes
