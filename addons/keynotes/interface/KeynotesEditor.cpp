/*
 * Routes host events, keynote package changes and menu commands to the one keynote palette.
 * handleEvent passes events of the host's own category to the project and selection subscribers
 * and treats the rest as package changes or commands, so what it can receive depends on the list
 * built by getEventTypes. Project events keep the palette's shown state in the palette preferences
 * across a close and end in a refresh. Label observation runs once per project, guarded by a flag
 * in the project's keynote preferences that is set after the whole walk.
 */
#include "interface/KeynotesEditor.h"

#include "data/AttributeNotes.h"
#include "data/ExternalFile.h"
#include "data/KeynoteDatabase.h"
#include "data/KeynotePrefs.h"
#include "data/KeynotesLabel.h"
#include "interface/KeynotesPalette.h"
#include "interface/LabelPlacement.h"

#include "Src/Environment/Event.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostEvents.h"
#include "elements/DrawingIterator.h"
#include "elements/Label.h"
#include "model/Drawing.h"
#include "model/Navigator.h"
#include "model/NavigatorView.h"
#include "model/Project.h"
#include "model/Storey.h"
#include "model/Views.h"

#include <optional>

using namespace kestrova;

namespace keynotes {

namespace {

constexpr std::int32_t kProjectClosed = 32;
constexpr std::int32_t kNewProject = 1;
constexpr std::int32_t kProjectOpened = 4;
constexpr std::int32_t kDatabaseChanged = 0x10000;
constexpr std::int32_t kProjectMap = 1, kLayoutBook = 4;
constexpr int kWithinMap = 4; // the navigator walk that stays in the map it starts in

} // namespace

void KeynotesEditor::getEventTypes(EventTypeList& types) {
    ProjectSubscriber::getEventTypes(types);
    SelectionSubscriber::getEventTypes(types);
    for (const std::uint32_t command : {kind::Palette, kind::RepeatLabel, kind::LabelAttributes})
        types.emplace_back(kCategory, command);
    for (const std::uint32_t package : {KeynoteDatabase::kPackageCode, ExternalFileDatabase::kPackageCode,
                                        AttributeNotesDatabase::kPackageCode, KeynotesPrefs::kCode})
        types.emplace_back(package, 0);
}

bool KeynotesEditor::handleEvent(Event& event) {
    // The selection subscriber gets the event when the project subscriber returned false, so a
    // project handler that returned true would hide it from the selection.
    if (event.getType().category == hostevent::Category)
        return ProjectSubscriber::handleEvent(event) || SelectionSubscriber::handleEvent(event);
    KeynotesPalette* palette = getKeynotesPalette();
    PalettePrefs* prefs = findPalettePrefs();
    if (!palette || !prefs)
        return false;
    const std::uint32_t command = event.getType().kind;
    // Package changes are registered with kind 0 under their own package codes, so this test must
    // come before the category test below, which would turn them away.
    if (command == 0) {
        palette->refreshTree(TaggedIndex());
    } else if (event.getType().category != kCategory) {
        return false;
    } else if (command == kind::Palette) {
        palette->open();
        prefs->isShown = true;
    } else if (command == kind::RepeatLabel) {
        LabelAttachment previous(prefs->previousPlacement);
        placeKeynotes(palette, previous, nullptr, 0);
    } else if (command == kind::LabelAttributes) {
        LabelAttachment none;
        placeKeynotes(palette, none, nullptr, 1);
        if (palette->isOpen())
            palette->refreshTree(TaggedIndex());
    }
    return false;
}

bool KeynotesEditor::handleProjectEvent(ProjectEvent& event) {
    PalettePrefs* prefs = findPalettePrefs();
    KeynotesPalette* palette = getKeynotesPalette();
    if (!prefs || !palette)
        return false;
    switch (event.getCode()) {
    case kProjectClosed:
        // The state is read here while the palette can still tell it; the reopening below relies
        // on it when the next project arrives.
        prefs->isShown = palette->isOpen();
        return false;
    case kNewProject:
        break;
    case kProjectOpened:
        observeAllLabels();
        break;
    case kDatabaseChanged:
        // The sweep comes before refreshTree at the end, so the tree is rebuilt from a database
        // whose deletions are already applied.
        if (KeynoteDatabase* keynotes = findProjectKeynotes())
            keynotes->sweepDeletedRecords();
        observeAllLabels();
        break;
    default:
        return false;
    }
    // Opening has to come first, because refreshTree returns at once for a closed palette.
    if (prefs->isShown && !palette->isOpen())
        palette->open();
    palette->refreshTree(TaggedIndex());
    return false;
}

bool KeynotesEditor::handleSelection(SelectionEvent&) {
    // Uses find, not get, so a mere selection change never creates the palette.
    if (KeynotesPalette* palette = findKeynotesPalette(); palette && palette->isOpen())
        palette->onHostSelection();
    return false;
}

bool KeynotesEditor::initialize() {
    // Both results are taken before they are combined; a direct && would leave the selection part
    // uninstalled whenever the project part failed.
    const bool project = ProjectSubscriber::initialize();
    const bool selection = SelectionSubscriber::initialize();
    return project && selection;
}

void KeynotesEditor::observeAllLabels() {
    KeynotesPrefs* prefs = findProjectKeynotesPrefs();
    Project* project = Host::instance().getProject();
    Navigator* navigator = project ? project->getNavigator() : nullptr;
    // Without preferences or a navigator the flag stays unset, so a later project event tries the
    // walk again.
    if (!prefs || prefs->observed || !navigator)
        return;
    for (auto it = navigator->beginView(kProjectMap, kWithinMap); !it.atEnd(); ++it)
        if (const auto* target = dynamic_cast<const ProjectTarget*>(&(*it).data()))
            observeLabels(target->getLink());
    for (auto it = navigator->beginView(kLayoutBook, kWithinMap); !it.atEnd(); ++it) {
        const auto* target = dynamic_cast<const LayoutTarget*>(&(*it).data());
        // A link without a drawing gives a null cast and is skipped, like a drawing of another
        // type.
        if (target && dynamic_cast<Layout*>(project->getDrawing(target->getLink())))
            observeLabels(target->getLink());
    }
    prefs->observed = true;
}

void KeynotesEditor::observeLabels(const DrawingLink& view) {
    Project* project = Host::instance().getProject();
    Drawing* drawing = project ? project->getDrawing(view) : nullptr;
    if (!drawing)
        return;
    Drawing::Filter filter(hostapi::filterbits::Renovation, element_id(Label::TypeCode), false, false, false);
    auto* plan = dynamic_cast<Plan*>(drawing);
    std::optional<std::int16_t> remembered; // the plan's current storey, by index
    if (plan) {
        const Storey* storey = view.getStorey();
        if (!storey)
            return;
        if (const Storey* current = plan->getCurrentStorey())
            remembered = current->getIndex().index;
        // The filter bit below selects by current storey, so the labels can be read only after
        // this switch succeeded.
        if (!plan->setCurrentStorey(*storey, false))
            return;
        filter.filterBits |= hostapi::filterbits::CurrentStorey;
    }
    for (auto it = drawing->makeIterator(filter, false); Element* element = it.get(); it.advance(true))
        if (auto* label = dynamic_cast<KeynotesLabel*>(element))
            label->setObserved(true);
    // The && binds tighter than the ?:, so getStorey is asked only for a plan whose storey was
    // remembered above.
    if (const Storey* storey = plan && remembered ? plan->getStorey(*remembered) : nullptr)
        plan->setCurrentStorey(*storey, false);
}

} // namespace keynotes
