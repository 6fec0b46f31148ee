#pragma once
// ProgressWindow: the host's single process window, opened with a title and a phase count. The host
// shows one at a time: while one is open, a further create gives a passive object that does nothing.
// The last holder's release closes the window.
#include <memory>

#include "Src/Environment/String.h"

namespace kestrova {

class ProgressMonitor {
public:
    virtual ~ProgressMonitor() = default;
    virtual void step() {}
};

class ProgressWindow : public ProgressMonitor {
public:
    static std::shared_ptr<ProgressWindow> create(const String& title, int phaseCount);
    ~ProgressWindow() override; // the owner closes the window
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void step() override { increment(1); }
    virtual void setValue(int value);
    virtual void increment(int amount);
    virtual bool ownsWindow() const { return owner; }
    // True once the user cancelled (the host answers its cancel code); false for a passive object.
    virtual bool isCancelled() const;
    virtual void setPhase(const String& name, int maximum);
    virtual void skipPhases(int count);

    // Whether a window opened by a ProgressWindow is open (process-wide; the reset hook clears it).
    static bool isWindowOpen() { return windowOpen; }
    static void resetWindowFlag() { windowOpen = false; }

private:
    ProgressWindow() = default;
    bool owner = false;
    static bool windowOpen;
};

} // namespace kestrova
