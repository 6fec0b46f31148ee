#include "interface/Alert.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/HostRequests.h"

namespace kestrova {

String Alert::titleOr(const String& title, int item) {
    return title.isEmpty() ? Host::instance().getResourceString(32700, item) : title;
}

std::int16_t Alert::ask(std::int16_t kind, const String& title, const String& large, const String& small,
                        const String& b1, const String& b2, const String& b3) {
    auto* alerts = host::alerts();
    if (!alerts)
        return 1;
    return alerts->alert(kind, title.getText(), large.getText(), small.getText(), b1.getText(), b2.getText(),
                         b3.getText());
}

std::int16_t Alert::show(const String& message) {
    return ask(kind, title, message, String(), String("OK"), String(), String());
}

std::int16_t ConfirmAlert::ask(const String& message, const String& firstButton, const String& secondButton) {
    Host& h = Host::instance();
    return Alert::ask(kind, title, message, String(),
                      firstButton.isEmpty() ? h.getResourceString(32700, 5) : firstButton,
                      secondButton.isEmpty() ? h.getResourceString(32700, 6) : secondButton, String());
}

std::int16_t CustomAlert::ask(const String& message, const String& detail) {
    return Alert::ask(kind, title, message, detail,
                      first.isEmpty() ? Host::instance().getResourceString(32700, 5) : first, second, third);
}

void showInternalErrorAlert() {
    ErrorAlert().show(Host::instance().getResourceString(32527, 3));
}

} // namespace kestrova
