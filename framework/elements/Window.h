#pragma once
// Window: the host's window (type 4), a library part of kind 2 placed in a wall.
#include "elements/Ruzevuv.h"

namespace kestrova {

class Window : public WallOpening<4, 2> {
public:
    // A window of the host's window defaults (a zeroed record when there are none) and their part.
    Window();
    // A window of that part on the host's window defaults.
    explicit Window(const ComponentLink& part);
    // The creator's: the part from the record's part index, in the library of the link's project.
    Window(const hostapi::ElementRecord& record, const ElementLink& link);
    Window(const Window& other) = default;
    ~Window() override = default;

    Window* clone() const override { return new Window(*this); }
    // The creator registered for type 4: window records only.
    static Element* create(const hostapi::ElementRecord& record, const ElementLink& link);
};

} // namespace kestrova
