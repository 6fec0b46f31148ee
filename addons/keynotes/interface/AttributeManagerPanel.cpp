/*
 * Runs a manager page that links keynotes to project attributes. Choosing a type shows one of six
 * attribute menus, and the attribute in that menu selects the record whose keys fill the list.
 * Attach and remove edit that record through the dialog's attribute notes, then call
 * showAttributeNotes, which rebuilds both the list and shownKeys_, so the two stay in step. Import
 * and export pass both databases through a UserDatabaseCollection. The control pointers are set in
 * onOpen, and onOpened gives the menus their attributes before a type is chosen.
 */
#include "interface/AttributeManagerPanel.h"

#include "exchange/FileImporter.h"
#include "interface/KeynoteManagerDialog.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "interface/Alert.h"
#include "interface/CustomControl.h"
#include "interface/InterfaceEvent.h"
#include "interface/ItemReceiver.h"
#include "interface/PopupMenu.h"
#include "model/Attribute.h"
#include "model/AttributeDatabase.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace keynotes {

using namespace kestrova;

namespace {

// Numbers of the page's controls. The six attribute menus take consecutive numbers from
// kFirstMenu, 6 to 11, which is why kList starts at 12; another menu would need the later controls
// renumbered.
enum Item : std::int16_t {
    kSearchField = 2,
    kSearchIcon = 3,
    kAttributeLabel = 4,
    kTypeMenu = 5,
    kFirstMenu = 6,
    kList = 12,
    kAttach = 13,
    kRemove = 14,
    kImport = 15,
    kExport = 16
};
constexpr std::int16_t kTypeFont = 4;
// The names of the types are consecutive strings from kFirstTypeText, so six types use strings 9
// to 14, in the same order as menus_.
constexpr int kKeynoteTexts = 32521, kFirstTypeText = 9;
constexpr int kTitles = 32520, kImportTitle = 2, kExportTitle = 3, kFileType = 4;
constexpr int kFrameworkTexts = 32703, kReadFailed = 14, kWriteFailed = 15;
constexpr int kTextFileType = hostapi::fourCC("TEXT");
constexpr int kSaveMode = 3;
const char kExtension[] = "attkey";
// What the tree leaves of the page's width to the attribute controls and the buttons.
constexpr std::int16_t kSideWidth = 110;
// The tree's part of the width left after kSideWidth; the attribute menus and the list share the
// rest as one column.
constexpr double kTreeShare = 0.55;

// Gives null when the event comes from a panel of another class or from none, so each handler
// tests the result before using it.
AttributeManagerPanel* panelOf(InterfaceEvent& event) {
    return dynamic_cast<AttributeManagerPanel*>(event.getPanel());
}

String text(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

bool holds(const KeynoteList& list, const TaggedIndex& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// Order counts: A, B and B, A are different lists. The sizes are compared first because std::equal
// is given no end for the second list and would otherwise read past it.
bool sameKeys(const KeynoteList& a, const KeynoteList& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// The project's first attribute of the type; an empty link when it has none.
AttributeLink firstProjectAttribute(std::uint8_t type) {
    // Without an open specification there is nothing to search, and the caller gets the same empty
    // link as for a type that has no attribute.
    Specification* specification = Host::instance().getSpecification();
    if (!specification)
        return AttributeLink();
    const Specification::Filter ofType(type, false, false);
    Specification::iterator it;
    specification->makeIterator(it, false, &ofType);
    // A default-made iterator stands for the end, so a type without attributes fails the first
    // test and is never dereferenced.
    return it != Specification::iterator() && it.get() ? it.get()->getLink() : AttributeLink();
}

} // namespace

// Judges only the candidate and ignores the second pair. The key list is tried first, then the
// record: a missing record or one from the masterspec source is refused even when its key is
// listed.
bool AttributeManagerPanel::ExportFilter::accept(const KeynoteDatabase::Pair& candidate,
                                                 const KeynoteDatabase::Pair&) const {
    if (!empty() && !holds(*this, candidate.first))
        return false;
    return candidate.second && candidate.second->getSource() != DatabaseSource::masterspec;
}

AttributeManagerPanel::AttributeManagerPanel() : KeynoteTreePanel(PageId) {}

AttributeManagerPanel::~AttributeManagerPanel() = default;

// The dialog is looked up on each call and is null when the page sits in another kind of dialog or
// in none. Callers test it, and the databases it hands out, before they touch any data.
KeynoteManagerDialog* AttributeManagerPanel::managerDialog() const {
    return dynamic_cast<KeynoteManagerDialog*>(findDialog());
}

// Builds the controls first and subscribes the handlers after, since the handlers use the control
// pointers. The handlers are members of the panel, so they last as long as it does.
void AttributeManagerPanel::onOpen() {
    KeynoteTreePanel::onOpen();
    attributeLabel_ = new StaticText(ControlLink(kAttributeLabel, this));
    typeMenu_ = new PopupMenu(ControlLink(kTypeMenu, this), 0);
    // The position in this array is the type's entry in typeMenu_: entry 2 shows the composite
    // menu. A reordering must be matched in the type names, or a name would bring up the wrong
    // menu.
    menus_ = {new LineStyleMenu(ControlLink(kFirstMenu, this)),
              new FillMenu(ControlLink(kFirstMenu + 1, this)),
              new CompositeMenu(ControlLink(kFirstMenu + 2, this)),
              new FinishMenu(ControlLink(kFirstMenu + 3, this)),
              new ComplexProfileMenu(ControlLink(kFirstMenu + 4, this)),
              new BuildingMaterialMenu(ControlLink(kFirstMenu + 5, this))};
    list_ = new UserDataListView<KeynoteList>(ControlLink(kList, this), 0, 1);
    attachButton_ = new Button(ControlLink(kAttach, this));
    removeButton_ = new Button(ControlLink(kRemove, this));
    importButton_ = new Button(ControlLink(kImport, this));
    exportButton_ = new Button(ControlLink(kExport, this));
    typeMenu_->subscribe(&typeChangeHandler_);
    for (AttributeMenu* menu : menus_)
        menu->subscribe(&attributeChangeHandler_);
    list_->subscribe(&listSelectionHandler_);
    attachButton_->subscribe(&attachHandler_);
    removeButton_->subscribe(&removeHandler_);
    importButton_->subscribe(&importHandler_);
    exportButton_->subscribe(&exportHandler_);
}

// Fills the type menu, gives each attribute menu a starting attribute and chooses the first type,
// before the tree page does its own opening work.
void AttributeManagerPanel::onOpened() {
    typeMenu_->setFont(kTypeFont);
    for (int entry = 0; entry < TypeCount; ++entry)
        typeMenu_->appendItem(text(kKeynoteTexts, kFirstTypeText + entry));
    KeynoteManagerDialog* dialog = managerDialog();
    const AttributeNotesDatabase* notes = dialog ? dialog->getAttributeNotesDatabase() : nullptr;
    for (AttributeMenu* menu : menus_) {
        const std::uint8_t type = menu->getAttributeType();
        // An attribute that already has a notes record is preferred, so the page tends to open on
        // one with keynotes to show. Without such a record, or without a dialog, the menu starts
        // on the project's first attribute of its type.
        const auto record = notes ? notes->findRecord(notes->findFirstOfType(type), false) : nullptr;
        menu->setAttribute(record ? record->getLink() : firstProjectAttribute(type));
    }
    // Comes after the loop because choosing a type shows the keys of the attribute its menu holds
    // at that moment.
    chooseType(0);
    KeynoteTreePanel::onOpened();
}

// The one place that sets currentMenu_. An entry outside 0 to 5 is ignored and leaves the former
// menu, attribute and list as they were.
void AttributeManagerPanel::chooseType(std::int16_t entry) {
    if (entry < 0 || entry >= TypeCount)
        return;
    typeMenu_->select(true, entry);
    // Shows the chosen menu and hides the other five, which occupy the same column and keep their
    // own attributes for when their type is chosen again.
    for (int i = 0; i < TypeCount; ++i)
        menus_[std::size_t(i)]->show(i == entry);
    currentMenu_ = menus_[std::size_t(entry)];
    showAttributeNotes();
}

// Places the page's controls itself and does not call the tree page's resize. Both columns are
// measured against the widths they should have, not given a share of dx, so rounding does not
// build up over many small resizes.
void AttributeManagerPanel::resize(std::int16_t dx, std::int16_t dy) {
    KeynoteTreeView* tree = getTreeView();
    if (!tree)
        return;
    const std::int16_t width = std::int16_t(getSize(0).x + dx);
    // For a new width of 510, 400 remain beside the side controls, and the tree gets 220 of them.
    const auto treeWidth = std::int16_t(double(width - kSideWidth) * kTreeShare);
    // The change in the tree's width, which is also how far the controls to its right must move. A
    // tree now 200 wide that should be 220 gives 20.
    const auto c = std::int16_t(treeWidth - tree->getWidth(0));
    // The change in the list's width, applied to the menus too. In the same example the column
    // gets 510 - 110 - 220 = 180, so a list now 170 wide grows by 10.
    const auto widen = std::int16_t(width - kSideWidth - treeWidth - list_->getWidth(0));
    tree->grow(ScreenPoint(c, dy));
    for (std::int16_t item : {kSearchField, kSearchIcon})
        if (DialogControl* control = findControl(item))
            control->moveBy(ScreenPoint(c, 0));
    attributeLabel_->moveBy(ScreenPoint(c, 0));
    typeMenu_->moveBy(ScreenPoint(c, 0));
    typeMenu_->grow(ScreenPoint(widen, 0));
    for (AttributeMenu* menu : menus_) {
        menu->moveBy(ScreenPoint(c, 0));
        menu->grow(ScreenPoint(widen, 0));
    }
    list_->moveBy(ScreenPoint(c, 0));
    list_->grow(ScreenPoint(widen, dy));
    attachButton_->moveBy(ScreenPoint(c, 0));
    removeButton_->moveBy(ScreenPoint(c, 0));
    // Import and Export move down with the page's lower edge, while Attach and Remove keep their
    // height.
    importButton_->moveBy(ScreenPoint(c, dy));
    exportButton_->moveBy(ScreenPoint(c, dy));
}

void AttributeManagerPanel::refresh(const TaggedIndex& key) {
    KeynoteTreePanel::refresh(key);
    showAttributeNotes();
}

// Does nothing until onOpen has made the button, so it may be called earlier.
void AttributeManagerPanel::enableAttach(bool on) {
    if (attachButton_)
        attachButton_->enable(on);
}

// Finds the record by the attribute in the visible menu. Nothing is cached, so a changed menu or a
// merged database is taken into account on the next call.
std::shared_ptr<AttributeNotes> AttributeManagerPanel::currentRecord() const {
    KeynoteManagerDialog* dialog = managerDialog();
    AttributeNotesDatabase* notes = dialog ? dialog->getAttributeNotesDatabase() : nullptr;
    if (!notes || !currentMenu_)
        return nullptr;
    return notes->findRecord(notes->findByLink(currentMenu_->getAttribute(), false), false);
}

// Copies the record's keys into shownKeys_ and fills the list from that copy. It must run after
// each change to the record, the attribute or the keynotes, because remove translates selected
// rows through shownKeys_. Without a record the list is emptied.
void AttributeManagerPanel::showAttributeNotes() {
    KeynoteManagerDialog* dialog = managerDialog();
    KeynoteDatabase* keynotes = dialog ? dialog->getKeynoteDatabase() : nullptr;
    if (!keynotes || !dialog->getAttributeNotesDatabase() || !list_)
        return;
    shownKeys_ = KeynoteList();
    if (const auto record = currentRecord())
        shownKeys_ = record->getKeynotes();
    shownKeys_.setDatabase(keynotes);
    list_->fillList(shownKeys_, keynotes, shownKeys_.isSorted());
    list_->deselectAll();
    list_->redraw();
    // The selection has just been cleared, so there is nothing to remove until the user picks a
    // row again.
    removeButton_->enable(false);
}

// Adds the tree's selected keynotes to the chosen attribute's record and makes that record when
// there is none. With nothing selected no record is made and the list is merely shown again.
void AttributeManagerPanel::attach() {
    KeynoteManagerDialog* dialog = managerDialog();
    AttributeNotesDatabase* notes = dialog ? dialog->getAttributeNotesDatabase() : nullptr;
    if (!notes || !dialog->getKeynoteDatabase() || !currentMenu_)
        return;
    const std::vector<TaggedIndex> chosen = getSelectedKeynotes();
    if (!chosen.empty()) {
        std::shared_ptr<AttributeNotes> record = currentRecord();
        if (!record) {
            // A record made here has no name of its own.
            record = notes->findRecord(notes->insertRecord(Guid(), String(), Guid()), false);
            if (record)
                record->setName(String());
        }
        if (record) {
            const AttributeLink attribute = currentMenu_->getAttribute();
            // A record found through the menu's attribute already has this link and is left alone;
            // a new one gets its link here, without which currentRecord could not find it
            // afterwards.
            if (record->getLink() != attribute) {
                record->touch();
                record->setLink(attribute);
            }
            KeynoteList keys = record->getKeynotes();
            // Keys already attached are skipped and new ones go to the end: A, B with B, C chosen
            // becomes A, B, C.
            for (const TaggedIndex& key : chosen)
                if (!holds(keys, key))
                    keys.push_back(key);
            // The edit is made on a copy and written back only when it differs, so attaching
            // keynotes that are all present does not touch the record.
            if (!sameKeys(keys, record->getKeynotes())) {
                record->touch();
                record->getKeynotes() = keys;
            }
        }
    }
    showAttributeNotes();
}

void AttributeManagerPanel::remove() {
    KeynoteManagerDialog* dialog = managerDialog();
    if (!dialog || !dialog->getAttributeNotesDatabase() || !dialog->getKeynoteDatabase())
        return;
    if (const auto record = currentRecord()) {
        KeynoteList removed;
        for (std::int16_t row = 0; row < list_->getRowCount(); ++row) {
            // A row number is not a position in shownKeys_, since a key whose keynote does not
            // exist has no row. With keys A, B, C and no keynote for B, C can be in row 1 and
            // still have position 2.
            const long position = list_->isSelected(row) ? list_->getRecordIndex(row) : -1;
            if (position >= 0 && std::size_t(position) < shownKeys_.size())
                removed.push_back(shownKeys_[std::size_t(position)]);
        }
        KeynoteList keys = record->getKeynotes();
        // Works by key, so every occurrence of a removed key goes, and the remaining keys keep
        // their order.
        keys.erase(
            std::remove_if(keys.begin(), keys.end(), [&](const TaggedIndex& key) { return holds(removed, key); }),
            keys.end());
        if (!sameKeys(keys, record->getKeynotes())) {
            record->touch();
            record->getKeynotes() = keys;
        }
    }
    showAttributeNotes();
}

// Adds nothing at all unless both databases are there. The filters narrow the keynotes only; the
// attribute notes are handed over without any.
void AttributeManagerPanel::addDatabasesTo(UserDatabaseCollection& collection, bool copyFirst,
                                           const KeynoteDatabase::FilterList& filters) {
    KeynoteManagerDialog* dialog = managerDialog();
    KeynoteDatabase* keynotes = dialog ? dialog->getKeynoteDatabase() : nullptr;
    AttributeNotesDatabase* notes = dialog ? dialog->getAttributeNotesDatabase() : nullptr;
    if (!keynotes || !notes)
        return;
    keynotes->exportRecords(collection, copyFirst, filters);
    notes->exportRecords(collection, copyFirst, {});
}

bool AttributeManagerPanel::mergeImported(UserDatabaseCollection& collection) {
    KeynoteManagerDialog* dialog = managerDialog();
    KeynoteDatabase* keynotes = dialog ? dialog->getKeynoteDatabase() : nullptr;
    AttributeNotesDatabase* notes = dialog ? dialog->getAttributeNotesDatabase() : nullptr;
    return keynotes && notes && mergeAttributeKeynotes(collection, *keynotes, *notes);
}

bool AttributeManagerPanel::mergeAttributeKeynotes(UserDatabaseCollection& collection, KeynoteDatabase& keynotes,
                                                   AttributeNotesDatabase& notes) {
    // Both packages are taken out and checked before either is merged, so that a failure changes neither.
    const std::unique_ptr<Package> readKeynotes(collection.takePackage(KeynoteDatabase::kPackageCode));
    const std::unique_ptr<Package> readNotes(collection.takePackage(AttributeNotesDatabase::kPackageCode));
    const auto* importedKeynotes = dynamic_cast<const KeynoteDatabase*>(readKeynotes.get());
    const auto* importedNotes = dynamic_cast<const AttributeNotesDatabase*>(readNotes.get());
    // A package that is absent or of another class gives a null cast, and this test stops before
    // the first merge.
    if (!importedKeynotes || !importedNotes)
        return false;
    PackageList unused;
    keynotes.merge(*importedKeynotes, unused);
    notes.merge(*importedNotes, unused);
    return true;
}

void AttributeManagerPanel::exportFile() {
    KeynoteManagerDialog* dialog = managerDialog();
    AttributeNotesDatabase* notes = dialog ? dialog->getAttributeNotesDatabase() : nullptr;
    if (!notes || !dialog->getKeynoteDatabase())
        return;
    std::unique_ptr<DataFile> file(DataFile::chooseSaveFile(text(kTitles, kExportTitle), text(kTitles, kFileType),
                                                            nullptr, String(kExtension), kTextFileType, kSaveMode));
    if (!file)
        return;
    // Collects the keys attached in the notes, so that keynotes no attribute uses stay out of the
    // file.
    auto filter = std::make_shared<ExportFilter>();
    // Without a live record no keynote is written: the null key stands in the list then.
    if (notes->countRecords(true) == 0)
        filter->push_back(TaggedIndex());
    // A keynote attached to several attributes is listed once: records with A, B and B, C give A,
    // B, C.
    for (const auto& [key, record] : notes->getRecords()) {
        if (!record)
            continue;
        for (const TaggedIndex& attached : record->getKeynotes())
            if (!holds(*filter, attached))
                filter->push_back(attached);
    }
    UserDatabaseCollection collection;
    addDatabasesTo(collection, false, {filter});
    if (!writeXmlFile(*file, &collection))
        ErrorAlert().show(frameworkText(kFrameworkTexts, kWriteFailed));
    file->close();
}

// Reads the chosen file into copies and merges them into the working databases only after the
// whole read has succeeded. A cancelled file dialog ends it without a message.
void AttributeManagerPanel::importFile() {
    KeynoteManagerDialog* dialog = managerDialog();
    if (!dialog || !dialog->getAttributeNotesDatabase() || !dialog->getKeynoteDatabase())
        return;
    std::unique_ptr<DataFile> file(DataFile::chooseOpenFile(text(kTitles, kImportTitle), text(kTitles, kFileType),
                                                            nullptr, String(kExtension), kTextFileType,
                                                            hostapi::openmode::Read));
    if (!file)
        return;
    UserDatabaseCollection collection;
    // The collection must hold both databases before the reader runs. They are copies, so a read
    // that fails partway leaves the working data as it was.
    addDatabasesTo(collection, true, {});
    // A file that does not start with markup is turned down before the XML reader sees it and ends
    // in the same alert as a failed read or merge.
    bool read = startsWithMarkup(*file);
    if (read) {
        // The block ends the buffer's life before the file it reads from is closed.
        DataBufferIn in(file.get(), 99);
        read = XMLReader(&in).read(&collection);
    }
    if (read && mergeImported(collection)) {
        // The expansion is saved while the old tree still stands; the rebuild and the refresh
        // follow, and the refresh also reloads the attached keys from the merged notes.
        saveExpansion();
        dialog->rebuildTree();
        refresh(TaggedIndex());
    } else {
        ErrorAlert().show(frameworkText(kFrameworkTexts, kReadFailed));
    }
    file->close();
}

// Entry numbers from the menu go straight to chooseType, which drops those out of range.
bool AttributeManagerPanel::TypeChangeHandler::handleItem(ItemEvent& event) {
    if (AttributeManagerPanel* panel = panelOf(event))
        panel->chooseType(panel->typeMenu_->selectedIndex(0));
    return true;
}

bool AttributeManagerPanel::AttributeChangeHandler::handleItem(ItemEvent& event) {
    if (AttributeManagerPanel* panel = panelOf(event))
        panel->showAttributeNotes();
    return true;
}

// Remove is available only while a row is selected; 0xFFFF is the answer that leaves it disabled.
bool AttributeManagerPanel::ListSelectionHandler::handleItem(ItemEvent& event) {
    if (AttributeManagerPanel* panel = panelOf(event))
        panel->removeButton_->enable(panel->list_->getSelected(0) != 0xFFFF);
    return true;
}

// Like the other button handlers, it sets the reply before the panel starts its work and reports
// the event as handled even when no panel is found.
bool AttributeManagerPanel::AttachHandler::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
    if (AttributeManagerPanel* panel = panelOf(event))
        panel->attach();
    return true;
}

bool AttributeManagerPanel::RemoveHandler::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
    if (AttributeManagerPanel* panel = panelOf(event))
        panel->remove();
    return true;
}

bool AttributeManagerPanel::ImportHandler::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
    if (AttributeManagerPanel* panel = panelOf(event))
        panel->importFile();
    return true;
}

bool AttributeManagerPanel::ExportHandler::handleAction(ActionEvent& event) {
    event.reply(boost::make_shared<ItemMessage>(0));
    if (AttributeManagerPanel* panel = panelOf(event))
        panel->exportFile();
    return true;
}

} // namespace keynotes
