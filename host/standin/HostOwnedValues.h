#pragma once
// What the host computes itself whenever an element is stored, whatever the add-on wrote: a zone's
// polygon counts (from its memo's polygon handles) and its area, hole perimeter and volume.
#include "standin/ElementStore.h"

namespace standin {

void recomputeHostOwned(StoredElement& stored);

} // namespace standin
