// The interactive input requests ('IPOI', 'ILIN', 'IARC', 'IPOL', 'INCA') and the rubber lines
// ('DRLI'), played from the input script.
#include "standin/InputArea.h"

#include <charconv>
#include <cstring>
#include <functional>

#include "standin/ElementDatabaseAreas.h"
#include "standin/EnvironmentAreas.h"
#include "standin/Host.h"
#include "standin/Memory.h"

namespace standin {

using hostapi::Result;
namespace err = hostapi::err;

// The steps a test puts in the script are built by these functions. Each sets its kind and the
// fields play reads for that kind, and leaves the others at their defaults.
InputStep InputStep::move(double x, double y, double z) {
    InputStep s;
    s.kind = Kind::Move;
    s.at = {x, y, z};
    return s;
}
InputStep InputStep::click(double x, double y, double z) {
    InputStep s = move(x, y, z);
    s.kind = Kind::Click;
    return s;
}
// Names the element the click hits. The point and line requests copy it into their neighbour;
// after a plain click they report a default one.
InputStep InputStep::clickOn(double x, double y, const hostapi::Guid& element, std::int32_t part) {
    InputStep s = click(x, y);
    hostapi::Neighbour n;
    n.guid = element;
    n.part = part;
    s.on = n;
    return s;
}
// Only the arc request treats this differently from a click; the other requests take it as an
// ordinary one.
InputStep InputStep::swapClick(double x, double y, double z) {
    InputStep s = move(x, y, z);
    s.kind = Kind::SwapClick;
    return s;
}
InputStep InputStep::cancel() {
    InputStep s;
    s.kind = Kind::Cancel;
    return s;
}
// One step is one change of state, so pressing and releasing a key takes two steps.
InputStep InputStep::keyStep(int virtualKey, bool down) {
    InputStep s;
    s.kind = Kind::Key;
    s.key = virtualKey;
    s.down = down;
    return s;
}
InputStep InputStep::palette(std::int16_t item) {
    InputStep s;
    s.kind = Kind::Palette;
    s.item = item;
    return s;
}
InputStep InputStep::paletteType(std::int16_t item, const std::string& text) {
    InputStep s;
    s.kind = Kind::PaletteType;
    s.item = item;
    s.text = text;
    return s;
}
InputStep InputStep::finish() {
    InputStep s;
    s.kind = Kind::Finish;
    return s;
}

// Also restarts the numbering of feedback calls, so the first call after a reset is number 1
// again.
void InputArea::reset() {
    steps_.clear();
    requests_.clear();
    lines_.clear();
    pending_ = false;
    cancelRequested_ = false;
    feedbackCalls_ = 0;
    inFeedback_ = 0;
}

namespace {

// Gives the shortest text that reads back as the same double, whatever the locale: 2.5 becomes
// "2.5", 1.0 becomes "1" and 100000 becomes "1e+05". Log texts compared by tests have to expect
// these forms.
std::string number(double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string pointText(const hostapi::Coord3D& p) {
    return "(" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + ")";
}

// The length is bounded by the array, so a prompt that fills the whole field needs no terminating
// zero.
std::string promptOf(const char (&prompt)[hostapi::PromptBytes]) {
    return std::string(prompt, strnlen(prompt, sizeof prompt));
}

constexpr int kBackspace = 8;

} // namespace

void Host::installInputRequests() {
    using Kind = InputStep::Kind;

    // Plays the script for one request until a click answers it (true), or it is cancelled or the
    // script runs out (false). The feedback callback sees every move; onClick takes the answer, onKey
    // sees the key steps and onFinish the "finish" step (false: not taken, the request is cancelled).
    struct Play {
        // May be null; each point of the script is then used unchanged.
        hostapi::InputFeedbackProc feedback = nullptr;
        std::function<bool(const InputStep&, const hostapi::Coord3D&)> onClick; // false: go on playing
        std::function<void(const InputStep&)> onKey;
        // onKey and onFinish may be left empty, as the point, line and arc requests do. Key steps
        // then only change the key state, and a finish step cancels.
        std::function<bool()> onFinish;
    };
    // Lets the callback see the cursor and move it. The returned point is where the callback left
    // it, so a click at (3, 4, 0) that the callback snaps to (5, 5, 0) is answered as (5, 5, 0).
    auto feedbackAt = [this](LoadedAddon* caller, hostapi::InputFeedbackProc proc,
                             const hostapi::Coord3D& at) -> hostapi::Coord3D {
        if (!proc)
            return at;
        hostapi::InputCursor cursor{at.x, at.y, at.z, 1};
        const int outer = input_.inFeedback_;
        // Holds the number of the running feedback call, so that rubber lines drawn inside it can
        // be tied to it. The previous value comes back afterwards; outside any feedback that is 0.
        input_.inFeedback_ = ++input_.feedbackCalls_;
        auto body = [&] { return proc(&cursor); };
        if (caller)
            callback(*caller, "input feedback", pointText(at), body);
        else
            body();
        input_.inFeedback_ = outer;
        return {cursor.x, cursor.y, cursor.z};
    };
    auto play = [this, feedbackAt](Request& r, const Play& p) -> Result {
        // Clears a cancel left from an earlier request, which would otherwise end this one before
        // its first step.
        input_.cancelRequested_ = false;
        while (true) {
            // Catches a cancel asked for during the previous step, by a callback for example. It
            // comes before the next step is taken, so the remaining steps stay in the script for
            // the next request.
            if (input_.cancelRequested_)
                return hostapi::inputerr::Cancelled;
            if (input_.steps_.empty()) {
                logEntry("input", "script", r.caller, "input script ended, input cancelled",
                         hostapi::inputerr::Cancelled);
                return hostapi::inputerr::Cancelled;
            }
            const InputStep step = input_.steps_.front();
            // The step is copied and removed before it is acted on, so it is used up whatever its
            // callbacks do.
            input_.steps_.pop_front();
            switch (step.kind) {
            case Kind::Move:
                feedbackAt(r.caller, p.feedback, step.at);
                break;
            case Kind::Click:
            case Kind::SwapClick: {
                const hostapi::Coord3D answer = feedbackAt(r.caller, p.feedback, step.at);
                // The feedback of this very click may have cancelled the input. Without this test
                // the click would still be accepted as the answer.
                if (input_.cancelRequested_)
                    return hostapi::inputerr::Cancelled;
                if (p.onClick(step, answer))
                    return err::NoError;
                break;
            }
            case Kind::Cancel:
                return hostapi::inputerr::Cancelled;
            case Kind::Key:
                // The key state is changed before onKey runs and outlasts the request, until
                // another step or call changes it.
                environmentAreas().system.setKeyDown(step.key, step.down);
                if (p.onKey)
                    p.onKey(step);
                break;
            case Kind::Palette: {
                DialogManager& dialogs = elementAreas().dialogs;
                const std::int16_t front = dialogs.getActiveWindow();
                // With no palette in front the step is logged as an error and skipped; the input
                // itself goes on with the next step.
                if (front == 0)
                    logEntry("input", "script", r.caller,
                             "palette click " + std::to_string(step.item) + " [no palette]", err::General);
                else
                    dialogs.userClick(front, step.item);
                break;
            }
            case Kind::PaletteType: {
                DialogManager& dialogs = elementAreas().dialogs;
                const std::int16_t front = dialogs.getActiveWindow();
                if (front == 0) {
                    logEntry("input", "script", r.caller, "palette type " + std::to_string(step.item) + " [no palette]",
                             err::General);
                } else {
                    DialogAction type(DialogAction::Kind::Type, step.item);
                    type.text = step.text;
                    dialogs.play(front, type);
                }
                break;
            }
            case Kind::Finish:
                if (p.onFinish && p.onFinish())
                    return err::NoError;
                return hostapi::inputerr::Cancelled;
            }
        }
    };
    // The frame of every input request: logged in area "input" (and failable there), one at a time.
    auto run = [this](Request& r, InputRequest record, const std::function<Result()>& body) -> Result {
        // An injected failure and a refusal both return before the request is recorded, so
        // requests_ holds only requests that were really played.
        Call c(*this, r.caller, "input", fourCCText(r.code), "\"" + record.prompt + "\"");
        if (c.failed())
            return c.done(c.injected());
        // A request made from inside a callback of a running one is refused, because both would
        // take steps from the same script.
        if (input_.pending_)
            return c.done(err::Refused);
        input_.pending_ = true;
        // The record is stored before playing starts, so it is already visible during the
        // callbacks. Its answer is filled in afterwards through the index.
        const std::size_t index = input_.requests_.size();
        input_.requests_.push_back(record);
        Result answer = err::General;
        try {
            answer = body();
        } catch (...) {
            // Without this, an exception from a callback would leave pending_ set and every later
            // request would be refused.
            input_.pending_ = false;
            throw;
        }
        input_.pending_ = false;
        input_.requests_[index].answer = answer;
        return c.done(answer);
    };
    auto neighbourOf = [](const InputStep& step) { return step.on ? *step.on : hostapi::Neighbour{}; };

    // The handler outlives this function, so it captures run, play and neighbourOf by copy. The
    // inner lambdas may hold references, as run calls them before it returns.
    dispatcher_.add(hostapi::Family::Interface, hostapi::code::InputPoint, [=](Request& r) -> Result {
        auto* rec = static_cast<hostapi::PointInput*>(r.p1);
        if (!rec)
            return err::BadParameter;
        InputRequest record;
        record.code = r.code;
        record.prompt = promptOf(rec->prompt);
        record.cursorSetGiven = rec->cursorSetGiven;
        record.cursorSet = rec->cursorSet;
        record.withFeedback = r.p2 != nullptr;
        return run(r, record, [&] {
            Play p;
            p.feedback = reinterpret_cast<hostapi::InputFeedbackProc>(r.p2);
            // The first click ends the request. The result fields are written only here, so a
            // cancelled request leaves the caller's record as it was.
            p.onClick = [&](const InputStep& step, const hostapi::Coord3D& at) {
                rec->result = at;
                rec->neighbour = neighbourOf(step);
                return true;
            };
            return play(r, p);
        });
    });
    dispatcher_.add(hostapi::Family::Interface, hostapi::code::InputLine, [=](Request& r) -> Result {
        auto* rec = static_cast<hostapi::LineInput*>(r.p1);
        if (!rec)
            return err::BadParameter;
        InputRequest record;
        record.code = r.code;
        record.prompt = promptOf(rec->prompt);
        record.cursorSetGiven = rec->cursorSetGiven;
        record.cursorSet = rec->cursorSet;
        record.noHostFeedback = rec->noHostFeedback;
        record.withFeedback = r.p2 != nullptr;
        record.start = rec->start;
        return run(r, record, [&] {
            Play p;
            p.feedback = reinterpret_cast<hostapi::InputFeedbackProc>(r.p2);
            p.onClick = [&](const InputStep& step, const hostapi::Coord3D& at) {
                rec->end = at;
                rec->neighbour = neighbourOf(step);
                return true;
            };
            return play(r, p);
        });
    });
    dispatcher_.add(hostapi::Family::Interface, hostapi::code::InputArc, [=](Request& r) -> Result {
        auto* rec = static_cast<hostapi::ArcInput*>(r.p1);
        if (!rec)
            return err::BadParameter;
        InputRequest record;
        record.code = r.code;
        record.prompt = promptOf(rec->prompt);
        record.cursorSetGiven = rec->cursorSetGiven;
        record.cursorSet = rec->cursorSet;
        record.noHostFeedback = rec->noHostFeedback;
        record.withFeedback = r.p2 != nullptr;
        record.start = rec->start;
        record.centre = rec->centre;
        return run(r, record, [&] {
            Play p;
            p.feedback = reinterpret_cast<hostapi::InputFeedbackProc>(r.p2);
            p.onClick = [&](const InputStep& step, const hostapi::Coord3D& at) {
                // A swap click moves the start of the arc and leaves the end alone; a plain click
                // does the reverse. swapped tells the caller which of the two was written.
                rec->swapped = step.kind == Kind::SwapClick;
                (rec->swapped ? rec->start : rec->end) = at;
                return true;
            };
            return play(r, p);
        });
    });
    // Works in two modes. In a host run the points are gathered here and returned as handles;
    // otherwise the caller keeps its own list, told of changes through pointAdded and
    // lastPointRemoved, and gets no coordinates back.
    dispatcher_.add(hostapi::Family::Interface, hostapi::code::InputPolygon, [=, this](Request& r) -> Result {
        auto* rec = static_cast<hostapi::PolygonInput*>(r.p1);
        if (!rec)
            return err::BadParameter;
        const auto* callbacks = static_cast<const hostapi::PolygonCallbacks*>(r.p2);
        InputRequest record;
        record.code = r.code;
        record.prompt = promptOf(rec->prompt);
        record.cursorSetGiven = rec->cursorSetGiven;
        record.cursorSet = rec->cursorSet;
        record.noHostFeedback = rec->noHostFeedback;
        record.withFeedback = callbacks && callbacks->feedback;
        record.start = rec->start;
        record.polygonKind = rec->polygonKind;
        record.hostRun = rec->hostRun;
        return run(r, record, [&] {
            // The start point counts as the first corner, although no click of the script gave it.
            std::vector<hostapi::Coord3D> clicks{rec->start};
            Play p;
            // A host run does not call the feedback, though the request's record still notes that
            // one was given.
            if (!rec->hostRun && callbacks)
                p.feedback = callbacks->feedback;
            // The callback's result is not looked at here: an error from it does not end the
            // input. To stop, the callback has to send the cancel request.
            auto call = [&](const char* service, const std::string& args, const std::function<Result()>& body) {
                if (r.caller)
                    callback(*r.caller, service, args, body);
                else
                    body();
            };
            p.onClick = [&](const InputStep&, const hostapi::Coord3D& at) {
                if (rec->hostRun)
                    clicks.push_back(at);
                else if (callbacks && callbacks->pointAdded)
                    call("input point added", pointText(at), [&] { return callbacks->pointAdded(&at); });
                // A click never completes a polygon; only the finish step does. A cancel or the
                // end of the script gives it up.
                return false;
            };
            p.onKey = [&](const InputStep& step) {
                // Reacts to the press only, so a press and its release remove one point, not two.
                if (step.key != kBackspace || !step.down)
                    return;
                if (rec->hostRun) {
                    // The start point stays, however often backspace is pressed.
                    if (clicks.size() > 1)
                        clicks.pop_back();
                } else if (callbacks && callbacks->lastPointRemoved) {
                    call("input last point removed", "", [&] { return callbacks->lastPointRemoved(); });
                }
            };
            p.onFinish = [&] {
                if (!rec->hostRun)
                    return true;
                // Kind 0 repeats the first point at the end to close the outline. A start and two
                // clicks then give coordCount 4, in a handle with room for 5 coordinates because
                // of the unused first one.
                if (rec->polygonKind == 0)
                    clicks.push_back(clicks.front());
                // Index 0 of the coordinates is unused: the host's arrays count from 1.
                const std::int64_t bytes = std::int64_t((clicks.size() + 1) * sizeof(hostapi::Coord));
                char** coords = memory().allocateHandle(bytes);
                auto* c = reinterpret_cast<hostapi::Coord*>(*coords);
                c[0] = {};
                for (std::size_t i = 0; i < clicks.size(); ++i)
                    c[i + 1] = {clicks[i].x, clicks[i].y};
                rec->coords = reinterpret_cast<hostapi::Coord**>(coords);
                // There are no arcs in a scripted polygon, but the caller still receives a handle,
                // of zero bytes. Both handles pass to the caller through rec and are not freed
                // here.
                rec->arcs = reinterpret_cast<hostapi::PolygonArc**>(memory().allocateHandle(0));
                rec->coordCount = std::int32_t(clicks.size());
                rec->arcCount = 0;
                return true;
            };
            return play(r, p);
        });
    });
    // Only raises a flag; the playing loop sees it once the current callback returns and then
    // answers Cancelled. With no input running there is nothing to cancel, and the answer is
    // err::General.
    dispatcher_.add(hostapi::Family::Interface, hostapi::code::CancelInput, [this](Request& r) -> Result {
        Call c(*this, r.caller, "input", "INCA");
        if (c.failed())
            return c.done(c.injected());
        if (!input_.pending_)
            return c.done(err::General);
        input_.cancelRequested_ = true;
        return c.done(err::NoError);
    });
    dispatcher_.add(hostapi::Family::Interface, hostapi::code::DrawRubberLine, [this](Request& r) -> Result {
        const auto* line = static_cast<const hostapi::RubberLineRecord*>(r.p1);
        if (!line)
            return err::BadParameter;
        Call c(*this, r.caller, "input", "DRLI",
               pointText(line->start) + " " + pointText(line->end) + " kind " + std::to_string(line->kind));
        if (c.failed())
            return c.done(c.injected());
        // Stores a copy of the line with the number of the feedback call that drew it, or 0 when
        // it was drawn outside one. No input needs to be running.
        input_.lines_.push_back({*line, input_.inFeedback_});
        return c.done(err::NoError);
    });
}

} // namespace standin
