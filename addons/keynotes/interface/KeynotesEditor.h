#pragma once
// KeynotesEditor: the keynote palette and the labelling commands: shows the palette, repeats the last label and labels
// the selected elements' attributes.
#include "data/KeynoteEvents.h"

namespace keynotes {

class KeynotesEditor : public CommandTool {
public:
    KeynotesEditor() : CommandTool({kind::Palette, kind::RepeatLabel, kind::LabelAttributes}) {}

    // 'KNPL' places the previous placement's keys again and 'PLAT' the selected elements' attribute
    // keynotes, both without a target. No command is consumed.
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
