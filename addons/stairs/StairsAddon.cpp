/*
 * Sets up the stair add-on and takes it down again. The constructor reads the product name from
 * the resources, while initialise registers the element creators, fills tools and then subscribes
 * its entries in list order. The destructor passes that same list to releaseSubscribers, so a
 * subscriber added in initialise needs no clean-up code of its own as long as it goes into tools.
 */
#include "StairsAddon.h"

#include "StairsMenu.h"
#include "data/ObjectObserver.h"
#include "data/Railing.h"
#include "data/RailingEditor.h"
#include "data/Stair.h"
#include "data/StairCreation.h"
#include "data/StairToolSubscriber.h"

#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "Src/Environment/OwnedSubscribers.h"
#include "elements/AnnotationCreators.h"
#include "elements/Element.h"
#include "input/ToolSubscriber.h"
#include "interface/Alert.h"

namespace stairs {

namespace {

constexpr std::int16_t kIdentityList = 32527;

// A host tool: a library-part object of the variation, its template part and its ACP0 descriptor
// sharing one resource id.
kestrova::ToolSubscriber* hostTool(std::uint32_t variation, std::int16_t nameList, std::int16_t smallIcon,
                                   std::int16_t part) {
    const kestrova::ElementLink kind{kestrova::element_id(kestrova::Object::TypeCode), std::int32_t(variation)};
    // A tool takes two consecutive icon ids: the calls below pass 32600 and 32602, which use 32600
    // to 32603. A further tool must start outside that range.
    return new kestrova::ToolSubscriber(kind, nameList, smallIcon, std::int16_t(smallIcon + 1), part, part, true, 0,
                                        1919);
}

} // namespace

StairsAddon::StairsAddon() {
    product.name = kestrova::Host::instance().getResourceString(kIdentityList, 1);
}

StairsAddon::~StairsAddon() {
    kestrova::releaseSubscribers(*this, tools);
}

void StairsAddon::initialise() {
    // Ahead of the framework's object creator, so that railings and stairs are made as such.
    kestrova::Element::registerCreator(kestrova::Object::TypeCode, &Railing::create, true);
    kestrova::Element::registerCreator(kestrova::Object::TypeCode, &Stair::create, true);
    kestrova::registerAnnotationCreators();
    kestrova::Element::registerConstructionCreators();
    kestrova::Element::registerCurtainWallCreators();

    tools.push_back(new StairsMenu);
    tools.push_back(new RailingEditor);
    tools.push_back(new ObjectObserver(Railing::Variation));
    tools.push_back(new ObjectObserver(Stair::Variation));
    tools.push_back(new StairCreator);
    tools.push_back(new StairToolSubscriber);
    tools.push_back(hostTool(Stair::Variation, 32411, 32600, Stair::BuiltInPart));
    tools.push_back(hostTool(Railing::Variation, 32412, 32602, Railing::BuiltInPart));
    // Subscribing waits until the list is complete, so a constructor that throws above leaves none
    // of these tools subscribed.
    for (kestrova::Subscriber* tool : tools)
        subscribe(tool);
}

kestrova::String StairsAddon::getVersionText() const {
    return kestrova::formatTwoDecimals(KESTROVA_ADDON_VERSION);
}

kestrova::String StairsAddon::getBuildText() const {
    // A literal, kept apart from the version macro above, so the two are changed separately.
    return kestrova::toString(69);
}

void StairsAddon::handleException() {
    kestrova::reportInternalError();
}

} // namespace stairs

namespace kestrova {

// Declared by the framework and given its body here; a second definition in the same program would
// break the link.
void reportInternalError() {
    showInternalErrorAlert();
}

} // namespace kestrova
