#pragma once
// UserPolyPath: a path of straight and curved edges entered node by node, with a palette of the five
// edge kinds (PolyPathData). Its polygon input runs a loop of point, line and arc requests: the
// construction clicks of a curved edge wait at the end of the path until the edge's end click turns
// them into its end node; a change of kind or Backspace drops them (Backspace also the last fixed
// node); clicking the last node a second time finishes the path. The path is open.
//
// With showFeedback, a polyline element in the current drawing shows the path while it grows.
#include <memory>

#include "input/PolyPathData.h"
#include "input/PolyPathPalette.h"
#include "input/UserPath.h"

namespace kestrova {

class Element;

class UserPolyPath : public UserPath {
public:
    // Null data makes a new one; a given bander gets the data. The path owns palette and data.
    UserPolyPath(RubberBander* bander = nullptr, PathGuide* guide = nullptr, UserPoint* prototype = nullptr,
                 PolyPathData* data = nullptr, PolyPathPalette* palette = nullptr);
    ~UserPolyPath() override;

    using UserPath::getNode;
    // With the construction clicks of the mode given: the start and centre its line and arc requests
    // take (mode 2 every index the last fixed node; mode 3 n - 2 the circle's centre and n - 1 the last
    // fixed node; mode 4 n - 2 the centre and n - 1 the last fixed node). Else the path's own answer.
    PolyPoint getNode(int index, const UserPoint* next) const override;
    // A PolyPathBander gets the data; any other bander is replaced by a plain one.
    void setRubberBander(RubberBander* bander) override;
    // The whole input; both arguments are ignored. True when the user finished the path.
    bool inputPolygon(bool hostRun, bool closed) override;
    // The cursor as it is (no tangent or circle adjustment), guided and drawn.
    void track(PolyPoint& cursor, bool takeCursor) override;

    // Turning it off deletes the feedback element.
    void setShowFeedback(bool on);
    // Turns the construction clicks and the end click into the edge's end node.
    void finishEdge();

    PolyPathData& getData() const { return *data; }
    PolyPathPalette* getPalette() const { return palette.get(); }
    const Element* getFeedbackElement() const { return feedbackElement.get(); }

private:
    void updateFeedback();
    void deleteFeedback();
    void removePending();
    // Appends the arc's end as a node (the path's prototype at it), without the guide.
    void appendArcEnd(const CadArc& arc, double z);

    std::unique_ptr<PolyPathPalette> palette;
    std::unique_ptr<PolyPathData> data;
    std::unique_ptr<Element> feedbackElement;
    bool showFeedback = false;
};

} // namespace kestrova
