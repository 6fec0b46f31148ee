#pragma once
// What the host computes itself whenever an element is stored, whatever the add-on wrote: a wall's and a
// zone's polygon counts (from its memo's polygon handles), a marker's point count, and a zone's area, hole
// perimeter and volume.
#include "standin/ElementStore.h"

namespace standin {

void recomputeHostOwned(StoredElement& stored);
// A wall's polygon counts alone, also for fixture elements (a test may give a marker a point count that
// its handle does not hold, so markers are counted only when an add-on stores them).
void recomputeStoredCounts(hostapi::ElementRecord& record, const MemoParts& memo);

} // namespace standin
