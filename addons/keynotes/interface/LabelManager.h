#pragma once
// LabelManager: keeps the keynote labels in step with the keynote database and the elements they label
// (through host notifications, which come with its work).
#include "data/KeynoteEvents.h"

namespace keynotes {

class LabelManager : public CommandTool {
public:
    LabelManager() : CommandTool({}) {}
};

} // namespace keynotes
