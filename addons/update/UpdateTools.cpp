/*
 * Carries out the update check and the tip of the day when their events arrive, whether from the
 * menu or from start-up. The check collects the installed versions, then the available ones,
 * compares the two maps, and ends in the installer, a web page or a message. The event kind
 * decides how much the user sees: a check by hand reports its result, while an automatic one first
 * tests whether it is due and speaks up only for a newer version. Both tools fetch the preference
 * package anew for each event and record the day in it.
 */
#include "UpdateTools.h"

#include "ConfirmDialog.h"
#include "SoftwareUpdatePrefs.h"
#include "UpdateEvents.h"
#include "Versions.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/System.h"
#include "interface/Alert.h"

#include <memory>

namespace update {

using namespace kestrova;

namespace {

constexpr std::int16_t kTitles = 32520, kMessages = 32522, kErrors = 32524, kAddresses = 32530;
constexpr double kTolerance = 1e-5;
const char kInstallerFolder[] = "Kestrova";
const char kInstallerName[] = "Kestrova Installer";

String text(std::int16_t list, std::int32_t item) {
    return Host::instance().getResourceString(list, item);
}

// The installed versions: the version texts under the folder of the add-on's own file.
bool collectInstalled(VersionMap& installed) {
    Addon* addon = Host::instance().addon;
    // Each step tolerates a null from the one before: without an add-on or a valid file the folder
    // is null, and the source then reports that it cannot be read.
    const std::unique_ptr<DataFile> own(addon ? addon->getOwnFile() : nullptr);
    const std::unique_ptr<Directory> folder(own && own->isValid() ? own->getDirectory() : nullptr);
    // The source keeps only the raw pointer, so folder must stay alive until collectVersions
    // returns.
    InstalledVersions source(folder.get());
    return collectVersions(source, installed);
}

// Starts the installer with the add-on's own file, or opens the account page without an installer.
void startUpdate() {
    const String installer = findInstallerCommand();
    if (installer.isEmpty()) {
        System::shellOpen(text(kAddresses, 1));
        return;
    }
    Addon* addon = Host::instance().addon;
    const std::unique_ptr<DataFile> own(addon ? addon->getOwnFile() : nullptr);
    if (!own || !own->isValid())
        return;
    // The installer command comes already quoted, and the location is quoted here, so that a path
    // with spaces stays one argument.
    System::shellOpen(installer, String("\"") + own->getLocation() + "\"");
}

} // namespace

void CheckForUpdatesTool::getEventTypes(EventTypeList& types) {
    types.emplace_back(kCategory, kind::CheckForUpdates);
    types.emplace_back(kCategory, kind::AutoCheckForUpdates);
}

bool CheckForUpdatesTool::handleEvent(Event& event) {
    SoftwareUpdatePrefs* prefs = findSoftwareUpdatePrefs();
    if (!prefs)
        return true;
    const bool automatic = event.type.kind == kind::AutoCheckForUpdates;
    const DateTime now = today();
    if (automatic) {
        if (!prefs->isAutoCheck)
            return true;
        // With a frequency of 7, a distance of 6 days leaves 1 and the check is skipped; at 7 days
        // it leaves 0 and the check goes on. The tolerance keeps a tiny rounding remainder from
        // delaying it.
        if (double(prefs->frequency) - DateTime::daysBetween(now, prefs->lastCheckDate) > kTolerance)
            return true;
    }
    VersionMap installed;
    if (!collectInstalled(installed)) {
        if (!automatic)
            ErrorAlert().show(text(kErrors, 2));
        prefs->lastCheckDate = now;
        return false;
    }
    if (installed.empty())
        return false;
    VersionMap available;
    AvailableVersions source(versionsAddress(), fetchBound);
    if (collectVersions(source, available)) {
        if (hasNewerVersions(installed, available)) {
            // The question is asked only for an automatic check; by hand, the update starts at
            // once.
            const bool yes =
                !automatic || ConfirmDialog(text(kTitles, 1), text(kMessages, 4), text(kMessages, 5), 330).ask();
            if (yes)
                startUpdate();
        } else if (!automatic) {
            NotifyAlert(text(kTitles, 1)).show(text(kMessages, 1));
        }
    }
    // Stored whatever the fetch or the user's answer gave, so the next automatic check waits the
    // full number of days again.
    prefs->lastCheckDate = now;
    return false;
}

void TipOfTheDayTool::getEventTypes(EventTypeList& types) {
    types.emplace_back(kCategory, kind::TipOfTheDay);
    types.emplace_back(kCategory, kind::AutoTipOfTheDay);
}

bool TipOfTheDayTool::handleEvent(Event& event) {
    SoftwareUpdatePrefs* prefs = findSoftwareUpdatePrefs();
    if (!prefs)
        return false;
    const DateTime now = today();
    // The empty date lies in year 0, so the first automatic tip is always due. A tip opened by
    // hand also sets the date, which holds back the automatic one for the rest of that day.
    const bool show = event.type.kind != kind::AutoTipOfTheDay || (prefs->isTipOfTheDay && now > prefs->lastTipDate);
    if (show) {
        System::shellOpen(text(kAddresses, 2));
        prefs->lastTipDate = now;
    }
    return false;
}

String findInstallerCommand() {
    const std::unique_ptr<Directory> programs(System::getProgramsFolder());
    if (!programs || !programs->isValid())
        return String();
    Directory folder(*programs, String(kInstallerFolder), false);
    if (!folder.isValid())
        return String();
    DataFile installer(folder, String(kInstallerName), 1, false);
    // Opened only to prove that the file can be read, and closed again before its path is handed
    // out. An empty result makes startUpdate open the account page instead.
    if (!installer.isValid() || !installer.open(1))
        return String();
    installer.close();
    return String("\"") + installer.getLocation() + "\"";
}

} // namespace update
