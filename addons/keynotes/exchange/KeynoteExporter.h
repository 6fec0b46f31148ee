#pragma once
// KeynoteExporter: exports the keynote database, and the keynote references, to a file.
#include "data/KeynoteEvents.h"

namespace keynotes {

class KeynoteExporter : public CommandTool {
public:
    KeynoteExporter() : CommandTool(kCategory, {kind::Export, kind::ExportReferences}) {}
};

} // namespace keynotes
