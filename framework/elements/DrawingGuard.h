#pragma once
// DrawingGuard: makes the drawing that was current when it was made current again however the scope
// leaves (an exception included); a failure to do so stays inside, as a destructor lets nothing out.
#include "Src/Environment/Host.h"

namespace kestrova {

class DrawingGuard {
public:
    DrawingGuard() : remembered_(Host::instance().getCurrentDrawing()) {}
    DrawingGuard(const DrawingGuard&) = delete;
    DrawingGuard& operator=(const DrawingGuard&) = delete;
    ~DrawingGuard() {
        try {
            if (remembered_)
                Host::instance().activateDrawing(remembered_);
        } catch (...) {
        }
    }

private:
    Drawing* remembered_;
};

} // namespace kestrova
