#include "interface/LabelStyleEditor.h"

#include "data/LabelStyle.h"

#include "Src/Environment/Host.h"
#include "presets/UserDataDialog.h"

namespace keynotes {

using namespace kestrova;

namespace {

constexpr std::int16_t kNameText = 32521, kNameItem = 35; // "Label Styles"
constexpr int kFileTexts = 32520, kFileTypeItem = 12;     // "Label Style File"

// The manager dialog over the label styles: name field 11, list 12 of one column, no deleted-records
// database; deleting a deleted style removes it for good once the user confirms.
class LabelStyleDialog : public UserDataListDialog<LabelStyleDatabase, UserDatabaseCollection, LabelStyleDialog> {
public:
    LabelStyleDialog()
        : UserDataListDialog(LabelStyleEditor::DialogId, Host::instance().getResourceString(kNameText, kNameItem), 0, 1,
                             false) {}
    ~LabelStyleDialog() override = default;

    void initialise() override {
        setSize(ScreenPoint(428, 293), 0);
        UserDataListDialog::initialise();
    }
    int getFileTypeList() const override { return kFileTexts; }
    int getFileTypeIndex() const override { return kFileTypeItem; }
    bool purgesWithoutDeletedRecords() const override { return true; }
};

} // namespace

bool LabelStyleEditor::handleEvent(Event& event) {
    if (event.type != EventType(kCategory, kind::LabelStyles))
        return false;
    LabelStyleDialog dialog;
    dialog.open();
    return true;
}

} // namespace keynotes
