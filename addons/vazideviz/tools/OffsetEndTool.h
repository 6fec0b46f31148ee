#pragma once
// Offset: moves the end of the selected section-profile members off their straight axis to a clicked
// point ("hEnd" sideways, "vEnd" up and down), their start staying. The offsets are the first member's;
// every selected member takes them.
#include "tools/BendProfile.h"

#include "geometry/Line.h"

namespace halvenk {

// The lines from the start and from the end to the cursor; a level member's cursor is kept on the plan
// line through the end square to the member.
class RubberOffset : public kestrova::RubberBander {
public:
    RubberOffset(const kestrova::CadPoint& start, const kestrova::CadPoint& end);
    void draw(const kestrova::CadPoint& lastPosition, const kestrova::PolyPoint& node, bool takeCursor,
              bool accepted) override;

private:
    kestrova::Line fromStart;
    kestrova::Line fromEnd;
    kestrova::CadPoint start;
    kestrova::CadPoint end;
    double across = 0.0;
    bool level = false;
};

class OffsetElementsTransaction : public kestrova::Transaction {
public:
    // offsets: y the new "hEnd", z the new "vEnd".
    OffsetElementsTransaction(const kestrova::String& undoName, ProfiledSelection& selection,
                              const kestrova::CadPoint& offsets, kestrova::Drawing& drawing)
        : Transaction(undoName), selection(selection), offsets(offsets), drawing(drawing) {}
    std::int32_t run() override;

private:
    ProfiledSelection& selection;
    kestrova::CadPoint offsets;
    kestrova::Drawing& drawing;
};

class OffsetEndTool : public kestrova::CommandTool {
public:
    OffsetEndTool() : CommandTool(kCategory, {kind::OffsetEnd}) {}
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace halvenk
