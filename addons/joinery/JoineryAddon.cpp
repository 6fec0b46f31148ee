/*
 * Sets up the joinery add-on and ties its schedule data to the life of the project. Initialising
 * registers element creators, packages and note types, then makes the tools and subscribes them to
 * the add-on. Project data in XML goes to the base class; an older form is kept in the legacy
 * fields while a migration is requested, and migrateSchedules later runs on those fields. Project
 * events can cancel the migration or sweep deleted schedules, and a module merge sweeps them too.
 * The tools stay in one list until the destructor releases them.
 */
#include "JoineryAddon.h"

#include "JoineryMenu.h"
#include "data/JoineryEvents.h"
#include "data/JoineryPrefs.h"
#include "data/ScheduleDatabase.h"
#include "data/ScheduleNotes.h"
#include "tools/ExtractNotesTool.h"
#include "tools/JoineryEditManager.h"
#include "tools/JoineryNotesPanel.h"
#include "tools/JoineryRepairTool.h"
#include "tools/NotesPaletteManager.h"
#include "tools/NotesToModelTool.h"
#include "tools/PreferencesManager.h"
#include "tools/ScheduleEditor.h"
#include "tools/ScheduleMigrationHandler.h"
#include "tools/ScheduleNotesEditor.h"
#include "tools/ScheduleNotesPalette.h"
#include "tools/ScheduleNotesSelector.h"
#include "tools/SchedulingTool.h"
#include "tools/WindowChangeMonitor.h"

#include "Src/Environment/Entry/ProductHooks.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostEvents.h"
#include "Src/Environment/NumberText.h"
#include "Src/Environment/OwnedSubscribers.h"
#include "elements/AnnotationCreators.h"
#include "elements/Dimension.h"
#include "elements/Door.h"
#include "elements/Element.h"
#include "elements/Wall.h"
#include "elements/Window.h"
#include "hostapi/Elements.h"
#include "interface/Alert.h"
#include "model/Project.h"
#include "shipping/PackageSupport.h"

namespace joinery {

namespace {

// P needs a default constructor: the registered package carries its default values. The instance
// is a local and is gone when the helper returns.
template <class P> void registerDefault(kestrova::Addon& addon, int context) {
    P package;
    addon.registerPackage(package, context);
}

constexpr std::int16_t kDoor = hostapi::elemtype::Door;
constexpr std::int16_t kWindow = hostapi::elemtype::Window;

} // namespace

// Needs the host to be available already, as the product name is read from its resources.
JoineryAddon::JoineryAddon() {
    product.name = kestrova::Host::instance().getResourceString(32527, 1);
}

JoineryAddon::~JoineryAddon() {
    // The palette is destroyed first, while the tools still exist.
    notesPalette.reset();
    kestrova::releaseSubscribers(*this, tools);
}

// Makes the palette on the first call with make set; without it the result is null until then. The
// add-on keeps ownership, so callers must not delete the pointer, and it dies with the add-on.
ScheduleNotesPalette* JoineryAddon::getNotesPalette(bool make) {
    if (!notesPalette && make)
        notesPalette = std::make_unique<ScheduleNotesPalette>();
    return notesPalette.get();
}

// Everything the tools may look up is registered before they are made, and all of them exist
// before the first one is subscribed.
void JoineryAddon::initialise() {
    registerCreators();
    registerPackages();
    registerNoteTypes();
    makeTools();
    for (kestrova::Subscriber* tool : tools)
        subscribe(tool);
}

void JoineryAddon::registerCreators() {
    // The framework's element classes, then the product's for doors, dimensions, walls and windows: the
    // framework's own, so the registry keeps one entry for each.
    kestrova::registerAnnotationCreators();
    kestrova::Element::registerConstructionCreators();
    kestrova::Element::registerCurtainWallCreators();
    namespace type = hostapi::elemtype;
    kestrova::Element::registerCreator(type::Door, &kestrova::Door::create, false);
    kestrova::Element::registerCreator(type::Dimension, &kestrova::LinearDimension::create, false);
    kestrova::Element::registerCreator(type::Wall, &kestrova::Wall::create, false);
    kestrova::Element::registerCreator(type::Window, &kestrova::Window::create, false);
}

void JoineryAddon::registerPackages() {
    kestrova::installPackageSupport();
    registerDefault<DisplayPrefs>(*this, 0);
    registerDefault<ScheduleNotesPrefs>(*this, 0);
    // The one package here registered under context 1; the other four use context 0, the one for
    // which loadPreferences checks for the older form.
    registerDefault<ScheduleNotesPalettePrefs>(*this, 1);
    registerDefault<ScheduleDatabase>(*this, 0);
    registerDefault<DeletedScheduleDatabase>(*this, 0);
}

// The notes panel and the edit manager are each made twice, once for doors and once for windows.
// The list order is also the order of subscription.
void JoineryAddon::makeTools() {
    tools.push_back(new JoineryNotesPanel(kDoor, 32657, 0, false));
    tools.push_back(new JoineryNotesPanel(kWindow, 32658, 0, false));
    tools.push_back(new JoineryEditManager(kDoor));
    tools.push_back(new JoineryEditManager(kWindow));
    tools.push_back(new JoineryMenu);
    tools.push_back(new NotesToModelTool);
    tools.push_back(new JoineryRepairTool);
    tools.push_back(new ScheduleEditor);
    tools.push_back(new SchedulingTool);
    tools.push_back(new ScheduleNotesSelector);
    tools.push_back(new NotesPaletteManager);
    tools.push_back(new WindowChangeMonitor);
    tools.push_back(new ExtractNotesTool);
    tools.push_back(new PreferencesManager);
    tools.push_back(new ScheduleNotesEditor);
    // Kept in a member as well, so that a host event can cancel it. The list entry is the same
    // object and is released with the other tools, so the member must not be deleted separately.
    migration = new ScheduleMigrationHandler;
    tools.push_back(migration);
}

kestrova::String JoineryAddon::getVersionText() const {
    return kestrova::formatVersion(KESTROVA_ADDON_VERSION);
}

void JoineryAddon::handleException() {
    kestrova::reportInternalError();
}

// Only context 0 can hold the older form; any other context goes straight to the base class.
void JoineryAddon::loadPreferences(int context) {
    if (context != 0) {
        Addon::loadPreferences(context);
        return;
    }
    kestrova::MemoryBlock block;
    int version = 0, platform = 0;
    // The older form is kept for the migration.
    if (kestrova::readModuleDataIsXml(block, version, platform)) {
        Addon::loadPreferences(0);
        return;
    }
    // The packages are not read from the block: they start from their defaults, as a read of XML does,
    // so that nothing of the previous project remains.
    resetProjectPackages();
    // The three legacy fields are filled before the request is published, because a subscriber may
    // act on it during the call.
    legacyVersion = version;
    legacyPlatform = platform;
    // Moved, as the local block is not needed again.
    legacyBlock = std::move(block);
    kestrova::Event request(kestrova::EventType(kCategory, kind::RequestMigration));
    publish(request);
}

// Puts every package whose code is in the add-on's list back to its defaults. It does nothing
// without a project or a list, and skips codes for which the project has no package.
void JoineryAddon::resetProjectPackages() {
    kestrova::Project* project = kestrova::Host::instance().getProject();
    if (!project || !types)
        return;
    for (const std::uint32_t code : *types)
        if (kestrova::Package* package = project->findPackage(code))
            package->reset();
}

void JoineryAddon::migrateSchedules() {
    {
        // The inner block destroys the transaction, which was given the legacy block, before that
        // block is replaced. The local hides the member of the same name.
        MigrateScheduleTransaction migration(legacyBlock, legacyVersion, legacyPlatform);
        kestrova::Host::instance().runTransaction(migration);
    }
    // Frees the old data once the transaction has run; a later call without a new load would work
    // on an empty block.
    legacyBlock = kestrova::MemoryBlock();
}

bool JoineryAddon::handleHostEvent(kestrova::Event& event) {
    // The cancel comes before the base class handles the event. Other events, and this one too,
    // still reach the base class, whose result is returned.
    if (auto* project = dynamic_cast<kestrova::ProjectEvent*>(&event); project && project->getCode() == 32)
        if (migration)
            migration->cancel();
    return Addon::handleHostEvent(event);
}

bool JoineryAddon::afterHostEvent(kestrova::Event& event) {
    // The base class goes first, so the sweep sees the project as that handling left it; the sweep
    // does not affect the result.
    const bool result = Addon::afterHostEvent(event);
    if (const auto* project = dynamic_cast<kestrova::ProjectEvent*>(&event); project && project->getCode() == 0x10000)
        sweepSchedules();
    return result;
}

void JoineryAddon::afterModuleMerge() {
    sweepSchedules();
}

// Does nothing when the project has no schedule database.
void JoineryAddon::sweepSchedules() {
    if (ScheduleDatabase* schedules = findProjectSchedules())
        schedules->sweepDeleted();
}

} // namespace joinery

namespace kestrova {

// Defined in the framework's namespace rather than in the class; handleException reports through
// it, so both routes show the same alert.
void reportInternalError() {
    showInternalErrorAlert();
}

} // namespace kestrova
