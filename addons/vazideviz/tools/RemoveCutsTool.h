#pragma once
// Remove Cuts: takes every cut off the selected timbers and rebuilds their hotspots from the uncut
// model, as one undo step.
#include "data/HalvenkEvents.h"
#include "timber/GroupedTimbers.h"

#include "Src/Environment/CommandTool.h"
#include "presets/Transaction.h"

namespace halvenk {

class RemoveCutsTool : public kestrova::CommandTool {
public:
    RemoveCutsTool() : CommandTool(kCategory, {kind::RemoveCuts}) {}
    // Nothing without a current drawing or a selected timber; true always.
    bool handleEvent(kestrova::Event& event) override;
};

class RemoveCutsTransaction : public kestrova::Transaction {
public:
    RemoveCutsTransaction(const kestrova::String& undoName, TimberSelection& selection, kestrova::Drawing& drawing)
        : Transaction(undoName), selection(selection), drawing(drawing) {}
    // Answers 0 whatever the host answers to the writes.
    std::int32_t run() override;

private:
    TimberSelection& selection;
    kestrova::Drawing& drawing;
};

} // namespace halvenk
