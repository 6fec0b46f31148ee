#pragma once
// An element's 2D drawing as the host streams it: one library-part primitive per host drawing
// primitive, in the host's order. Element::collectPrimitives fills a PrimitiveList; the host's stream
// reaches collectShapePrimitive, whose state (the list being filled, the current hatch and whether
// fill lines are being drawn) lives only for the duration of one collection, since the host's
// receiver takes no argument of the caller's. One collection at a time, on the host's thread.
#include <memory>
#include <vector>

#include "hostapi/Primitives.h"
#include "libraryparts/Primitive.h"

namespace kestrova {

// The primitives of one collection, shared, in the order the host delivered them. Each carries
// hatchLine (it was drawn between a fill-lines start and end) and insideFill (between a hatch start
// and end).
class PrimitiveList : public std::vector<std::shared_ptr<Primitive>> {};

// The receiver of the host's stream: makes the primitive of one host record and appends it to the
// collection under way; 0, or PrimitiveCallback when no collection is under way. Data that the record's
// counts reach past (coordinates, contour ends) makes no primitive.
hostapi::Result collectShapePrimitive(const hostapi::PrimitiveHeader* primitive, const void* data1, const void* data2,
                                      const void* data3);

} // namespace kestrova
