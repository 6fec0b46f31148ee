#pragma once
// A member's cuts as planes in its own coordinates, each with a mark the split tool sets.
#include <vector>

#include "geometry/Plane.h"

namespace halvenk {

struct SplitPlane {
    kestrova::Plane plane;
    bool mark = false;
};

using CutList = std::vector<SplitPlane>;

} // namespace halvenk
