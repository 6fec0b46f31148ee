/*
 * On project notifications with code 1, 2 or 4, looks for the project's file and, if there is
 * none, sets the extracted flag in the notes preferences.
 */
#include "tools/PreferencesManager.h"

#include "data/JoineryPrefs.h"

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostEvents.h"
#include "model/Project.h"

#include <memory>

namespace joinery {

using namespace kestrova;

bool PreferencesManager::handleProjectEvent(ProjectEvent& event) {
    const std::int32_t code = event.getCode();
    if (code != 1 && code != 2 && code != 4)
        return false;
    Project* project = Host::instance().getProject();
    if (!project)
        return false;
    // The pointer owns the file object and releases it on return.
    const std::unique_ptr<DataFile> file(project->getProjectFile());
    if (!file)
        if (ScheduleNotesPrefs* prefs = findProjectNotesPrefs())
            prefs->extracted = true;
    return false;
}

} // namespace joinery
