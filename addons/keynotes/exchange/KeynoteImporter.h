#pragma once
// KeynoteImporter: imports a keynote database from a file.
#include "data/KeynoteEvents.h"

namespace keynotes {

class KeynoteImporter : public CommandTool {
public:
    KeynoteImporter() : CommandTool(kCategory, {kind::Import}) {}
};

} // namespace keynotes
