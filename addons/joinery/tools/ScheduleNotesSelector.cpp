/*
 * Runs a dialog that fills one shared list, empty at the start, and hands that list to the reply
 * when the dialog closes with 1.
 */
#include "tools/ScheduleNotesSelector.h"

#include "data/NoteEvents.h"
#include "tools/NotesSelectionDialog.h"

#include <boost/make_shared.hpp>

namespace joinery {

bool ScheduleNotesSelector::handleEvent(kestrova::Event& event) {
    const auto* request = dynamic_cast<const SelectNotesEvent*>(&event);
    auto chosen = std::make_shared<ScheduleNoteList>();
    NotesSelectionDialog dialog(request ? request->database : nullptr, chosen);
    if (dialog.open() == 1)
        event.reply(boost::make_shared<ScheduleNoteList::Base::Message>(chosen));
    return true;
}

} // namespace joinery
