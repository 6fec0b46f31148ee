#pragma once
// Label placement: puts keynotes on the drawing as keynote labels. placeKeynotes is the one entry of
// the interface; it runs a PlaceLabelTransaction ("Create Label") over a target element or the
// selection, in keys mode (the given keys are added to each element's label) or attribute mode (each
// label shows the keynotes of its element's attributes). With nothing to label it prepares the host's
// label tool with a keynote label that carries the keys.
#include "data/LabelAttachment.h"
#include "presets/Transaction.h"

namespace kestrova {
class Drawing;
class EditManager;
class Element;
} // namespace kestrova

namespace keynotes {

class KeynotesLabel;
class KeynotesPalette;
class PalettePrefs;

// Whether new labels can be made during one placement: the placed part is checked, not silently, when
// the first new label is needed, and the answer is kept, so that the user sees at most one alert.
class NewLabelCheck {
public:
    bool allows(KeynotesLabel& label);

private:
    int answer_ = -1; // -1 not checked yet
};

// Records the keys as recently used, then places them on the target, else on the drawing's selection,
// else prepares the label tool; the current drawing is made current again at the end. The palette may be
// null (the menu commands have none); attributeMode 1 places the elements' attribute keynotes.
void placeKeynotes(KeynotesPalette* palette, LabelAttachment& keys, kestrova::Element* target, int attributeMode);

class PlaceLabelTransaction : public kestrova::Transaction {
public:
    PlaceLabelTransaction(const LabelAttachment& keys, kestrova::Element* target, int attributeMode);

    // Declines without a current drawing or the user's palette preferences, when the label tool's layer
    // is not usable, and in keys mode when no key is left after dropping missing and cut keynotes (an
    // empty key list takes the previous placement first).
    bool canRun() override;
    // Places on the target alone or on each selected element in selection order, makes the drawing
    // current again and keeps the keys as the previous placement. 0 in every case.
    std::int32_t run() override;
    // Rebuilds the drawing's display after a success.
    void finish(bool success) override;

    const LabelAttachment& getKeys() const { return keys_; }

private:
    void place(kestrova::Element& element);

    kestrova::Drawing* drawing_ = nullptr;
    kestrova::Element* target_ = nullptr; // not owned
    PalettePrefs* prefs_ = nullptr;
    LabelAttachment keys_;
    int attributeMode_ = 0;
    NewLabelCheck check_;
};

// Adds the keys to the element's label (keys it lacks appended in the order given; those it has keep
// their place and flags), or makes a new label at the element. False when the element has neither a
// label nor an element to label. A new label is made only when the check allows it.
bool placeKeynoteLabel(kestrova::Element& element, kestrova::Drawing* drawing, kestrova::EditManager& editManager,
                       const LabelAttachment& keys, NewLabelCheck* check = nullptr);
// Makes the element's label show the keynotes of the element's attributes: attribute keys no longer
// given are dropped, those still given are shown again, new ones are merged in keynote order. False
// without the attribute-notes database, and when the element gives keys but its target has no element.
bool placeAttributeLabel(kestrova::Element& element, kestrova::Drawing* drawing, kestrova::EditManager& editManager,
                         NewLabelCheck* check = nullptr);
// The leader of a new label: from the centre of the element's box (its position without one), half of
// 1.2 and then 1.2 along the label's angle. On a floor plan the label takes the plan's current storey.
void positionLabel(kestrova::Element& element, KeynotesLabel& label, kestrova::Drawing* drawing);
// Writes the rows and the keys, makes the label editable and writes it into the drawing; a new label is
// then related both ways to its element and both are observed.
void completeLabel(KeynotesLabel& label, const LabelAttachment& keys, kestrova::Drawing* drawing,
                   kestrova::EditManager& editManager, bool isNew, kestrova::Element* element);
// Applies the palette's current label style when the project's styles hold it.
void applyCurrentStyle(KeynotesLabel& label);

// The user's palette preferences 'KNPP'; null without them.
PalettePrefs* findPalettePrefs();

} // namespace keynotes
