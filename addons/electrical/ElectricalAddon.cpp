/*
 * Sets up the electrical add-on: initialise registers creators, project package, preset types and
 * tools, and the destructor releases the tools again. The tools are first collected in one list,
 * which both the subscription and the release work from, so a tool left out of it would be neither
 * subscribed nor deleted there. Version text, build text and error reporting are thin calls into
 * the framework.
 */
#include "ElectricalAddon.h"

#include "ElectricalMenu.h"
#include "data/CircuitTools.h"
#include "data/ElectricalComponent.h"
#include "data/ElectricalObserver.h"
#include "data/ElectricalPlate.h"
#include "data/ElectricalPrefs.h"
#include "data/ElectricalPresets.h"
#include "data/SelectionSubscribers.h"

#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "Src/Environment/OwnedSubscribers.h"
#include "elements/AnnotationCreators.h"
#include "elements/Element.h"
#include "input/ToolSubscriber.h"
#include "interface/Alert.h"
#include "presets/AttributePresets.h"
#include "presets/PresetDatabase.h"
#include "presets/PresetSettingsPanel.h"
#include "shipping/PackageSupport.h"

namespace electrical {

namespace {

constexpr std::int16_t kIdentityList = 32527;
constexpr std::int16_t kPresetTypeList = 32529;
constexpr std::int16_t kStylesTitleList = 32528;

// The four attribute presets (the framework's names), then the seven electrical presets.
void registerPresetTypes() {
    kestrova::registerAttributePresetTypes();
    const kestrova::Host& host = kestrova::Host::instance();
    // One name comes from the string list by its item number, while the legacy name is literal
    // text and so stays the same whatever the resources hold.
    const auto electrical = [&host](kestrova::PresetRecord* preset, int item, const char* legacy) {
        kestrova::PresetDatabase::registerType(preset, host.getResourceString(kPresetTypeList, item),
                                               kestrova::String(legacy), 2);
    };
    electrical(new kestrova::PlateSurfacesPreset, 1, "KT Attributes - Preset Riravozuzo Plate Materials");
    electrical(new kestrova::PlacementHeightPreset, 2, "Kestrova Riravozuzo Placement Height");
    electrical(new kestrova::SwitchSymbolPreset, 3, "Kestrova Switch Symbol Preset");
    electrical(new kestrova::SocketSymbolPreset, 4, "Kestrova Socket Symbol Preset");
    electrical(new kestrova::ExtrasSymbolPreset, 5, "Kestrova Extra Symbol Preset");
    electrical(new kestrova::RemoteCircuitPreset, 6, "Kestrova Remote Circuit Preset");
    electrical(new kestrova::CircuitWiringPreset, 7, "Kestrova Circuit Wiring Preset");
}

} // namespace

ElectricalAddon::ElectricalAddon() {
    // Read from the resources, so the host must be able to serve strings before the add-on object
    // is made.
    product.name = kestrova::Host::instance().getResourceString(kIdentityList, 1);
}

ElectricalAddon::~ElectricalAddon() {
    kestrova::releaseSubscribers(*this, tools);
}

void ElectricalAddon::registerElectricalCreators() {
    // The plate first, so that a wall plate is made as such before the component creator takes it.
    kestrova::Element::registerCreator(kestrova::Object::TypeCode, &createElectricalPlate, true);
    kestrova::Element::registerCreator(kestrova::Object::TypeCode, &ElectricalComponent::create, true);
    kestrova::Element::registerCreator(kestrova::Object::TypeCode, &ElectricalCircuit::create, true);
}

void ElectricalAddon::initialise() {
    kestrova::registerAnnotationCreators();
    kestrova::Element::registerConstructionCreators();

    kestrova::installPackageSupport();
    ElectricalPrefs prefs;
    registerPackage(prefs, 0);

    // Creators and preset types are registered before the tools, so they are in place when the
    // first tool is subscribed.
    registerElectricalCreators();

    registerPresetTypes();

    // The tools are only collected here; none is subscribed until the list is complete, in the
    // loop at the end.
    tools.push_back(new ElectricalMenu);
    tools.push_back(new SelectionManager);
    tools.push_back(new ElectricalObserver);
    tools.push_back(new PlateSelector);
    tools.push_back(new PlaceCircuitTool);
    tools.push_back(new UpdateCircuitTool);
    // The type and variation together tie the tool below to this add-on's objects, not to every
    // object of that element type.
    const kestrova::ElementLink kind{kestrova::element_id(kestrova::Object::TypeCode), std::int32_t(kVariation)};
    tools.push_back(
        new kestrova::ToolSubscriber(kind, 32411, 32602, 32603, kTemplatePart, kTemplatePart, true, 0, 1919));
    // The Styles page of the 'ELEC' tool's settings dialog.
    tools.push_back(new kestrova::PresetSettingsPanel(
        kStylesTitleList, kestrova::element_id(kestrova::Object::TypeCode), kVariation, true));
    for (kestrova::Subscriber* tool : tools)
        subscribe(tool);
}

kestrova::String ElectricalAddon::getVersionText() const {
    return kestrova::formatTwoDecimals(KESTROVA_ADDON_VERSION);
}

// The build number is written out here, unlike the version, which comes from
// KESTROVA_ADDON_VERSION.
kestrova::String ElectricalAddon::getBuildText() const {
    return kestrova::toString(26);
}

void ElectricalAddon::handleException() {
    kestrova::reportInternalError();
}

} // namespace electrical

namespace kestrova {

// Defined in namespace kestrova and outside the add-on class, so a caller needs no add-on object
// to show the alert.
void reportInternalError() {
    showInternalErrorAlert();
}

} // namespace kestrova
