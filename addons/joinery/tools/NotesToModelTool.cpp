/*
 * Copies notes from schedule objects in the current drawing to the elements of the plan that their
 * rows name. The tool checks the preferences and the migration, then runs the transaction, whose
 * canRun supplies the two drawings that run uses without a further check.
 */
#include "tools/NotesToModelTool.h"

#include "data/JoineryNotes.h"
#include "data/JoineryPrefs.h"
#include "tools/ExtractNotesTool.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/DrawingIterator.h"
#include "elements/Object.h"
#include "elements/Ruzevuv.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"

#include <memory>

namespace joinery {

using namespace kestrova;

namespace {

constexpr std::int16_t kMigrateQuestion = 7;

} // namespace

bool NotesToModelTool::handleEvent(Event&) {
    const ScheduleNotesPrefs* prefs = findProjectNotesPrefs();
    if (!prefs)
        return false;
    // Answering true ends the command here without starting the transaction.
    if (!migrateNotesFirst(*prefs, kMigrateQuestion))
        return true;
    NotesToModelTransaction copy;
    Host::instance().runTransaction(copy);
    return true;
}

NotesToModelTransaction::NotesToModelTransaction() : Transaction(Host::instance().getResourceString(32526, 2)) {}

bool NotesToModelTransaction::canRun() {
    Host& host = Host::instance();
    current_ = host.getCurrentDrawing();
    plan_ = host.getPlan();
    return current_ && plan_;
}

std::int32_t NotesToModelTransaction::run() {
    const ElementLinkList* selection = current_->getSelection();
    // An empty selection counts as none, so all objects of the drawing are visited.
    const bool selectedOnly = selection && !selection->empty();
    const Drawing::Filter objects(element_id(hostapi::elemtype::Object), selectedOnly, false, false);
    for (auto it = current_->makeIterator(objects, false); Element* element = it.get(); it.advance(true)) {
        auto* object = dynamic_cast<Object*>(element);
        if (!object)
            continue;
        JoineryNotes notes;
        Parameter* guids = nullptr;
        // An object needs both readable notes and the parameter with the target keys, one per row
        // in column 0.
        if (!notes.readFromElement(*object) || !(guids = object->findParameter(String("kestTBGUID"))))
            continue;
        // Brings the notes' own order in line with their list before they are copied.
        MemoryBlock scratch;
        notes.writeToBlock(scratch);
        for (std::uint64_t row = 0; row < guids->getDim1(); ++row) {
            const Guid target(guids->getText(row, 0));
            if (target.isNull())
                continue;
            std::unique_ptr<Element> opening(plan_->getElement(ElementLink(target, nullptr)));
            // The type is tested first, so other elements are never made editable. opening owns
            // the element and releases it at the end of each row.
            if (!dynamic_cast<Ruzevuv*>(opening.get()) || !getEditManager().makeEditable(*opening, true, true, false))
                continue;
            notes.writeToElement(*opening);
            plan_->storeElementMemo(*opening);
        }
    }
    // Makes the current drawing the active database again after the work on the plan.
    Host::instance().activateDatabase(current_);
    return 0;
}

} // namespace joinery
