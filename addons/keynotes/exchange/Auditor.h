#pragma once
// Auditor: audits the keynote labels of the project: review, update, find and replace.
#include "data/KeynoteEvents.h"

namespace keynotes {

class Auditor : public CommandTool {
public:
    Auditor() : CommandTool(kCategory, {kind::AuditLabels}) {}
};

} // namespace keynotes
