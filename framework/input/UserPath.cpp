/*
 * Sends input requests to the host and appends the answers as nodes. An input claims currentPath,
 * through which the host's callbacks find the path because they receive no path pointer; it then
 * asks, adds the answer and releases. While a request runs, inputFeedback leads through track and
 * the guide to the bander, whereas a finished point goes through makeNode and addNode. The
 * vertices and the nodes list must stay equally long and in the same order, which appendVertex and
 * removeLastNode see to. rollback cuts the path back to the mark set by claim.
 */
#include "input/UserPath.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "Src/Environment/HostRequests.h"
#include "Src/Environment/Memory.h"
#include "geometry/Line.h"

namespace kestrova {

namespace {

// The add-on's path in input (each add-on has its own copy of the framework, so its own pointer).
UserPath* currentPath = nullptr;

// The snap state whose form fills each entry of the host's cursor set.
constexpr int kStateOfEntry[hostapi::CursorSetSize] = {1, 3, 4, 5, 6, 7, 8, 9, 2, 10, 11, 13, 12, 14};

// The prompt as UTF-8, cut after a whole character so that it fits with its terminating zero.
void copyPrompt(const String& prompt, char (&out)[hostapi::PromptBytes]) {
    const char* text = prompt.getText();
    std::size_t n = std::strlen(text);
    if (n >= sizeof out) {
        n = sizeof out - 1;
        // text[n] is the first byte left out; while it continues a character, the cut moves back.
        // With 8 bytes of room and a two-byte character at bytes 6 and 7, n goes from 7 to 6 and
        // the whole character is dropped.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(out, text, n);
    out[n] = 0;
}

hostapi::Result inputRequest(std::uint32_t code, void* record, void* callbacks) {
    return host::request(hostapi::Family::Interface, code, record, callbacks);
}

void* feedbackArgument() {
    return reinterpret_cast<void*>(&inputFeedback);
}

PolyPoint pointOf(const hostapi::Coord3D& coord) {
    return PolyPoint(CadPoint(coord), 0.0, 0);
}

} // namespace

UserPath::UserPath(RubberBander* bander, PathGuide* guide, UserPoint* prototype) : CadPolygon(5, 0, true) {
    // The setters put a base object in place of each null, so later code can use bander and guide
    // without testing them. A subclass's override of setRubberBander is not reached from this
    // constructor.
    setRubberBander(bander);
    setGuide(guide);
    setPrototype(prototype);
}

UserPath::~UserPath() {
    if (currentPath == this) {
        // In a destructor virtual calls end in this class, so a subclass's rollback or
        // removeLastNode does not run here. Clearing currentPath afterwards keeps host callbacks
        // from reaching a destroyed path.
        rollback();
        currentPath = nullptr;
    }
}

UserPath* UserPath::current() {
    return currentPath;
}

void UserPath::setRubberBander(RubberBander* value) {
    bander.reset(value ? value : new RubberBander);
}

void UserPath::setGuide(PathGuide* value) {
    guide.reset(value ? value : new PathGuide);
}

void UserPath::setPrototype(UserPoint* value) {
    prototype.reset(value ? value : new UserPoint);
}

// ---- Cursor forms ----

void UserPath::setCursorForm(int form, int state) {
    if (state == 0) {
        defaultCursorForm = form;
        return;
    }
    if (!cursorForms)
        cursorForms = std::make_unique<std::map<int, int>>();
    (*cursorForms)[state] = form;
}

void UserPath::clearCursorForm(int state) {
    if (state == 0)
        cursorForms.reset();
    else if (cursorForms)
        cursorForms->erase(state);
}

int UserPath::getCursorForm(int state) const {
    if (cursorForms)
        if (auto it = cursorForms->find(state); it != cursorForms->end())
            return it->second;
    return defaultCursorForm;
}

bool UserPath::hasCursorForms() const {
    // A map that clearCursorForm has emptied counts as having no forms.
    return (cursorForms && !cursorForms->empty()) || defaultCursorForm != 0;
}

bool UserPath::getCursorSet(hostapi::CursorSet& out) const {
    out = hostapi::CursorSet{};
    if (!hasCursorForms())
        return false;
    // Entries do not follow the state numbers: entry 1 takes the form of state 3, and state 2
    // fills entry 8.
    for (int entry = 0; entry < hostapi::CursorSetSize; ++entry)
        out.forms[entry] = getCursorForm(kStateOfEntry[entry]);
    return true;
}

// ---- Input ----

bool UserPath::claim() {
    if (currentPath && currentPath != this)
        return false;
    currentPath = this;
    // Nodes present now survive a cancel. A path that is already current may claim again, which
    // moves the mark up to its present count.
    mark = getNodeCount();
    return true;
}

void UserPath::release() {
    if (currentPath == this)
        currentPath = nullptr;
    // The anchor points into the vertices and must not outlive the input. track looks at
    // tangentMode and arcMode only when there is an anchor, so this also disarms a tangentMode
    // that inputLine left set.
    anchorNode = nullptr;
}

bool UserPath::beginInput() {
    // Unlike claim, this refuses even when this path is already the current one, and it leaves the
    // mark alone. An input run afterwards releases the path itself when it ends.
    if (currentPath)
        return false;
    currentPath = this;
    return true;
}

void UserPath::endInput() {
    if (currentPath == this)
        currentPath = nullptr;
}

bool UserPath::cancelInput() {
    return host::request(hostapi::Family::Interface, hostapi::code::CancelInput) == hostapi::err::NoError;
}

void UserPath::addAnswer(const PolyPoint& point) {
    // Must run before release: makeNode clones the current path's prototype and gives null without
    // a current path, and addNode would then add nothing.
    addNode(makeNode(point));
    inputDone();
}

hostapi::Coord3D UserPath::startOfInput(bool restarting) const {
    if (!restarting)
        return getNode(LastNode, nullptr).toCoord3D();
    // A node's reported position may depend on the node after it. On a restart the pending point
    // therefore stands in as a temporary next node, so the line starts where the last node will
    // report itself.
    std::unique_ptr<UserPoint> pending(currentPath ? currentPath->prototype->clone() : nullptr);
    if (pending)
        pending->point = pendingNode;
    return getNode(LastNode, pending.get()).toCoord3D();
}

bool UserPath::inputPoint() {
    restart = arcMode = tangentMode = false;
    if (!claim())
        return false;
    hostapi::PointInput record;
    copyPrompt(pointPrompt, record.prompt);
    record.cursorSetGiven = getCursorSet(record.cursorSet);
    const bool ok = inputRequest(hostapi::code::InputPoint, &record, feedbackArgument()) == hostapi::err::NoError;
    if (ok) {
        clickedElement = record.neighbour;
        addAnswer(pointOf(record.result));
    } else {
        rollback();
    }
    release();
    return ok;
}

PolyPoint* UserPath::askFirstPoint() {
    hostapi::PointInput record;
    copyPrompt(pointPrompt, record.prompt);
    record.cursorSetGiven = getCursorSet(record.cursorSet);
    if (inputRequest(hostapi::code::InputPoint, &record, nullptr) != hostapi::err::NoError)
        return nullptr;
    return new PolyPoint(pointOf(record.result));
}

PolyPoint* UserPath::askLineEnd(const CadPoint& start) {
    hostapi::LineInput record;
    copyPrompt(pointPrompt, record.prompt);
    record.cursorSetGiven = getCursorSet(record.cursorSet);
    record.noHostFeedback = !hostFeedback;
    record.start = start.toCoord3D();
    if (inputRequest(hostapi::code::InputLine, &record, nullptr) != hostapi::err::NoError)
        return nullptr;
    return new PolyPoint(pointOf(record.end));
}

bool UserPath::inputLine(bool tangent) {
    if (!claim())
        return false;
    // The mark was set before any question, so a cancel also removes a first point asked below: on
    // an empty path the mark is 0, the first point makes the count 1, and rollback returns it to
    // 0.
    auto cancel = [this] {
        rollback();
        release();
        return false;
    };
    if (getNodeCount() == 0) {
        std::unique_ptr<PolyPoint> first(askFirstPoint());
        if (!first)
            return cancel();
        addNode(makeNode(*first));
    }
    if (tangent) {
        anchorNode = &vertexAt(getNodeCount() - 1);
        if (getNodeCount() < 2) {
            const PolyPoint last = getNode(LastNode);
            std::unique_ptr<PolyPoint> direction(askLineEnd(last));
            if (!direction)
                return cancel();
            // The answer reflected through the last node: the tangent runs from here through the
            // last node towards the answer.
            referencePoint = CadPoint(2 * last.getX() - direction->getX(), 2 * last.getY() - direction->getY(),
                                      2 * last.getZ() - direction->getZ());
        } else {
            const PolyPoint& before = vertexAt(getNodeCount() - 2);
            referencePoint = CadPoint(before.getX(), before.getY(), before.getZ());
        }
    }
    tangentMode = tangent;
    restart = arcMode = false;
    hostapi::LineInput record;
    hostapi::Result answer = hostapi::err::General;
    bool restarting = false;
    do {
        bander->reset();
        // The old flag is kept for startOfInput and cleared before the request, so that only a
        // setPendingNode made while this request runs causes another round. The record is rebuilt
        // each time, which lets changed prompts and cursor forms take effect.
        restarting = restart;
        restart = false;
        record = hostapi::LineInput{};
        copyPrompt(linePrompt, record.prompt);
        record.cursorSetGiven = getCursorSet(record.cursorSet);
        record.noHostFeedback = !hostFeedback;
        record.start = startOfInput(restarting);
        answer = inputRequest(hostapi::code::InputLine, &record, feedbackArgument());
    } while (restart);
    // Tested only after the loop: a request that was cancelled in order to restart must not count
    // as the user's cancel.
    if (answer != hostapi::err::NoError)
        return cancel();
    PolyPoint node = pointOf(record.end);
    // The host returns coordinates only, so the sweep shown during feedback is worked out again.
    // This has to precede addAnswer, while the last vertex is still the start of the new edge.
    if (tangentMode)
        node.setSweepFromTangent(Line(referencePoint, vertexAt(getNodeCount() - 1)));
    clickedElement = record.neighbour;
    addAnswer(node);
    release();
    return true;
}

bool UserPath::inputArc() {
    // The line input is complete in itself and releases the path; claim then sets a new mark, so
    // cancelling the arc keeps the nodes the line added. Starting from an empty path, it adds two
    // nodes, enough for a centre and a start.
    if (getNodeCount() < 2 && !inputLine(false))
        return false;
    if (!claim())
        return false;
    tangentMode = restart = false;
    arcMode = true;
    const int count = getNodeCount();
    anchorNode = &vertexAt(count - 1);
    const PolyPoint& centre = vertexAt(count - 2);
    referencePoint = CadPoint(centre.getX(), centre.getY(), centre.getZ());
    hostapi::ArcInput record;
    hostapi::Result answer = hostapi::err::General;
    do {
        bander->reset();
        const bool restarting = restart;
        restart = false;
        record = hostapi::ArcInput{};
        copyPrompt(arcPrompt, record.prompt);
        record.startGiven = true;
        record.cursorSetGiven = getCursorSet(record.cursorSet);
        record.noHostFeedback = !hostFeedback;
        // The centre is reported as it stands when followed by the last node, the same rule
        // getNode applies to neighbouring nodes.
        record.centre = getNode(count - 2, nodes[std::size_t(count - 1)].get()).toCoord3D();
        record.start = startOfInput(restarting);
        answer = inputRequest(hostapi::code::InputArc, &record, feedbackArgument());
    } while (restart);
    if (answer != hostapi::err::NoError) {
        rollback();
        release();
        arcMode = false;
        return false;
    }
    // When the host marks the arc as swapped, the new point is in start instead of end.
    PolyPoint node = pointOf(record.swapped ? record.start : record.end);
    // Uses the anchor, so it must come before release, which sets anchorNode to null.
    node.setSweepFromChord(Line(referencePoint, *anchorNode));
    addAnswer(node);
    release();
    arcMode = false;
    return true;
}

bool UserPath::inputPolygon(bool hostRun, bool closed) {
    if (!claim())
        return false;
    if (getNodeCount() == 0) {
        std::unique_ptr<PolyPoint> first(askFirstPoint());
        if (!first) {
            release();
            return false;
        }
        addNode(makeNode(*first));
    }
    restart = false;
    hostapi::PolygonInput record;
    hostapi::PolygonCallbacks callbacks;
    callbacks.feedback = &inputFeedback;
    callbacks.pointAdded = &inputPointAdded;
    callbacks.lastPointRemoved = &inputLastPointRemoved;
    hostapi::Result answer = hostapi::err::General;
    auto freeHandles = [&record] {
        char** coords = reinterpret_cast<char**>(record.coords);
        char** arcs = reinterpret_cast<char**>(record.arcs);
        freeHandle(&coords);
        freeHandle(&arcs);
        record.coords = nullptr;
        record.arcs = nullptr;
    };
    do {
        bander->reset();
        const bool restarting = restart;
        restart = false;
        // Frees what the previous round returned before the record is overwritten; otherwise its
        // handles would be lost.
        freeHandles();
        record = hostapi::PolygonInput{};
        copyPrompt(linePrompt, record.prompt);
        record.cursorSetGiven = getCursorSet(record.cursorSet);
        record.noHostFeedback = !hostFeedback;
        if (hostRun) {
            record.polygonKind = closed ? 0 : 3;
            record.hostRun = true;
        }
        record.start = startOfInput(restarting);
        // Without callbacks the host adds no nodes while it runs, and the whole polygon is read
        // from the record below. With them, inputPointAdded and inputLastPointRemoved have already
        // changed the path when the request returns.
        answer = inputRequest(hostapi::code::InputPolygon, &record, hostRun ? nullptr : &callbacks);
    } while (restart);
    const bool ok = answer == hostapi::err::NoError;
    if (hostRun) {
        if (ok && record.coords) {
            removeLastNode(); // the host answers the start again as the first coordinate
            // Coordinates are read from index 1. For a closed polygon the last one is left out: a
            // coordCount of 5 gives n = 4, and entries 1 to 4 become vertices.
            const int n = record.coordCount - (closed ? 1 : 0);
            const hostapi::Coord* coords = *record.coords;
            const hostapi::PolygonArc* arcs = record.arcs ? *record.arcs : nullptr;
            for (int i = 1; i <= n; ++i) {
                double sweep = 0.0;
                // An arc's angle goes to the vertex at its endIndex, because a vertex carries the
                // sweep of the edge that ends there; a vertex without an arc keeps 0.
                for (int a = 0; arcs && a < record.arcCount; ++a)
                    if (arcs[a].endIndex == i)
                        sweep = arcs[a].arcAngle;
                appendVertex(PolyPoint(coords[i], sweep, i), nullptr);
            }
        }
    } else if (ok) {
        inputDone();
    } else {
        rollback();
    }
    freeHandles();
    release();
    return ok;
}

// ---- Nodes ----

PolyPoint UserPath::getNode(int index) const {
    if (index == LastNode)
        index = getNodeCount() - 1;
    const std::size_t after = std::size_t(index) + 1;
    // On an empty path LastNode becomes -1; the index test then keeps nodes from being read, and
    // the two-argument form throws.
    return getNode(index, index >= 0 && after < nodes.size() ? nodes[after].get() : nullptr);
}

PolyPoint UserPath::getNode(int index, const UserPoint* next) const {
    if (index == LastNode)
        index = getNodeCount() - 1;
    if (index < 0 || index >= getNodeCount())
        throw std::out_of_range("");
    const PolyPoint& vertex = vertexAt(index);
    UserPoint* node = nodes[std::size_t(index)].get();
    if (!node)
        return vertex;
    node->point = vertex; // geometry callers may have moved the vertex
    // Only the position comes from the node object and may depend on next; sweep and id stay those
    // of the vertex.
    return PolyPoint(node->position(next), vertex.getSweep(), vertex.getId());
}

void UserPath::setPendingNode(const PolyPoint& point) {
    pendingNode = point;
    // This only raises the flag. The input loops look at it when the host's request returns, so
    // the running request has to end before the new one is sent.
    restart = true;
}

UserPoint* UserPath::makeNode(const PolyPoint& point) {
    // The prototype is taken from the path in input, not from the object the method is called on,
    // and its own point is overwritten before each clone.
    UserPath* path = currentPath;
    if (!path || !path->prototype)
        return nullptr;
    path->prototype->point = point;
    return path->prototype->clone();
}

void UserPath::track(PolyPoint& cursor, bool takeCursor) {
    if (anchorNode) {
        if (tangentMode) {
            cursor.setSweepFromTangent(Line(referencePoint, *anchorNode));
        } else if (arcMode) {
            // Moves the cursor along its ray onto the circle: with the reference at (0, 0), the
            // anchor at (5, 0) and the cursor at (6, 8), the radius is 5 and the cursor becomes
            // (3, 4). The sweep comes last because it depends on the moved position.
            const double radius = referencePoint.distance2D(*anchorNode);
            const double angle = referencePoint.angleTo(cursor);
            cursor.x = referencePoint.getX() + radius * std::cos(angle);
            cursor.y = referencePoint.getY() + radius * std::sin(angle);
            cursor.setSweepFromChord(Line(referencePoint, *anchorNode));
        }
    }
    trackNode(cursor, takeCursor);
}

void UserPath::trackNode(PolyPoint& cursor, bool takeCursor) {
    UserPoint* node = makeNode(cursor);
    if (!node)
        return;
    bool accepted = true;
    CadPoint lastPosition(node->point.getX(), node->point.getY(), node->point.getZ());
    // With no last node the guide is not asked, accepted stays true, and the node's own point
    // serves as the last position.
    if (getNodeCount() > 0) {
        const PolyPoint before = getNode(LastNode, node);
        accepted = applyGuide(node);
        const PolyPoint after = getNode(LastNode, node);
        // A guide that moved what the last node reports is asked again for the node as it is now.
        if (before.distance(after) > kTolerance)
            accepted = applyGuide(node);
        lastPosition = CadPoint(after.getX(), after.getY(), after.getZ());
    }
    // applyGuide may have deleted the first node and put another in its place, so everything is
    // read through node from here on. The node serves this one cursor position and is never
    // appended.
    bander->draw(lastPosition, node->point, takeCursor, accepted);
    cursor = node->point;
    delete node;
}

bool UserPath::applyGuide(UserPoint*& node) {
    guide->adjust(*node);
    // A first node is adjusted but its alternatives are not tried.
    if (getNodeCount() == 0)
        return true;
    int index = 0;
    for (;; ++index) {
        UserPoint* candidate = node->alternative(index);
        if (!candidate)
            break;
        if (guide->accept(*candidate)) {
            delete node;
            node = candidate;
            return true;
        }
        delete candidate;
    }
    // No alternatives at all leaves index at 0 and counts as accepted, without accept being asked.
    // Three alternatives, all refused, leave index at 3 and give false.
    return index == 0;
}

void UserPath::appendVertex(const PolyPoint& vertex, std::unique_ptr<UserPoint> node) {
    // Room is made first so that the last push_back cannot fail for lack of memory once the vertex
    // is in, which would leave the two lists unequal.
    nodes.reserve(nodes.size() + 1);
    push_back(new PolyPoint(vertex));
    nodes.push_back(std::move(node));
}

void UserPath::appendNode(UserPoint* node) {
    if (!node)
        return;
    const PolyPoint vertex = node->point;
    appendVertex(vertex, std::unique_ptr<UserPoint>(node));
}

void UserPath::addNode(UserPoint* node) {
    if (!node)
        return;
    // The guide may replace the node, so the vertex is copied only afterwards. Its verdict does
    // not stop the append.
    applyGuide(node);
    const PolyPoint vertex = node->point;
    appendVertex(vertex, std::unique_ptr<UserPoint>(node));
}

void UserPath::removeLastNode() {
    if (getNodeCount() == 0)
        return;
    // The polygon holds plain pointers, so the vertex is deleted by hand before its entry goes;
    // the node object is freed by its unique_ptr.
    delete back();
    pop_back();
    nodes.pop_back();
}

void UserPath::inputDone() {}

int UserPath::rollback() {
    // With the mark at 2 and 4 nodes, two are removed. A mark above the count removes nothing and
    // is lowered to the count.
    while (getNodeCount() > mark)
        removeLastNode();
    mark = getNodeCount();
    return mark;
}

void UserPath::setMark(int count) {
    // Holds until the next claim, which overwrites it with the node count.
    mark = count;
}

// ---- Host callbacks ----

hostapi::Result inputFeedback(hostapi::InputCursor* cursor) {
    UserPath* path = UserPath::current();
    if (!path || !cursor)
        return hostapi::err::NoError;
    PolyPoint point(CadPoint(cursor->x, cursor->y, cursor->z), 0.0, 0);
    path->track(point, cursor->takeCursor != 0);
    // Only coordinates go back to the host; the sweep from track is dropped, and inputLine and
    // inputArc compute it again from the final answer.
    cursor->x = point.getX();
    cursor->y = point.getY();
    cursor->z = point.getZ();
    return hostapi::err::NoError;
}

hostapi::Result inputPointAdded(const hostapi::Coord3D* point) {
    if (UserPath* path = UserPath::current(); path && point)
        path->addNode(path->makeNode(pointOf(*point)));
    return hostapi::err::NoError;
}

hostapi::Result inputLastPointRemoved() {
    if (UserPath* path = UserPath::current())
        path->removeLastNode();
    return hostapi::err::NoError;
}

} // namespace kestrova
