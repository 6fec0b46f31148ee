#include "HalvenkAddon.h"

#include "VazidevizMenu.h"
#include "data/AlignPrefs.h"
#include "data/ProfilePrefs.h"
#include "timber/TimberDatabase.h"
#include "timber/PolyExtrusion.h"
#include "timber/SlabEdge.h"
#include "tools/BendProfile.h"
#include "tools/CommandTools.h"
#include "tools/ExtrusionTools.h"
#include "tools/OffsetEndTool.h"
#include "tools/RemoveCutsTool.h"
#include "tools/RotateTool.h"
#include "tools/SplitTool.h"

#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostEvents.h"
#include "Src/Environment/HostSubscribers.h"
#include "Src/Environment/NumberText.h"
#include "Src/Environment/OwnedSubscribers.h"
#include "elements/AnnotationCreators.h"
#include "elements/Element.h"
#include "input/ToolSubscriber.h"
#include "interface/Alert.h"

namespace halvenk {

namespace {

constexpr std::int16_t kIdentityList = 32528;

// The add-on's project subscriber: it installs the project notifications and consumes none.
class Projector : public kestrova::ProjectSubscriber {
public:
    bool handleProjectEvent(kestrova::ProjectEvent&) override { return false; }
};

// A host tool: a library-part object of the tool's subtype.
kestrova::ToolSubscriber* hostTool(const char (&subtype)[5], std::int16_t nameList, std::int16_t smallIcon,
                                   std::int16_t templateFile, std::int16_t description, bool registerFlag) {
    const kestrova::ElementLink kind(kestrova::element_id(6), std::int32_t(kestrova::fourCC(subtype)));
    return new kestrova::ToolSubscriber(kind, nameList, smallIcon, std::int16_t(smallIcon + 1), templateFile,
                                        description, registerFlag, 0, 1919);
}

} // namespace

HalvenkAddon::HalvenkAddon() {
    product.name = kestrova::Host::instance().getResourceString(kIdentityList, 2);
}

HalvenkAddon::~HalvenkAddon() {
    kestrova::releaseSubscribers(*this, tools);
    timberDatabase.reset();
}

void HalvenkAddon::initialise() {
    kestrova::registerAnnotationCreators();
    kestrova::Element::registerConstructionCreators();
    // The factories of host objects, in order: the path extrusion, then the slab edge.
    kestrova::Element::registerCreator(kestrova::Object::TypeCode, &PolyExtrusion::create, true);
    kestrova::Element::registerCreator(kestrova::Object::TypeCode, &SlabEdge::create, true);
    timberDatabase.reset(createTimberDatabase());
    // Element objects read between commands skip their memo data.
    kestrova::Element::memoSuppressed = true;
    makeTools();
    registerPackages();
    for (kestrova::Subscriber* tool : tools)
        subscribe(tool);
}

void HalvenkAddon::registerPackages() {
    // The project keeps its own copies.
    {
        ProfilePrefs profile;
        registerPackage(profile, 0);
    }
    AlignPrefs align;
    registerPackage(align, 0);
}

void HalvenkAddon::makeTools() {
    tools.push_back(new Projector);
    tools.push_back(new VazidevizMenu);
    tools.push_back(new DetachAssembly);
    tools.push_back(new GotoModelAssembly);
    tools.push_back(new GotoPlanAssembly);
    tools.push_back(new NewAssembly);
    tools.push_back(new NewProfile);
    tools.push_back(new RemoveCutsTool);
    tools.push_back(new Alignment);
    tools.push_back(new RotateTool);
    tools.push_back(new SetModelAssembly);
    tools.push_back(new SetPlanAssembly);
    tools.push_back(new SplitTool);
    tools.push_back(new UpdateAssembly);
    tools.push_back(new ChangeProfile);
    tools.push_back(new ExtractProfile);
    tools.push_back(new UpdateSpotsTool);
    tools.push_back(new SetDisplayOrder);
    tools.push_back(new UpgradeProfile);
    tools.push_back(new SwapComponent);
    tools.push_back(new BendProfile);
    tools.push_back(new OffsetEndTool);
    tools.push_back(new PolyExtrusionCreator);
    tools.push_back(new PolyExtrusionEditor);
    tools.push_back(new PolyExtrusionToolSubscriber);
    tools.push_back(new SlabEdgeCreator);
    tools.push_back(new SlabEdgeEditor);
    tools.push_back(new SlabEditor);
    tools.push_back(new SlabEdgeToolSubscriber);
    // The three host tools: the Zadovirev tool, the extrusion tool and the slab-edge tool.
    tools.push_back(hostTool("HlvK", 32540, 32604, 131, 131, false));
    tools.push_back(hostTool("POLE", 32541, 32606, 132, 133, true));
    tools.push_back(hostTool("SLEG", 32542, 32608, 138, 132, true));
}

kestrova::String HalvenkAddon::getVersionText() const {
    return kestrova::formatVersion(KESTROVA_ADDON_VERSION);
}

kestrova::String HalvenkAddon::getBuildText() const {
    return kestrova::toString(116);
}

kestrova::String HalvenkAddon::getEnvironmentName() const {
    return kestrova::Host::instance().getResourceString(kIdentityList, 2);
}

kestrova::String HalvenkAddon::getEnvironmentDescription() const {
    return kestrova::Host::instance().getResourceString(kIdentityList, 3);
}

void HalvenkAddon::handleException() {
    kestrova::reportInternalError();
}

} // namespace halvenk

namespace kestrova {

void reportInternalError() {
    Alert(-1, String()).show(Host::instance().getResourceString(32528, 7));
}

} // namespace kestrova
