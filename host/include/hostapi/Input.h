#pragma once
// Interactive input: the host asks the user for a point, a line, an arc or a polygon in a drawing
// window, modally, and calls the add-on back on every cursor move so that it can adjust the cursor
// and draw rubber lines. Requests of the interface family; the records are filled by the add-on and
// answered by the host.
#include <cstdint>

#include "hostapi/Codes.h"
#include "hostapi/Elements.h"
#include "hostapi/GeometryRecords.h"

namespace hostapi {

namespace code {
constexpr std::uint32_t InputPoint = fourCC("IPOI");     // p1 PointInput*, p2 InputFeedbackProc (or null)
constexpr std::uint32_t InputLine = fourCC("ILIN");      // p1 LineInput*, p2 InputFeedbackProc (or null)
constexpr std::uint32_t InputArc = fourCC("IARC");       // p1 ArcInput*, p2 InputFeedbackProc (or null)
constexpr std::uint32_t InputPolygon = fourCC("IPOL");   // p1 PolygonInput*, p2 PolygonCallbacks* (or null)
constexpr std::uint32_t CancelInput = fourCC("INCA");    // no arguments: ends the pending input as cancelled
constexpr std::uint32_t DrawRubberLine = fourCC("DRLI"); // p1 const RubberLineRecord*
} // namespace code

namespace inputerr {
constexpr Result Cancelled = Result(0x81060003u); // the user ended the input without an answer
} // namespace inputerr

constexpr std::size_t PromptBytes = 256; // UTF-8 with its terminating zero
constexpr int CursorSetSize = 14;

// The cursor form of each of the host's snap states, in the host's order of entries.
struct CursorSet {
    std::int32_t forms[CursorSetSize] = {};
};

// The cursor as the feedback callback receives it; the callback may move it (the host continues
// with the written-back position). takeCursor is 1 when the position comes from a cursor move.
struct InputCursor {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::int32_t takeCursor = 0;
};

using InputFeedbackProc = Result (*)(InputCursor* cursor);
using PointAddedProc = Result (*)(const Coord3D* point);
using LastPointRemovedProc = Result (*)();

struct PointInput {
    char prompt[PromptBytes] = {};
    bool cursorSetGiven = false;
    CursorSet cursorSet;
    Coord3D result;      // out
    Neighbour neighbour; // out: the element under the click (a null Guid when none)
};

struct LineInput {
    char prompt[PromptBytes] = {};
    bool cursorSetGiven = false;
    bool noHostFeedback = false; // the host draws no line of its own
    CursorSet cursorSet;
    Coord3D start;
    Coord3D end;         // out
    Neighbour neighbour; // out
};

struct ArcInput {
    char prompt[PromptBytes] = {};
    bool startGiven = false;
    bool swapped = false; // out: the user swapped the ends; the answer is in start
    bool cursorSetGiven = false;
    bool noHostFeedback = false;
    CursorSet cursorSet;
    Coord3D centre;
    Coord3D start; // in; out when swapped
    Coord3D end;   // out
};

struct PolygonInput {
    char prompt[PromptBytes] = {};
    bool cursorSetGiven = false;
    bool noHostFeedback = false;
    std::int32_t polygonKind = 0; // host-run only: 0 closed, 3 open
    CursorSet cursorSet;
    Coord3D start;
    bool hostRun = false; // the host collects the whole polygon and answers it below
    // Out (host-run): the clicked coordinates (index 1 first; a closed polygon repeats its first at the
    // end) and the arcs, both handles the caller frees.
    Coord** coords = nullptr;
    PolygonArc** arcs = nullptr;
    std::int32_t coordCount = 0;
    std::int32_t arcCount = 0;
};

// The callbacks of a polygon input that the add-on runs itself.
struct PolygonCallbacks {
    InputFeedbackProc feedback = nullptr;
    void* unused = nullptr;
    PointAddedProc pointAdded = nullptr;
    LastPointRemovedProc lastPointRemoved = nullptr;
};

// One rubber line: kind 2 thick, 0 thin.
struct RubberLineRecord {
    Coord3D start;
    Coord3D end;
    std::int32_t kind = 0;
};

} // namespace hostapi
