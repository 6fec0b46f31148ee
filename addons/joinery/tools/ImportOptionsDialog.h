#pragma once
// The "Import options" dialog (32533) shown before a notes file is imported: one check box that makes
// the import roll the notes back to their state in the file.
#include "interface/CheckboxControl.h"
#include "interface/Dialog.h"

namespace joinery {

class ImportOptionsDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t ResourceId = 32533;
    static constexpr std::int16_t RollBackItem = 3;

    ImportOptionsDialog() : Dialog(ResourceId, true) {}

    void onOpen() override;
    void onOpened() override;
    void onAccept(kestrova::ActionEvent& event) override;

    // Whether the box was set when OK closed the dialog; false after Cancel.
    bool rollBack = false;

private:
    kestrova::CheckboxControl* rollBackBox_ = nullptr;
};

} // namespace joinery
