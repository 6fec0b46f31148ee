#pragma once
// Rotate: turns the selected timbers, and other selected objects with a 3D model, rigidly about an axis
// the user draws, by an angle set with a further click, as one undo step. In the plan the axis is level
// at the current storey through the two clicks; in a section or elevation it runs square to the view
// through the first click.
#include "data/HalvenkEvents.h"
#include "timber/GroupedTimbers.h"

#include "Src/Environment/CommandTool.h"
#include "elements/ElementSelection.h"
#include "geometry/CadPoint.h"
#include "geometry/Line.h"
#include "geometry/Rotater.h"
#include "input/RubberBander.h"
#include "model/Drawing.h"
#include "presets/Transaction.h"

namespace kestrova {
class Object;
}

namespace halvenk {

using ObjectSelection = kestrova::ElementSelection<kestrova::Object>;

// Timbers always; other objects when they have a 3D model. Selected library-part objects.
class IsRotateable : public kestrova::Drawing::Filter {
public:
    IsRotateable();
    IsRotateable* clone() const override { return new IsRotateable(*this); }
    bool accept(const kestrova::Element& element) const override;
};

// The selected objects the filter accepts, widened by their groups when groups are enabled.
void selectObjects(kestrova::Drawing& drawing, ObjectSelection& selection, const kestrova::Drawing::Filter& filter);

// While the angle is picked: the plan view of the circle the axis's far point runs on about the axis,
// turned by the angle, the line to its tip and two lines showing the side to which members tilt.
class RubberRotater : public kestrova::RubberBander {
public:
    RubberRotater(const kestrova::Line& axis, double length);
    void draw(const kestrova::CadPoint& lastPosition, const kestrova::PolyPoint& node, bool takeCursor,
              bool accepted) override;

private:
    kestrova::CadPoint origin;
    kestrova::ZRotater toPlan;
    double length = 0.0;
    double angle = 0.0;
};

// The axis and the angle from the user; false when cancelled or with the wrong number of points.
bool inputPlanAxis(kestrova::Line& axis, double& angle);
bool inputSectionAxis(kestrova::Drawing& drawing, kestrova::Line& axis, double& angle);

class RotateElementTransaction : public kestrova::Transaction {
public:
    RotateElementTransaction(const kestrova::String& undoName, ObjectSelection& selection, kestrova::Drawing& drawing,
                             const kestrova::Line& axis, double angle)
        : Transaction(undoName), selection(selection), drawing(drawing), axis(axis), angle(angle) {}
    // Answers 0 whatever the host answers to the writes.
    std::int32_t run() override;

private:
    ObjectSelection& selection;
    kestrova::Drawing& drawing;
    kestrova::Line axis;
    double angle;
};

class RotateTool : public kestrova::CommandTool {
public:
    RotateTool() : CommandTool(kCategory, {kind::Rotate}) {}
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace halvenk
