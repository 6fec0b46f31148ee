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

#include "elements/ElementSelection.h"
#include "model/Drawing.h"
#include "presets/Transaction.h"

namespace halvenk {

using namespace kestrova;

// True when the group in the assembly's header is the group the host reports for it: the assembly is
// the one of the group it was made with.
bool passesGroupCheck(const Element& element);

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
