#pragma once
// ExportOptionsDialog: asks what a keynote export includes (dialog 32520): all keynotes, the selected
// ones, those used in the project, those visible in any layout, or those visible in the current layout.
#include "interface/Dialog.h"

namespace kestrova {
class RadioControl;
}

namespace keynotes {

class ExportOptionsDialog : public kestrova::Dialog {
public:
    static constexpr std::int16_t DialogId = 32520;
    enum Scope : std::int16_t { All, Selected, UsedInProject, VisibleInLayouts, VisibleInThisLayout };

    explicit ExportOptionsDialog(bool selectionAvailable);

    std::int16_t getScope() const { return scope_; }

protected:
    void onOpen() override;
    void onOpened() override;
    void onAccept(kestrova::ActionEvent& event) override;

private:
    bool selectionAvailable_;
    std::int16_t scope_ = All;
    kestrova::RadioControl* scopes_ = nullptr; // owned by the panel while open
};

} // namespace keynotes
