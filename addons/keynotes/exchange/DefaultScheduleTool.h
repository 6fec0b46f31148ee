#pragma once
// DefaultScheduleTool: makes the schedule of a layout the template schedule of its master layout.
#include "data/KeynoteEvents.h"

namespace keynotes {

class DefaultScheduleTool : public CommandTool {
public:
    DefaultScheduleTool() : CommandTool(kCategory, {kind::TemplateSchedule}) {}
};

} // namespace keynotes
