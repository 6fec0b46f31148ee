#pragma once
// RailingEditor: carries out the menu's railing commands as undoable steps. "Update Railings" refits
// every railing related to the selected stairs.
#include "Src/Environment/Subscriber.h"
#include "presets/Transaction.h"
#include "shipping/Vector.h"

namespace kestrova {
class Drawing;
class EditManager;
class Element;
class Plan;
} // namespace kestrova

namespace stairs {

class Stair;

// The stairs among the front window's selection, a section element replaced by the stair it shows.
// Without one, the error STRS 32524/1 and false.
bool collectStairs(kestrova::Drawing& window, kestrova::Vector<Stair>& stairs);

// Refits every railing related to the stair (fetched through the drawing) and stores it in the plan on
// the stair's storey, the plan's storey restored after.
void refitRailings(kestrova::Plan& plan, kestrova::Drawing& fetchFrom, Stair& stair, kestrova::EditManager& edits);

// The undo step "Update Stair and Railing Links" (STRS 32526/2).
class UpdateRailingTransaction : public kestrova::Transaction {
public:
    UpdateRailingTransaction();

    // The plan and the front window exist and a stair is selected.
    bool canRun() override;
    std::int32_t run() override;

private:
    kestrova::Plan* plan = nullptr;
    kestrova::Drawing* window = nullptr;
    kestrova::Vector<Stair> stairs;
};

class RailingEditor : public kestrova::Subscriber {
public:
    void getEventTypes(kestrova::EventTypeList& types) override;
    // "Update Railings" runs its transaction and answers true; placing railings is not carried out here
    // yet and answers false.
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace stairs
