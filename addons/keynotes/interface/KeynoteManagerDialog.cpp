/*
 * Lets two tab pages edit one set of private database copies, which reach the project only on
 * accept. The controls and copies are made in onOpen, the titles and first page are set in
 * onOpened, and item events from the tabs end in tabChanged. The pages share one tree, so the page
 * being left saves its expansion before the other refreshes. A copy is null when the project lacks
 * that package.
 */
#include "interface/KeynoteManagerDialog.h"

#include "interface/AttributeManagerPanel.h"
#include "interface/KeynoteManagerPanel.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "interface/InterfaceEvent.h"
#include "interface/ItemReceiver.h"
#include "interface/TabControl.h"
#include "model/Project.h"
#include "shipping/PackageSupport.h"

#include <boost/make_shared.hpp>

namespace keynotes {

using namespace kestrova;

namespace {

constexpr std::int16_t kTabItem = 3;
constexpr int kKeynoteTexts = 32521, kKeynotePageTitle = 53, kAttributePageTitle = 54;

KeynoteManagerDialog* dialogOf(InterfaceEvent& event) {
    return dynamic_cast<KeynoteManagerDialog*>(event.getPanel());
}

// A full copy of the project's package when it is there and of the class, else null.
template <class Database> std::unique_ptr<Database> workingCopy(std::uint32_t code) {
    const auto* stored = dynamic_cast<const Database*>(findProjectPackage(code));
    return std::unique_ptr<Database>(stored ? stored->copyFiltered(nullptr) : nullptr);
}

} // namespace

KeynoteManagerDialog::KeynoteManagerDialog() : KeynoteTreeDialog(DialogId, true) {}

KeynoteManagerDialog::~KeynoteManagerDialog() = default;

void KeynoteManagerDialog::onOpen() {
    okButton_ = new Button(ControlLink(1, this));
    cancelButton_ = new Button(ControlLink(2, this));
    tabs_ = new TabControl(ControlLink(kTabItem, this), true, 2);
    keynotePanel_ = new KeynoteManagerPanel;
    tabs_->setPage(keynotePanel_, KeynotePage);
    attributePanel_ = new AttributeManagerPanel;
    tabs_->setPage(attributePanel_, AttributePage);
    // Both subscribers are members of the dialog, so they exist as long as it does.
    tabs_->subscribe(&tabClick_);
    tabs_->subscribe(&tabChange_);

    // Taken before the base's onOpen, so the database getters already answer with the copies
    // during its set-up.
    keynotes_ = workingCopy<KeynoteDatabase>(KeynoteDatabase::kPackageCode);
    deleted_ = workingCopy<DeletedDatabase>(DeletedDatabase::kPackageCode);
    attributeNotes_ = workingCopy<AttributeNotesDatabase>(AttributeNotesDatabase::kPackageCode);
    linkedFiles_ = workingCopy<ExternalFileDatabase>(ExternalFileDatabase::kPackageCode);
    KeynoteTreeDialog::onOpen();
}

void KeynoteManagerDialog::onOpened() {
    KeynoteTreeDialog::onOpened();
    tabs_->setText(Host::instance().getResourceString(kKeynoteTexts, kKeynotePageTitle), KeynotePage);
    tabs_->setText(Host::instance().getResourceString(kKeynoteTexts, kAttributePageTitle), AttributePage);
    // Selects the page that shownPage_ starts with, so the two agree before the first tab change.
    tabs_->selectPage(true, KeynotePage);
}

void KeynoteManagerDialog::onAccept(ActionEvent&) {
    // tabChanged saves only the page being left, so the one still showing has to be saved here.
    if (KeynoteTreePanel* shown = shownPage_ == AttributePage ? static_cast<KeynoteTreePanel*>(attributePanel_)
                                                              : static_cast<KeynoteTreePanel*>(keynotePanel_))
        shown->saveExpansion();
    if (Project* project = Host::instance().getProject()) {
        // Each store raises a package-changed event. With the keynotes last, their event finds the
        // other three already stored. A null copy is skipped, so no empty package is added to the
        // project.
        const Package* copies[] = {deleted_.get(), attributeNotes_.get(), linkedFiles_.get(), keynotes_.get()};
        for (const Package* copy : copies) {
            if (copy)
                project->storePackageCopy(*copy, true);
        }
    }
    if (Addon* addon = Host::instance().addon)
        addon->savePreferences(0);
}

void KeynoteManagerDialog::rebuildTree() {
    if (keynotes_ && getTree())
        getTree()->build(*keynotes_, DatabaseSource::defaultSource, true);
}

void KeynoteManagerDialog::replaceDatabases(std::unique_ptr<KeynoteDatabase> keynotes,
                                            std::unique_ptr<ExternalFileDatabase> linkedFiles) {
    // On this return the databases passed in are destroyed with the parameters and the present
    // copies stay in use.
    if (!keynotes || !keynotePanel_ || !attributePanel_)
        return;
    keynotes_ = std::move(keynotes);
    if (deleted_)
        keynotes_->updateDeletedRecords(deleted_.get());
    // Without linked files the present copy is kept.
    if (linkedFiles)
        linkedFiles_ = std::move(linkedFiles);
    // Expansion is read from the old tree, so both pages save before the rebuild replaces its
    // items, and refresh only once the new tree stands.
    keynotePanel_->saveExpansion();
    attributePanel_->saveExpansion();
    rebuildTree();
    keynotePanel_->refresh(TaggedIndex());
    attributePanel_->refresh(TaggedIndex());
}

void KeynoteManagerDialog::selectionChanged(const std::vector<long>& vertices) {
    if (!getTree())
        return;
    // Both pages are told, whichever is showing, because the selection belongs to the tree they
    // share.
    if (keynotePanel_)
        keynotePanel_->showSelection(vertices);
    if (attributePanel_)
        attributePanel_->enableAttach(!vertices.empty());
}

void KeynoteManagerDialog::resize(std::int16_t dx, std::int16_t dy) {
    const ScreenPoint change(dx, dy);
    if (okButton_)
        okButton_->moveBy(change);
    if (cancelButton_)
        cancelButton_->moveBy(change);
    if (tabs_)
        tabs_->grow(change);
    if (keynotePanel_)
        keynotePanel_->resize(dx, dy);
    if (attributePanel_)
        attributePanel_->resize(dx, dy);
}

void KeynoteManagerDialog::tabChanged() {
    // Any value other than AttributePage, including 0xFFFF for a missing tab control, counts as
    // the keynote page.
    const std::uint16_t selected = tabs_ ? tabs_->getSelected(0) : 0xFFFF;
    const std::int16_t page = selected == AttributePage ? AttributePage : KeynotePage;
    KeynoteTreePanel* left = shownPage_ == AttributePage ? static_cast<KeynoteTreePanel*>(attributePanel_)
                                                         : static_cast<KeynoteTreePanel*>(keynotePanel_);
    KeynoteTreePanel* shown = page == AttributePage ? static_cast<KeynoteTreePanel*>(attributePanel_)
                                                    : static_cast<KeynoteTreePanel*>(keynotePanel_);
    // Choosing the tab already showing makes both pointers the same page, which is then saved and
    // refreshed in place.
    if (left)
        left->saveExpansion();
    shownPage_ = page;
    if (shown)
        shown->refresh(TaggedIndex());
}

bool KeynoteManagerDialog::TabClick::handleAction(ActionEvent& event) {
    // The click is answered with an item message; the page change itself is done by the item
    // handler below.
    event.reply(boost::make_shared<ItemMessage>(0));
    return true;
}

bool KeynoteManagerDialog::TabChange::handleItem(ItemEvent& event) {
    if (KeynoteManagerDialog* dialog = dialogOf(event))
        dialog->tabChanged();
    return true;
}

} // namespace keynotes
