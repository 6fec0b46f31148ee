/*
 * Carries out the migration on request and lets a command insist on it first: migrateNotesFirst
 * publishes a request through the add-on, and handleEvent sets the project flag that lets later
 * calls through without a question.
 */
#include "tools/ExtractNotesTool.h"

#include "data/JoineryPrefs.h"
#include "data/NoteConversion.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "interface/Alert.h"

namespace joinery {

using namespace kestrova;

bool ExtractNotesTool::handleEvent(Event& event) {
    // A plain Event, such as migrateNotesFirst publishes, fails this cast and so passes a null
    // database.
    auto* extract = dynamic_cast<ExtractNotesEvent*>(&event);
    migrateScheduleNotes(extract ? extract->database : nullptr);
    if (ScheduleNotesPrefs* prefs = findProjectNotesPrefs())
        prefs->extracted = true;
    return true;
}

bool migrateNotesFirst(const ScheduleNotesPrefs& prefs, std::int16_t question) {
    if (prefs.extracted)
        return true;
    Host& host = Host::instance();
    if (ConfirmAlert(host.getResourceString(32520, 7))
            .ask(host.getResourceString(32522, question), host.getResourceString(32521, 26)) != 1)
        return false;
    Event extract(EventType(kCategory, kind::ExtractNotes));
    if (Addon* addon = host.addon)
        addon->publish(extract);
    return true;
}

} // namespace joinery
