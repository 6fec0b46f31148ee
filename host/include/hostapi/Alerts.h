#pragma once
// The dialog manager's alert box.
#include <cstdint>

namespace hostapi {

namespace alertkind {
constexpr std::int16_t Error = -1;
constexpr std::int16_t Warning = -2;
constexpr std::int16_t Information = -3;
} // namespace alertkind

class AlertServices {
public:
    virtual ~AlertServices() = default;
    // Texts are UTF-8; an empty button text gives no button (the first always shows). Answers the
    // number of the pressed button, 1 to 3.
    virtual std::int16_t alert(std::int16_t kind, const char* title, const char* largeText, const char* smallText,
                               const char* button1, const char* button2, const char* button3) = 0;
};

} // namespace hostapi
