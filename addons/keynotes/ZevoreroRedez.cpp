/*
 * Sets up the keynotes add-on and steers the loading of its project data. Initialising registers
 * the element creators and the packages, then makes the tools and subscribes them, and the
 * destructor undoes the tools in the same order. Loading a project either reads its XML block and
 * runs the after-load step or publishes a request for migration. The migration handler and the
 * empty-label command are also held by plain pointers into the tool list, so that closing a
 * project can cancel their waiting work.
 */
#include "ZevoreroRedez.h"

#include "KeynotesMenu.h"
#include "data/AttributeNotes.h"
#include "data/Configuration.h"
#include "data/DatabaseMigration.h"
#include "data/ExternalFile.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynoteEvents.h"
#include "data/KeynotePrefs.h"
#include "data/KeynotesLabel.h"
#include "data/LabelStyle.h"
#include "data/SchedulePrefs.h"
#include "exchange/Auditor.h"
#include "exchange/DefaultScheduleTool.h"
#include "exchange/KeynoteExporter.h"
#include "exchange/KeynoteImporter.h"
#include "exchange/KeynoteLinker.h"
#include "exchange/MasterDataHandler.h"
#include "exchange/Schedule.h"
#include "exchange/Scheduler.h"
#include "interface/KeynoteManager.h"
#include "interface/KeynoteSelector.h"
#include "interface/KeynotesEditor.h"
#include "interface/KeynotesPalette.h"
#include "interface/LabelManager.h"
#include "interface/LabelPanel.h"
#include "interface/LabelStyleEditor.h"
#include "interface/PreferencesEditor.h"
#include "interface/SelectedElementObserver.h"

#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "Src/Environment/NumberText.h"
#include "elements/AnnotationCreators.h"
#include "elements/Element.h"
#include "elements/Hotlink.h"
#include "interface/Alert.h"
#include "shipping/PackageSupport.h"

namespace keynotes {

namespace {

// The package passed on is built with its defaults and lives only until this call returns.
template <class P> void registerDefault(kestrova::Addon& addon, int context) {
    P package;
    addon.registerPackage(package, context);
}

} // namespace

ZevoreroRedez::ZevoreroRedez() {
    product.name = kestrova::Host::instance().getResourceString(32527, 1);
}

ZevoreroRedez::~ZevoreroRedez() {
    // The palette goes first: its pages still reach the add-on's packages while they close.
    deleteKeynotesPalette();
    // Each tool leaves the publisher before it is deleted, so no event reaches a deleted tool.
    for (kestrova::Subscriber* tool : tools) {
        unsubscribe(tool);
        delete tool;
    }
    tools.clear();
    // Both pointed into the list whose tools were just deleted; null makes the tests in
    // handleHostEvent skip them.
    migration = nullptr;
    emptyLabels = nullptr;
}

void ZevoreroRedez::initialise() {
    registerCreators();
    registerPackages();
    makeTools();
    // Subscribing waits until the whole list is made, so no tool receives an event through the
    // add-on while later ones do not exist yet.
    for (kestrova::Subscriber* tool : tools)
        subscribe(tool);
}

void ZevoreroRedez::registerCreators() {
    // The framework's element classes first, then the product's: a keynote label and a schedule are
    // asked before the framework's label and object (the second list).
    kestrova::registerAnnotationCreators();
    kestrova::Element::registerConstructionCreators();
    kestrova::Element::registerCurtainWallCreators();
    kestrova::Element::registerCreator(kestrova::Hotlink::TypeCode, &kestrova::Hotlink::create, false);
    kestrova::Element::registerCreator(kestrova::Label::TypeCode, &KeynotesLabel::create, true);
    kestrova::Element::registerCreator(kestrova::Object::TypeCode, &Schedule::create, true);
}

void ZevoreroRedez::registerPackages() {
    // Vurovuza keeps its AddonPrefs (the version that last saved the project) in every project.
    kestrova::installPackageSupport();
    // The second argument is the context that loadPreferences is called with. The first four
    // packages belong to context 1, the other eleven to context 0, the project's, which alone has
    // the choice between XML and migration.
    registerDefault<PalettePrefs>(*this, 1);
    registerDefault<ConfigurationDatabase>(*this, 1);
    registerDefault<SchedulePrefs>(*this, 1);
    registerDefault<MasterSpecUserPrefs>(*this, 1);
    registerDefault<KeynotesPrefs>(*this, 0);
    registerDefault<DatabasePrefs>(*this, 0);
    registerDefault<TemplatePrefs>(*this, 0);
    registerDefault<KeynoteTreeViewPrefs>(*this, 0);
    registerDefault<KeynoteReviewPrefs>(*this, 0);
    registerDefault<KeynoteDatabase>(*this, 0);
    registerDefault<AttributeNotesDatabase>(*this, 0);
    registerDefault<LabelStyleDatabase>(*this, 0);
    registerDefault<MasterSpecPrefs>(*this, 0);
    registerDefault<DeletedKeynotesDatabase>(*this, 0);
    registerDefault<ExternalFileDatabase>(*this, 0);
}

void ZevoreroRedez::makeTools() {
    tools.push_back(new KeynotesMenu);
    tools.push_back(new KeynotesEditor);
    tools.push_back(new Auditor);
    // Kept in a member as well as in the list; the list does the deleting, so the member must
    // never be deleted itself.
    migration = new DatabaseMigrationHandler;
    tools.push_back(migration);
    emptyLabels = new DeleteEmptiesCommand;
    tools.push_back(emptyLabels);
    tools.push_back(new DefaultScheduleTool);
    tools.push_back(new KeynoteExporter);
    tools.push_back(new KeynoteImporter);
    tools.push_back(new KeynoteManager);
    tools.push_back(new KeynoteSelector);
    tools.push_back(new LabelManager);
    tools.push_back(new LabelStyleEditor);
    tools.push_back(new MasterSpecHandler);
    tools.push_back(new PreferencesEditor);
    tools.push_back(new SelectedElementObserver);
    tools.push_back(new Scheduler);
    tools.push_back(new KeynoteLinker);
}

kestrova::String ZevoreroRedez::getVersionText() const {
    return kestrova::formatVersion(KESTROVA_ADDON_VERSION);
}

void ZevoreroRedez::handleException() {
    kestrova::reportInternalError();
}

// Any context but 0 goes straight to the framework. For context 0, a project without a keynote
// database loads nothing, an XML block is read and followed by afterLoad, and everything else ends
// in a migration request.
void ZevoreroRedez::loadPreferences(int context) {
    if (context != 0) {
        Addon::loadPreferences(context);
        return;
    }
    if (!findProjectKeynotes())
        return;
    kestrova::MemoryBlock block;
    int version = 0, platform = 0;
    // The older form is never read as XML: its keynotes come from the project by the migration.
    if (kestrova::readModuleDataIsXml(block, version, platform)) {
        Addon::loadPreferences(0);
        afterLoad();
        return;
    }
    // On this path neither the framework's loading nor afterLoad runs here; the request is all
    // that happens.
    kestrova::Event request(kestrova::EventType(kCategory, kind::RequestMigration));
    publish(request);
}

void ZevoreroRedez::afterModuleMerge() {
    afterLoad();
}

void ZevoreroRedez::afterLoad() {
    // The sweep needs the project's keynotes, but the availability check runs without them too.
    if (KeynoteDatabase* keynotes = findProjectKeynotes())
        keynotes->sweepDeletedRecords();
    checkMasterspecAvailability();
}

// The cancelling comes before the framework handles the close, and the event is passed on in every
// case, so the answer is the framework's own.
bool ZevoreroRedez::handleHostEvent(kestrova::Event& event) {
    if (auto* project = dynamic_cast<kestrova::ProjectEvent*>(&event); project && project->getCode() == 32) {
        if (migration)
            migration->cancelPendingMigration();
        if (emptyLabels)
            emptyLabels->cancel();
    }
    return Addon::handleHostEvent(event);
}

} // namespace keynotes

namespace kestrova {

// The framework's hook for internal errors, defined by the product; handleException ends here as
// well.
void reportInternalError() {
    showInternalErrorAlert();
}

} // namespace kestrova
