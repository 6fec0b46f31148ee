#include "Src/Environment/Entry/FrameworkFactories.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Commands/CommandSubscriber.h"
#include "elements/Element.h"
#include "interface/InterfacePanel.h"
#include "interface/ProgressWindow.h"
#include "libraryparts/Library.h"
#include "model/Attribute.h"

namespace kestrova {

int registerFrameworkFactories() {
    InterfacePanel::createRegistries();
    Library::registerFrameworkSourceCreators();
    Library::installProjectHooks();
    Attribute::setUpCreators();
    Element::setUpCreators();
    Addon::setSupervisorLinkFactory(&makeSupervisorLink);
    return 0;
}

int releaseFrameworkFactories() {
    Element::releaseCreators();
    Attribute::releaseCreators();
    Library::releaseSourceCreators();
    InterfacePanel::destroyRegistries();
    ProgressWindow::resetWindowFlag();
    return 0;
}

} // namespace kestrova
