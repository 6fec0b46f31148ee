#pragma once
// The update add-on's two working subscribers. CheckForUpdatesTool compares the installed versions of the
// family's add-ons with the newest available ones, by hand ('CUPE') or at start-up when due ('ACUE'), and
// starts the installer or opens the account page when something newer exists. TipOfTheDayTool opens the
// tip page, by hand ('TODE') always and at start-up ('ATDE') at most once a calendar day. Both keep their
// dates in the user's 'SWUP'.
#include "Src/Environment/String.h"
#include "Src/Environment/Subscriber.h"

#include <chrono>

namespace update {

class CheckForUpdatesTool : public kestrova::Subscriber {
public:
    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;

    // The time bound of the versions document's fetch.
    std::chrono::milliseconds fetchBound{5000};
};

class TipOfTheDayTool : public kestrova::Subscriber {
public:
    void getEventTypes(kestrova::EventTypeList& types) override;
    // False.
    bool handleEvent(kestrova::Event& event) override;
};

// The installer's path in double quotes when it is a regular file that opens for reading; else empty.
kestrova::String findInstallerCommand();

} // namespace update
