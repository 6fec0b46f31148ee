#pragma once
// PreferencesEditor: edits the text case of the keynote texts.
#include "data/KeynoteEvents.h"

namespace keynotes {

class PreferencesEditor : public CommandTool {
public:
    PreferencesEditor() : CommandTool(kCategory, {kind::TextCase}) {}
};

} // namespace keynotes
