#pragma once
// The stand-in's standard file dialogs: each invocation takes the next scripted answer (a file and a
// filter, or cancel) and is recorded; without a scripted answer the user cancels.
#include <deque>
#include <vector>

#include "hostapi/FileDialogs.h"
#include "standin/Dispatcher.h"

namespace standin {

class FileDialogs : public hostapi::FileDialogServices {
public:
    bool invoke(const hostapi::FileDialogRequest& request, hostapi::FileDialogAnswer& answer) override;

    // 'SLPD': the location dialog takes its answer from the same script (the filter is ignored).
    hostapi::Result chooseLocation(hostapi::LocationChoice& choice);
    void install(Dispatcher& dispatcher);

    void scriptChoice(const std::string& path, int filter) { script_.push_back({true, path, filter}); }
    void scriptCancel() { script_.push_back({}); }
    const std::vector<hostapi::FileDialogRequest>& requests() const { return requests_; }
    void reset() {
        script_.clear();
        requests_.clear();
    }

private:
    std::deque<hostapi::FileDialogAnswer> script_;
    std::vector<hostapi::FileDialogRequest> requests_;
};

} // namespace standin
