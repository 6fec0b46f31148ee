#pragma once
// LabelStyleEditor: answers ('KNDE','LBSE') with the modal "Label Styles" dialog, the user-database manager
// over a copy of the project's label styles 'LBLS': rename, delete, restore, import and export. OK makes a
// chosen live style the current one and stores the copy; Cancel leaves the project's styles as they were.
#include "data/KeynoteEvents.h"

namespace keynotes {

class LabelStyleEditor : public CommandTool {
public:
    static constexpr std::int16_t DialogId = 32518;

    LabelStyleEditor() : CommandTool(kCategory, {kind::LabelStyles}) {}
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
