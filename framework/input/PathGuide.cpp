/*
 * Gives the neutral defaults that a derived guide overrides as needed.
 */
#include "input/PathGuide.h"

namespace kestrova {

void PathGuide::adjust(UserPoint&) {}

bool PathGuide::accept(const UserPoint&) {
    return true;
}

} // namespace kestrova
