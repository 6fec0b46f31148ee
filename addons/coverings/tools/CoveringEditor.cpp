/*
 * Collects the host's element notifications between BeginSeries and EndSeries and turns them into
 * work on coverings when the series ends. handleElementEvent only records links, previous states
 * and the first transformation; endOfSeries then takes one path: deletion, an edit through
 * propagateEdit, or a plain change published as an update event. Deletion wins, so a series with a
 * deleted host does not look at its changed list. BeginSeries has to come first, because it clears
 * what the previous series left in the members.
 */
#include "tools/CommandTools.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "data/Covering.h"
#include "elements/DatabaseEvent.h"
#include "elements/Element.h"
#include "elements/Object.h"
#include "model/EditManager.h"
#include "model/ElementLinkList.h"
#include "model/Views.h"

#include <set>

namespace coverings {

using namespace kestrova;

namespace {

void publish(Event& event) {
    if (Addon* addon = Host::instance().addon)
        addon->publish(event);
}

// Kinds after which a linked element cannot just follow with the same transformation, so
// propagateEdit has it rebuilt instead. A kind not listed here is treated as rigid.
bool isShapeChange(std::uint32_t kind) {
    return kind == hostapi::fourCC("GENE") || kind == Transformation::Resize || kind == Transformation::Stretch ||
           kind == Transformation::VerticalStretch;
}

// Whether a covering is among the elements: the editor acts for covered hosts only, the ones it
// observes, whatever notifications of other add-ons' elements reach it.
bool holdsCovering(Drawing& plan, const ElementLinkList& linked) {
    for (const ElementLink* link : linked)
        if (const std::unique_ptr<Element> element(link ? plan.getElement(*link) : nullptr);
            dynamic_cast<const Covering*>(element.get()))
            return true;
    return false;
}

} // namespace

CoveringEditor::CoveringEditor() : DatabaseSubscriber(ElementLink(), false) {}

CoveringEditor::~CoveringEditor() = default;

bool CoveringEditor::handleElementEvent(DatabaseEvent& event) {
    const ElementLink& link = event.getElement();
    switch (event.getCode()) {
    case hostapi::elemnotify::BeginSeries:
        deletedHosts.reset();
        changed.reset();
        updates.reset();
        transformation.reset();
        break;
    case hostapi::elemnotify::Changed:
        if (!changed)
            changed = std::make_unique<ElementLinkList>();
        if (!updates)
            updates = std::make_unique<CoveringUpdateSet>();
        // Cloned because the list is read at the end of the series, after this event has been
        // handled.
        changed->push_back(link.clone());
        if (link.getTypeID() == element_id(Object::TypeCode))
            updates->setPreviousState(link, std::unique_ptr<Element>(event.getParentElement(true)));
        break;
    case hostapi::elemnotify::Edited:
        // Only the first transformation of a series is kept; later edits just add their links, so
        // one transformation stands for all edited elements.
        if (auto* edit = dynamic_cast<ElementEditEvent*>(&event); edit && !transformation)
            transformation.reset(edit->getTransformation());
        if (!changed)
            changed = std::make_unique<ElementLinkList>();
        changed->push_back(link.clone());
        break;
    case hostapi::elemnotify::Deleted:
        // Other deleted elements are not recorded, so they cannot push the series onto the
        // deletion path.
        if (isHostLink(link)) {
            if (!deletedHosts)
                deletedHosts = std::make_unique<ElementLinkList>();
            deletedHosts->push_back(link.clone());
        }
        break;
    case hostapi::elemnotify::EndSeries:
        endOfSeries();
        break;
    default:
        break;
    }
    return false;
}

void CoveringEditor::endOfSeries() {
    Host& host = Host::instance();
    Drawing* window = host.getWindowDrawing();
    Plan* plan = host.getPlan();
    if (!window || !plan)
        return;
    std::unique_ptr<ElementLinkList> selection;
    if (deletedHosts && !deletedHosts->empty()) {
        // Only the linked elements the user may edit are deleted with their host.
        EditManager manager(true, true);
        for (const ElementLink* host : *deletedHosts) {
            ElementLinkList linked, editable;
            plan->addRelatedElements(*host, linked);
            if (!holdsCovering(*plan, linked))
                continue;
            for (const ElementLink* link : linked) {
                std::unique_ptr<Element> element(link ? plan->getElement(*link) : nullptr);
                if (element && manager.makeEditable(*element, true, true, false))
                    editable.push_back(link->clone());
            }
            if (!editable.empty())
                plan->deleteElements(editable);
        }
        manager.finish(false);
    } else if (changed && !changed->empty()) {
        // Copied before the plan becomes active, so that the window's selection can be set again
        // below whatever the updates do to it.
        if (const ElementLinkList* current = window->getSelection())
            selection = std::make_unique<ElementLinkList>(*current);
        host.activateDrawing(plan);
        if (transformation) {
            propagateEdit(*plan, *changed, *transformation);
        } else {
            // Edited notifications do not create the set, so it can still be null here when no
            // transformation was obtained.
            if (!updates)
                updates = std::make_unique<CoveringUpdateSet>();
            for (const ElementLink* link : *changed)
                if (link)
                    updates->addHostElement(*plan, *link);
            UpdateCoveringEvent event(updates.get());
            publish(event);
        }
    }
    // Reached after a deletion and with nothing collected too, so the window drawing is made
    // active again on each path past the first check.
    host.activateDrawing(window);
    host.activateDatabase(window);
    if (selection && !selection->empty())
        window->setSelection(*selection);
}

void propagateEdit(Drawing& plan, const ElementLinkList& changed, const Transformation& transformation) {
    CoveringUpdateSet set;
    if (isShapeChange(transformation.getType())) {
        for (const ElementLink* link : changed)
            if (link)
                set.addHostElement(plan, *link);
    } else {
        // The elements edited already, indexed once for the series; a moved element joins them so that
        // it is moved once.
        std::set<Guid> edited;
        // Filled completely before the second loop: when a wall and its covering are both in the
        // list, the covering must already be known when the wall is handled, or it would be moved
        // a second time.
        for (const ElementLink* link : changed)
            if (link)
                edited.insert(link->getGuid());
        Transformation move(transformation);
        move.editRecord().withDelete = 1;
        for (const ElementLink* link : changed) {
            if (!link)
                continue;
            ElementLinkList linked;
            if (isHostLink(*link)) {
                plan.addRelatedElements(*link, linked);
                if (!holdsCovering(plan, linked))
                    continue;
                for (const ElementLink* other : linked) {
                    // insert reports false for an identifier already present. If two moved walls
                    // share one covering, the first inserts and moves it and the second skips it.
                    if (!other || !edited.insert(other->getGuid()).second)
                        continue;
                    ElementLinkList one(1);
                    one.push_back(other->clone());
                    plan.copyWithTransformation(one, move);
                }
            } else if (link->getTypeID() == element_id(Object::TypeCode)) {
                plan.addRelatedElements(*link, linked);
                // A covering moved alone has its host as the single linked element. If the host
                // was edited as well, nothing is rebuilt; with no linked element or several, the
                // object is passed over.
                if (linked.size() == 1 && linked[0] && !edited.count(linked[0]->getGuid()))
                    set.addHostElement(plan, *linked[0]);
            } else {
                set.addHostElement(plan, *link);
            }
        }
    }
    // A rigid edit whose coverings all moved along leaves the set empty, and no event is
    // published.
    if (!set.getHosts().empty()) {
        UpdateCoveringEvent event(&set);
        publish(event);
    }
}

} // namespace coverings
