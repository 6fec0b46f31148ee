/*
 * Edits schedule notes and note sets on a working copy of the project's preset database, which
 * onOpen makes and onAccept stores back. Export and import act on that copy too, and without a
 * stored database working_ stays null and these operations do nothing. toggleSets shows or hides
 * the sets side by changing the dialog's width, while layout shares out the width after a resize
 * or a splitter drag. The two are kept apart by layoutSuspended_.
 */
#include "tools/ScheduleNotesDialog.h"

#include "data/NoteFiles.h"
#include "tools/ImportOptionsDialog.h"
#include "tools/NotesPanel.h"
#include "tools/SetsPanel.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "interface/Alert.h"
#include "interface/Image.h"
#include "interface/InterfaceEvent.h"
#include "model/Project.h"
#include "presets/UserDataDialog.h"
#include "shipping/PackageSupport.h"
#include "shipping/XMLWriter.h"

#include <string>
#include <vector>

namespace joinery {

using namespace kestrova;

namespace {

constexpr int kTitleFont = 16;
constexpr int kStylesImported = 27; // STRS 32700: "$1 styles were imported from the selected file."

String notesTitleText(int index) {
    return Host::instance().getResourceString(32521, index);
}

// "Notes", the name of the notes in the file dialogs' titles.
String notesName() {
    return Host::instance().getResourceString(32530, 17);
}

// Moves the control so that its top left corner lands on the point.
void placeAt(DialogControl& control, const ScreenPoint& at) {
    const ScreenRect rect = control.getRect();
    control.moveBy(ScreenPoint(std::int16_t(at.x - rect.topLeft.x), std::int16_t(at.y - rect.topLeft.y)));
}

} // namespace

ScheduleNotesDialog::ScheduleNotesDialog() : Dialog(ResourceId, true, true, false) {}

ScheduleNotesDialog::~ScheduleNotesDialog() = default;

void ScheduleNotesDialog::onOpen() {
    // Cleared first, so that a project without a stored database leaves working_ null rather than
    // holding the copy of an earlier opening.
    working_.reset();
    layoutSuspended_ = false;
    okButton_ = new Button(ControlLink(OkItem, this));
    cancelButton_ = new Button(ControlLink(CancelItem, this));
    notesTitle_ = new Rolldown(ControlLink(NotesTitleItem, this));
    notesTabs_ = new TabControl(ControlLink(NotesTabItem, this), true, 1);
    notesPanel_ = new NotesPanel;
    notesTabs_->setPage(notesPanel_, 0);
    splitter_ = new Splitter(ControlLink(SplitterItem, this));
    collapseIcon_ = new Icon(ControlLink(CollapseItem, this));
    setsTitle_ = new Rolldown(ControlLink(SetsTitleItem, this));
    setsTabs_ = new TabControl(ControlLink(SetsTabItem, this), true, 1);
    setsPanel_ = new SetsPanel;
    setsTabs_->setPage(setsPanel_, 0);
    splitter_->subscribe(&splitterDrag_);
    collapseIcon_->subscribe(&collapseHandler_);
    subscribe(&resizeDialog_);

    Project* project = Host::instance().getProject();
    if (const auto* stored =
            project ? dynamic_cast<const PresetDatabase*>(project->findPackage(PresetDatabase::kPackageCode)) : nullptr)
        working_.reset(stored->copyFiltered(PresetDatabase::FilterPtr()));
}

void ScheduleNotesDialog::onOpened() {
    // The title bars are roll-downs that show a title only.
    for (Rolldown* title : {notesTitle_, setsTitle_})
        title->setStyleBit1(false);
    notesTitle_->setText(notesTitleText(31));
    notesTitle_->setFont(kTitleFont);
    setsTitle_->setText(notesTitleText(32));
    setsTitle_->setFont(kTitleFont);
    collapseIcon_->setImage(Image(CollapseIcon));
    notesTabs_->selectPage(true, 0);
    setsTabs_->selectPage(true, 0);
    enableDragAndDrop();
    refresh();
}

void ScheduleNotesDialog::onAccept(ActionEvent&) {
    if (!working_)
        return;
    if (Project* project = Host::instance().getProject())
        project->storePackageCopy(*working_, true);
    if (Addon* addon = Host::instance().addon)
        addon->savePreferences(0);
}

// The panel's selection goes into a list of its own, then each key is looked up in the working
// copy. Keys without a record, or whose record is no ScheduleNote, are dropped; the others are
// appended to out.
void ScheduleNotesDialog::getSelectedNotes(ScheduleNoteList& out) const {
    if (!working_ || !notesPanel_)
        return;
    ScheduleNoteList selected(working_.get());
    notesPanel_->getSelection(selected);
    for (const Guid& key : selected)
        if (dynamic_cast<const ScheduleNote*>(working_->findRecord(key, false).get()))
            out.push_back(key);
}

// The tab control's visibility is the only record of whether the sets side is open; before onOpen
// has made the control the answer is false.
bool ScheduleNotesDialog::isSetsShown() const {
    return setsTabs_ && setsTabs_->isVisible();
}

// The sets side follows the content: it opens when the copy holds at least one set and closes when
// it holds none, whatever the collapse icon chose before.
void ScheduleNotesDialog::refresh() {
    if (!working_)
        return;
    bool holdsSet = false;
    for (const auto& [key, record] : *working_)
        holdsSet = holdsSet || dynamic_cast<const ScheduleNoteSet*>(record.get());
    if (holdsSet != isSetsShown())
        toggleSets();
    notesPanel_->reload();
    setsPanel_->reload();
}

// Unlike refresh, this leaves the sets side open or closed as it is. It does not check the panels,
// so it may run only after onOpen.
void ScheduleNotesDialog::refreshPanels() {
    notesPanel_->updateState();
    setsPanel_->reload();
}

// The splitter stays where it is and the dialog's right edge moves. With a width of 900, the
// splitter at 580 and tabs 285 wide, change is 305: hiding leaves 595, which puts the splitter 15
// from the edge, just where layout keeps it while the sets are hidden. Hidden tabs keep their
// width, so showing them adds the same 305.
void ScheduleNotesDialog::toggleSets() {
    const bool shown = isSetsShown();
    const std::int16_t change = std::int16_t(setsTabs_->getSize().x + 20);
    setsTabs_->show(!shown);
    setsTitle_->show(!shown);
    const ScreenPoint size = getSize(0);
    const std::int16_t dx = shown ? std::int16_t(-change) : change;
    // Moved by hand, because layout, which otherwise places the buttons, is suspended during the
    // size change.
    okButton_->moveBy(ScreenPoint(dx, 0));
    cancelButton_->moveBy(ScreenPoint(dx, 0));
    // While this is set layout returns at once, so resize events raised by the next two calls
    // cannot shift the controls a second time.
    layoutSuspended_ = true;
    // The minimum changes before the size, since the narrower width may lie below the expanded
    // minimum.
    setMinSize(ScreenPoint(shown ? CollapsedWidth : ExpandedWidth, MinHeight), 0);
    setSize(ScreenPoint(std::int16_t(size.x + dx), size.y), 0);
    layoutSuspended_ = false;
}

// After a resize, change is what the dialog has grown by and getSize already gives the new size;
// with fromSplitter, change.x is how far the splitter is to move.
void ScheduleNotesDialog::layout(const ScreenPoint& change, bool fromSplitter) {
    if (layoutSuspended_ || !splitter_)
        return;
    const ScreenPoint size = getSize(0);
    const int width = size.x, height = size.y;
    const int left = splitter_->getRect().topLeft.x;
    int split = width - 15, setsChange = 0;
    if (isSetsShown()) {
        // A drag takes the new share from the wanted position, while a resize keeps the old one.
        // With the splitter at 400 and the dialog widened from 800 to 1000, the share is 400 / 800
        // = 0.5 and split becomes 500.
        const double ratio = fromSplitter ? double(left + change.x) / width : double(left) / (width - change.x);
        split = int(width * ratio);
        if (split < MinSideWidth)
            split = MinSideWidth;
        int right = width - split;
        // Checked last, so the right side wins: in a dialog narrower than twice MinSideWidth, the
        // left side falls below the minimum.
        if (right < MinSideWidth) {
            split = width - MinSideWidth;
            right = MinSideWidth;
        }
        // The tabs end up 35 narrower than their side: with right at 500 and tabs 440 wide they
        // grow by 25 to 465.
        setsChange = right - setsTabs_->getSize().x - 35;
    }
    const std::int16_t dy = fromSplitter ? std::int16_t(0) : change.y;
    const ScreenPoint moved(std::int16_t(split - left), 0);
    splitter_->moveBy(moved);
    splitter_->grow(ScreenPoint(0, dy));
    collapseIcon_->moveBy(moved);
    // Likewise the notes tabs end up at split - 30, worked out from their present width.
    const auto notesChange = std::int16_t(split - notesTabs_->getSize().x - 30);
    notesTitle_->grow(ScreenPoint(notesChange, 0));
    notesTabs_->grow(ScreenPoint(notesChange, dy));
    notesPanel_->layout(ScreenPoint(notesChange, dy));
    setsTitle_->moveBy(moved);
    setsTitle_->grow(ScreenPoint(std::int16_t(setsChange), 0));
    setsTabs_->moveBy(moved);
    setsTabs_->grow(ScreenPoint(std::int16_t(setsChange), dy));
    setsPanel_->layout(ScreenPoint(std::int16_t(setsChange), dy));
    // Placed from the dialog's corner rather than moved by the change: at 1000 by 600, OK lands at
    // 910, 560.
    placeAt(*okButton_, ScreenPoint(std::int16_t(width - 90), std::int16_t(height - 40)));
    placeAt(*cancelButton_, ScreenPoint(std::int16_t(width - 170), std::int16_t(height - 40)));
}

void ScheduleNotesDialog::exportNotes() {
    if (!working_)
        return;
    const String title = frameworkTextWith(userdbtext::kList, userdbdialogtext::kExportTitle, notesName());
    unsigned chosen = 0;
    std::unique_ptr<DataFile> file(
        DataFile::chooseSaveFile(title, {frameworkText(presettext::kList, presettext::kStylesFile)}, chosen, nullptr,
                                 {String("presets")}, {int(fourCC("TEXT"))}, hostapi::openmode::ReadWrite));
    if (!file)
        return;
    bool written;
    {
        UserDatabaseCollection collection;
        working_->exportRecords(collection, false, PresetDatabase::FilterList());
        // Written beside the file and put in its place once whole, so that a failed write keeps the old one.
        written = writeXmlFile(*file, &collection);
    }
    file->close();
    if (!written)
        ErrorAlert().show(frameworkText(userdbtext::kList, userdbdialogtext::kWriteFailed));
}

void ScheduleNotesDialog::importNotes() {
    if (!working_)
        return;
    const String title = frameworkTextWith(userdbtext::kList, userdbdialogtext::kImportTitle, notesName());
    // The order matters: chosen indexes this list and extensions alike, and index 1 is taken as
    // the legacy form below.
    const std::vector<String> names{frameworkText(presettext::kList, presettext::kStylesFile),
                                    frameworkText(presettext::kList, presettext::kLegacyStyleFile)};
    const std::vector<String> extensions{String("presets"), String("dat")};
    unsigned chosen = 0;
    std::unique_ptr<DataFile> file(
        DataFile::chooseOpenFile(title, names, chosen, nullptr, extensions, {0, 0}, hostapi::openmode::Read));
    if (file && chosen < names.size()) {
        const bool legacy = chosen == 1;
        PresetDatabase::FilterList filters;
        // Turns false when the options dialog is declined; the file is then neither read nor
        // reported as unreadable.
        bool go = true;
        if (!legacy) {
            ImportOptionsDialog options;
            go = options.open() == 1;
            if (options.rollBack)
                filters.push_back(std::make_shared<RollbackFilter>());
        }
        std::vector<char> bytes;
        bool ok = go && file->open(hostapi::openmode::Read);
        if (ok) {
            bytes.resize(file->getSize());
            unsigned got = 0;
            // An empty file counts as read and goes on to the reader, whereas a short read is a
            // failure.
            ok = bytes.empty() || (file->readBytes(bytes.data(), unsigned(bytes.size()), &got) && got == bytes.size());
        }
        std::size_t imported = 0;
        std::unique_ptr<PresetDatabase> read =
            ok ? readNotesData(*working_, bytes.data(), bytes.size(), legacy, filters, imported) : nullptr;
        if (read && imported > 0)
            NotifyAlert().show(frameworkTextWith(32700, kStylesImported, String(std::to_string(imported).c_str())));
        // The result replaces the working copy only when there is one, so a failed import keeps
        // the notes as they were. A result with nothing imported is taken over without a message.
        if (read)
            working_ = std::move(read);
        else if (go)
            ErrorAlert().show(frameworkText(userdbtext::kList, userdbdialogtext::kReadFailed));
    }
    if (file)
        file->close();
    refresh();
}

bool ScheduleNotesDialog::CollapseHandler::handleAction(ActionEvent& event) {
    if (auto* dialog = dynamic_cast<ScheduleNotesDialog*>(event.getPanel()))
        dialog->toggleSets();
    return true;
}

bool ScheduleNotesDialog::SplitterDrag::handleSplitterDrag(SplitterDragEvent& drag) {
    auto* dialog = dynamic_cast<ScheduleNotesDialog*>(drag.getPanel());
    if (!dialog)
        return false;
    // Only the move itself places the sides; the start and the end of the drag change nothing.
    if (dialog->isSetsShown() && drag.getPhase() == 1) {
        // The drag reports a position but layout wants a distance: from 400 to 450 gives 50.
        // Measuring from the splitter's actual place keeps this right after layout has limited an
        // earlier move.
        const int left = dialog->splitter_->getRect().topLeft.x;
        dialog->layout(ScreenPoint(std::int16_t(drag.getPosition() - left), 0), true);
    }
    return true;
}

bool ScheduleNotesDialog::ResizeDialog::handleResize(ResizeEvent& event) {
    auto* dialog = dynamic_cast<ScheduleNotesDialog*>(event.getPanel());
    if (!dialog || event.code != 1 || (event.horizontalChange == 0 && event.verticalChange == 0))
        return false;
    dialog->layout(ScreenPoint(event.horizontalChange, event.verticalChange), false);
    return true;
}

} // namespace joinery
