#pragma once
// KeynoteLinker: links a local keynotes file to the project.
#include "data/KeynoteEvents.h"

namespace keynotes {

class KeynoteLinker : public CommandTool {
public:
    KeynoteLinker() : CommandTool(kCategory, {kind::Link}) {}
};

} // namespace keynotes
