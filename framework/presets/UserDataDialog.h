#pragma once
// The database manager dialog: the modal dialog in which the user manages one user database of the
// project, with a list of its records, a name field that renames the selected one, a status pop-up ("All",
// "Current", "Deleted") and the buttons Insert, Delete, Restore, Import and Export.
//
// The dialog works on copies: built, it copies the project's database (and, when asked, the project's
// deleted-records database 'DLDB'); every action changes only the copies; OK stores them back into the
// project and saves the project's module data; Cancel stores nothing. A project without the database's
// package opens no dialog.
//
// UserDataDialog is the template over (database, collection, concrete dialog, list view); the handlers find
// their dialog as the concrete class from the event's panel. UserDataListDialog is its list form, over
// UserDataListView: name field item 11 + offset, list item 11 + column count. A concrete dialog derives
// from UserDataListDialog and gives its resource, texts and file type.
//
// Fixed items: 1 OK, 2 Cancel, 4 to 8 Insert, Delete, Restore, Import, Export, 9 the status pop-up, 10 its
// label.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/make_shared.hpp>

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "interface/Alert.h"
#include "interface/Controls.h"
#include "interface/Dialog.h"
#include "interface/EditAttribute.h"
#include "interface/ItemReceiver.h"
#include "interface/ItemSubscriber.h"
#include "interface/PopupMenu.h"
#include "model/Project.h"
#include "presets/DeletedDatabase.h"
#include "presets/UserDataListView.h"
#include "shipping/PackageSupport.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

namespace kestrova {

// The framework's texts of the database manager dialogs (STRS 32703).
namespace userdbdialogtext {
constexpr int kNameUsed = 10;     // "The name '$1' has already been used - please choose a unique name"
constexpr int kImportTitle = 11;  // "$1 Import"
constexpr int kExportTitle = 12;  // "$1 Export"
constexpr int kReadFailed = 14;   // "The data file couldn't be read. ..."
constexpr int kWriteFailed = 15;  // "The data file couldn't be written. ..."
constexpr int kPurgeWarning = 24; // "Permanently deleted records cannot be recovered ..."
} // namespace userdbdialogtext

// A framework text with "$1" replaced by the value.
inline String frameworkTextWith(int listId, int index, const String& value) {
    String text = frameworkText(listId, index);
    text.replaceAll(String("$1"), value);
    return text;
}

template <class Database, class Collection, class Concrete, class View> class UserDataDialog : public Dialog {
public:
    using Key = typename Database::KeyType;
    using RecordPtr = typename Database::RecordPtr;
    using Pair = typename Database::Pair;
    using PairList = typename Database::PairList;
    using FilterPtr = typename Database::FilterPtr;
    using FilterList = typename Database::FilterList;
    using Traits = UserDatabaseKey<Key>;
    using Position = typename View::iterator;

    // Takes the copies: the working copy keeps the project database's stored default (a live record
    // only), so that OK without a selection leaves the project's default as it was.
    UserDataDialog(std::int16_t resourceId, const String& nameText, bool useDeletedRecords)
        : Dialog(resourceId, true, true, false), nameText(nameText), editName(true, true) {
        Project* project = Host::instance().getProject();
        if (!project)
            return;
        if (auto* stored = dynamic_cast<Database*>(project->findPackage(Database::kPackageCode))) {
            workingCopy.reset(stored->copyFiltered(FilterPtr()));
            workingCopy->setDefaultKey(stored->getStoredDefaultKey());
        }
        if (useDeletedRecords)
            if (Package* deleted = project->findPackage(DeletedDatabase::kPackageCode))
                if (auto* typed = dynamic_cast<DeletedDatabase*>(deleted)) {
                    // The package's own clone, so that OK stores back the project's class.
                    std::unique_ptr<Package> copy(typed->clone());
                    deletedCopy.reset(dynamic_cast<DeletedDatabase*>(copy.get()));
                    if (deletedCopy)
                        copy.release();
                }
    }
    ~UserDataDialog() override = default;

    // Runs the dialog modally: 1 accepted, 2 cancelled. Without the project's package the dialog is not
    // shown and answers 2.
    std::int16_t open(bool activate = true) {
        if (!workingCopy) {
            Host::instance().debugPrint(String("The project holds no package of this dialog; it is not opened."));
            return 2;
        }
        return Dialog::open(activate);
    }

    void onOpen() override { initialise(); }
    // OK: the first selected live record becomes the default; the copies go into the project.
    void onAccept(ActionEvent&) override {
        if (!workingCopy)
            return;
        const Key key = view ? view->getSelectedRecordKey(-1) : Key();
        if (!Traits::isNull(key))
            workingCopy->setDefaultKey(key);
        Project* project = Host::instance().getProject();
        if (!project)
            return;
        project->storePackageCopy(*workingCopy, true);
        if (deletedCopy)
            project->storePackageCopy(*deletedCopy, true);
        if (Addon* addon = Host::instance().addon)
            addon->savePreferences(0);
    }
    void onCancel(ActionEvent&) override {}

    // The opening: controls, status filter, status pop-up on "Current", handlers, a fill with nothing
    // selected.
    virtual void initialise() {
        createControls();
        attachObservers(); // the host items of the controls exist from here on
        if (hasStatusFilter()) {
            createStatusFilter(statusMenu);
        } else {
            restoreButton->show(false);
            statusMenu->show(false);
            statusLabel->show(false);
        }
        fillStatusMenu();
        subscribeHandlers();
        showRecord(Key(), -1);
    }

    // 1. The pair of the selected row at position, which moves to the next selected row; empty when none.
    virtual Pair getSelectedRecord(Position& position) {
        if (position.atEnd() || !view)
            return Pair();
        const Key key = view->getRecordKey(position->getRow());
        ++position;
        if (Traits::isNull(key) || !workingCopy)
            return Pair();
        return Pair(key, workingCopy->findRecord(key, false));
    }
    // 2. Called before every change the user starts.
    virtual void recordsChanging() {}
    // 3, 4. May add filters or refuse.
    virtual bool beforeImport(FilterList&) { return true; }
    virtual bool beforeExport(FilterList&) { return true; }
    // 5. The pair of every selected row; false when no row is selected.
    virtual bool getSelectedRecords(PairList& out) {
        if (!view)
            return false;
        const std::size_t before = out.size();
        for (Position position = view->begin(2); !position.atEnd();)
            out.push_back(getSelectedRecord(position));
        return out.size() != before;
    }
    // 6.
    virtual std::int16_t getNameColumn() const { return 0; }
    // 7, 8. Setting deletes the previous copy.
    virtual Database* getDatabase() const { return workingCopy.get(); }
    virtual void setDatabase(Database* database) { workingCopy.reset(database); }
    // 9. A key absent from the working copy gets a cut placeholder record.
    virtual RecordPtr getRecord(const Key& key) {
        return workingCopy ? workingCopy->getRecord(key, true) : RecordPtr();
    }
    // 10. Another record of that name, or null.
    virtual Key findNameClash(const String& name, const Key& key) {
        return workingCopy ? workingCopy->findNameClash(name, key) : Key();
    }
    // 11 to 13. The own file type: its name's STRS list and index, and its extension.
    virtual int getFileTypeList() const = 0;
    virtual int getFileTypeIndex() const = 0;
    virtual String getFileExtension() const { return String("xml"); }
    // 14. Trims name; refuses an empty name silently and a name of another current record with an alert
    // (unless quiet); a cut record of that name is renamed out of the way.
    virtual bool validateName(const Key& key, String& name, bool quiet) {
        name.trim(String(" \t\r\n"), String(), true, true);
        if (name.isEmpty() || !workingCopy)
            return false;
        const Key clash = findNameClash(name, key);
        if (Traits::isNull(clash))
            return true;
        const RecordPtr other = workingCopy->findRecord(clash, false);
        if (other && other->isCut()) {
            workingCopy->makeNameUnique(other);
            return true;
        }
        if (!quiet)
            ErrorAlert().show(frameworkTextWith(userdbtext::kList, userdbdialogtext::kNameUsed, name));
        return false;
    }
    // 15.
    virtual void createControls() {
        okButton = new Button(ControlLink(1, this));
        cancelButton = new Button(ControlLink(2, this));
        insertButton = new Button(ControlLink(4, this));
        deleteButton = new Button(ControlLink(5, this));
        restoreButton = new Button(ControlLink(6, this));
        importButton = new Button(ControlLink(7, this));
        exportButton = new Button(ControlLink(8, this));
        statusMenu = new UserDataStatusMenu(ControlLink(9, this));
        statusLabel = new StaticText(ControlLink(10, this));
        nameField = new EditText(ControlLink(nameFieldId, this));
    }
    // 16.
    virtual void createStatusFilter(UserDataStatusMenu*) {}
    // 17.
    virtual void fillStatusMenu() {
        if (hasStatusFilter())
            statusMenu->fillItems(1);
    }
    // 18.
    virtual void subscribeHandlers() {
        insertButton->subscribe(&insertHandler);
        deleteButton->subscribe(&deleteHandler);
        exportButton->subscribe(&exportHandler);
        importButton->subscribe(&importHandler);
        nameField->subscribe(&editName);
        if (hasStatusFilter()) {
            restoreButton->subscribe(&restoreHandler);
            statusMenu->subscribe(&changeStatus);
        }
        if (view)
            view->subscribe(&changeSelection);
        subscribe(&resizeHandler);
    }
    // 19. OK and Cancel, the status pop-up and label move by the delta, the list grows by it, and the
    // record buttons move across only.
    virtual void moveControls(const ScreenPoint& delta) {
        if (movesDefaultButtons()) {
            okButton->moveBy(delta);
            cancelButton->moveBy(delta);
        }
        statusMenu->moveBy(delta);
        statusLabel->moveBy(delta);
        if (view)
            view->grow(delta);
        const ScreenPoint across(delta.x, 0);
        for (Button* button : {insertButton, deleteButton, restoreButton, importButton, exportButton})
            button->moveBy(across);
    }
    // 20.
    virtual void fitColumns() {}
    // 21.
    virtual bool movesDefaultButtons() const { return true; }
    // 22. Refills the list selecting the record of key, else the row at row, else the last row (nothing
    // for a null key and no row); the selected row.
    virtual std::int16_t showRecord(const Key& key, std::int16_t row) {
        fitColumns();
        const std::int16_t selected = fillList(key, row);
        updateButtons();
        return selected;
    }
    // 23.
    virtual void updateButtons() {
        Pair first;
        bool any = false;
        if (view) {
            Position position = view->begin(2);
            any = !position.atEnd();
            first = getSelectedRecord(position);
        }
        const bool firstCut = first.second && first.second->isCut();
        restoreButton->enable(any && firstCut);
        deleteButton->enable(deletedCopy || purgesWithoutDeletedRecords() ? any : (first.second && !firstCut));
        exportButton->enable(holdsRecords());
    }
    // 24 to 27.
    virtual void setListView(View* listView) { view = listView; }
    virtual void setNameFieldId(std::int16_t id) { nameFieldId = id; }
    virtual EditText* getNameField() const { return nameField; }
    virtual std::int16_t getNameFieldId() const { return nameFieldId; }
    // 28. Nothing asks it.
    virtual bool isAlternateForm() const { return false; }
    // 29. The own type, for import or export; a concrete dialog appends more.
    virtual void getFileTypes(std::vector<String>& names, std::vector<String>& extensions, bool) {
        names.push_back(frameworkText(getFileTypeList(), getFileTypeIndex()));
        extensions.push_back(getFileExtension());
    }
    // 30. Refills the list (list form).
    virtual std::int16_t fillList(const Key& key, std::int16_t row) = 0;
    // 31. A copy of the row's record, or a new record of the database's current kind; its key.
    virtual Key insertRecord(std::int16_t row) {
        if (!workingCopy)
            return Key();
        const Key source = view && row >= 0 ? view->getRecordKey(row) : Key();
        return workingCopy->insertRecord(source, String(), Key());
    }
    // 32.
    virtual void setRecordStatus(std::int16_t row, bool deleted) {
        if (workingCopy && view)
            workingCopy->setRecordCut(view->getRecordKey(row), deleted);
    }
    // 33. For import a fresh full copy of the working copy (with its default), which the collection
    // owns; for export the working copy itself.
    virtual void attachDatabase(Collection& collection, bool forImport, const FilterList& filters) {
        if (!workingCopy)
            return;
        workingCopy->exportRecords(collection, forImport, filters);
        if (forImport)
            if (auto* copy = dynamic_cast<Database*>(collection.findPackage(Database::kPackageCode)))
                copy->setDefaultKey(workingCopy->getStoredDefaultKey());
    }
    // 34. The own type is read as XML into the collection; any other type fails, and so does a document
    // that holds none of the collection's databases (another kind of XML file).
    virtual bool readFile(Collection& collection, DataFile& file, const String& typeName, const String& extension) {
        if (!isOwnType(typeName, extension) || !file.open(hostapi::openmode::Read))
            return false;
        DataBufferIn in(&file, 99);
        XMLReader reader(&in);
        const std::size_t before = collection.getItemsRead();
        return reader.read(&collection) && collection.getItemsRead() > before;
    }
    // 35. The own type: the collection written as an XML document in place of the file, which stays
    // whole when the write fails.
    virtual bool writeFile(Collection& collection, DataFile& file, const String& typeName, const String& extension) {
        return isOwnType(typeName, extension) && writeXmlFile(file, &collection);
    }
    // 36. The imported copy becomes the working copy; false when the collection holds none of its class.
    virtual bool takeImported(Collection& collection) {
        std::unique_ptr<Package> package(collection.takePackage(Database::kPackageCode));
        auto* typed = dynamic_cast<Database*>(package.get());
        if (!typed)
            return false;
        package.release();
        setDatabase(typed);
        return true;
    }
    // 37. The row's record noted in the deleted-records copy and removed from the working copy; without
    // the copy, removed when the dialog purges without one.
    virtual void purgeRecord(std::int16_t row) {
        if (!workingCopy || !view)
            return;
        const Key key = view->getRecordKey(row);
        if (Traits::isNull(key))
            return;
        if (deletedCopy)
            deletedCopy->purgeRecord(*workingCopy, key);
        else if (purgesWithoutDeletedRecords())
            workingCopy->removeRecord(key);
    }
    // 38. Purged records that came back are flagged as back.
    virtual void reflagDeletedRecords() {
        if (deletedCopy && workingCopy)
            deletedCopy->reflagRecords(*workingCopy);
    }
    // 39.
    virtual bool hasStatusFilter() const { return true; }
    // Whether Delete also purges deleted records (after the same confirmation) without a deleted-records
    // copy: for a database whose purges need no entry in 'DLDB'. Otherwise such records are passed over.
    virtual bool purgesWithoutDeletedRecords() const { return false; }

    // The walk of the rename handler over the selected rows.
    View* getEditView() { return view; }
    bool nextSelectedEntry(View&, Position& position, Pair& entry) {
        if (position.atEnd())
            return false;
        entry = getSelectedRecord(position);
        return true;
    }

    const String& getNameText() const { return nameText; }
    DeletedDatabase* getDeletedRecords() const { return deletedCopy.get(); }
    View* getListView() const { return view; }
    UserDataStatusMenu* getStatusMenu() const { return statusMenu; }

protected:
    // The handlers find their dialog from the event's panel.
    static Concrete* dialogOf(InterfaceEvent& event) { return dynamic_cast<Concrete*>(event.getPanel()); }
    static void acknowledge(Event& event) { event.reply(boost::make_shared<ItemMessage>()); }

    // A handler of the dialog's events: it finds its dialog as the concrete class from the event's panel
    // and runs the dialog's action; events of other panels are not its own.
    template <void (UserDataDialog::*Action)(ActionEvent&)> class ActionHandler : public ActionSubscriber {
    public:
        bool handleAction(ActionEvent& event) override {
            Concrete* dialog = dialogOf(event);
            if (!dialog)
                return false;
            (dialog->*Action)(event);
            return true;
        }
    };
    template <void (UserDataDialog::*Action)(ItemEvent&), bool Consumes = true>
    class ItemHandler : public ItemSubscriber {
    public:
        bool handleItem(ItemEvent& event) override {
            Concrete* dialog = dialogOf(event);
            if (!dialog)
                return false;
            (dialog->*Action)(event);
            return Consumes;
        }
    };

    void insertAction(ActionEvent&) {
        recordsChanging();
        const Key key = insertRecord(firstSelectedRow());
        showAndFocus(key, -1);
    }
    // Marks the current records of the selection; purges its cut ones after one confirmation (only with
    // a deleted-records copy). A declined purge keeps the marks.
    void deleteAction(ActionEvent&) {
        if (!view)
            return;
        recordsChanging();
        const std::int16_t first = firstSelectedRow();
        std::vector<std::int16_t> marks, purges;
        for (Position position = view->begin(2); !position.atEnd(); ++position) {
            const std::int16_t row = position->getRow();
            const RecordPtr record = getRecord(view->getRecordKey(row));
            if (!record)
                continue;
            if (!record->isCut())
                marks.push_back(row);
            else if (deletedCopy || purgesWithoutDeletedRecords())
                purges.push_back(row);
        }
        for (std::int16_t row : marks)
            setRecordStatus(row, true);
        if (!purges.empty()) {
            ConfirmAlert confirm(nameText);
            if (confirm.ask(frameworkText(userdbtext::kList, userdbdialogtext::kPurgeWarning)) == 1)
                for (std::int16_t row : purges)
                    purgeRecord(row);
        }
        showAndFocus(Key(), first);
    }
    void restoreAction(ActionEvent&) {
        if (!view)
            return;
        recordsChanging();
        const std::int16_t first = firstSelectedRow();
        for (Position position = view->begin(2); !position.atEnd(); ++position)
            setRecordStatus(position->getRow(), false);
        showAndFocus(Key(), first);
    }
    void importAction(ActionEvent& event) {
        recordsChanging();
        acknowledge(event);
        FilterList filters;
        if (!beforeImport(filters))
            return;
        String typeName, extension;
        std::unique_ptr<DataFile> file(chooseFile(false, typeName, extension));
        if (!file)
            return;
        bool ok;
        {
            Collection collection;
            attachDatabase(collection, true, filters);
            ok = readFile(collection, *file, typeName, extension) && takeImported(collection);
        } // an import copy that was not taken goes with the collection
        file->close();
        if (ok) {
            reflagDeletedRecords();
            if (view)
                view->deselectAll();
            showRecord(Key(), -1);
        } else {
            ErrorAlert().show(frameworkText(userdbtext::kList, userdbdialogtext::kReadFailed));
        }
    }
    void exportAction(ActionEvent& event) {
        acknowledge(event);
        FilterList filters;
        if (!beforeExport(filters))
            return;
        String typeName, extension;
        std::unique_ptr<DataFile> file(chooseFile(true, typeName, extension));
        if (!file)
            return;
        bool ok;
        {
            Collection collection;
            attachDatabase(collection, false, filters);
            ok = writeFile(collection, *file, typeName, extension);
        }
        file->close();
        if (!ok)
            ErrorAlert().show(frameworkText(userdbtext::kList, userdbdialogtext::kWriteFailed));
    }
    void statusAction(ItemEvent&) {
        if (!view)
            return;
        recordsChanging();
        view->deselectAll();
        showRecord(Key(), -1);
    }
    void selectionAction(ItemEvent&) { updateButtons(); }

    using InsertAttribute = ActionHandler<&UserDataDialog::insertAction>;
    using DeleteAttribute = ActionHandler<&UserDataDialog::deleteAction>;
    using RestoreAttribute = ActionHandler<&UserDataDialog::restoreAction>;
    using ImportAttribute = ActionHandler<&UserDataDialog::importAction>;
    using ExportAttribute = ActionHandler<&UserDataDialog::exportAction>;
    using ChangeStatus = ItemHandler<&UserDataDialog::statusAction>;
    // The selection's item event goes on to the list's other subscribers.
    using ChangeSelection = ItemHandler<&UserDataDialog::selectionAction, false>;
    // Renames the first selected record to the name field's text; the name cell shows the record's name
    // afterwards whether the name was taken or not.
    class EditName : public EditAttribute<Database, Concrete, View> {
    public:
        using EditAttribute<Database, Concrete, View>::EditAttribute;
        bool apply(Concrete& dialog, const Pair& entry, const Position&) override {
            String name = dialog.nameField->getItemText();
            if (dialog.validateName(entry.first, name, false)) {
                entry.second->setName(name);
                dialog.recordsChanging();
                dialog.showRecord(entry.first, -1);
            }
            const std::int16_t row = dialog.firstSelectedRow();
            if (row >= 0 && dialog.view)
                dialog.view->setValue(StringSetting(entry.second->getRecordName()), row, dialog.getNameColumn());
            return true;
        }
    };
    class ResizeDialog : public ResizeSubscriber {
    public:
        bool handleResize(ResizeEvent& event) override {
            Concrete* dialog = dialogOf(event);
            if (!dialog)
                return false;
            if (event.code == 1 && (event.horizontalChange != 0 || event.verticalChange != 0)) {
                dialog->moveControls(ScreenPoint(event.horizontalChange, event.verticalChange));
            } else if (event.code == 2) {
                dialog->fitColumns();
                dialog->redraw();
            }
            return true;
        }
    };

    // Refills the list; when a row ends up selected, the name field takes the focus.
    void showAndFocus(const Key& key, std::int16_t row) {
        if (showRecord(key, row) >= 0)
            nameField->setFocus();
    }
    // The host's open or save dialog titled "<name text> Import" or "... Export" with one filter per file
    // type; the chosen file with its type's name and extension, null when the user cancelled or chose
    // no type of the list.
    DataFile* chooseFile(bool forExport, String& typeName, String& extension) {
        const String title = frameworkTextWith(
            userdbtext::kList, forExport ? userdbdialogtext::kExportTitle : userdbdialogtext::kImportTitle, nameText);
        std::vector<String> names, extensions;
        getFileTypes(names, extensions, forExport);
        if (names.empty())
            return nullptr;
        unsigned chosen = 0;
        const std::vector<int> typeCodes(names.size(), 0);
        std::unique_ptr<DataFile> file(forExport ? DataFile::chooseSaveFile(title, names, chosen, nullptr, extensions,
                                                                            typeCodes, hostapi::openmode::ReadWrite)
                                                 : DataFile::chooseOpenFile(title, names, chosen, nullptr, extensions,
                                                                            typeCodes, hostapi::openmode::Read));
        if (!file)
            return nullptr;
        if (chosen >= names.size() || chosen >= extensions.size()) {
            file->close();
            return nullptr;
        }
        typeName = names[chosen];
        extension = extensions[chosen];
        return file.release();
    }
    std::int16_t firstSelectedRow() const {
        if (!view)
            return -1;
        const std::uint16_t row = view->getSelected(0);
        return row == 0xFFFF ? std::int16_t(-1) : std::int16_t(row);
    }
    bool isOwnType(const String& typeName, const String& extension) const {
        return typeName == frameworkText(getFileTypeList(), getFileTypeIndex()) && extension == getFileExtension();
    }
    bool holdsRecords() const {
        if (!workingCopy)
            return false;
        for (auto entry = workingCopy->begin(); entry != workingCopy->end(); ++entry) {
            if (entry->second)
                return true;
        }
        return false;
    }

    String nameText;
    std::unique_ptr<Database> workingCopy;
    std::unique_ptr<DeletedDatabase> deletedCopy;
    // The controls belong to the panel, which deletes them when the dialog closes.
    Button* okButton = nullptr;
    Button* cancelButton = nullptr;
    Button* insertButton = nullptr;
    Button* deleteButton = nullptr;
    Button* restoreButton = nullptr;
    Button* importButton = nullptr;
    Button* exportButton = nullptr;
    UserDataStatusMenu* statusMenu = nullptr;
    StaticText* statusLabel = nullptr;
    EditText* nameField = nullptr;
    View* view = nullptr;
    std::int16_t nameFieldId = 11;

    InsertAttribute insertHandler;
    DeleteAttribute deleteHandler;
    RestoreAttribute restoreHandler;
    ImportAttribute importHandler;
    ExportAttribute exportHandler;
    ChangeStatus changeStatus;
    ChangeSelection changeSelection;
    EditName editName;
    ResizeDialog resizeHandler;
};

// The list form: the list view over the list item, the name field attached to the name column.
template <class Database, class Collection, class Concrete>
class UserDataListDialog : public UserDataDialog<Database, Collection, Concrete, UserDataListView<Database>> {
public:
    using Base = UserDataDialog<Database, Collection, Concrete, UserDataListView<Database>>;
    using View = UserDataListView<Database>;
    using Key = typename Base::Key;

    // Name field item 11 + offset, list item 11 + columns, name column the smaller of columns - 1 and the
    // offset (a negative offset counts as 0).
    UserDataListDialog(std::int16_t resourceId, const String& nameText, std::int16_t nameFieldOffset,
                       std::int16_t columns, bool useDeletedRecords)
        : Base(resourceId, nameText, useDeletedRecords), columnCount(std::max<std::int16_t>(columns, 1)),
          nameColumn(std::max<std::int16_t>(
              std::min<std::int16_t>(std::int16_t(columns - 1), std::max<std::int16_t>(nameFieldOffset, 0)), 0)),
          listItem(std::int16_t(11 + columns)) {
        this->nameFieldId = std::int16_t(11 + nameFieldOffset);
    }

    std::int16_t getNameColumn() const override { return nameColumn; }
    void createControls() override {
        this->setListView(new View(ControlLink(listItem, this), nameColumn, columnCount));
        Base::createControls();
    }
    void createStatusFilter(UserDataStatusMenu* menu) override {
        this->view->addFilter(std::make_shared<UserDataStatusFilter<Database>>(menu, 0));
    }
    void fillStatusMenu() override {
        Base::fillStatusMenu();
        this->view->setColumnControl(this->nameField);
    }
    void moveControls(const ScreenPoint& delta) override {
        Base::moveControls(delta);
        this->nameField->setWidth(this->view->getColumnStyle(nameColumn).getWidth());
    }
    void fitColumns() override {
        if (this->view)
            this->view->fitColumns();
    }
    std::int16_t fillList(const Key& key, std::int16_t row) override {
        if (!this->view || !this->workingCopy)
            return -1;
        return this->view->fill(*this->workingCopy, key, row);
    }
    virtual void setListId(std::int16_t id) { listItem = id; }
    std::int16_t getListId() const { return listItem; }
    std::int16_t getColumnCount() const { return columnCount; }

protected:
    std::int16_t columnCount;
    std::int16_t nameColumn;
    std::int16_t listItem;
};

} // namespace kestrova
