// The command subscribers of the profile commands and Upgrade Object: each runs its transaction in the
// current drawing and counts the command as handled whatever happened.
#include "tools/CommandTools.h"

#include "timber/ProfileCommands.h"
#include "timber/ProfileUpgrade.h"

#include "Src/Environment/Host.h"
#include "model/Project.h"

namespace halvenk {

namespace {

template <class T> void runIn(Drawing* drawing) {
    T transaction(drawing);
    Host::instance().runTransaction(transaction);
}

} // namespace

bool NewProfile::handleEvent(Event&) {
    runIn<CreateProfileTransaction>(Host::instance().getCurrentDrawing());
    return true;
}

bool ChangeProfile::handleEvent(Event&) {
    runIn<ChangeProfileTransaction>(Host::instance().getCurrentDrawing());
    return true;
}

bool ExtractProfile::handleEvent(Event&) {
    runIn<ExtractProfileTransaction>(Host::instance().getCurrentDrawing());
    return true;
}

bool UpgradeProfile::handleEvent(Event&) {
    Host& host = Host::instance();
    Drawing* drawing = host.getCurrentDrawing();
    if (!drawing)
        return true;
    ObjectUpgradeTransaction upgrade(drawing, nullptr);
    host.runTransaction(upgrade);
    if (Project* project = host.getProject())
        project->activateDatabase(drawing);
    return true;
}

} // namespace halvenk
