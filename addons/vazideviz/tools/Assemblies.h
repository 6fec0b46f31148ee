#pragma once
// The assembly commands. An assembly is one host group: an Assembly object, which keeps the group's
// two home placements, and the timber members grouped with it. New Assembly makes that group from the
// selection with a new assembly object at a clicked origin, Update Assembly remakes it from the
// selection, Detach Assembly dissolves it.
//
// Each command takes the current drawing, enables the host's groups (noting whether they were), reads
// the selected timber objects into its selection, runs its transaction (or says that nothing suitable
// is selected), puts the group setting back as the command's rule says and makes the drawing current.
#include "timber/Assembly.h"
#include "timber/MemoNeeded.h"

#include "Src/Environment/Host.h"
#include "elements/ElementSelection.h"
#include "elements/Object.h"
#include "model/Drawing.h"
#include "presets/Transaction.h"

#include <optional>

namespace halvenk {

using namespace kestrova;

// True when the group in the assembly's header is the group the host reports for it: the assembly is
// the one of the group it was made with.
bool passesGroupCheck(const Element& element);

// The error alert of the add-on's messages (STRS 32524) with its default title.
void showAssemblyAlert(std::int32_t item);

// The message when no assembly is selected.
constexpr std::int32_t kSelectAssembly = 9;

// How a command treats the host's group setting around its transaction.
enum class Groups {
    Restore,      // enabled for the command, then put back as found
    LeaveEnabled, // enabled, and left so
    Reenable,     // enabled for the command, and enabled again when they were (the transaction disables them)
};

// The pattern the assembly commands share; make builds the transaction from the selection and the
// drawing. The selection takes the selected library-part objects that are Ts and have a data block.
template <class T, class Make> void runAssemblyCommand(Groups groups, bool needsMemo, std::int32_t alert, Make make) {
    Drawing* drawing = Host::instance().getCurrentDrawing();
    if (!drawing)
        return;
    Host& host = Host::instance();
    const bool wereEnabled = groups == Groups::LeaveEnabled || host.areGroupsEnabled();
    if (groups == Groups::LeaveEnabled || !wereEnabled)
        host.setGroupsEnabled(true);
    std::optional<MemoNeeded> memo;
    if (needsMemo)
        memo.emplace();
    {
        ElementSelection<T> selection;
        selection.offerAll(*drawing, Drawing::Filter(19, element_id(Object::TypeCode), true, true, true));
        if (selection.empty()) {
            showAssemblyAlert(alert);
        } else {
            auto transaction = make(selection, *drawing);
            host.runTransaction(transaction);
        }
        if (groups == Groups::Restore && !wereEnabled)
            host.setGroupsEnabled(false);
        else if (groups == Groups::Reenable && wereEnabled)
            host.setGroupsEnabled(true);
        host.activateDatabase(drawing);
    }
}

class NewAssemblyTransaction : public Transaction {
public:
    // Both borrowed; the new assembly object joins the selection.
    NewAssemblyTransaction(ElementSelection<FramingMember>& selection, Drawing& drawing);
    std::int32_t run() override;

private:
    ElementSelection<FramingMember>& selection;
    Drawing& drawing;
};

class UpdateAssemblyTransaction : public Transaction {
public:
    UpdateAssemblyTransaction(ElementSelection<FramingMember>& selection, Drawing& drawing);
    std::int32_t run() override;

private:
    ElementSelection<FramingMember>& selection;
    Drawing& drawing;
};

class DetachAssemblyTransaction : public Transaction {
public:
    DetachAssemblyTransaction(ElementSelection<Assembly>& selection, Drawing& drawing);
    std::int32_t run() override;

private:
    ElementSelection<Assembly>& selection;
    Drawing& drawing;
};

} // namespace halvenk
