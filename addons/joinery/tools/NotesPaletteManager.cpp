/*
 * Routes host events to the schedule notes palette. handleEvent() hands selection and database
 * events to the matching base subscriber and deals with the palette command and the preset event
 * itself. The handleSelection() and handleElementEvent() overrides pass their news on only while
 * the palette exists and is visible.
 */
#include "tools/NotesPaletteManager.h"

#include "tools/ScheduleNotesPalette.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/HostEvents.h"
#include "elements/DatabaseEvent.h"

namespace joinery {

using namespace kestrova;

namespace {

ScheduleNotesPalette* visiblePalette() {
    ScheduleNotesPalette* palette = ScheduleNotesPalette::existing();
    return palette && palette->isVisible() ? palette : nullptr;
}

} // namespace

NotesPaletteManager::NotesPaletteManager() : DatabaseSubscriber(ElementLink(), true) {}

void NotesPaletteManager::getEventTypes(EventTypeList& types) {
    types.emplace_back(hostevent::Category, hostevent::Selection);
    types.emplace_back(hostevent::Category, hostevent::Database);
    types.emplace_back(kCategory, kind::NotesPalette);
    types.emplace_back(fourCC("PSET"), 0);
}

bool NotesPaletteManager::initialize() {
    // Both results are stored before they are combined, because && on the calls themselves would
    // skip the element subscription whenever the selection one failed.
    const bool selection = SelectionSubscriber::initialize();
    const bool elements = DatabaseSubscriber::initialize();
    return selection && elements;
}

bool NotesPaletteManager::handleEvent(Event& event) {
    if (dynamic_cast<SelectionEvent*>(&event)) {
        SelectionSubscriber::handleEvent(event);
        return false;
    }
    if (dynamic_cast<DatabaseEvent*>(&event)) {
        DatabaseSubscriber::handleEvent(event);
        return false;
    }
    ScheduleNotesPalette* palette = ScheduleNotesPalette::instance();
    if (!palette)
        return false;
    // Only the kind is compared, so the preset event is recognised by the 0 it was registered with
    // in getEventTypes(). The command opens the palette whether or not it is visible, while a
    // preset change leaves a hidden one alone.
    if (event.getType().kind == kind::NotesPalette)
        palette->open();
    else if (event.getType().kind == 0 && palette->isVisible())
        palette->refresh();
    return false;
}

bool NotesPaletteManager::handleSelection(SelectionEvent&) {
    if (ScheduleNotesPalette* palette = visiblePalette())
        palette->onSelectionChanged();
    return false;
}

bool NotesPaletteManager::handleElementEvent(DatabaseEvent& event) {
    const std::int16_t type = std::int16_t(event.getElement().getTypeID().elementType);
    if (type != hostapi::elemtype::Door && type != hostapi::elemtype::Window)
        return false;
    ScheduleNotesPalette* palette = visiblePalette();
    Drawing* drawing = Host::instance().getCurrentDrawing();
    if (!palette || !drawing)
        return false;
    // Code 1 is treated as a creation and code 3 as a change; other codes are ignored even for
    // doors and windows.
    if (event.getCode() == 1)
        palette->onElementCreated(*drawing, event.getElement());
    else if (event.getCode() == 3)
        palette->onElementChanged(*drawing, event.getElement());
    return false;
}

} // namespace joinery
