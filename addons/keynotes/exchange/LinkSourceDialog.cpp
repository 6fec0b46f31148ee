/*
 * Runs the dialog that settles where linked keynotes come from, and the notice that may precede
 * the project list. onOpen makes the controls; onOpened connects the subscribers and calls
 * sourceChanged, which loads the list and enables the controls to match the source. The
 * subscribers reach their dialog through the event's panel and change its members directly. OK and
 * a double click on a project both go through collectSelection, which leaves the choice in chosen_
 * for the caller to read once the dialog has closed.
 */
#include "exchange/LinkSourceDialog.h"

#include "data/KeynotePrefs.h"
#include "exchange/MasterDataHandler.h"
#include "exchange/MasterspecTreeView.h"
#include "interface/KeynoteTreeView.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/System.h"
#include "interface/CheckboxControl.h"
#include "interface/InterfaceEvent.h"
#include "interface/RealText.h"

#include <string_view>

namespace keynotes {
namespace {

using kestrova::ControlLink;
using kestrova::ScreenPoint;

enum Item : std::int16_t { kLocalItem = 4, kMasterspecItem = 5, kIconItem = 7, kSearchItem = 8, kProjectsItem = 9 };
enum Source : std::int16_t { LocalFile, MasterspecProject };
constexpr std::int16_t kMinimumWidth = 500, kMinimumHeight = 400;
constexpr std::int32_t kClientSize = 2;
enum NoticeItem : std::int16_t { kNoticeText = 2, kMoreInfo = 3 };

// Gives null when the event's panel is not a D, so each handler tests the result before using it.
template <class D> D* dialogOf(kestrova::InterfaceEvent& event) {
    return dynamic_cast<D*>(event.getPanel());
}

// The view refers to the bytes of text and owns nothing, so it must not outlive the string.
std::string_view viewOf(const String& text) {
    return std::string_view(text.getText(), std::size_t(text.getByteLength()));
}

} // namespace

// LinkSourceDialog

LinkSourceDialog::LinkSourceDialog() : Dialog(DialogId, true) {}

LinkSourceDialog::~LinkSourceDialog() = default;

void LinkSourceDialog::onOpen() {
    setMinSize(ScreenPoint(kMinimumWidth, kMinimumHeight, kClientSize), kClientSize);
    okButton_ = new kestrova::Button(ControlLink(1, this));
    cancelButton_ = new kestrova::Button(ControlLink(2, this));
    sources_ = new kestrova::RadioControl(ControlLink(kLocalItem, this), 2, 1);
    sources_->bindItem(kMasterspecItem, MasterspecProject);
    (new kestrova::Icon(ControlLink(kIconItem, this)))->setImage(kestrova::Image(KeynoteTreeView::SearchIcon));
    search_ = new kestrova::EditText(ControlLink(kSearchItem, this));
    projects_ = new MasterspecTreeView(ControlLink(kProjectsItem, this));
}

void LinkSourceDialog::onOpened() {
    // Set before sourceChange_ is subscribed, so the first choice does not reach the handler;
    // sourceChanged is called once at the end, when the other subscribers are in place.
    sources_->check(true, LocalFile);
    sources_->subscribe(&sourceChange_);
    projects_->subscribe(&listClick_);
    projects_->subscribe(&selectionChange_);
    search_->subscribe(&searchChange_);
    subscribe(&resizeDialog_);
    sourceChanged();
}

bool LinkSourceDialog::isMasterspecChosen() const {
    return sources_ && sources_->getSelected() == MasterspecProject;
}

void LinkSourceDialog::sourceChanged() {
    isLocalFile_ = !isMasterspecChosen();
    projects_->clear();
    if (!isLocalFile_) {
        masterspec::SpecificationReceiver receiver;
        LoadMasterspecSpecEvent load(kestrova::Guid(), &receiver);
        kestrova::Addon* addon = kestrova::Host::instance().addon;
        if (addon)
            addon->publish(load);
        // Read straight after publish, so whoever answers the event has to fill the receiver
        // before publish returns. Without an add-on nothing is asked.
        list_ = receiver.getList();
        if (list_ && !list_->specifications.empty()) {
            auto* prefs = dynamic_cast<MasterSpecUserPrefs*>(
                addon ? addon->findPackageInContext(MasterSpecUserPrefs::kCode, 1) : nullptr);
            // Without the preferences the notice is left out, since there would be nowhere to note
            // that it was shown.
            if (prefs && !prefs->noticeDisplayed &&
                (!list_->noticeTitle.isEmpty() || !list_->noticeMessage.isEmpty())) {
                MasterspecNoticeDialog notice(list_);
                notice.open();
                // Set however the notice was closed, as the answer of open is not used.
                prefs->noticeDisplayed = true;
            }
            projects_->setSpecifications(*list_, String());
        } else {
            // No specification to choose from: the flag and the radio group both go back to the
            // local file, and the enabling below then follows the corrected flag.
            isLocalFile_ = true;
            sources_->check(false, MasterspecProject);
            sources_->check(true, LocalFile);
        }
    }
    projects_->enable(!isLocalFile_);
    search_->enable(!isLocalFile_);
    search_->setItemText(String());
    // A local file needs no further choice here. For a project OK stays off until SelectionChange
    // sees a valid specification.
    okButton_->enable(isLocalFile_);
}

void LinkSourceDialog::collectSelection() {
    // Emptied first, so that repeated calls never leave more than one key and a local file leaves
    // none.
    chosen_.clear();
    if (isLocalFile_ || !projects_)
        return;
    const kestrova::Guid selected = projects_->getSelectedSpecification();
    if (selected.isValid())
        chosen_.push_back(selected);
}

void LinkSourceDialog::onAccept(kestrova::ActionEvent&) {
    accepted_ = true;
    // Read from the radio group before collectSelection, which collects nothing while the flag
    // says local file.
    isLocalFile_ = !isMasterspecChosen();
    collectSelection();
}

bool LinkSourceDialog::SourceChange::handleItem(kestrova::ItemEvent& event) {
    if (auto* dialog = dialogOf<LinkSourceDialog>(event))
        dialog->sourceChanged();
    return true;
}

bool LinkSourceDialog::ListClick::handleAction(kestrova::ActionEvent& event) {
    auto* dialog = dialogOf<LinkSourceDialog>(event);
    if (!dialog || !event.isDoubleClick() || !dialog->isMasterspecChosen())
        return true;
    dialog->isLocalFile_ = false;
    dialog->collectSelection();
    // A double click that leaves no valid specification selected does not close the dialog.
    if (!dialog->chosen_.empty()) {
        dialog->accepted_ = true;
        dialog->requestClose(true);
    }
    return true;
}

bool LinkSourceDialog::SelectionChange::handleItem(kestrova::ItemEvent& event) {
    if (auto* dialog = dialogOf<LinkSourceDialog>(event))
        dialog->okButton_->enable(dialog->projects_->getSelectedSpecification().isValid());
    return true;
}

bool LinkSourceDialog::SearchChange::handleItem(kestrova::ItemEvent& event) {
    auto* dialog = dialogOf<LinkSourceDialog>(event);
    if (!dialog || !dialog->list_)
        return true;
    dialog->projects_->setSpecifications(*dialog->list_, dialog->search_->getItemText());
    // The list has just been filled anew for the search text, so a specification has to be
    // selected again before OK.
    dialog->okButton_->enable(false);
    return true;
}

bool LinkSourceDialog::ResizeDialog::handleResize(kestrova::ResizeEvent& event) {
    auto* dialog = dialogOf<LinkSourceDialog>(event);
    if (!dialog)
        return false;
    // The buttons keep their distance to the lower right corner and the list takes up the new
    // space. A change of 30 across and 20 down moves both buttons by 30 and 20, grows the list by
    // the same, and widens the search field by 30 without making it taller.
    if (event.code == 1 && (event.horizontalChange != 0 || event.verticalChange != 0)) {
        const ScreenPoint change(event.horizontalChange, event.verticalChange);
        dialog->okButton_->moveBy(change);
        dialog->cancelButton_->moveBy(change);
        dialog->projects_->grow(change);
        dialog->search_->grow(ScreenPoint(event.horizontalChange, 0));
    }
    return true;
}

// MasterspecNoticeDialog

MasterspecNoticeDialog::MasterspecNoticeDialog(std::shared_ptr<masterspec::SpecificationList> list)
    : Dialog(DialogId, true), list_(std::move(list)) {}

MasterspecNoticeDialog::~MasterspecNoticeDialog() = default;

void MasterspecNoticeDialog::onOpen() {
    message_ = new kestrova::StaticText(ControlLink(kNoticeText, this));
    moreInfo_ = new kestrova::Button(ControlLink(kMoreInfo, this));
}

void MasterspecNoticeDialog::onOpened() {
    if (!list_)
        return;
    // With an empty title the dialog keeps the one it has.
    if (!list_->noticeTitle.isEmpty())
        setTitle(list_->noticeTitle);
    message_->setItemText(list_->noticeMessage);
    // Another add-on supplies the link: only a web address is opened.
    moreInfo_->enable(masterspec::isWebLink(viewOf(list_->noticeLink)));
    moreInfo_->subscribe(&infoHandler_);
}

bool MasterspecNoticeDialog::InfoHandler::handleAction(kestrova::ActionEvent& event) {
    auto* dialog = dialogOf<MasterspecNoticeDialog>(event);
    // Tested again at the click, because the list is shared and its link may differ from the one
    // that enabled the button.
    if (dialog && dialog->list_ && masterspec::isWebLink(viewOf(dialog->list_->noticeLink)))
        kestrova::System::shellOpen(dialog->list_->noticeLink);
    return true;
}

} // namespace keynotes
