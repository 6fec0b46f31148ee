#pragma once
// DefaultScheduleTool: makes the schedule of a layout the template schedule of its master layout.
#include "data/KeynoteEvents.h"

namespace keynotes {

class DefaultScheduleTool : public CommandTool {
public:
    DefaultScheduleTool() : CommandTool(kCategory, {kind::TemplateSchedule}) {}
    // The first selected schedule of the current layout becomes its master layout's template in 'TMPP';
    // nothing on a master layout, without a selected schedule or without 'TMPP'. Always consumed.
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
