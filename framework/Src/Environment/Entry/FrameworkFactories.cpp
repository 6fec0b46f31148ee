#include "Src/Environment/Entry/FrameworkFactories.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Commands/CommandSubscriber.h"
#include "elements/Element.h"
#include "elements/ifc/IFCData.h"
#include "interface/InterfacePanel.h"
#include "interface/ProgressWindow.h"
#include "libraryparts/Library.h"
#include "model/Attribute.h"
#include "presets/KestrovaLibrary.h"
#include "presets/PresetDatabase.h"
#include "model/Drawing.h"

namespace kestrova {

int registerFrameworkFactories() {
    InterfacePanel::createRegistries();
    Library::registerFrameworkSourceCreators();
    Library::installProjectHooks();
    Attribute::setUpCreators();
    Drawing::registerDrawingCreators();
    Addon::setSupervisorLinkFactory(&makeSupervisorLink);
    Addon::setLibrarySupport(&presetLibrarySupport());
    return 0;
}

int releaseFrameworkFactories() {
    // The preset types of this life: the next life registers its own.
    PresetDatabase::releaseRegistry();
    Drawing::releaseCreatorLists();
    Attribute::releaseCreators();
    Library::releaseSourceCreators();
    InterfacePanel::destroyRegistries();
    ProgressWindow::resetWindowFlag();
    // The IFC pools and value type table are process-wide: the next life (or host) starts afresh.
    IFCData::releaseTables();
    return 0;
}

} // namespace kestrova
