/*
 * Runs the creation commands: a tool's menu event makes a transaction, and the transaction turns
 * the selected hosts into coverings that stay related to them. canRun has to come first, since it
 * records the home view for finish, collects the hosts and settles the template that run clones.
 * run stores the coverings in the floor plan and relates them to their hosts, while guard objects
 * put layer flags and the current storey back. Subclasses supply the resource ids, and the roof
 * one also splits a host into planes.
 */
#include "tools/CreateCovering.h"

#include "CoveringEvents.h"

#include "Src/Environment/GroupSuspension.h"
#include "Src/Environment/Host.h"
#include "elements/PolyRoof.h"
#include "elements/Roof.h"
#include "elements/Wall.h"
#include "interface/Alert.h"
#include "interface/ProgressWindow.h"
#include "libraryparts/ComponentLink.h"
#include "libraryparts/Library.h"
#include "model/AttributeDatabase.h"
#include "model/ElementLinkList.h"
#include "model/Layer.h"
#include "model/Project.h"
#include "model/Storey.h"
#include "model/Views.h"

namespace coverings {

using namespace kestrova;

namespace {

constexpr std::int16_t kTexts = 32520;
constexpr std::int16_t kSelectTexts = 32523;
constexpr std::int16_t kMissingPartTexts = 32524;
constexpr std::int16_t kUndoNames = 32526;

String text(std::int16_t list, std::int16_t item) {
    return Host::instance().getResourceString(list, item);
}

void observeAll(const ElementLinkList& links) {
    Plan* plan = Host::instance().getPlan();
    if (!plan)
        return;
    for (const ElementLink* link : links)
        if (link)
            plan->observeElement(*link, true);
}

} // namespace

LayerFlags::~LayerFlags() {
    for (Layer& layer : cleared) {
        layer.setStatusBit4(true);
        specification.storeAttribute(layer);
    }
}

// A layer whose flag is already clear is not recorded, so the destructor sets the flag only where
// this object has cleared it.
void LayerFlags::clearOn(const Element& host) {
    Layer layer = host.getLayer();
    if (!layer.getStatusBit4())
        return;
    layer.setStatusBit4(false);
    if (specification.storeAttribute(layer))
        cleared.push_back(layer);
}

// The storey is copied, not pointed to, because run changes the plan's current storey while it
// stores coverings. With no current storey at the start, nothing is put back.
StoreyKeeper::StoreyKeeper(Plan& plan) : plan(plan) {
    if (Storey* current = plan.getCurrentStorey())
        storey = std::make_unique<Storey>(*current);
}

StoreyKeeper::~StoreyKeeper() {
    if (storey)
        plan.setCurrentStorey(*storey, true);
}

// Stores the reference only. Subclasses pass their own member, which is constructed after this
// base, so nothing of the template may be used here.
CreateCoveringTransaction::CreateCoveringTransaction(const String& undoName, Covering& templateCovering)
    : Transaction(undoName), templateCovering(templateCovering) {}

bool CreateCoveringTransaction::ensureTemplatePart() {
    // The source is fetched on first use: asking for it tells whether the template has a part.
    if (templateCovering.getSource())
        return true;
    Library* library = Host::instance().getLibrary();
    if (!library)
        return false;
    const FamilyGuid family = library->getFamilyGuid(getPartResourceId());
    std::int32_t type = 4;
    const std::int32_t index = family.isValid() ? library->findByGuid(family, type) : 0;
    if (index == 0)
        return false;
    templateCovering.setComponent(ComponentLink(index, type, library), true, true);
    return templateCovering.getSource() != nullptr;
}

bool CreateCoveringTransaction::canRun() {
    Host& host = Host::instance();
    Drawing* current = host.getCurrentDrawing();
    if (!current)
        return false;
    // The link is kept rather than the drawing pointer: finish looks the view up again and does
    // nothing if it cannot be found.
    homeView = current->getLink();
    if (!ensureTemplatePart()) {
        ErrorAlert(text(kTexts, 5)).show(text(kMissingPartTexts, getMissingPartMessageIndex()));
        return false;
    }
    const Drawing::Filter selected(0, element_id(templateCovering.getHostType()), true, false, false);
    hosts.offerAll(*current, selected);
    if (hosts.empty()) {
        WarnAlert(text(kTexts, 5)).show(text(kSelectTexts, getSelectMessageIndex()));
        return false;
    }
    // The settings dialog works on the tool's default, so the template, with the part it may just
    // have received, is stored there first.
    templateCovering.storeAsDefault();
    const ElementLink tool = templateCovering.getLink();
    if (!host.openToolSettings(tool))
        return false;
    // The accepted settings are the tool's default now: the template takes its record and parameters
    // again, keeping its part.
    templateCovering.loadDefaultRecord();
    templateCovering.applyDefaultParameters(false, false, true, true);
    templateCovering.storeAsDefault();
    Project* project = host.getProject();
    return project && project->checkToolLayer(tool, false);
}

std::int32_t CreateCoveringTransaction::run() {
    Host& host = Host::instance();
    Specification* specification = host.getSpecification();
    Plan* plan = host.getPlan();
    if (!specification || !plan)
        return 0;
    // The guards are destroyed in reverse order: the layer flags are set again first, then the
    // storey, and the group suspension ends last.
    GroupSuspension groups;
    host.activateDrawing(plan);
    StoreyKeeper storey(*plan);
    LayerFlags layers(*specification);
    const int count = int(hosts.size());
    std::shared_ptr<ProgressWindow> progress = ProgressWindow::create(text(kTexts, 1), count);
    if (progress)
        progress->setPhase(text(kTexts, 2), count);
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        Element& element = *hosts.at(i);
        // Counted before the host can be refused, so with 5 hosts of which 2 give no covering the
        // progress still gets 5 steps.
        if (progress)
            progress->increment(1);
        layers.clearOn(element);
        std::vector<std::unique_ptr<Covering>> coverings;
        if (!makeCoverings(element, coverings))
            continue;
        bool created = false;
        for (const std::unique_ptr<Covering>& covering : coverings) {
            if (Storey* home = covering->getStorey())
                plan->setCurrentStorey(*home, false);
            if (!plan->storeElement(*covering, false, true))
                continue;
            plan->storeElement(*covering, false, true);
            plan->runParameterScript(covering->getLink());
            relateCoveringToHost(element, *covering);
            created = true;
        }
        // Called once per host, however many coverings it got: a roof with three planes of which
        // one was not stored still counts as created.
        if (created)
            afterCreate(*plan, element);
    }
    return 0;
}

// The success flag is ignored, so the view is restored after a failed run as well.
void CreateCoveringTransaction::finish(bool) {
    Host& host = Host::instance();
    Project* project = host.getProject();
    Drawing* home = project ? project->getDrawing(homeView) : nullptr;
    if (!home)
        return;
    host.activateDrawing(home);
    if (!dynamic_cast<CutPlane*>(home))
        return;
    home->rebuild(false);
    if (ElementLinkList* selection = home->getSelection()) {
        ElementLinkList copy(*selection);
        home->setSelection(copy);
    }
}

// On a refusal the covering is already in the list; run then skips the host, and the list deletes
// the covering as it goes out of scope.
bool CreateCoveringTransaction::makeCoverings(Element& host, std::vector<std::unique_ptr<Covering>>& coverings) {
    coverings.emplace_back(static_cast<Covering*>(templateCovering.clone()));
    Covering& covering = *coverings.back();
    covering.detach();
    return covering.updateFromHost(host);
}

void CreateCoveringTransaction::afterCreate(Plan&, Element&) {}

bool RoofCoveringTransaction::makeCoverings(Element& host, std::vector<std::unique_ptr<Covering>>& coverings) {
    auto* shelter = dynamic_cast<Shelter*>(&host);
    if (!shelter)
        return false;
    auto cover = [&](const Element& plane) {
        std::unique_ptr<RoofCovering> covering(roof.clone());
        covering->detach();
        covering->setParentRoof(shelter);
        // A refused plane is left out and the others go on, so the result is true when at least
        // one plane was covered.
        if (covering->updateFromHost(plane))
            coverings.emplace_back(covering.release());
    };
    // A roof that is not a PolyRoof is covered as one plane. For a PolyRoof whose planes have the
    // main identifiers 7, 0 and 9, only the first and the third are tried.
    if (!dynamic_cast<PolyRoof*>(shelter)) {
        cover(*shelter);
    } else {
        for (int i = 0; i < shelter->getPlaneCount(); ++i) {
            Roof* plane = shelter->getPlane(i);
            if (plane && plane->getPartId().main != 0)
                cover(*plane);
        }
    }
    return !coverings.empty();
}

// Observation lets later changes of the skylights reach CoveringEditor, which takes an opening
// back to its roof.
void RoofCoveringTransaction::afterCreate(Plan&, Element& host) {
    observeSkylights(host);
}

void CreateCoveringTool::getEventTypes(EventTypeList& types) {
    types.emplace_back(kCategory, kind);
}

bool CreateCoveringTool::handleEvent(Event& event) {
    if (event.type.kind == kind) {
        const std::unique_ptr<CreateCoveringTransaction> transaction = makeTransaction(text(kUndoNames, undoItem));
        // The outcome is not passed on: a declined settings dialog consumes the event too.
        Host::instance().runTransaction(*transaction);
    }
    return true;
}

ColumnCoveringTool::ColumnCoveringTool() : CreateCoveringTool(kind::ColumnCoverings, 1) {}

std::unique_ptr<CreateCoveringTransaction> ColumnCoveringTool::makeTransaction(const String& undoName) const {
    return std::make_unique<ColumnCoveringTransaction>(undoName);
}

RoofCoveringTool::RoofCoveringTool() : CreateCoveringTool(kind::RoofCoverings, 2) {}

std::unique_ptr<CreateCoveringTransaction> RoofCoveringTool::makeTransaction(const String& undoName) const {
    return std::make_unique<RoofCoveringTransaction>(undoName);
}

SlabCoveringTool::SlabCoveringTool() : CreateCoveringTool(kind::SlabCoverings, 3) {}

std::unique_ptr<CreateCoveringTransaction> SlabCoveringTool::makeTransaction(const String& undoName) const {
    return std::make_unique<SlabCoveringTransaction>(undoName);
}

// Both directions are needed: CoveringEditor goes from a host to its coverings when the host
// moves, and from a covering to its host when only the covering moves.
void relateCoveringToHost(Element& host, Element& covering) {
    covering.relateTo(host, 0);
    host.relateTo(covering, 0);
    covering.setObserved(true);
    host.setObserved(true);
    covering.copyElementLinks(host.getLink(), true);
    covering.copyRelations(host);
}

void observeSkylights(const Element& roof) {
    const auto* shelter = dynamic_cast<const Shelter*>(&roof);
    if (!shelter)
        return;
    ElementLinkList skylights;
    shelter->getSkylights(skylights);
    observeAll(skylights);
}

void observeWallOpenings(const Element& wall) {
    const auto* w = dynamic_cast<const Wall*>(&wall);
    if (!w)
        return;
    ElementLinkList openings;
    // Windows and doors are gathered into one list before observing starts; an element that is not
    // a wall is left alone.
    w->getWindows(openings);
    w->getDoors(openings);
    observeAll(openings);
}

} // namespace coverings
