#pragma once
// The host's user-interface message loop: an add-on posts a task that the host runs later, once, on
// the same thread. The host owns a posted task: it calls run and then release, or release alone when
// it drops the task (its add-on is freed before the loop reached it).
#include "hostapi/Codes.h"

namespace hostapi {

class LoopTask {
public:
    virtual void run() = 0;
    virtual void release() = 0;

protected:
    ~LoopTask() = default;
};

class MessageLoopServices {
public:
    virtual ~MessageLoopServices() = default;
    // Queues the task; 0 when the host took it (otherwise the caller keeps it).
    virtual Result postTask(LoopTask* task, const char* description) = 0;
};

} // namespace hostapi
