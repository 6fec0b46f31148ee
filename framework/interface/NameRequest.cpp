/*
 * Gets a name from a modal dialog and remembers the answer for later calls. The dialog fills its
 * fields from the request in onOpen, and onAccept lets the filter judge the text before keeping
 * it. Only a result of 1 from open brings that text back into the request.
 */
#include "interface/NameRequest.h"

#include <boost/make_shared.hpp>

#include "Src/Environment/Host.h"
#include "interface/Alert.h"
#include "interface/Controls.h"
#include "interface/ItemReceiver.h"

namespace kestrova {

const String& NameRequest::getName() {
    if (asked)
        return name;
    // Set before the dialog opens, so a call made meanwhile returns the present name instead of
    // opening a second dialog.
    asked = true;
    RequestDialog dialog(*this);
    if (dialog.open(true) == 1)
        name = dialog.getEnteredName();
    else
        cancelled = true;
    return name;
}

void RequestDialog::onOpen() {
    promptText = new StaticText(ControlLink(3, this), 0);
    nameField = new EditText(ControlLink(4, this));
    Host& host = Host::instance();
    const String title = request->requestTitle.isEmpty() ? host.getResourceString(32700, 8) : request->requestTitle;
    const String prompt = request->prompt.isEmpty() ? host.getResourceString(32700, 9) : request->prompt;
    setTitle(title);
    promptText->setItemText(prompt);
    nameField->setItemText(request->name);
}

void RequestDialog::onAccept(ActionEvent& event) {
    if (request->filter && nameField) {
        const String proposed = nameField->getItemText();
        // The filter receives the standard message and may replace it; if it empties it, the name
        // is rejected without an alert.
        String message = Host::instance().getResourceString(32700, 10);
        if (!request->filter->check(proposed, message)) {
            if (!message.isEmpty())
                ErrorAlert(String()).show(message);
            event.reply(boost::make_shared<ItemMessage>(0)); // the dialog stays open
            return;
        }
    }
    if (nameField)
        enteredName = nameField->getItemText();
}

} // namespace kestrova
