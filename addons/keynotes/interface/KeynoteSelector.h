#pragma once
// KeynoteSelector: chooses keynotes for the selected elements.
#include "data/KeynoteEvents.h"

namespace keynotes {

class KeynoteSelector : public CommandTool {
public:
    KeynoteSelector() : CommandTool({kind::SelectKeynotes}) {}
};

} // namespace keynotes
