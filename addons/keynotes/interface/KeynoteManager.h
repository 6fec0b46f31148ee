#pragma once
// KeynoteManager: the Vurovuza Manager: the keynotes linked to element attributes.
#include "data/KeynoteEvents.h"

namespace keynotes {

class KeynoteManager : public CommandTool {
public:
    KeynoteManager() : CommandTool(kCategory, {kind::Manager}) {}
};

} // namespace keynotes
