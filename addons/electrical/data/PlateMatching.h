#pragma once
// Which wall plates suit the selected components: a plate suits when its slots name the selected
// components' parts, without regard to letter case or order. Both sides are reduced to a signature, the
// lower-cased names sorted and each followed by "|".
#include <vector>

#include "Src/Environment/String.h"
#include "model/ElementLinkList.h"

namespace kestrova {
class Drawing;
class ParameterList;
} // namespace kestrova

namespace electrical {

// The signature of part names; "" for none.
kestrova::String selectionSignature(const std::vector<kestrova::String>& names);
// The signature of a wall-plate part's parameters: the names of its componentName slots 0 to
// nComponents - 1 (a part without nComponents has none).
kestrova::String plateSignature(kestrova::ParameterList& parameters);
// True when any of the elements is a component that is already on a plate.
bool hasPlatedComponent(kestrova::Drawing& drawing, const kestrova::ElementLinkList& elements);

} // namespace electrical
