#pragma once
// NameRequest: asks the user for a new name in a small modal dialog (the framework's dialog 32600: OK,
// Cancel, a prompt and one edit field). An optional filter judges each proposed name; while it
// rejects, OK shows the reason in an error alert and the dialog stays open. Asks at most once.
#include "Src/Environment/String.h"
#include "interface/Dialog.h"

namespace kestrova {

class EditText;
class StaticText;

class NameRequest {
public:
    class Filter {
    public:
        virtual ~Filter() = default;
        // True when the name is acceptable; a rejecting filter may replace the message.
        virtual bool check(const String& name, String& message) {
            (void)name;
            (void)message;
            return true;
        }
    };

    NameRequest(Filter* filter, const String& title, const String& prompt, const String& initialText)
        : filter(filter), requestTitle(title), prompt(prompt), name(initialText) {}

    // The first call runs the dialog; every call gives the name (the initial text when cancelled).
    const String& getName();
    bool isCancelled() const { return cancelled; }

    Filter* filter;
    String requestTitle;
    String prompt;
    String name;
    bool asked = false;
    bool cancelled = false;
};

class RequestDialog : public Dialog {
public:
    static constexpr std::int16_t ResourceId = 32600;
    explicit RequestDialog(NameRequest& request) : Dialog(ResourceId, true, true, false), request(&request) {}
    ~RequestDialog() override = default;

    void onOpen() override;
    void onAccept(ActionEvent& event) override;
    const String& getEnteredName() const { return enteredName; }

private:
    NameRequest* request;
    String enteredName;
    StaticText* promptText = nullptr; // owned by the panel while open
    EditText* nameField = nullptr;
};

} // namespace kestrova
