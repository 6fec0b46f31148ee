#pragma once
// LabelStyleEditor: edits the keynote label styles.
#include "data/KeynoteEvents.h"

namespace keynotes {

class LabelStyleEditor : public CommandTool {
public:
    LabelStyleEditor() : CommandTool({kind::LabelStyles}) {}
};

} // namespace keynotes
