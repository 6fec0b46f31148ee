#pragma once
// The New Profile dialog: the kind of profile, the new part's name, the library folder it goes into, the
// one size its kind needs, and whether to place a timber of it and delete the drawn shape. It opens on
// the choices remembered in the project's profile package and writes the confirmed ones back; an empty
// name, or one a loaded part has, is refused and the dialog stays open.
#include <cstdint>

#include "interface/Dialog.h"
#include "interface/ItemSubscriber.h"
#include "libraryparts/Library.h"

namespace kestrova {
class AngleText;
class Button;
class CheckboxControl;
class Directory;
class EditText;
class LengthText;
class PopupMenu;
class StaticText;
} // namespace kestrova

namespace halvenk {

using namespace kestrova;

class ProfileDialog : public Dialog, public FileList {
public:
    static constexpr std::int16_t ResourceId = 32511;
    enum Item : std::int16_t {
        TypeMenu = 4,
        NameField = 6,
        ThickLabel = 7,
        ThickField = 8,
        LengthLabel = 9,
        LengthField = 10,
        SweepLabel = 11,
        SweepField = 12,
        FolderMenu = 14,
        PlaceBox = 15,
        DeleteBox = 16
    };

    // The folders (the library's; not owned) listed in the folder menu, the embedded one (may be null)
    // under the name "Embedded Library".
    ProfileDialog(FileList& folders, Directory* embeddedFolder);
    ~ProfileDialog() override;

    void onOpen() override;
    void onOpened() override;
    void onAccept(ActionEvent& event) override;
    // Shows the one value field (and its label) of the chosen kind; an extrusion shows none.
    void showTypeFields();

    class ChangeProfileType : public ItemSubscriber {
    public:
        bool handleItem(ItemEvent& event) override;
    };

private:
    ChangeProfileType changeProfileType;
    FileList& folders;
    Directory* embeddedFolder;
    Button* okButton = nullptr;
    EditText* nameField = nullptr;
    LengthText* thickField = nullptr;
    LengthText* lengthField = nullptr;
    AngleText* sweepField = nullptr;
    StaticText* thickLabel = nullptr;
    StaticText* lengthLabel = nullptr;
    StaticText* sweepLabel = nullptr;
    PopupMenu* typeMenu = nullptr;
    PopupMenu* folderMenu = nullptr;
    CheckboxControl* placeBox = nullptr;
    CheckboxControl* deleteBox = nullptr;
};

} // namespace halvenk
