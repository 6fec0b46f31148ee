#pragma once
// Bend: curves the selected section-profile members into an arc through their ends and a clicked point,
// as the two sagittas of their path ("hPath" sideways, "vPath" up and down). The geometry is the first
// member's; every selected member takes the same sagittas. The section-profile selection and the member's
// frame in the drawing's coordinates serve the offset-end tool as well.
#include "data/HalvenkEvents.h"
#include "timber/TimberKinds.h"

#include "Src/Environment/CommandTool.h"
#include "elements/ElementSelection.h"
#include "geometry/CadArc.h"
#include "input/RubberBander.h"
#include "model/Drawing.h"
#include "presets/Transaction.h"

namespace halvenk {

using ProfiledSelection = kestrova::ElementSelection<Profiled>;

// A profiled member that is not an extrusion along a path.
class IsSectionProfile : public kestrova::Drawing::Filter {
public:
    IsSectionProfile();
    IsSectionProfile* clone() const override { return new IsSectionProfile(*this); }
    bool accept(const kestrova::Element& element) const override;
};

// The selected section-profile members of the drawing; false, after the error alert, when there is none.
bool selectSectionProfiles(kestrova::Drawing& drawing, ProfiledSelection& selection);

// A changed member written back, its hotspots rebuilt from the stored member and written again.
void storeWithSpots(kestrova::Drawing& drawing, Profiled& member);

// A drawing's own coordinates: a section or elevation shows x along its marker's direction and the
// height as y; the plan and other drawings show the model as it is.
class DrawingFrame {
public:
    explicit DrawingFrame(kestrova::Drawing& drawing);
    bool isCutPlane() const { return cutPlane; }
    // Model to view and back (the inverse of each other).
    void toView(kestrova::CadPoint& point) const;
    void toModel(kestrova::CadPoint& point) const;

private:
    bool cutPlane = false;
    double direction = 0.0;
};

// Turns the point from the model into the member's own axes (about the origin), then so that the
// direction from start to end runs along x.
void toChordAxes(const kestrova::Matrix3x3& inverse, double planAngle, double elevation, kestrova::CadPoint& point);

// How far the point lies from the reference point across the chord from start through the reference,
// in the member's own axes turned so that the chord runs along x (model coordinates in; x of the answer 0).
kestrova::CadPoint offsetAcrossChord(const kestrova::Matrix3x3& inverse, const kestrova::CadPoint& start,
                                     kestrova::CadPoint reference, kestrova::CadPoint point);

// After a bend or offset in the drawing: a section is made again, the members selected there and the
// drawing made current again.
void reselectInView(kestrova::Drawing& drawing, bool cutPlane, ProfiledSelection& selection);

// A click on the start (within 0.001) becomes the top of the half circle to the left of the chord, one on
// the end the top of the half circle to the right; other points stay.
kestrova::CadPoint snapBendPoint(const kestrova::CadPoint& start, const kestrova::CadPoint& end,
                                 const kestrova::CadPoint& point);

// The arc through the start, the cursor and the end.
class RubberBender : public kestrova::RubberBander {
public:
    RubberBender(const kestrova::CadPoint& start, const kestrova::CadPoint& end);
    void draw(const kestrova::CadPoint& lastPosition, const kestrova::PolyPoint& node, bool takeCursor,
              bool accepted) override;

private:
    kestrova::CadPoint start;
    kestrova::CadPoint end;
    kestrova::CadArc arc;
};

class BendElementsTransaction : public kestrova::Transaction {
public:
    // offsets: y the sideways sagitta, z the vertical one.
    BendElementsTransaction(const kestrova::String& undoName, ProfiledSelection& selection,
                            const kestrova::CadPoint& offsets, kestrova::Drawing& drawing)
        : Transaction(undoName), selection(selection), offsets(offsets), drawing(drawing) {}
    std::int32_t run() override;

private:
    ProfiledSelection& selection;
    kestrova::CadPoint offsets;
    kestrova::Drawing& drawing;
};

class BendProfile : public kestrova::CommandTool {
public:
    BendProfile() : CommandTool(kCategory, {kind::BendProfile}) {}
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace halvenk
