#pragma once
// LabelStyleEditor: Edits the keynote label styles.
// For now a subscriber that answers ('KNDE', 'LBSE') and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

namespace keynotes {

class LabelStyleEditor : public virtual kestrova::Subscriber {
public:
    LabelStyleEditor() = default;
    ~LabelStyleEditor() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
