#pragma once
// PreferencesEditor: Edits the text case of the keynote texts.
// For now a subscriber that answers ('KNDE', 'PRDE') and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

namespace keynotes {

class PreferencesEditor : public virtual kestrova::Subscriber {
public:
    PreferencesEditor() = default;
    ~PreferencesEditor() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
