#pragma once
// The undoable command: the host runs the callback as one named undo step and answers its result, or
// err::UndoableThrew when it threw. A run inside another joins the outer step.
#include "hostapi/Codes.h"

namespace hostapi {

using UndoableProc = Result (*)(void* context);

class UndoServices {
public:
    virtual ~UndoServices() = default;
    virtual Result runUndoable(const char* undoName, UndoableProc proc, void* context) = 0;
};

} // namespace hostapi
