/*
 * Offers five export scopes as one radio group, disables those that the selection or the current
 * drawing rules out, and keeps the accepted one for getScope, which answers All until then.
 */
#include "exchange/ExportOptionsDialog.h"

#include "Src/Environment/Host.h"
#include "interface/CheckboxControl.h"
#include "model/Views.h"

namespace keynotes {
namespace {
// The items are consecutive and follow the order of Scope, so index 4, VisibleInThisLayout, is
// item 8.
constexpr std::int16_t kFirstScopeItem = 4, kScopeCount = 5;
} // namespace

ExportOptionsDialog::ExportOptionsDialog(bool selectionAvailable)
    : Dialog(DialogId, true), selectionAvailable_(selectionAvailable) {}

void ExportOptionsDialog::onOpen() {
    scopes_ = new kestrova::RadioControl(kestrova::ControlLink(kFirstScopeItem, this), kScopeCount, 1);
    // Starts at 1 because the constructor has already linked the first item.
    for (std::int16_t index = 1; index < kScopeCount; ++index)
        scopes_->bindItem(std::int16_t(kFirstScopeItem + index), index);
}

void ExportOptionsDialog::onOpened() {
    const bool onLayout = dynamic_cast<kestrova::Layout*>(kestrova::Host::instance().getCurrentDrawing()) != nullptr;
    scopes_->enable(selectionAvailable_, Selected);
    scopes_->enable(onLayout, VisibleInThisLayout);
    scopes_->check(true, std::int16_t(selectionAvailable_ ? Selected : All));
}

void ExportOptionsDialog::onAccept(kestrova::ActionEvent&) {
    const std::uint16_t chosen = scopes_ ? scopes_->getSelected() : 0xFFFF;
    // No choice, 0xFFFF, fails the range test and becomes All.
    scope_ = chosen < kScopeCount ? std::int16_t(chosen) : std::int16_t(All);
}

} // namespace keynotes
