#pragma once
// Sorting placed objects into timbers: an object is a timber when the factory made its timber class
// for it; one that carries a framing identifier becomes one once the identifier is its data block.
// What is left can be upgraded (its part made a timber part) and collected again.
#include <memory>
#include <vector>

#include "elements/ElementSelection.h"
#include "timber/Crafted.h"

namespace kestrova {
class Drawing;
class Object;
} // namespace kestrova

namespace halvenk {

using namespace kestrova;

// Moves the objects that are or become timbers, in order, from objects to timbers (ownership moves with
// them); the others stay. With upgrade, what is left is upgraded (one undo step, or part of the running
// one) and each left object is read again, in a section or elevation through its image there; those
// that come back as timbers are appended to timbers, and the entries stay in objects.
void collectTimbers(Drawing& drawing, std::vector<std::unique_ptr<Object>>& objects, ElementSelection<Crafted>& timbers,
                    bool upgrade);

} // namespace halvenk
