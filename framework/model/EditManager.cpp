/*
 * Opens elements for change one at a time and later undoes the side effects from lists of links.
 * Each makeEditable call handles the layer, then the reservation, then the element lock, and notes
 * a change only once the host has taken it and the caller wants it remembered. The restoring steps
 * work through those lists and drop them; a null list means nothing to put back.
 */
#include "model/EditManager.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/User.h"
#include "elements/Element.h"
#include "model/AttributeDatabase.h"
#include "model/Drawing.h"
#include "model/ElementLinkList.h"
#include "model/Layer.h"
#include "model/Project.h"
#include "model/Views.h"

namespace kestrova {
namespace {

// The list is made with its first entry. It gets a clone because the link's source, such as the
// local Layer in makeEditable, is gone when finish runs.
template <class L, class T> void remember(std::unique_ptr<L>& list, const T& link) {
    if (!list)
        list = std::make_unique<L>();
    list->push_back(link.clone());
}

} // namespace

EditManager::EditManager(bool teamwork, bool unlock) : unlockElements(unlock) {
    Host& host = Host::instance();
    startDrawing = host.getCurrentDrawing();
    Project* project = host.getProject();
    useTeamwork = teamwork && project && project->isShared() && project->isTeamworkConnected();
}

// reservedElements is left out and starts null; if two managers held the same reservations, the
// destructor of one would release them while the other was still editing.
EditManager::EditManager(const EditManager& other)
    : unlockedLayers(other.unlockedLayers ? other.unlockedLayers->clone() : nullptr),
      shownLayers(other.shownLayers ? other.shownLayers->clone() : nullptr),
      unlockedElements(other.unlockedElements ? other.unlockedElements->clone() : nullptr),
      startDrawing(other.startDrawing), useTeamwork(other.useTeamwork), unlockElements(other.unlockElements) {}

EditManager::~EditManager() {
    try {
        releaseReservations();
    } catch (...) { // building the host's Guid array may fail; a destructor lets nothing out
    }
}

bool EditManager::makeEditable(Element& element, bool rememberLayers, bool rememberUnlocked, bool rememberReserved) {
    Host& host = Host::instance();
    Project* project = host.getProject();
    if (!project)
        return false;
    if (!element.getHotlinkGuid().isNull())
        return false;
    if (element.isEditable())
        return true;
    Specification* specification = host.getSpecification();
    if (!specification)
        return false;

    Layer layer(AttributeLink(element.getLayerIndex(), Layer::TypeCode, specification));
    if (layer.isLocked()) {
        layer.setLocked(false);
        // Only a stored change is noted, so finish does not lock a layer that could not be
        // unlocked here. A refused store does not end the call.
        if (specification->storeAttribute(layer) && rememberLayers)
            remember(unlockedLayers, layer.getLink());
    }
    if (layer.isHidden()) {
        layer.setHidden(false);
        if (specification->storeAttribute(layer) && rememberLayers)
            remember(shownLayers, layer.getLink());
    }

    const std::int16_t me = host.getUser()->getId();
    hostapi::ElementHeader& header = element.getWritableHostRecord().header;
    if (useTeamwork && header.teamworkOwner != me) {
        ElementLinkList one(1);
        one.push_back(element.getLink().clone());
        if (!project->reserveElements(one))
            return false;
        if (rememberReserved)
            remember(reservedElements, element.getLink());
        // The reservation went through a link, so the owner in this element's own record is set
        // here; a second call then does not reserve it again.
        header.teamworkOwner = me;
    }

    // The element stays locked when the host refuses to unlock it, and then it cannot be changed.
    if (unlockElements && element.isLocked()) {
        Drawing* drawing = element.getDrawing();
        ElementLinkList one(1);
        one.push_back(element.getLink().clone());
        if (!drawing || !drawing->unlockElements(one))
            return false;
        element.setLocked(false);
        if (rememberUnlocked)
            remember(unlockedElements, element.getLink());
    }
    return true;
}

void EditManager::finish(bool returnToStart) {
    // Reservations go last, so the elements are still reserved for this user while their locks are
    // written back.
    relockElements();
    restoreLayers();
    if (returnToStart && startDrawing)
        returnToDatabase();
    releaseReservations();
}

void EditManager::relockElements() {
    if (!unlockedElements)
        return;
    if (Plan* plan = Host::instance().getPlan())
        plan->lockElements(*unlockedElements);
    unlockedElements.reset();
}

void EditManager::restoreLayers() {
    if (Specification* specification = Host::instance().getSpecification()) {
        // Each layer is made anew from its link and gets one flag. A layer noted as both unlocked
        // and shown is stored twice, first with the lock, then with the hiding.
        auto restore = [specification](const AttrRefList* links, bool lock) {
            if (!links)
                return;
            for (const AttributeLink* link : *links) {
                if (!link)
                    continue;
                std::unique_ptr<Attribute> made(specification->makeAttribute(*link));
                auto* layer = dynamic_cast<Layer*>(made.get());
                if (!layer)
                    continue;
                if (lock)
                    layer->setLocked(true);
                else
                    layer->setHidden(true);
                specification->storeAttribute(*layer);
            }
        };
        restore(unlockedLayers.get(), true);
        restore(shownLayers.get(), false);
    }
    unlockedLayers.reset();
    shownLayers.reset();
}

void EditManager::returnToDatabase() {
    Host& host = Host::instance();
    host.activateDatabase(startDrawing);
    host.activateDrawing(startDrawing);
}

void EditManager::releaseReservations() {
    if (!reservedElements)
        return;
    // The list leaves the member before the host is called, so the destructor finds nothing to
    // release a second time, even when the release throws.
    std::unique_ptr<ElementLinkList> reserved = std::move(reservedElements);
    if (Project* project = Host::instance().getProject())
        project->releaseElements(*reserved);
}

} // namespace kestrova
