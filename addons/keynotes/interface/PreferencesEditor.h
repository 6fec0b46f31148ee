#pragma once
// PreferencesEditor: edits the text case of the keynote texts. ('KNDE','PRDE') opens the modal "Text Case
// Settings" dialog over the project's 'KNTP' package.
#include "data/KeynoteEvents.h"

namespace keynotes {

class PreferencesEditor : public CommandTool {
public:
    PreferencesEditor() : CommandTool(kCategory, {kind::TextCase}) {}
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
