#pragma once
// ObjectObserver: keeps railings in step with their stairs. It collects the stairs or railings (of its
// one variation) that a notification series reports, and at the series' end refits the railings of each
// stair once; a railing that has no stair any more is marked detached.
#include "elements/DatabaseSubscriber.h"
#include "model/ElementLinkList.h"

#include <cstdint>

namespace kestrova {
class Element;
class Plan;
} // namespace kestrova

namespace stairs {

class Stair;

class ObjectObserver : public kestrova::DatabaseSubscriber {
public:
    explicit ObjectObserver(std::uint32_t variation);

    // Always false, so that the notification goes on.
    bool handleElementEvent(kestrova::DatabaseEvent& event) override;
    // A stair, or a railing's stair, not yet in processed: added and its railings refitted (true). A
    // stair already processed is left alone; a railing without a stair is detached (false).
    bool processElement(kestrova::Plan& plan, kestrova::Element& element, kestrova::ElementLinkList& processed);
    // Refits every railing related to the stair and stores it.
    void updateRailings(kestrova::Plan& plan, Stair& stair);

private:
    kestrova::ElementLinkList pending;
    bool kind12 = false;
};

} // namespace stairs
