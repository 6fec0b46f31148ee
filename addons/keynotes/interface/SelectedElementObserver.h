#pragma once
// SelectedElementObserver: follows the changes of the selected elements for the palette (through host notifications,
// which come with its work).
#include "data/KeynoteEvents.h"

namespace keynotes {

class SelectedElementObserver : public CommandTool {
public:
    SelectedElementObserver() : CommandTool({}) {}
};

} // namespace keynotes
