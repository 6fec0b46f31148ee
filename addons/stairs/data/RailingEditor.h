#pragma once
// RailingEditor: carries out the menu's railing commands as undoable steps. "Place Railings" puts a
// railing on the sides of each selected stair the user picks; "Update Railings" refits every railing
// related to the selected stairs.
#include "Src/Environment/Subscriber.h"
#include "geometry/CadPolygon.h"
#include "input/RubberBander.h"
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

// The side picker of railing placement: the cursor near one side (within ten pixels) picks that side,
// between the two sides both, beyond one side the nearer; the picked sides are drawn thick.
class StairBander : public kestrova::RubberBander {
public:
    // left: the stair's side 1; right: its side 0.
    StairBander(const kestrova::CadPolygon& left, const kestrova::CadPolygon& right) : a(left), b(right) {}

    void draw(const kestrova::CadPoint& lastPosition, const kestrova::PolyPoint& node, bool takeCursor,
              bool accepted) override;
    void pickSides(const kestrova::CadPoint& cursor);
    static void drawSide(const kestrova::CadPolygon& side);

    kestrova::CadPolygon a;
    kestrova::CadPolygon b;
    bool chosenA = false;
    bool chosenB = false;
};

// The undo step "Place Railings" (STRS 32526/1): after the railing tool's settings dialog, one click per
// selected stair picks its sides, and each picked side gets a railing related to the stair both ways.
class PlaceRailingTransaction : public kestrova::Transaction {
public:
    PlaceRailingTransaction();

    // The plan and the front window exist, a stair is selected, the user accepts the railing tool's
    // settings and the tool's layer is usable.
    bool canRun() override;
    std::int32_t run() override;

private:
    kestrova::Plan* plan = nullptr;
    kestrova::Drawing* window = nullptr;
    kestrova::Vector<Stair> stairs;
};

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
    // Each command runs its transaction and answers true.
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace stairs
