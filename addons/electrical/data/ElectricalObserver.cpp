/*
 * Routes host notifications by code and places newly created components. The start and end of a
 * series open and close the shared wall state that alignToWall later reads through the
 * nearest-wall search, and a reported wall drops its index before any handler runs. Copies,
 * changes and deletions go to their own handlers.
 */
#include "data/ElectricalObserver.h"

#include "data/ElectricalComponent.h"
#include "data/ElectricalPlate.h"
#include "data/PartParameters.h"
#include "data/PlateFollowUp.h"
#include "data/WallLineIndex.h"

#include "elements/DatabaseEvent.h"
#include "elements/Wall.h"
#include "model/Drawing.h"

#include <memory>

using namespace kestrova;

namespace electrical {

namespace {

namespace notification {
constexpr std::int32_t BeginSeries = -1;
constexpr std::int32_t EndSeries = -2;
constexpr std::int32_t New = 1;
constexpr std::int32_t Copied = 2;
constexpr std::int32_t Changed = 3;
constexpr std::int32_t Edited = 4;
constexpr std::int32_t Deleted = 5;
} // namespace notification

} // namespace

ElectricalObserver::ElectricalObserver() : DatabaseSubscriber(ElementLink(), true) {}

// Returns false for every code; what the handlers return is not used.
bool ElectricalObserver::handleElementEvent(DatabaseEvent& event) {
    // The walls are indexed for one series at most, and read again once one of them is reported.
    if (event.getElement().getTypeID().toCode() == Wall::TypeCode)
        dropWallIndex();
    switch (event.getCode()) {
    case notification::BeginSeries:
        openWallSeries();
        break;
    case notification::EndSeries:
        closeWallSeries();
        break;
    case notification::New:
        onNewElement(event);
        break;
    case notification::Copied:
        elementCopied(event);
        break;
    case notification::Changed:
    case notification::Edited:
        elementChanged(event);
        break;
    case notification::Deleted:
        elementDeleted(event);
        break;
    default:
        break;
    }
    return false;
}

bool ElectricalObserver::onNewElement(DatabaseEvent& event) {
    const ElementLink& link = event.getElement();
    if (link.getTypeID().toCode() != Object::TypeCode || std::uint32_t(link.hostVariation) != kVariation)
        return false;
    Drawing* drawing = link.getDrawing();
    if (!drawing || isCreatingInitialisedPlate())
        return false;
    std::unique_ptr<Element> element(drawing->getElement(link));
    auto* component = dynamic_cast<ElectricalComponent*>(element.get());
    // A circuit has the same type and variation, so this cast is what keeps it from being aligned
    // as a component.
    if (!component)
        return false;
    // The result is ignored: with no wall in reach the component stays where it was placed and is
    // still observed and stored. Alignment keeps the height, which is set afterwards from the
    // parameter if there is one.
    component->alignToWall(*drawing);
    component->setObserved(true);
    drawing->storeElement(*component, false, true);
    if (const auto height = lengthValue(component->getParameters(), "placementHeight"))
        component->setElevation(*height, false);
    if (component->isPlate())
        createPlateComponents(*component);
    // Stores again because the elevation may have changed since the first store.
    return drawing->storeElement(*component, false, true);
}

} // namespace electrical
