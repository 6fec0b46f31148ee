#include "Src/Environment/Entry/FrameworkFactories.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Commands/CommandSubscriber.h"
#include "elements/Element.h"
#include "interface/InterfacePanel.h"
#include "libraryparts/ComponentSource.h"
#include "model/Attribute.h"
#include "model/Drawing.h"

namespace kestrova {

int registerFrameworkFactories() {
    InterfacePanel::setUpRegistries();
    ComponentSource::setUpCreators();
    Attribute::setUpCreators();
    Drawing::registerDrawingCreators();
    Addon::setSupervisorLinkFactory(&makeSupervisorLink);
    return 0;
}

int releaseFrameworkFactories() {
    Drawing::releaseCreatorLists();
    Attribute::releaseCreators();
    ComponentSource::releaseCreators();
    InterfacePanel::releaseRegistries();
    return 0;
}

} // namespace kestrova
