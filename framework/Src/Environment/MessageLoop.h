#pragma once
// Work done later from the host's user-interface message loop, on the same thread: a Runnable handed
// to the MessageLoopExecutor runs once when the loop reaches it. The host owns it from then on and
// deletes it after it ran, or unrun when the add-on is freed first.
#include <memory>

namespace kestrova {

class Runnable {
public:
    virtual ~Runnable() = default;
    virtual void run() = 0;
};

class MessageLoopExecutor {
public:
    // False when the host has no message loop or refused the task (which is then deleted). An exception
    // that the runnable throws while it runs is reported by the add-on.
    bool execute(std::unique_ptr<Runnable> runnable, const char* description);
};

} // namespace kestrova
