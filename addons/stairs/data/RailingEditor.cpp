#include "data/RailingEditor.h"

#include "StairsMenu.h"
#include "data/Railing.h"
#include "data/Stair.h"

#include "Src/Environment/Host.h"
#include "elements/ProxyElem.h"
#include "interface/Alert.h"
#include "model/EditManager.h"
#include "model/ElementLinkList.h"
#include "model/Storey.h"
#include "model/Views.h"

#include <memory>

using namespace kestrova;

namespace stairs {

namespace {

constexpr std::int16_t kUndoNames = 32526;
constexpr std::int16_t kErrors = 32524;

} // namespace

bool collectStairs(Drawing& window, Vector<Stair>& stairs) {
    if (ElementLinkList* selection = window.getSelection())
        for (const ElementLink* link : *selection) {
            std::unique_ptr<Element> element(link ? window.getElement(*link) : nullptr);
            if (auto* proxy = dynamic_cast<ProxyElem*>(element.get()))
                element.reset(proxy->getShownElement());
            if (auto* stair = dynamic_cast<Stair*>(element.get())) {
                element.release();
                stairs.push_back(stair);
            }
        }
    if (!stairs.empty())
        return true;
    ErrorAlert().show(Host::instance().getResourceString(kErrors, 1));
    return false;
}

void refitRailings(Plan& plan, Drawing& fetchFrom, Stair& stair, EditManager& edits) {
    Storey* before = plan.getCurrentStorey();
    ElementLinkList related;
    stair.getRelatedElements(related);
    for (const ElementLink* link : related) {
        std::unique_ptr<Element> element(link ? fetchFrom.getElement(*link) : nullptr);
        auto* railing = dynamic_cast<Railing*>(element.get());
        if (!railing)
            continue;
        edits.makeEditable(*railing, true, true, true);
        railing->updateFromStair(stair, railing->isLeftSide() ? 1 : 0, true);
        if (Storey* storey = stair.getStorey())
            plan.setCurrentStorey(*storey, false);
        if (plan.storeElement(*railing)) {
            railing->setUpdateAll();
            plan.storeElement(*railing);
        }
    }
    if (before)
        plan.setCurrentStorey(*before, false);
}

UpdateRailingTransaction::UpdateRailingTransaction() : Transaction(Host::instance().getResourceString(kUndoNames, 2)) {}

bool UpdateRailingTransaction::canRun() {
    Host& host = Host::instance();
    plan = host.getPlan();
    window = host.getWindowDrawing();
    return plan && window && collectStairs(*window, stairs);
}

std::int32_t UpdateRailingTransaction::run() {
    Host& host = Host::instance();
    for (Stair* stair : stairs)
        refitRailings(*plan, *window, *stair, getEditManager());
    host.activateDrawing(window);
    host.activateDatabase(window);
    window->rebuildDatabase();
    if (dynamic_cast<CutPlane*>(window))
        window->rebuild(false);
    if (window != plan)
        plan->rebuildDatabase();
    host.activateDatabase(window);
    return 0;
}

void RailingEditor::getEventTypes(EventTypeList& types) {
    types.emplace_back(command::Category, command::PlaceRailings);
    types.emplace_back(command::Category, command::UpdateRailings);
}

bool RailingEditor::handleEvent(Event& event) {
    if (event.type != EventType(command::Category, command::UpdateRailings))
        return false;
    UpdateRailingTransaction transaction;
    Host::instance().runTransaction(transaction);
    return true;
}

} // namespace stairs
