/*
 * Turns two older ways of keeping schedule notes into note records of a preset database.
 * convertLegacyNoteRecords works on the database alone: it takes a snapshot of the notes, writes a
 * record for each non-empty (category, text) pair, gathers them in a set where there were several
 * pairs, and removes the source record. migrateScheduleNotes instead walks the project's drawings
 * and hands each matching element to JoineryNotes, which is bound to the same database. Both
 * resolve their argument through findPresetDatabase before anything else.
 */
#include "data/NoteConversion.h"

#include "data/JoineryNotes.h"
#include "data/ScheduleNotes.h"
#include "data/ScheduleObject.h"

#include "Src/Environment/Host.h"
#include "elements/Object.h"
#include "elements/Ruzevuv.h"
#include "interface/ProgressWindow.h"
#include "libraryparts/ComponentLink.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"
#include "model/Project.h"
#include "model/Views.h"
#include "presets/PresetDatabase.h"

#include <memory>
#include <utility>
#include <vector>

namespace joinery {

using namespace kestrova;

void convertLegacyNoteRecords(PresetDatabase* given, const std::unordered_set<Guid, GuidHash>* kept) {
    PresetDatabase* database = findPresetDatabase(given);
    if (!database)
        return;
    // Records inserted meanwhile are not visited.
    std::vector<std::pair<Guid, std::shared_ptr<ScheduleNote>>> snapshot;
    // The conversion below inserts and removes records, so it must not run while the database
    // itself is being iterated. The shared pointers also keep a source note usable until its turn
    // is over.
    for (const auto& [key, record] : *database)
        if (auto note = std::dynamic_pointer_cast<ScheduleNote>(record))
            snapshot.emplace_back(key, std::move(note));
    for (const auto& [key, legacy] : snapshot) {
        ScheduleNote::LegacyPairs pairs;
        if (!legacy->getLegacyNotes(pairs)) {
            if (!kept || !kept->count(key))
                database->removeRecord(key);
            continue;
        }
        Guid setKey;
        // insertRecord is given no type, so selectType has to succeed just before it. The pairs
        // are counted before empty ones are skipped: two pairs of which one is empty still make a
        // set, holding one note. With fewer than two, setKey stays null.
        if (pairs.size() >= 2 && PresetDatabase::selectType(String(ScheduleNoteSet::kTypeName), true))
            setKey = database->insertRecord(Guid(), legacy->getRecordName(), Guid());
        ScheduleNoteList converted(database);
        for (const auto& [category, text] : pairs) {
            if (category.isEmpty() && text.isEmpty())
                continue;
            Guid noteKey = findOrCreateNote(database, category, text, false);
            // A null key means the pair has no note yet, so a record named after the text is
            // inserted for it.
            if (noteKey.isNull() && PresetDatabase::selectType(String(ScheduleNote::kTypeName), true))
                noteKey = database->insertRecord(Guid(), text, Guid());
            auto* note = dynamic_cast<ScheduleNote*>(database->findRecord(noteKey, false).get());
            if (!note)
                continue;
            note->setCategory(findOrCreateCategory(database, category, true));
            note->setName(text);
            note->setSourceTexts(category, text);
            note->clearLegacyNotes();
            converted.push_back(noteKey);
        }
        if (auto* set = dynamic_cast<ScheduleNoteSet*>(database->findRecord(setKey, false).get()))
            set->setNotes(converted);
        database->removeRecord(key);
    }
}

namespace {

// JoineryNotes lives for this one call; what outlasts it is what readFromElement put into the
// database.
void readNotes(PresetDatabase* database, Element& element) {
    JoineryNotes notes(database);
    notes.readFromElement(element);
}

} // namespace

void migrateScheduleNotes(PresetDatabase* given) {
    Host& host = Host::instance();
    Project* project = host.getProject();
    PresetDatabase* database = findPresetDatabase(given);
    if (!project || !database)
        return;
    Drawing* previous = project->getCurrentDrawing();
    const std::shared_ptr<ProgressWindow> progress = ProgressWindow::create(host.getResourceString(32520, 7), 2);
    if (Plan* plan = project->getPlan()) {
        ElementLinkList openings;
        plan->collect(Drawing::Filter(element_id(5), false, false, false), openings);
        plan->collect(Drawing::Filter(element_id(4), false, false, false), openings);
        progress->setPhase(host.getResourceString(32521, 27), int(openings.size()));
        for (ElementLink* link : openings) {
            // Stepped before the null check, so that the steps add up to the size given to
            // setPhase.
            progress->step();
            if (!link)
                continue;
            std::unique_ptr<Element> element(plan->getElement(*link));
            if (dynamic_cast<Ruzevuv*>(element.get()))
                readNotes(database, *element);
        }
    } else {
        // Without a plan the phase is still announced, with no steps, so the window goes through
        // both phases it was created for.
        progress->setPhase(host.getResourceString(32521, 27), 0);
    }
    const int worksheets = project->getWorksheetCount();
    progress->setPhase(host.getResourceString(32521, 28), worksheets);
    const FamilyGuid scheduleFamily{String(kScheduleFamily)};
    for (int w = 0; w < worksheets; ++w) {
        // One step per worksheet, however many schedule objects lie on it.
        progress->step();
        Worksheet* sheet = project->getWorksheetAt(w);
        if (!sheet)
            continue;
        ElementLinkList objects;
        sheet->collect(Drawing::Filter(element_id(6), false, false, false), objects);
        for (ElementLink* link : objects) {
            if (!link)
                continue;
            std::unique_ptr<Element> element(sheet->getElement(*link));
            auto* object = dynamic_cast<Object*>(element.get());
            if (object && object->getFamilyGuid().isSubtypeOf(scheduleFamily))
                readNotes(database, *object);
        }
    }
    // Returns the user to the drawing that was current when the migration began.
    if (previous)
        project->activateDrawing(previous);
}

} // namespace joinery
