#pragma once
// The stand-in's interactive input: the point, line, arc and polygon requests play the user's moves
// and clicks from a script that a test or the runner queues, calling the add-on's feedback back on
// every step; the rubber lines the add-on draws meanwhile are recorded (host/README.md,
// "Interactive input").
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/Input.h"

namespace standin {

// One step of the user's input.
struct InputStep {
    enum class Kind {
        Move,        // the cursor moves to at
        Click,       // a move to at, then at (as the feedback left it) is the answer; on: the element hit
        SwapClick,   // a click that swaps an arc's ends
        Cancel,      // the user cancels the request
        Key,         // a key pressed or released (virtual key code)
        Palette,     // a click on an item of the front palette
        PaletteType, // text typed into an item of the front palette
        Finish,      // ends a polygon
    };
    Kind kind = Kind::Move;
    hostapi::Coord3D at;
    std::optional<hostapi::Neighbour> on;
    int key = 0;
    bool down = false;
    std::int16_t item = 0;
    std::string text; // PaletteType

    static InputStep move(double x, double y, double z = 0.0);
    static InputStep click(double x, double y, double z = 0.0);
    static InputStep clickOn(double x, double y, const hostapi::Guid& element, std::int32_t part = 1);
    static InputStep swapClick(double x, double y, double z = 0.0);
    static InputStep cancel();
    static InputStep keyStep(int virtualKey, bool down);
    static InputStep palette(std::int16_t item);
    static InputStep paletteType(std::int16_t item, const std::string& text);
    static InputStep finish();
};

// One input request as the host received it.
struct InputRequest {
    std::uint32_t code = 0;
    std::string prompt;
    bool cursorSetGiven = false;
    hostapi::CursorSet cursorSet;
    bool noHostFeedback = false;
    bool withFeedback = false; // a feedback callback was given
    hostapi::Coord3D start;    // the start ('ILIN', 'IARC', 'IPOL')
    hostapi::Coord3D centre;   // 'IARC'
    std::int32_t polygonKind = 0;
    bool hostRun = false;
    hostapi::Result answer = 0;
};

// One rubber line and the feedback call it was drawn in (from 1; 0 outside any).
struct RubberLineEntry {
    hostapi::RubberLineRecord line;
    int feedbackCall = 0;
};

class InputArea {
public:
    void queue(const InputStep& step) { steps_.push_back(step); }
    void queue(const std::vector<InputStep>& steps) { steps_.insert(steps_.end(), steps.begin(), steps.end()); }
    std::size_t queuedSteps() const { return steps_.size(); }
    bool pending() const { return pending_; }
    const std::vector<InputRequest>& inputRequests() const { return requests_; }
    const std::vector<RubberLineEntry>& rubberLines() const { return lines_; }
    int feedbackCalls() const { return feedbackCalls_; }
    void reset();

private:
    friend class Host;
    std::deque<InputStep> steps_;
    std::vector<InputRequest> requests_;
    std::vector<RubberLineEntry> lines_;
    bool pending_ = false;
    bool cancelRequested_ = false;
    int feedbackCalls_ = 0;
    int inFeedback_ = 0; // the feedback call running now, 0 none
};

} // namespace standin
