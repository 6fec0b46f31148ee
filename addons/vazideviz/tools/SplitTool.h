#pragma once
// Split: cuts the selected timbers, and other selected objects with a 3D model, in two along a plane
// the user draws as a cut line, as one undo step. The member keeps the side away from the side click and
// a new member takes the other; each piece gets the new cut, loses the cuts that no longer touch it and,
// when its length may change, is shortened to what remains. The new pieces end selected.
#include <vector>

#include "data/HalvenkEvents.h"
#include "tools/RotateTool.h"

#include "geometry/Plane.h"

namespace kestrova {
class ElementLinkList;
}

namespace halvenk {

class IsSplittable : public IsRotateable {
public:
    IsSplittable* clone() const override { return new IsSplittable(*this); }
};

// While the side is picked: the cut line.
class SideClick : public kestrova::RubberBander {
public:
    explicit SideClick(const kestrova::Line* cutLine) : cutLine(cutLine) {}
    void draw(const kestrova::CadPoint& lastPosition, const kestrova::PolyPoint& node, bool takeCursor,
              bool accepted) override;

private:
    const kestrova::Line* cutLine;
};

// The cut plane from the user: vertical through the cut line in the plan, square to a section's view
// along a sloping line, its normal towards the side click (a click on the line counts as the left).
// False when cancelled or with the wrong number of points.
bool inputCutPlane(kestrova::Drawing& drawing, kestrova::Plane& plane);

// Splits members one after another by one plane in the model.
class MemberSplitter {
public:
    MemberSplitter(const kestrova::Plane& plane, kestrova::ElementLinkList& pieces) : plane(plane), pieces(pieces) {}

    // Splits the member when its model crosses the plane; the new piece's link joins the pieces.
    bool split(Crafted& member);
    // The plane in the member's own coordinates.
    kestrova::Plane localPlane(Crafted& member) const;
    // The uncut model's vertices and the crossings of its edges with every cut plane; a plane that alone
    // removes a vertex becomes relevant. False without a model.
    bool markPlanes(Crafted& templateMember);
    // One piece's cuts (and its length when it may change) for the side of the plane it keeps.
    void applyCuts(Crafted& member, const kestrova::Plane& kept);

private:
    struct Crossing {
        kestrova::CadPoint point;
        int plane = 0;
    };
    struct Vertex {
        kestrova::CadPoint point;
        int removers = 0;
        int firstRemover = 0;
    };

    const kestrova::Plane& plane;
    kestrova::ElementLinkList& pieces;
    CutList cuts;
    std::vector<Crossing> crossings;
    std::vector<Vertex> vertices;
};

class SplitElementTransaction : public kestrova::Transaction {
public:
    SplitElementTransaction(const kestrova::String& undoName, ObjectSelection& selection, kestrova::Drawing& drawing,
                            const kestrova::Plane& plane)
        : Transaction(undoName), selection(selection), drawing(drawing), plane(plane) {}
    // Answers 0 whatever the host answers to the writes.
    std::int32_t run() override;

private:
    ObjectSelection& selection;
    kestrova::Drawing& drawing;
    kestrova::Plane plane;
};

class SplitTool : public kestrova::CommandTool {
public:
    SplitTool() : CommandTool(kCategory, {kind::Split}) {}
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace halvenk
