#pragma once
// KeynotesEditor: the keynote palette and the labelling commands: shows the palette, repeats the last label and labels
// the selected elements' attributes.
#include "data/KeynoteEvents.h"

namespace keynotes {

class KeynotesEditor : public CommandTool {
public:
    KeynotesEditor() : CommandTool({kind::Palette, kind::RepeatLabel, kind::LabelAttributes}) {}
};

} // namespace keynotes
