/*
 * Collects the links of changed elements while a notification series runs and works through them
 * when it ends. For a link, handleElementEvent fetches the element from the plan and
 * processElement finds the stair concerned; updateRailings then refits that stair's railings
 * through refitRailings. The list processed lives for one series, so a stair reported again in a
 * later series is refitted again.
 */
#include "data/ObjectObserver.h"

#include "data/PartParameters.h"
#include "data/Railing.h"
#include "data/RailingEditor.h"
#include "data/Stair.h"

#include "Src/Environment/Host.h"
#include "elements/DatabaseEvent.h"
#include "model/EditManager.h"
#include "model/Storey.h"
#include "model/Views.h"

#include <algorithm>
#include <memory>

using namespace kestrova;

namespace stairs {

namespace {

constexpr std::int32_t kSeriesBegins = -1;
constexpr std::int32_t kSeriesEnds = -2;

bool contains(const ElementLinkList& list, const ElementLink& link) {
    return std::any_of(list.begin(), list.end(), [&](const ElementLink* l) { return l && *l == link; });
}

} // namespace

ObjectObserver::ObjectObserver(std::uint32_t variation)
    : DatabaseSubscriber(ElementLink(element_id(Object::TypeCode), std::int32_t(variation)), true) {}

bool ObjectObserver::handleElementEvent(DatabaseEvent& event) {
    switch (const std::int32_t kind = event.getCode()) {
    case 2:
    case 3:
    case 4:
    case 12:
    case 15:
        pending.push_back(new ElementLink(event.getElement()));
        // Reflects the last collected event alone: kinds 12 then 3 leave it false.
        kind12 = kind == 12;
        break;
    case kSeriesBegins:
        pending.deleteAll();
        break;
    case kSeriesEnds: {
        Host& host = Host::instance();
        // Remembered before the refit and activated again at the end, whether or not anything was
        // refitted.
        Drawing* current = host.getCurrentDrawing();
        Plan* plan = host.getPlan();
        bool refitted = false;
        if (plan) {
            ElementLinkList processed;
            for (const ElementLink* link : pending) {
                // An element that can no longer be fetched from the plan is passed over.
                std::unique_ptr<Element> element(link ? plan->getElement(*link) : nullptr);
                if (element && dynamic_cast<Object*>(element.get()) && processElement(*plan, *element, processed))
                    refitted = true;
            }
        }
        pending.deleteAll();
        if (refitted) {
            plan->rebuildDatabase();
            if (!kind12 && dynamic_cast<CutPlane*>(current))
                current->rebuild(false);
        }
        if (current)
            host.activateDrawing(current);
        break;
    }
    default:
        break;
    }
    return false;
}

bool ObjectObserver::processElement(Plan& plan, Element& element, ElementLinkList& processed) {
    auto* railing = dynamic_cast<Railing*>(&element);
    Stair* stair = dynamic_cast<Stair*>(&element);
    if (!railing && !stair)
        return false;
    std::unique_ptr<Element> railingStair;
    if (railing) {
        ElementLinkList related;
        railing->getRelatedElements(related);
        for (const ElementLink* link : related) {
            std::unique_ptr<Element> candidate(link ? plan.getElement(*link) : nullptr);
            if (dynamic_cast<Stair*>(candidate.get())) {
                // railingStair keeps the fetched stair alive after the loop, because stair is just
                // a plain pointer to it. The first related stair wins.
                railingStair = std::move(candidate);
                break;
            }
        }
        stair = static_cast<Stair*>(railingStair.get());
    }
    if (stair) {
        // With two railings of one stair in the series, the first refits both and returns true;
        // the second finds the stair in processed and returns false, which does not reset the
        // caller's refitted flag.
        if (!contains(processed, stair->getLink())) {
            processed.push_back(new ElementLink(stair->getLink()));
            updateRailings(plan, *stair);
            return true;
        }
        // A railing whose stair was refitted earlier in the series counts as refitted.
        return false;
    }
    EditManager edits(true, true);
    edits.makeEditable(*railing, true, true, true);
    railing->setUpdateAll();
    if (auto* attached = findTyped<BooleanParameter>(railing->getParameters(), "isAttachedToStair"))
        attached->putValue(false, 0, 0);
    plan.storeElement(*railing);
    edits.finish(false);
    // False here means that a detached railing by itself does not cause the plan to be rebuilt.
    return false;
}

void ObjectObserver::updateRailings(Plan& plan, Stair& stair) {
    EditManager edits(true, true);
    // The plan is both the source and the target here, unlike in the update command, which fetches
    // from the window.
    refitRailings(plan, plan, stair, edits);
    edits.finish(false);
}

} // namespace stairs
