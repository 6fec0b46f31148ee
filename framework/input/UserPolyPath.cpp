/*
 * Runs the entry of a path in which each turn of inputPolygon requests one line or arc and then
 * either counts the new node as a construction click or passes it to finishEdge. The mode, the
 * pending count and the arc live in one PolyPathData, owned here and reached by palette and bander
 * through raw pointers. Construction clicks are real nodes at the end of the path, so node counts
 * include them, and getNode rearranges them for the request that takes the edge's end.
 */
#include "input/UserPolyPath.h"

#include <stdexcept>

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "Src/Environment/System.h"
#include "elements/DraftingLines.h"
#include "geometry/PolyEdge.h"
#include "input/PolyPathBander.h"
#include "model/Drawing.h"
#include "model/Layer.h"
#include "model/Project.h"
#include "model/Views.h"

namespace kestrova {

namespace {

// The construction prompts (in the framework's shared texts).
constexpr int kPromptList = 32708;
constexpr int kTangentPrompt = 1;
constexpr int kSecondCirclePrompt = 2;
constexpr int kThirdCirclePrompt = 3;
constexpr int kCentrePrompt = 4;

constexpr int kBackspaceKey = 0;

String prompt(int item) {
    return Host::instance().getResourceString(kPromptList, item);
}

CadPoint plain(const CadPoint& p) {
    return CadPoint(p.getX(), p.getY(), p.getZ());
}

} // namespace

// The base gets no bander because data does not exist until the base is built; the call in the
// body then links the two.
UserPolyPath::UserPolyPath(RubberBander* bander, PathGuide* guide, UserPoint* prototype, PolyPathData* data,
                           PolyPathPalette* palette)
    : UserPath(nullptr, guide, prototype), palette(palette), data(data ? data : new PolyPathData) {
    setClosed(false);
    setRubberBander(bander);
}

UserPolyPath::~UserPolyPath() {
    deleteFeedback();
}

// Takes ownership of the bander. Null takes the second way too: the cast yields null and deleting
// null does nothing.
void UserPolyPath::setRubberBander(RubberBander* bander) {
    if (auto* polyBander = dynamic_cast<PolyPathBander*>(bander)) {
        polyBander->data = data.get();
        UserPath::setRubberBander(polyBander);
        return;
    }
    delete bander;
    UserPath::setRubberBander(nullptr);
}

void UserPolyPath::setShowFeedback(bool on) {
    if (showFeedback && !on)
        deleteFeedback();
    showFeedback = on;
}

PolyPoint UserPolyPath::getNode(int index, const UserPoint* next) const {
    const int n = getNodeCount();
    if (index == LastNode)
        index = n - 1;
    if (data && data->pending == PolyPathData::constructionClicks(data->mode) && index >= 0 && index < n) {
        switch (data->mode) {
        case 2:
            if (n >= 2)
                return vertexAt(n - 2);
            break;
        case 3:
            // With the last fixed node at (0, 0) and clicks at (1, 1) and (2, 0), n is 3: index 1
            // answers the centre (1, 0) and index 2 the start (0, 0).
            if (n >= 3 && index == n - 2) {
                const CadArc circle(vertexAt(n - 3), vertexAt(n - 2), vertexAt(n - 1));
                return PolyPoint(plain(circle.getCentre()), 0.0, 0);
            }
            if (n >= 3 && index == n - 1)
                return vertexAt(n - 3);
            break;
        case 4:
            // The centre was clicked after the start, so the two nodes are answered in swapped
            // order.
            if (n >= 2 && index == n - 2)
                return vertexAt(n - 1);
            if (n >= 2 && index == n - 1)
                return vertexAt(n - 2);
            break;
        default:
            break;
        }
    }
    return UserPath::getNode(index, next);
}

void UserPolyPath::track(PolyPoint& cursor, bool takeCursor) {
    trackNode(cursor, takeCursor);
}

// Leaves the count unchanged, so callers reset data afterwards; a second call before that would
// remove fixed nodes.
void UserPolyPath::removePending() {
    for (int i = 0; i < data->pending; ++i)
        removeLastNode();
}

void UserPolyPath::appendArcEnd(const CadArc& arc, double z) {
    PolyPoint end = arc.getEndPoint();
    end.z = z;
    end.setSweep(arc.getSweep());
    // Nodes come from the current path's prototype; between requests this path is made current.
    const bool claimed = beginInput();
    appendNode(makeNode(end));
    if (claimed)
        endInput();
}

bool UserPolyPath::inputPolygon(bool, bool) {
    hostFeedback = false;
    if (palette)
        palette->setData(data.get());
    data->setMode(0);
    data->reset();
    data->path = this;
    auto end = [this](bool finished) {
        deleteFeedback();
        return finished;
    };
    while (true) {
        if (getNodeCount() == 0) {
            if (!inputPoint())
                return end(false);
            continue;
        }
        if (palette) {
            if (!palette->isVisible()) {
                palette->open(true);
                palette->setFocus();
            }
            // Mode 1 continues an existing edge and so needs two fixed nodes; two nodes of which
            // one is pending count as one. This comes before getMode, because disabling the chosen
            // kind puts the palette back to mode 0.
            palette->enableMode(1, getNodeCount() - data->pending > 1);
            data->setMode(palette->getMode());
        }
        const String linePromptKept = linePrompt;
        bool added = false;
        switch (data->mode) {
        case 2:
            if (data->pending == 0)
                linePrompt = prompt(kTangentPrompt);
            added = inputLine(false);
            break;
        case 3:
            if (data->pending == 2) {
                added = inputArc();
            } else {
                linePrompt = prompt(data->pending == 0 ? kSecondCirclePrompt : kThirdCirclePrompt);
                added = inputLine(false);
            }
            break;
        case 4:
            if (data->pending == 1) {
                added = inputArc();
            } else {
                linePrompt = prompt(kCentrePrompt);
                added = inputLine(false);
            }
            break;
        default:
            added = inputLine(false);
            break;
        }
        linePrompt = linePromptKept;
        if (!added) {
            // A change of kind ends the waiting request just as a cancel does, so modeChanged and
            // the key tell a restart from the user giving up.
            const bool backspace = System::isKeyDown(kBackspaceKey);
            if (!data->modeChanged && !backspace)
                return end(false);
            if (palette && !palette->isVisible())
                return end(false);
            removePending();
            data->reset();
            data->modeChanged = false;
            if (backspace) {
                if (getNodeCount() <= 1)
                    return end(false);
                removeLastNode();
                updateFeedback();
            }
            continue;
        }
        const int n = getNodeCount();
        if (n >= 2 && vertexAt(n - 1).distance2D(vertexAt(n - 2)) <= 1e-5) {
            removeLastNode(); // the last node clicked again: the path is finished
            return end(true);
        }
        // In mode 3 the first two clicks raise the count to 1 and 2; the third finds it full and
        // ends the edge. The count is compared before it is raised, so the end click is never
        // counted as pending.
        if (data->pending < PolyPathData::constructionClicks(data->mode))
            data->addPending();
        else
            finishEdge();
    }
}

void UserPolyPath::finishEdge() {
    const int n = getNodeCount();
    if (n == 0)
        return;
    switch (data->mode) {
    case 1:
    case 2:
        if (n >= 3) {
            const PolyPoint a = vertexAt(n - 3);
            const PolyPoint b = vertexAt(n - 2);
            const CadPoint e = plain(vertexAt(n - 1));
            // Mode 1 leaves b in the direction in which the edge from a arrives: after (0, 0) and
            // (2, 0), a click at (4, 2) gives a quarter circle around (2, 2). Mode 2 starts at a
            // and heads for the tangent click b. The nodes are copied above because the removals
            // below take them off the path.
            const double angle = data->mode == 1 ? PolyEdge(a, b).getTangentAngle(b) : a.angleTo(b);
            const CadPoint start = plain(data->mode == 1 ? b : a);
            removeLastNode();
            removePending();
            // Without an arc, as for an end on the tangent line itself, nothing is appended and
            // the end click is dropped.
            if (auto arc = tangentArc(start, angle, e))
                appendArcEnd(*arc, e.getZ());
        }
        break;
    case 3:
    case 4: {
        // The end click supplies only the height, read before its node goes; the rest comes from
        // the arc in data.
        const double z = vertexAt(n - 1).getZ();
        removeLastNode();
        removePending();
        appendArcEnd(data->arc, z);
        break;
    }
    default:
        break;
    }
    data->reset();
    updateFeedback();
}

void UserPolyPath::updateFeedback() {
    if (!showFeedback)
        return;
    Project* project = Host::instance().getProject();
    Drawing* drawing = project ? project->getCurrentDrawing() : nullptr;
    if (!drawing)
        return;
    bool create = false;
    if (!feedbackElement) {
        auto line = std::make_unique<PolyLine>();
        line->loadDefaultRecord();
        line->setLayer(Layer(Host::instance().getResourceString(32700, 19)));
        if (auto* plan = dynamic_cast<Plan*>(drawing))
            if (Storey* storey = plan->getCurrentStorey())
                line->setStorey(*storey, false);
        feedbackElement = std::move(line);
        create = true;
    }
    CadPolygon copy(*this);
    copy.setClosed(false);
    // The cast holds because feedbackElement is filled only above, with a PolyLine.
    static_cast<PolyLine*>(feedbackElement.get())->setPolygonCopy(copy);
    drawing->storeElement(*feedbackElement, create);
    drawing->sendRedraw();
}

void UserPolyPath::deleteFeedback() {
    if (!feedbackElement)
        return;
    if (feedbackElement->isValid()) {
        Project* project = Host::instance().getProject();
        if (Drawing* drawing = project ? project->getCurrentDrawing() : nullptr) {
            drawing->deleteElement(feedbackElement->getLink());
            drawing->sendRedraw();
        }
    }
    // Released even when the drawing no longer has it, so that the next update creates a new
    // element.
    feedbackElement.reset();
}

} // namespace kestrova
