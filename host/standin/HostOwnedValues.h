#pragma once
// What the host computes itself whenever an element is stored, whatever the add-on wrote: the polygon
// counts of walls, zones, roofs (a poly-roof's contour and pivot polygon) and slabs (from the memo's
// polygon handles), a marker's point count, a zone's area, hole perimeter and volume, and a slab's
// distance from its reference plane up to its top (from the cores of its composite in the attributes).
#include <vector>

#include "standin/AttributeTable.h"
#include "standin/ElementStore.h"

namespace standin {

void recomputeHostOwned(StoredElement& stored, const AttributeTable* attributes = nullptr);
// The polygon counts alone (walls, roofs, slabs), also for fixture elements (a test may give a marker a
// point count that its handle does not hold, so markers are counted only when an add-on stores them).
void recomputeStoredCounts(hostapi::ElementRecord& record, const MemoParts& memo);
// The polygon counts of every element of a project being opened, recomputed from the memos. Gives the
// elements whose counts were given (not all zero) and differed from their memo's.
std::vector<hostapi::Guid> recountOnLoad(ElementMap& elements);

} // namespace standin
