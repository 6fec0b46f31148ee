/*
 * Defers a runnable by wrapping it in a heap-allocated task that is posted to the host's message
 * loop. The task owns the runnable, and deleting the task through release deletes both.
 */
#include "Src/Environment/MessageLoop.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"
#include "hostapi/MessageLoop.h"

namespace kestrova {

namespace {

// The host's task over one runnable.
class RunnableTask final : public hostapi::LoopTask {
public:
    explicit RunnableTask(std::unique_ptr<Runnable> runnable) : runnable_(std::move(runnable)) {}
    // No exception may leave run, because the caller is the host's loop. Without an add-on object
    // the exception is dropped.
    void run() override {
        try {
            runnable_->run();
        } catch (...) {
            if (Addon* addon = Host::instance().addon)
                addon->handleException();
        }
    }
    void release() override { delete this; }

private:
    ~RunnableTask() = default;
    std::unique_ptr<Runnable> runnable_;
};

} // namespace

bool MessageLoopExecutor::execute(std::unique_ptr<Runnable> runnable, const char* description) {
    hostapi::MessageLoopServices* loop = host::area(&hostapi::ServiceTable::messageLoop);
    if (!loop || !runnable)
        return false;
    auto* task = new RunnableTask(std::move(runnable));
    if (loop->postTask(task, description) != hostapi::err::NoError) {
        // A refused task is still owned here. Its private destructor makes release the way to
        // delete it.
        task->release();
        return false;
    }
    return true;
}

} // namespace kestrova
