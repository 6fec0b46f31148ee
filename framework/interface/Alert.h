#pragma once
// The framework's message boxes over the host's alert box. An empty title becomes the framework's
// standard title of the kind (STRS 32700). Showing blocks until the user answers the button number.
#include <cstdint>

#include "Src/Environment/String.h"

namespace kestrova {

class Alert {
public:
    Alert(std::int16_t kind, const String& title) : kind(kind), title(title) {}
    virtual ~Alert() = default;
    // One button, "OK".
    virtual std::int16_t show(const String& message);

    std::int16_t kind; // -1 error, -2 warning, -3 information
    String title;

protected:
    static std::int16_t ask(std::int16_t kind, const String& title, const String& large, const String& small,
                            const String& b1, const String& b2, const String& b3);
    static String titleOr(const String& title, int item);
};

class NotifyAlert : public Alert {
public:
    explicit NotifyAlert(const String& title = String()) : Alert(-3, titleOr(title, 1)) {}
};

class WarnAlert : public Alert {
public:
    explicit WarnAlert(const String& title = String()) : Alert(-2, titleOr(title, 2)) {}
};

class ErrorAlert : public Alert {
public:
    explicit ErrorAlert(const String& title = String()) : Alert(-1, titleOr(title, 3)) {}
};

// The add-on's internal-error alert: an error alert with the add-on's message STRS 32527 item 3.
void showInternalErrorAlert();

class ConfirmAlert : public Alert {
public:
    explicit ConfirmAlert(const String& title = String()) : Alert(-2, titleOr(title, 4)) {}
    // Empty button texts become "OK" and "Cancel" (STRS 32700 items 5 and 6).
    virtual std::int16_t ask(const String& message, const String& first = String(), const String& second = String());
};

class CustomAlert : public Alert {
public:
    CustomAlert(const String& title, const String& first, const String& second, const String& third)
        : Alert(-2, title), first(first), second(second), third(third) {}
    // An empty first button text becomes "OK" (STRS 32700 item 5); empty second or third: no button.
    virtual std::int16_t ask(const String& message, const String& detail);

    String first, second, third;
};

} // namespace kestrova
