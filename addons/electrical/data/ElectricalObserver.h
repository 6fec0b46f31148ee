#pragma once
// ElectricalObserver: the host's notifications of new elements of every type and of the elements the
// add-on observes. A new 'ELEC' component is aligned to its wall, observed, raised to its placement
// height and, for a plate, given its components. Copies, changes, edits and deletions go to the
// follow-up handlers. Within one notification series the components' wall alignment reads the walls
// once (WallLineIndex); a wall reported in the series has them read again.
#include "elements/DatabaseSubscriber.h"

namespace electrical {

class ElectricalObserver : public kestrova::DatabaseSubscriber {
public:
    ElectricalObserver();

    // Always false, so that the notification goes on.
    bool handleElementEvent(kestrova::DatabaseEvent& event) override;
    // The result of the component's last write; false for anything that is not a new 'ELEC' component.
    bool onNewElement(kestrova::DatabaseEvent& event);
};

} // namespace electrical
