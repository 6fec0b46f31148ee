#include "Src/Environment/Entry/FrameworkFactories.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Commands/CommandSubscriber.h"
#include "elements/Element.h"
#include "interface/InterfacePanel.h"
#include "interface/ProgressWindow.h"
#include "libraryparts/Library.h"
#include "model/Attribute.h"
#include "presets/KestrovaLibrary.h"
#include "presets/PresetDatabase.h"

namespace kestrova {

int registerFrameworkFactories() {
    InterfacePanel::createRegistries();
    Library::registerFrameworkSourceCreators();
    Library::installProjectHooks();
    Attribute::setUpCreators();
    Element::setUpCreators();
    Addon::setSupervisorLinkFactory(&makeSupervisorLink);
    Addon::setLibrarySupport(&presetLibrarySupport());
    return 0;
}

int releaseFrameworkFactories() {
    // The preset types of this life: the next life registers its own.
    PresetDatabase::releaseRegistry();
    Element::releaseCreators();
    Attribute::releaseCreators();
    Library::releaseSourceCreators();
    InterfacePanel::destroyRegistries();
    ProgressWindow::resetWindowFlag();
    return 0;
}

} // namespace kestrova
