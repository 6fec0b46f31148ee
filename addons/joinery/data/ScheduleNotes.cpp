#include "data/ScheduleNotes.h"

#include "Src/Environment/Guid.h"
#include "Src/Environment/Host.h"
#include "presets/PresetDatabase.h"
#include "presets/PresetField.h"

namespace joinery {

using namespace kestrova;

ScheduleNote::ScheduleNote() {
    auto* legacy = new StringField(String(), 1);
    legacy->resize(0);
    addField(String("kestNotes"), legacy);
    addField(String("category"), new IDField(Guid(), 1));
    addField(String("original"), new StringField(String(), 1));
}

ScheduleNoteSet::ScheduleNoteSet() {
    addField(String("kestNotesGUID"), new IDField(Guid(), 1));
}

void registerNoteTypes() {
    Host& host = Host::instance();
    PresetDatabase::registerType(new ScheduleNote, host.getResourceString(32530, 17), String("KT TBB Preset - Notes"),
                                 0);
    PresetDatabase::registerType(new ScheduleNoteCategory, host.getResourceString(32530, 19), String(), 1);
    PresetDatabase::registerType(new ScheduleNoteSet, host.getResourceString(32530, 18), String(), 1);
}

} // namespace joinery
