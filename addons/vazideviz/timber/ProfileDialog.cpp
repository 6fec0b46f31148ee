/*
 * Runs the New Profile dialog on the project's profile package: onOpen makes the controls,
 * onOpened fills them from the package, and onAccept checks the name and writes the choices back.
 * Without the package no controls are made, and the later handlers return early on the null
 * pointers. The dialog is itself a list of folders, filled in step with the folder menu, so a menu
 * index is also an index into that list. The type menu's index is likewise the stored profile
 * type, and it decides which size field is shown and which size is saved.
 */
#include "timber/ProfileDialog.h"

#include "data/ProfilePrefs.h"

#include "Src/Environment/Directory.h"
#include "Src/Environment/Host.h"
#include "input/AngleText.h"
#include "input/LengthText.h"
#include "interface/Alert.h"
#include "interface/CheckboxControl.h"
#include "interface/Controls.h"
#include "interface/ItemReceiver.h"
#include "interface/PopupMenu.h"
#include "libraryparts/ComponentLink.h"
#include "libraryparts/ComponentSource.h"
#include "model/Project.h"

#include <boost/make_shared.hpp>
#include <memory>
#include <numbers>

namespace halvenk {

namespace {

constexpr std::int16_t PartNames = 32521;
// In the order of the profile types, since the position in the menu is stored as profileType.
constexpr int TypeTexts[] = {13, 14, 15, 59};
constexpr int EmbeddedLibraryText = 41;
constexpr std::int16_t MessageList = 32524;
constexpr int NameMissing = 15;
constexpr int NameTaken = 16;

// Null without a project or when it has no profile package; each handler looks the package up
// again and tests for that.
ProfilePrefs* findPrefs() {
    Project* project = Host::instance().getProject();
    return project ? dynamic_cast<ProfilePrefs*>(project->findPackage(ProfilePrefs::kCode)) : nullptr;
}

String text(std::int16_t list, int item) {
    return Host::instance().getResourceString(list, item);
}

} // namespace

// The folder list is kept by reference and read in onOpened, so it must outlive the dialog. The
// dialog's own list starts empty.
ProfileDialog::ProfileDialog(FileList& folders, Directory* embeddedFolder)
    : Dialog(ResourceId, true, true, false), folders(folders), embeddedFolder(embeddedFolder) {}

ProfileDialog::~ProfileDialog() = default;

// The control pointers stay null when there is no package, which is why the other handlers test
// typeMenu or nameField before using the rest.
void ProfileDialog::onOpen() {
    if (!findPrefs())
        return;
    okButton = new Button(ControlLink(1, this));
    nameField = new EditText(ControlLink(NameField, this));
    thickField = new LengthText(ControlLink(ThickField, this));
    lengthField = new LengthText(ControlLink(LengthField, this));
    sweepField = new AngleText(ControlLink(SweepField, this));
    thickLabel = new StaticText(ControlLink(ThickLabel, this));
    lengthLabel = new StaticText(ControlLink(LengthLabel, this));
    sweepLabel = new StaticText(ControlLink(SweepLabel, this));
    typeMenu = new PopupMenu(ControlLink(TypeMenu, this), 0);
    folderMenu = new PopupMenu(ControlLink(FolderMenu, this), 0);
    placeBox = new CheckboxControl(ControlLink(PlaceBox, this));
    deleteBox = new CheckboxControl(ControlLink(DeleteBox, this));
}

void ProfileDialog::onOpened() {
    ProfilePrefs* prefs = findPrefs();
    if (!prefs || !typeMenu)
        return;
    typeMenu->resize(4);
    for (std::int16_t i = 0; i < 4; ++i)
        typeMenu->setText(text(PartNames, TypeTexts[i]), i);

    // One item per location; the remembered folder chosen by name, and by location among equal names.
    std::int16_t chosen = 0;
    if (!folders.empty()) {
        // Makes room for the whole list first; repeated locations give their item back in the
        // loop.
        folderMenu->resize(std::int16_t(folders.size()));
        std::int16_t position = 0;
        for (const File* entry : folders) {
            if (!entry)
                continue;
            // Looks in the dialog's own list, which holds the folders added so far. For folders A,
            // A, B the menu starts with three items; the second A removes item 1, and B then takes
            // position 1 in both menu and list.
            if (contains(*entry)) {
                folderMenu->deleteItems(position, 1);
                continue;
            }
            const String name =
                embeddedFolder && *entry == *embeddedFolder ? text(PartNames, EmbeddedLibraryText) : entry->getName();
            // Added at the same position as its menu item; onAccept relies on this to turn the
            // selected index into a path.
            push_back(entry->clone());
            if (name == prefs->profileLibrary && (chosen == 0 || entry->getPath() == prefs->profilePath))
                chosen = position;
            folderMenu->setText(name, position);
            ++position;
        }
    }
    folderMenu->select(true, chosen);

    typeMenu->select(true, std::int16_t(prefs->profileType));
    thickField->setReal(prefs->profileThick);
    lengthField->setReal(prefs->profileLength);
    sweepField->setReal(2.0 * std::numbers::pi);
    nameField->setItemText(prefs->profileName);
    placeBox->setChecked(prefs->placeProfile);
    deleteBox->setChecked(prefs->deleteSelected);
    // Subscribed after the type has been selected; the direct call below sets up the first state
    // of the fields.
    typeMenu->subscribe(&changeProfileType);
    showTypeFields();
}

void ProfileDialog::showTypeFields() {
    if (!typeMenu)
        return;
    // Hides all three pairs first, so a change of type never leaves the previous type's field on
    // show. The named list type gives the different control classes one common pointer type.
    for (DialogControl* control : std::initializer_list<DialogControl*>{thickField, thickLabel, lengthField,
                                                                        lengthLabel, sweepField, sweepLabel})
        control->show(false);
    switch (typeMenu->selectedIndex(0)) {
    case ProfilePrefs::Elevation:
        thickLabel->show(true);
        thickField->show(true);
        break;
    case ProfilePrefs::Section:
        lengthLabel->show(true);
        lengthField->show(true);
        break;
    case ProfilePrefs::Lathe:
        sweepField->show(true);
        sweepLabel->show(true);
        break;
    // Poly-extrusions come here and need no size.
    default:
        break;
    }
}

// The subscriber holds no pointer to its dialog and reaches it through the panel of the event; the
// event counts as handled either way.
bool ProfileDialog::ChangeProfileType::handleItem(ItemEvent& event) {
    if (auto* dialog = dynamic_cast<ProfileDialog*>(event.getPanel()))
        dialog->showTypeFields();
    return true;
}

void ProfileDialog::onAccept(ActionEvent& event) {
    ProfilePrefs* prefs = findPrefs();
    if (!prefs || !nameField)
        return;
    String name = nameField->getItemText();
    // Trimmed before the test, so a name of blanks alone is refused as empty and the stored name
    // has no blanks at its ends.
    name.trim(String(" \t\r\n"), String(), true, true);
    if (name.isEmpty()) {
        ErrorAlert().show(text(MessageList, NameMissing));
        // The reply of 0 refuses the confirmation, and the return comes before anything is written
        // to the package.
        event.reply(boost::make_shared<ItemMessage>(0));
        return;
    }
    // Looks for a loaded part of that name, not for a file in the chosen folder; createProfile
    // tests for the file itself. Without a library this check is skipped.
    if (Library* library = Host::instance().getLibrary()) {
        std::unique_ptr<ComponentSource> loaded(library->getSource(ComponentLink(name, 4, library)));
        if (loaded) {
            ErrorAlert().show(text(MessageList, NameTaken));
            event.reply(boost::make_shared<ItemMessage>(0));
            return;
        }
    }
    // Both refusals are behind us here, so the package takes the new choices together or not at
    // all.
    prefs->profileName = name;
    const std::int16_t folder = folderMenu->selectedIndex(0);
    // With no valid selection the remembered folder name and path stay as they were. The path is
    // what createProfile uses to find the folder again.
    if (folder >= 0 && std::size_t(folder) < size()) {
        prefs->profileLibrary = folderMenu->getText(folder);
        prefs->profilePath = (*this)[std::size_t(folder)]->getPath();
    }
    const std::int16_t type = typeMenu->selectedIndex(0);
    prefs->profileType = type;
    // Saves the size of the chosen type alone; the sizes of the other types keep their remembered
    // values for the next time.
    if (type == ProfilePrefs::Elevation)
        prefs->profileThick = thickField->getReal();
    else if (type == ProfilePrefs::Section)
        prefs->profileLength = lengthField->getReal();
    else if (type == ProfilePrefs::Lathe)
        prefs->profileSweep = sweepField->getReal();
    prefs->placeProfile = placeBox->isSelected(0);
    prefs->deleteSelected = deleteBox->isSelected(0);
}

} // namespace halvenk
