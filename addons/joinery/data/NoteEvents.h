#pragma once
// The payload events of the notes commands: an event that names the preset database it works on, and
// the request to pick notes ('TMBE', 'SBTE'), whose sender receives the pick as a reply.
#include "data/JoineryEvents.h"

#include "Src/Environment/Event.h"

namespace kestrova {
class PresetDatabase;
}

namespace joinery {

class PresetDatabaseEvent : public kestrova::Event {
public:
    // A null database stands for the project's.
    PresetDatabaseEvent(const kestrova::EventType& type, kestrova::PresetDatabase* database,
                        kestrova::Receiver* receiver = nullptr)
        : Event(type, receiver), database(database) {}

    kestrova::PresetDatabase* database; // not owned
};

// Asks for notes and sets of the database; the reply is a ScheduleNoteList message, none when cancelled.
class SelectNotesEvent : public PresetDatabaseEvent {
public:
    explicit SelectNotesEvent(kestrova::PresetDatabase* database, kestrova::Receiver* receiver = nullptr)
        : PresetDatabaseEvent(kestrova::EventType(kCategory, kind::SelectNotes), database, receiver) {}
};

} // namespace joinery
