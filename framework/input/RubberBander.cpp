/*
 * Supplies the do-nothing feedback that a path without its own bander uses.
 */
#include "input/RubberBander.h"

namespace kestrova {

void RubberBander::reset() {}

void RubberBander::draw(const CadPoint&, const PolyPoint&, bool, bool) {}

} // namespace kestrova
