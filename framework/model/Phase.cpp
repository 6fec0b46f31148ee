/*
 * Looks up the status text on each call; text numbers do not follow index order, so index 2 takes
 * text 25.
 */
#include "model/Phase.h"

#include "Src/Environment/Host.h"

namespace kestrova {

String Phase::getName() const {
    switch (link.index.index) {
    case 1:
        return Host::instance().getResourceString(32700, 23);
    case 2:
        return Host::instance().getResourceString(32700, 25);
    case 3:
        return Host::instance().getResourceString(32700, 24);
    default:
        return String();
    }
}

} // namespace kestrova
