#pragma once
// Watches the element notifications of one element type's doors or windows ('HOST', 'DBSE'): a door or
// window that is made, changed or edited other than by a move, an elevation, a mirror or a rotation gets
// "updateAll" 1, is written back and has its parameter script run ('RPAS'), so that it rebuilds itself.
#include "elements/DatabaseSubscriber.h"

#include <cstdint>

namespace joinery {

class JoineryEditManager : public kestrova::DatabaseSubscriber {
public:
    // The host element type watched: 5 doors, 4 windows.
    explicit JoineryEditManager(std::int16_t elementType);

    // False in every case: the event stays with the other subscribers.
    bool handleElementEvent(kestrova::DatabaseEvent& event) override;

    std::int16_t elementType;
};

} // namespace joinery
