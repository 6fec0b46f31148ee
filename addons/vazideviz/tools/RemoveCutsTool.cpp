/*
 * Takes the cuts off the selected timbers of the current drawing. The handler gathers them through
 * a filter and runs a transaction that zeroes each timber's cut and spot counts, stores it and
 * refreshes its spots. The transaction holds only references to the handler's selection and
 * drawing, so it has to finish before the handler returns.
 */
#include "tools/RemoveCutsTool.h"

#include "Src/Environment/GroupSuspension.h"
#include "Src/Environment/Host.h"
#include "elements/Object.h"
#include "model/Drawing.h"
#include "model/ElementLink.h"

using namespace kestrova;

namespace halvenk {

namespace {

constexpr int kUndoNames = 32526;
constexpr int kRemoveCutsName = 4;
// Library-part objects, selected ones only.
constexpr std::uint32_t kObjectFilterBits = 19;

} // namespace

bool RemoveCutsTool::handleEvent(Event&) {
    Drawing* drawing = Host::instance().getCurrentDrawing();
    if (!drawing)
        return true;
    TimberSelection selection;
    const Drawing::Filter filter(kObjectFilterBits, element_id(std::uint8_t(Object::TypeCode)), true, true, true);
    selection.offerAll(*drawing, filter);
    if (selection.empty())
        return true;
    RemoveCutsTransaction transaction(Host::instance().getResourceString(kUndoNames, kRemoveCutsName), selection,
                                      *drawing);
    Host::instance().runTransaction(transaction);
    return true;
}

std::int32_t RemoveCutsTransaction::run() {
    {
        GroupSuspension suspension;
        drawing.clearSelection();
        for (std::size_t i = 0; i < selection.size(); ++i) {
            Crafted& timber = *selection.at(i);
            Drawing* home = timber.getLink().getDrawing();
            // A timber without a drawing keeps its cuts, as it has nowhere to be stored.
            if (!home)
                continue;
            timber.setNumCuts(0);
            timber.setSpotCount(0);
            // Stored before the spots are refreshed, so that updateSpots works on the element
            // without its cuts.
            home->storeElement(*timber.asElement(), false, true);
            timber.updateSpots(true);
        }
        selection.storeAll(nullptr);
        Host::instance().activateDatabase(&drawing);
        drawing.selectFrom(selection);
    }
    drawing.rebuildDatabase();
    return 0;
}

} // namespace halvenk
