#pragma once
// KeynotesEditor: ties the keynote palette and the placed keynote labels to the project's life and to
// three menu commands. It opens the palette and remembers across a project close whether it was
// shown, repeats the last label and labels the selected elements' attributes, refreshes the palette
// when the keynote packages or the host's selection change, observes every keynote label of a
// project once so that their elements' edits reach the label manager, and applies the keynote
// deletions that 'DLDB' records after a change of the project database.
#include "data/KeynoteEvents.h"

#include "Src/Environment/HostSubscribers.h"
#include "elements/SelectionSubscriber.h"

namespace kestrova {
class DrawingLink;
}

namespace keynotes {

class KeynotesEditor : public kestrova::ProjectSubscriber, public kestrova::SelectionSubscriber {
public:
    // The host's project and selection events, 'KNPE', 'KNPL', 'PLAT', then the changes of 'KNDB',
    // 'EFDB', 'ALDB' and 'KNTP'.
    void getEventTypes(kestrova::EventTypeList& types) override;
    // A package change refreshes the open palette; 'KNPE' opens it and records it shown; 'KNPL' places
    // the previous placement's keys again and 'PLAT' the selected elements' attribute keynotes. No
    // event is consumed.
    bool handleEvent(kestrova::Event& event) override;
    // 32 records whether the palette is shown; 1, 4 and 0x10000 (after the label walk of 4 and the
    // deletion sweep and walk of 0x10000) reopen it when it was shown, and refresh it.
    bool handleProjectEvent(kestrova::ProjectEvent& event) override;
    // The open palette follows the host's selection.
    bool handleSelection(kestrova::SelectionEvent& event) override;
    // Installs the host's project and selection notifications; true when both are installed.
    bool initialize() override;

    // Once per project ('KNTP' observed): every keynote label of the project map's views and the
    // layout book's layouts is observed.
    static void observeAllLabels();
    // The keynote labels of the view's drawing are observed; a floor plan is read at the link's storey
    // (none: skipped) and left at its own.
    static void observeLabels(const kestrova::DrawingLink& view);
};

} // namespace keynotes
