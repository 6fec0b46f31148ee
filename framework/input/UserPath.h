#pragma once
// UserPath: interactive input of points, lines, arcs and polygons in the host's drawing windows.
// The path is a polygon whose vertices are the nodes entered so far; each input operation asks the
// host for one more node (or a whole polygon), lets the rubber bander draw feedback while the cursor
// moves, lets the guide adjust or replace each node, and appends it. Beside every vertex the path
// keeps its node object (null for a vertex the host gave as a whole polygon), in the same order.
//
// Only one path of the add-on is in input at a time (the current path); every operation of another
// path answers false meanwhile without asking the host.
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Src/Environment/String.h"
#include "geometry/CadPoint.h"
#include "geometry/CadPolygon.h"
#include "geometry/PolyPoint.h"
#include "hostapi/Input.h"
#include "input/PathGuide.h"
#include "input/RubberBander.h"
#include "input/UserPoint.h"
#include "model/ElementLink.h"

namespace kestrova {

class UserPath : public CadPolygon {
public:
    static constexpr int LastNode = INT_MAX;

    // Null parts become the plain base objects; the path owns all three.
    explicit UserPath(RubberBander* bander = nullptr, PathGuide* guide = nullptr, UserPoint* prototype = nullptr);
    UserPath(const UserPath&) = delete;
    UserPath& operator=(const UserPath&) = delete;
    // Rolls the running input back when the path is still current.
    ~UserPath() override;

    // The path in input, or null.
    static UserPath* current();

    // Set-up: each deletes the old object and takes the new one; null installs the plain base object.
    virtual void setRubberBander(RubberBander* value);
    void setGuide(PathGuide* value);
    void setPrototype(UserPoint* value);
    RubberBander& getRubberBander() const { return *bander; }
    PathGuide& getGuide() const { return *guide; }
    const UserPoint& getPrototype() const { return *prototype; }

    // Cursor forms by snap state 1 to 14; state 0 is the default form of every state without one.
    void setCursorForm(int form, int state);
    void clearCursorForm(int state); // state 0 clears every state's form (not the default)
    int getCursorForm(int state) const;
    bool hasCursorForms() const;
    // The host's cursor set; false (and a zero set) when no form is set at all.
    bool getCursorSet(hostapi::CursorSet& out) const;

    // Each answers true when a node was added; false when the user cancelled (the nodes added since
    // the operation began are removed) or another path is in input.
    virtual bool inputPoint();
    // A node at the end of a line from the last node (the first point is asked when the path is
    // empty). With tangent, the new edge is the arc tangent to the previous edge, or to a direction the
    // user gives when there is no previous edge.
    virtual bool inputLine(bool tangent);
    // A node on the circle around the second-to-last node through the last (a line is asked first
    // when the path has fewer than two nodes).
    virtual bool inputArc();
    // A whole polygon. With hostRun the host collects it and answers it at once (no guide; a cancel
    // keeps a first point taken for an empty path); otherwise the nodes arrive one by one.
    virtual bool inputPolygon(bool hostRun, bool closed);
    // Asks the host to end the running input as cancelled (palettes use it to restart an input);
    // true when the host accepts.
    static bool cancelInput();
    bool beginInput(); // makes this path current when no path is; false otherwise
    void endInput();   // releases the current path when it is this one
    // One point or a line end from the host, without feedback; null when cancelled. The caller owns it.
    PolyPoint* askFirstPoint();
    PolyPoint* askLineEnd(const CadPoint& start);

    // The node at the index (LastNode: the last) as the path reports it when next follows it (by
    // default the node after it); std::out_of_range on an empty path or past the node count.
    virtual PolyPoint getNode(int index) const;
    virtual PolyPoint getNode(int index, const UserPoint* next) const;
    // The running input is sent again, with the point as the path's next node.
    virtual void setPendingNode(const PolyPoint& point);
    // A clone of the current path's prototype at the point (its coordinates, sweep and id); null
    // without a current path. The caller owns it.
    virtual UserPoint* makeNode(const PolyPoint& point);
    // One cursor position during an input: the node made from it, guided, drawn by the bander; the
    // cursor takes the node's coordinates, sweep and id.
    virtual void track(PolyPoint& cursor, bool takeCursor);
    // Adjusts the node, then tries its alternatives until the guide accepts one, which replaces it.
    // False when the node has alternatives and the guide refuses them all (the node stays).
    virtual bool applyGuide(UserPoint*& node);
    // Guides the node and appends it (the path takes it); null does nothing.
    virtual void addNode(UserPoint* node);
    virtual void removeLastNode();
    // Called after an input added its node; does nothing here.
    virtual void inputDone();
    // Removes the nodes beyond the mark; the mark becomes the node count, which is the answer.
    virtual int rollback();
    virtual void setMark(int count);

    int getNodeCount() const { return getVertexCount(); }
    // The node object of a vertex (null for a plain vertex); std::out_of_range past the count.
    const UserPoint* nodeAt(int index) const { return nodes.at(std::size_t(index)).get(); }

    String pointPrompt;
    String linePrompt;
    String arcPrompt;

protected:
    // Appends the node as it is, without the guide (the path takes it); null does nothing.
    void appendNode(UserPoint* node);
    // The part of track after the tangent and circle adjustments of the cursor.
    void trackNode(PolyPoint& cursor, bool takeCursor);

private:
    // Makes this path current and notes the mark; false when another path is current.
    bool claim();
    void release();
    void appendVertex(const PolyPoint& vertex, std::unique_ptr<UserPoint> node);
    hostapi::Coord3D startOfInput(bool restarting) const;
    void addAnswer(const PolyPoint& point);

    std::unique_ptr<PathGuide> guide;
    std::unique_ptr<RubberBander> bander;
    std::unique_ptr<std::map<int, int>> cursorForms;
    int defaultCursorForm = 0;

public:
    CadPoint referencePoint;
    PolyPoint pendingNode;
    ElementLink clickedElement;
    const PolyPoint* anchorNode = nullptr;

private:
    std::unique_ptr<UserPoint> prototype;
    std::vector<std::unique_ptr<UserPoint>> nodes;

public:
    int mark = 0;
    bool tangentMode = false;
    bool restart = false;
    bool arcMode = false;
    bool hostFeedback = true;
};

// The host's input callbacks; each works on the current path and does nothing without one.
hostapi::Result inputFeedback(hostapi::InputCursor* cursor);
hostapi::Result inputPointAdded(const hostapi::Coord3D* point);
hostapi::Result inputLastPointRemoved();

} // namespace kestrova
