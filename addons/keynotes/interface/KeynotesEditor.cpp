#include "interface/KeynotesEditor.h"

#include "data/KeynotePrefs.h"
#include "interface/LabelPlacement.h"

#include "Src/Environment/Event.h"

using namespace kestrova;

namespace keynotes {

bool KeynotesEditor::handleEvent(Event& event) {
    if (event.getType().category != kCategory)
        return false;
    const std::uint32_t command = event.getType().kind;
    if (command == kind::RepeatLabel) {
        if (const PalettePrefs* prefs = findPalettePrefs()) {
            LabelAttachment previous(prefs->previousPlacement);
            placeKeynotes(nullptr, previous, nullptr, 0);
        }
    } else if (command == kind::LabelAttributes) {
        LabelAttachment none;
        placeKeynotes(nullptr, none, nullptr, 1);
    }
    return false;
}

} // namespace keynotes
