#pragma once
// The profile commands: New Profile makes a profile part of a selected polygon, Change Profile gives a
// selected profile timber's part the shape of a selected polygon, Extract Profile draws a timber's
// profile as a fill (or a polyline) where the user clicks. Each runs as one undo step; the shared
// services find the selected timber and the selected shape.
#include <cstdint>

#include "Src/Environment/String.h"
#include "geometry/CadPoint.h"
#include "geometry/CadPolygon.h"
#include "input/RubberBander.h"
#include "presets/Transaction.h"

namespace kestrova {
class Drawing;
class Element;
class ElementLink;
} // namespace kestrova

namespace halvenk {

using namespace kestrova;

class FramingMember;

// The items of the undo names (STRS 32526).
inline constexpr std::int16_t UndoNames = 32526;
inline constexpr int NewProfileUndo = 9;
inline constexpr int ExtractProfileUndo = 47;
inline constexpr int ChangeProfileUndo = 48;

// The work of a profile command in one undo step: runs in the drawing it is given, then makes it current
// again. Its run always counts as done.
class ProfileTransaction : public Transaction {
public:
    ProfileTransaction(int undoItem, Drawing* drawing);
    bool canRun() override { return drawing != nullptr; }
    std::int32_t run() override;

    Drawing* drawing; // not owned

protected:
    virtual bool work(Drawing& target) = 0;
};

class CreateProfileTransaction : public ProfileTransaction {
public:
    explicit CreateProfileTransaction(Drawing* drawing) : ProfileTransaction(NewProfileUndo, drawing) {}

protected:
    bool work(Drawing& target) override;
};

class ChangeProfileTransaction : public ProfileTransaction {
public:
    explicit ChangeProfileTransaction(Drawing* drawing) : ProfileTransaction(ChangeProfileUndo, drawing) {}

protected:
    bool work(Drawing& target) override;
};

class ExtractProfileTransaction : public ProfileTransaction {
public:
    explicit ExtractProfileTransaction(Drawing* drawing) : ProfileTransaction(ExtractProfileUndo, drawing) {}

protected:
    bool work(Drawing& target) override;
};

// A copy of the first selected profile timber (an object whose part is a profile kind), owned by the
// caller; null, after the message of the item (STRS 32524), when none is selected, and without a
// message when the element found is no framing member.
FramingMember* getSelectedProfileTimber(Drawing& drawing, int messageItem);
// The outline of the first selected element that gives one (see getShapePolygon), owned by the caller;
// link, when given, receives that element's link. Null after the message of the item when nothing with
// a shape is selected, or after the message of item 7 when no selected outline can be read.
CadPolygon* getSelectedShape(Drawing& drawing, int messageItem, ElementLink* link);
// An element's outline: its polygon (at least two vertices), a line's two ends, a full circle as two
// half circles, an arc's ends; null for anything else. Owned by the caller.
CadPolygon* getShapePolygon(const Element& element);

// The commands' bodies; true when they did their work.
bool createProfile(Drawing& drawing);
bool changeProfile(Drawing& drawing);
bool extractProfile(Drawing& drawing);

// The shape while the user places it: its own origin (its first vertex when made) on the cursor,
// drawn thin and solid.
class RubberPoly : public RubberBander {
public:
    explicit RubberPoly(const CadPolygon& shape);
    void draw(const CadPoint& lastPosition, const PolyPoint& node, bool takeCursor, bool accepted) override;

    CadPolygon shape;
    CadPoint origin;
};

} // namespace halvenk
