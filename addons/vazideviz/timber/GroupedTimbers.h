#pragma once
// The timber selection, and its widening by the host's groups when the user works in a section or
// elevation, where the host does not select a group's other members.
#include "elements/ElementSelection.h"
#include "model/Drawing.h"
#include "timber/Crafted.h"

namespace halvenk {

using TimberSelection = kestrova::ElementSelection<Crafted>;

// In a cut-plane drawing, appends the other members of the selected timbers' groups: the floor plan
// selects the timbers with groups active, and its selected objects that pass the filter join the
// selection. The plan's selection and storey, the group suspension and the current drawing are as
// before afterwards. Nothing on other drawings or for an empty selection.
void addGroupedTimbers(kestrova::Drawing& drawing, TimberSelection& selection, const kestrova::Drawing::Filter& filter);
// The same for a selection of any objects (the 3D tools take objects that are not timbers yet).
void addGroupedTimbers(kestrova::Drawing& drawing, kestrova::ElementSelection<kestrova::Object>& selection,
                       const kestrova::Drawing::Filter& filter);

} // namespace halvenk
