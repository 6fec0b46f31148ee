/*
 * Assembles the coverings product at start-up and takes it down again. initialise registers
 * element creators and preset types, then makes the tools and subscribes them in list order. The
 * tools list is the shared state: makeTools fills it, initialise walks it and the destructor
 * releases it. Names and titles come from the host's string lists, while icon, part and list
 * numbers are fixed here and must match the resources.
 */
#include "CoveringsAddon.h"

#include "CoveringsMenu.h"
#include "data/ColumnCovering.h"
#include "data/CoveringPresets.h"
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
#include "presets/AttributePresets.h"
#include "presets/PresetDatabase.h"
#include "presets/PresetSettingsPanel.h"

namespace coverings {

using kestrova::Element;

namespace {

constexpr std::int16_t kIdentityList = 32527;
// Items 1 to 10 are the display names of the product's own presets, in the order
// registerPresetTypes registers them.
constexpr std::int16_t kPresetTypeList = 32529;
constexpr std::int16_t kStylesTitleList = 32528;

// A covering tool: a library-part object of the kind's variation whose template is the numbered part.
kestrova::ToolSubscriber* hostTool(std::int32_t variation, std::int16_t nameList, std::int16_t smallIcon,
                                   std::int16_t part) {
    // All four covering tools share the object type, so the variation is what tells them apart.
    const kestrova::ElementLink kind(kestrova::element_id(kestrova::Object::TypeCode), variation);
    // The large icon is the number after the small one: 32651 brings 32652, and the next tool
    // starts at 32653. The part number serves as both template and description.
    return new kestrova::ToolSubscriber(kind, nameList, smallIcon, std::int16_t(smallIcon + 1), part, part, true, 0,
                                        1919);
}

// The four attribute presets (the framework's names), then the seven roof and the three wall presets.
void registerPresetTypes() {
    using kestrova::PresetDatabase;
    using kestrova::String;
    kestrova::registerAttributePresetTypes();
    const kestrova::Host& host = kestrova::Host::instance();
    // Each type is registered with a display name read from the resources and a fixed second name.
    // The item number must agree with the string list, since nothing here checks that a name fits
    // its preset.
    const auto covering = [&host](kestrova::PresetRecord* preset, int item, const char* legacy) {
        PresetDatabase::registerType(preset, host.getResourceString(kPresetTypeList, item), String(legacy), 2);
    };
    // The second names are literals and do not follow the resource strings, so renaming an item in
    // the list leaves them unchanged.
    covering(new kestrova::RoofCladdingPreset, 1, "KT Vozidoziz - Preset Roof Cladding");
    covering(new kestrova::RoofFramingPreset, 2, "KT Vozidoziz - Preset Roof Battens");
    covering(new kestrova::RoofEdgeBoardsPreset, 3, "KT Vozidoziz - Preset Roof Edge Boards");
    covering(new kestrova::RoofSoffitPreset, 4, "KT Vozidoziz - Preset Roof Soffits");
    covering(new kestrova::RoofFlashingPreset, 5, "KT Vozidoziz - Preset Roof Flashings");
    covering(new kestrova::RoofGutterPreset, 6, "KT Vozidoziz - Preset Roof Gutters");
    covering(new kestrova::RoofDownpipePreset, 7, "KT Vozidoziz - Preset Downpipe");
    covering(new kestrova::WallCladdingPreset, 8, "KT Vozidoziz - Preset Wall Cladding");
    covering(new kestrova::HorizontalTrimsPreset, 9, "KT Vozidoziz - Preset Horizontal Trims");
    covering(new kestrova::OpeningTrimsPreset, 10, "KT Vozidoziz - Preset Wall Openings");
}

// The Styles page of each covering tool, titled by list 32528.
template <class Tools> void makeStylesPages(Tools& tools) {
    const kestrova::element_id object{std::uint8_t(kestrova::Object::TypeCode)};
    // One page is made per variation, so a new covering kind needs an entry here as well as a tool
    // and a creator.
    for (const std::uint32_t variation :
         {std::uint32_t(ColumnCovering::Variation), std::uint32_t(RoofCovering::Variation),
          std::uint32_t(SlabCovering::Variation), std::uint32_t(WallCovering::Variation)})
        tools.push_back(new kestrova::PresetSettingsPanel(kStylesTitleList, object, variation, true));
}

} // namespace

CoveringsAddon::CoveringsAddon() {
    // The name is read during construction, so the host instance must already be able to serve
    // resource strings.
    product.name = kestrova::Host::instance().getResourceString(kIdentityList, 1);
}

CoveringsAddon::~CoveringsAddon() {
    // Done in the body because the list and the add-on must both still exist while the subscribers
    // are detached.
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

// The four creators share one type code, so registration alone cannot tell them apart. Each create
// function has to look at the variation; ColumnCovering::create, for example, returns null for a
// record that is not its own. The last argument is true here and false for the host elements.
void CoveringsAddon::registerCoveringCreators() {
    Element::registerCreator(kestrova::Object::TypeCode, &ColumnCovering::create, true);
    Element::registerCreator(kestrova::Object::TypeCode, &RoofCovering::create, true);
    Element::registerCreator(kestrova::Object::TypeCode, &SlabCovering::create, true);
    Element::registerCreator(kestrova::Object::TypeCode, &WallCovering::create, true);
}

// Tools are all made before the first is subscribed, so the list does not change during the loop.
// Creators and preset types come earlier still, which means they are in place by the time a
// subscriber can receive an event.
void CoveringsAddon::initialise() {
    registerHostCreators();
    registerCoveringCreators();
    registerPresetTypes();
    makeTools();
    for (kestrova::Subscriber* tool : tools)
        subscribe(tool);
}

// Fills the list with four host tools, nine command subscribers including the menu, and four
// Styles pages, seventeen in all. Subscription follows this order.
void CoveringsAddon::makeTools() {
    // The host tools use consecutive name lists 32411 to 32414 and parts 132 to 135, while small
    // icons step by two to leave room for the large ones.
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
    makeStylesPages(tools);
}

kestrova::String CoveringsAddon::getVersionText() const {
    return kestrova::formatTwoDecimals(KESTROVA_ADDON_VERSION);
}

kestrova::String CoveringsAddon::getBuildText() const {
    // The build number is a literal here, whereas the version comes from a macro, so the two are
    // changed in different places.
    return kestrova::toString(55);
}

void CoveringsAddon::handleException() {
    kestrova::reportInternalError();
}

} // namespace coverings

namespace kestrova {

// The product's own definition of the function that handleException calls. It takes the message
// from item 3 of the list whose item 1 is the product name.
void reportInternalError() {
    Alert(-1, String()).show(Host::instance().getResourceString(32527, 3));
}

} // namespace kestrova
