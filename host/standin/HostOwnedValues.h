#pragma once
// What the host computes itself whenever an element is stored, whatever the add-on wrote: a wall's and a
// zone's polygon counts (from its memo's polygon handles), a marker's point count, and a zone's area, hole
// perimeter and volume.
#include "standin/ElementStore.h"

namespace standin {

void recomputeHostOwned(StoredElement& stored);
// The counts alone (a wall's polygon counts, a marker's point count), also for fixture elements.
void recomputeStoredCounts(hostapi::ElementRecord& record, const MemoParts& memo);

} // namespace standin
