/*
 * Answers file and location dialogs from a queue of scripted answers, so no window is needed. Both
 * kinds of dialog record their request and take from the same queue, so answers must be scripted
 * in the order the dialogs will be opened.
 */
#include "standin/FileDialogs.h"

#include "standin/EnvironmentAreas.h"

namespace standin {

bool FileDialogs::invoke(const hostapi::FileDialogRequest& request, hostapi::FileDialogAnswer& answer) {
    requests_.push_back(request);
    // With an empty script the answer keeps its defaults, which are logged as a cancel.
    answer = {};
    if (!script_.empty()) {
        answer = script_.front();
        script_.pop_front();
    }
    logEnvironmentCall("dialogs", request.type == hostapi::filedialog::Save ? "saveDialog" : "openDialog",
                       request.title + (answer.confirmed ? " -> " + answer.path : " cancelled"),
                       answer.confirmed ? 0 : hostapi::err::Cancelled);
    return answer.confirmed;
}

hostapi::Result FileDialogs::chooseLocation(hostapi::LocationChoice& choice) {
    // Cleared first, so a cancelled dialog leaves location as the caller passed it and chosen
    // false.
    choice.chosen = false;
    hostapi::FileDialogRequest request;
    request.type = hostapi::filedialog::Open;
    request.title = "SLPD";
    request.folder = choice.location;
    requests_.push_back(request);
    if (!script_.empty()) {
        const hostapi::FileDialogAnswer answer = script_.front();
        script_.pop_front();
        if (answer.confirmed) {
            choice.location = answer.path;
            choice.chosen = true;
        }
    }
    return 0;
}

void FileDialogs::install(Dispatcher& dispatcher) {
    dispatcher.add(hostapi::Family::Interface, hostapi::code::ChooseLocation, [this](Request& r) {
        auto* choice = static_cast<hostapi::LocationChoice*>(r.p1);
        if (!choice)
            return hostapi::err::General;
        const hostapi::Result answer = chooseLocation(*choice);
        // The choice is added to the request's arguments, which the host appends to its log entry.
        r.args += choice->chosen ? choice->location : "cancelled";
        return answer;
    });
}

} // namespace standin
