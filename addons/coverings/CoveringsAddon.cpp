#include "CoveringsAddon.h"

#include "CoveringsMenu.h"
#include "data/ColumnCovering.h"
#include "data/RoofCovering.h"
#include "data/SlabCovering.h"
#include "data/WallCovering.h"
#include "tools/CommandTools.h"
#include "tools/CreateCovering.h"

#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "Src/Environment/OwnedSubscribers.h"
#include "elements/Column.h"
#include "elements/Door.h"
#include "elements/PolyRoof.h"
#include "elements/Roof.h"
#include "elements/Skylight.h"
#include "elements/Slab.h"
#include "elements/Wall.h"
#include "elements/Window.h"
#include "input/ToolSubscriber.h"
#include "interface/Alert.h"

namespace coverings {

using kestrova::Element;

namespace {

constexpr std::int16_t kIdentityList = 32527;

// A covering tool: a library-part object of the kind's variation whose template is the numbered part.
kestrova::ToolSubscriber* hostTool(std::int32_t variation, std::int16_t nameList, std::int16_t smallIcon,
                                   std::int16_t part) {
    const kestrova::ElementLink kind(kestrova::element_id(kestrova::Object::TypeCode), variation);
    return new kestrova::ToolSubscriber(kind, nameList, smallIcon, std::int16_t(smallIcon + 1), part, part, true, 0,
                                        1919);
}

} // namespace

CoveringsAddon::CoveringsAddon() {
    product.name = kestrova::Host::instance().getResourceString(kIdentityList, 1);
}

CoveringsAddon::~CoveringsAddon() {
    kestrova::releaseSubscribers(*this, tools);
}

void CoveringsAddon::registerHostCreators() {
    // The poly-roof creator stands before the single-plane one, so that it answers multi-plane roofs.
    Element::registerCreator(kestrova::Column::TypeCode, &kestrova::Column::create, false);
    Element::registerCreator(kestrova::Door::TypeCode, &kestrova::Door::create, false);
    Element::registerCreator(kestrova::Shelter::RoofType, &kestrova::PolyRoof::create, false);
    Element::registerCreator(kestrova::Skylight::SkylightType, &kestrova::Skylight::create, false);
    Element::registerCreator(kestrova::Shelter::RoofType, &kestrova::Roof::create, false);
    Element::registerCreator(kestrova::Slab::SlabType, &kestrova::Slab::create, false);
    Element::registerCreator(kestrova::Wall::TypeCode, &kestrova::Wall::create, false);
    Element::registerCreator(kestrova::Window::TypeCode, &kestrova::Window::create, false);
}

void CoveringsAddon::registerCoveringCreators() {
    Element::registerCreator(kestrova::Object::TypeCode, &ColumnCovering::create, true);
    Element::registerCreator(kestrova::Object::TypeCode, &RoofCovering::create, true);
    Element::registerCreator(kestrova::Object::TypeCode, &SlabCovering::create, true);
    Element::registerCreator(kestrova::Object::TypeCode, &WallCovering::create, true);
}

void CoveringsAddon::initialise() {
    registerHostCreators();
    registerCoveringCreators();
    // The preset types of the product are registered here (before the tools).
    makeTools();
    for (kestrova::Subscriber* tool : tools)
        subscribe(tool);
}

void CoveringsAddon::makeTools() {
    tools.push_back(hostTool(ColumnCovering::Variation, 32411, 32651, 132));
    tools.push_back(hostTool(RoofCovering::Variation, 32412, 32653, 133));
    tools.push_back(hostTool(SlabCovering::Variation, 32413, 32655, 134));
    tools.push_back(hostTool(WallCovering::Variation, 32414, 32657, 135));
    tools.push_back(new ColumnCoveringTool);
    tools.push_back(new CoveringEditor);
    tools.push_back(new CoveringsMenu);
    tools.push_back(new CoveringsRepairTool);
    tools.push_back(new RoofCoveringTool);
    tools.push_back(new RoofEdgeEditor);
    tools.push_back(new SlabCoveringTool);
    tools.push_back(new UpdateCoveringTool);
    tools.push_back(new WallCoveringTool);
    // The four Styles pages of the covering tools follow here.
}

kestrova::String CoveringsAddon::getVersionText() const {
    return kestrova::formatTwoDecimals(KESTROVA_ADDON_VERSION);
}

kestrova::String CoveringsAddon::getBuildText() const {
    return kestrova::toString(55);
}

void CoveringsAddon::handleException() {
    kestrova::reportInternalError();
}

} // namespace coverings

namespace kestrova {

void reportInternalError() {
    Alert(-1, String()).show(Host::instance().getResourceString(32527, 3));
}

} // namespace kestrova
