#pragma once
// KeynoteManager: the Vurovuza Manager. ('KNDE','MNGE') opens the modal manager dialog over working copies
// of the project's keynotes, deleted records, attribute notes and linked files.
#include "data/KeynoteEvents.h"

namespace keynotes {

class KeynoteManager : public CommandTool {
public:
    KeynoteManager() : CommandTool(kCategory, {kind::Manager}) {}
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
