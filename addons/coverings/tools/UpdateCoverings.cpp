/*
 * Refreshes the coverings that hang on walls, roofs, slabs and columns after their hosts changed.
 * Elements are first resolved to hosts in a CoveringUpdateSet; updateCoverings then walks that set
 * with the plan active and sends each host to the wall, roof or simple refresh. Roofs need a
 * pairing step: a RoofCoveringIndex hands coverings to planes by key, planes left without one get
 * a copy of a template, and coverings left over are deleted. Entry is through
 * UpdateCoveringTool::handleEvent, which either refreshes a ready-made set or runs a transaction
 * over the current selection.
 */
#include "tools/UpdateCoverings.h"

#include "data/RoofCovering.h"
#include "data/WallCovering.h"
#include "tools/CommandTools.h"
#include "tools/CreateCovering.h"

#include "Src/Environment/GroupSuspension.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/Column.h"
#include "elements/Roof.h"
#include "elements/Ruzevuv.h"
#include "elements/Shelter.h"
#include "elements/Skylight.h"
#include "elements/Wall.h"
#include "geometry/Line.h"
#include "geometry/PolyEdge.h"
#include "libraryparts/TypedParameters.h"
#include "model/AttributeDatabase.h"
#include "model/EditManager.h"
#include "model/Storey.h"
#include "model/Views.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace coverings {

using namespace kestrova;

namespace {

// Slack for comparing distances when coverings compete for a plane; differences within it count as
// a tie.
constexpr double kTol = 1e-5;
constexpr std::int16_t kUndoNames = 32526;

bool isType(const ElementLink& link, std::int16_t type) {
    return link.getTypeID() == element_id(std::uint8_t(type));
}

std::unique_ptr<Element> read(Drawing& drawing, const ElementLink& link) {
    return std::unique_ptr<Element>(drawing.getElement(link));
}

} // namespace

bool isHostLink(const ElementLink& link) {
    return isType(link, hostapi::elemtype::Wall) || isType(link, hostapi::elemtype::Roof) ||
           isType(link, hostapi::elemtype::Slab) || isType(link, hostapi::elemtype::Column);
}

// Links with a null GUID and hosts already present are dropped, so two windows of one wall lead to
// a single refresh of it. The list gets a clone because callers pass links out of local lists that
// end before the set does.
void CoveringUpdateSet::add(const ElementLink& link) {
    if (!link.getGuid().isNull() && !hosts.contains(link))
        hosts.push_back(link.clone());
}

void CoveringUpdateSet::addHostElement(Drawing& drawing, const ElementLink& link) {
    if (isType(link, hostapi::elemtype::Object)) {
        // The relation list can hold elements of other kinds, hence the filter on host types
        // before adding.
        ElementLinkList related;
        drawing.addRelatedElements(link, related);
        for (const ElementLink* r : related)
            if (r && isHostLink(*r))
                add(*r);
    } else if (isType(link, hostapi::elemtype::Skylight) || isType(link, hostapi::elemtype::Door) ||
               isType(link, hostapi::elemtype::Window)) {
        // The opening is read just to reach its owner link and is freed again here. The owner's
        // type is not tested at this point; updateCoverings does that when it walks the set.
        if (const std::unique_ptr<Element> opening = read(drawing, link))
            add(opening->getOwnerLink());
    } else if (isHostLink(link)) {
        add(link);
    }
}

void CoveringUpdateSet::setPreviousState(const ElementLink& link, std::unique_ptr<Element> element) {
    if (!element)
        return;
    // One state is kept for each link: a later call replaces the earlier element, which is
    // destroyed.
    for (auto& entry : previous)
        if (entry.first == link) {
            entry.second = std::move(element);
            return;
        }
    previous.emplace_back(link, std::move(element));
}

// The set keeps ownership; the pointer goes stale once setPreviousState replaces the entry for the
// same link. Null means no state was recorded.
Element* CoveringUpdateSet::getPreviousState(const ElementLink& link) const {
    for (const auto& entry : previous)
        if (entry.first == link)
            return entry.second.get();
    return nullptr;
}

// Reads the related elements and keeps those that prove to be roof coverings, grouped by key. The
// rest are freed at the end of their loop pass.
RoofCoveringIndex::RoofCoveringIndex(Shelter& roof) : roof(roof) {
    ElementLinkList related;
    roof.getRelatedElements(related);
    for (const ElementLink* link : related) {
        Drawing* drawing = link ? link->getDrawing() : nullptr;
        std::unique_ptr<Element> element(drawing ? drawing->getElement(*link) : nullptr);
        auto* covering = dynamic_cast<RoofCovering*>(element.get());
        if (!covering)
            continue;
        element.release();
        // This raw pointer stays valid while the entry vectors grow or are sorted, because that
        // moves the owning pointers and not the covering itself.
        if (!first)
            first = covering;
        entries[keyOf(*covering, roof)].push_back({std::unique_ptr<RoofCovering>(covering), false});
    }
}

void RoofCoveringIndex::keepTemplate() {
    if (first && !templateCovering)
        templateCovering.reset(first->clone());
}

const RoofCovering* RoofCoveringIndex::getTemplate() {
    keepTemplate();
    return templateCovering.get();
}

RoofCoveringIndex::~RoofCoveringIndex() = default;

// The text must be exactly two integers: "12 3" gives {12, 3}, while "12" or "12 3 x" falls
// through to the link flags. The numbers are read as long long so that one outside 32 bits, such
// as 3000000000, is rejected by the range test and not cut down to a wrong key.
RoofCoveringIndex::Key RoofCoveringIndex::keyOf(const Element& covering, const Shelter& roof) {
    std::int32_t version = 0, platform = 0;
    const std::unique_ptr<MemoryBlock> block(covering.readUserData(&version, &platform));
    if (block && !block->isEmpty()) {
        std::istringstream text(std::string(block->getData(), std::size_t(block->getSize())));
        long long main = 0, sub = 0;
        std::string rest;
        if (text >> main >> sub && !(text >> rest) && main >= INT32_MIN && main <= INT32_MAX && sub >= INT32_MIN &&
            sub <= INT32_MAX)
            return {std::int32_t(main), std::int32_t(sub)};
    }
    // Such a covering can be paired only with a plane whose main part id equals the flags and
    // whose sub id is 0.
    return {std::int32_t(covering.getRelationFlags(roof)), 0};
}

RoofCovering* RoofCoveringIndex::take(Roof& plane) {
    RoofCovering* taken = takeEntry(plane);
    // The template is a copy of the first covering, so handing out any other one cannot spoil it.
    if (taken && taken == first)
        keepTemplate(); // its caller may change it
    return taken;
}

RoofCovering* RoofCoveringIndex::takeEntry(Roof& plane) {
    const hostapi::ElementPartId& ids = plane.getPartId();
    auto found = entries.find({ids.main, ids.sub});
    if (found == entries.end())
        return nullptr;
    const CadPoint pivot = plane.getPivotLine().getStart();
    // Sorted anew on each call, since the distances depend on the asking plane's pivot line. With
    // two coverings of one key at 0.5 and 2.0 from the pivot start, this plane gets the one at
    // 0.5, and the next plane with that key gets the other. Ties keep their previous order.
    std::stable_sort(found->second.begin(), found->second.end(), [&](const Entry& a, const Entry& b) {
        return a.covering->getPosition().distance2D(pivot) < b.covering->getPosition().distance2D(pivot) - kTol;
    });
    for (Entry& entry : found->second)
        if (!entry.taken) {
            // The entry stays in the index and keeps owning the covering; the mark alone stops a
            // second plane from getting it and deleteUntaken from removing it.
            entry.taken = true;
            return entry.covering.get();
        }
    return nullptr;
}

// Replays the pairing plane by plane until the wanted covering comes up, which uses up the entries
// of the planes passed on the way. Links are compared, not addresses, because the index holds its
// own instances read from the drawing.
Roof* RoofCoveringIndex::findPlane(const Element& covering) {
    for (int i = 0; i < roof.getPlaneCount(); ++i) {
        Roof* plane = roof.getPlane(i);
        if (!plane)
            continue;
        if (const RoofCovering* taken = takeEntry(*plane); taken && taken->getLink() == covering.getLink())
            return plane;
    }
    return nullptr;
}

// Must follow the takes for all planes: on a fresh index every covering counts as untaken. The
// entries themselves remain in memory until the index ends.
void RoofCoveringIndex::deleteUntaken(EditManager& manager) {
    Plan* plan = Host::instance().getPlan();
    if (!plan)
        return;
    keepTemplate();
    for (auto& [key, list] : entries)
        for (Entry& entry : list)
            // A covering the user may not edit (another member's, or a hotlinked module's) stays.
            if (!entry.taken && manager.makeEditable(*entry.covering, true, false, false))
                plan->deleteElement(entry.covering->getLink());
}

// Serves slabs and columns, whose coverings need no pairing: each related covering that can be
// made editable is rebuilt directly from the host.
void updateSimpleCoverings(Drawing& plan, const ElementLink& hostLink, EditManager& manager) {
    ElementLinkList related;
    if (plan.addRelatedElements(hostLink, related) == 0)
        return;
    const std::unique_ptr<Element> host = read(plan, hostLink);
    if (!host)
        return;
    for (const ElementLink* link : related) {
        std::unique_ptr<Element> element(link ? plan.getElement(*link) : nullptr);
        auto* covering = dynamic_cast<Covering*>(element.get());
        if (covering && manager.makeEditable(*covering, true, true, false))
            covering->createFromHost(*host);
    }
}

void updateRoofCoverings(Drawing& plan, const ElementLink& hostLink, EditManager& manager) {
    const std::unique_ptr<Element> host = read(plan, hostLink);
    auto* roof = dynamic_cast<Shelter*>(host.get());
    if (!roof)
        return;
    RoofCoveringIndex index(*roof);
    // Asking here, before the first take, fixes the template in the state the covering was read,
    // so copies made later do not inherit a refit to some other plane.
    if (!index.getTemplate())
        return; // the update never gives a roof its first covering
    const int count = roof->getPlaneCount();
    for (int i = 0; i < count; ++i) {
        // Planes are visited from last to first; with 4 planes the indexes run 3, 2, 1, 0. Among
        // planes sharing a key, this order decides which one chooses its covering first.
        Roof* plane = roof->getPlane(count - 1 - i);
        if (!plane)
            continue;
        if (RoofCovering* taken = index.take(*plane)) {
            if (manager.makeEditable(*taken, true, true, false)) {
                taken->setParentRoof(roof);
                taken->createFromHost(*plane);
            }
            // A covering that may not be edited still fills its plane: it remains taken, so it is
            // neither deleted nor doubled by a copy.
            continue;
        }
        std::unique_ptr<RoofCovering> copy(index.getTemplate()->clone());
        copy->detach();
        copy->setParentRoof(roof);
        // When the copy cannot be fitted to this plane it is discarded unsaved, and the plane
        // stays without a covering.
        if (!copy->updateFromHost(*plane))
            continue;
        auto* floorPlan = dynamic_cast<Plan*>(&plan);
        if (Storey* storey = copy->getStorey(); storey && floorPlan)
            floorPlan->setCurrentStorey(*storey, false);
        // The relation to the roof is made only once the copy has been stored; a failed store
        // leaves nothing behind to relate.
        if (plan.storeElement(*copy, false, true))
            relateCoveringToHost(*roof, *copy);
    }
    index.deleteUntaken(manager);
    observeSkylights(*roof);
}

void updateWallCoverings(Drawing& plan, CoveringUpdateSet& set, const ElementLink& hostLink, EditManager& manager) {
    ElementLinkList related;
    if (plan.addRelatedElements(hostLink, related) == 0)
        return;
    const std::unique_ptr<Element> host = read(plan, hostLink);
    const auto* wall = dynamic_cast<const Wall*>(host.get());
    if (!wall)
        return;
    for (const ElementLink* link : related) {
        std::unique_ptr<Element> element(link ? plan.getElement(*link) : nullptr);
        auto* covering = dynamic_cast<WallCovering*>(element.get());
        if (!covering || !manager.makeEditable(*covering, true, true, false))
            continue;
        // Join settings come from the state before the user's change, when the set holds one for
        // this covering and the covering carries user data.
        if (const std::unique_ptr<MemoryBlock> block(covering->getUserData()); block)
            if (const auto* before = dynamic_cast<const WallCovering*>(set.getPreviousState(*link)))
                covering->takeJoinSettingsFrom(before);
        auto* refSide = dynamic_cast<BooleanParameter*>(covering->findParameter(String("ac_refside")));
        auto* radius = dynamic_cast<LengthParameter*>(covering->findParameter(String("ac_wall_radius")));
        // A covering without both parameters in the expected types, or with an empty side value,
        // is passed over and not rebuilt.
        if (!refSide || !radius || refSide->getValues().empty())
            continue;
        bool right = refSide->getValues().front();
        // Mirroring is folded into the side parameter: a mirrored covering on the right becomes an
        // unmirrored one on the left. Both must change together, or the covering would switch
        // sides.
        if (covering->isMirrored()) {
            right = !right;
            covering->putBool("ac_refside", right);
            covering->setMirrored(false);
        }
        // The side point: the middle of the centre line moved twice the thickness to the covered side.
        const std::unique_ptr<PolyEdge> centre(wall->getCentreLine());
        if (!centre)
            continue;
        PolyEdge moved(*centre);
        // A negative offset goes to the right. For a wall 0.3 thick that is -0.6, far beyond the
        // face 0.15 from the centre line, so the point lies clearly on one side.
        moved.offset(right ? -2.0 * wall->getThickness() : 2.0 * wall->getThickness());
        covering->setSidePoint(moved.getMidPoint());
        covering->createFromHost(*wall);
        observeWallOpenings(*wall);
    }
}

// Hosts are read from the current drawing, but their coverings are changed in the plan. Without a
// specification or a plan nothing is touched, not even the selection.
void updateCoverings(Drawing& current, CoveringUpdateSet& set, EditManager& manager) {
    Host& host = Host::instance();
    Specification* specification = host.getSpecification();
    Plan* plan = host.getPlan();
    if (!specification || !plan)
        return;
    current.clearSelection();
    GroupSuspension groups;
    LayerFlags layers(*specification);
    {
        // The inner block ends the StoreyKeeper's life before the current drawing is activated
        // again below.
        host.activateDrawing(plan);
        StoreyKeeper storey(*plan);
        for (const ElementLink* link : set.getHosts()) {
            if (!link || !isHostLink(*link))
                continue;
            const std::unique_ptr<Element> element = read(current, *link);
            if (!element)
                continue;
            layers.clearOn(*element);
            if (isType(*link, hostapi::elemtype::Wall))
                updateWallCoverings(*plan, set, *link, manager);
            else if (isType(*link, hostapi::elemtype::Roof))
                updateRoofCoverings(*plan, *link, manager);
            else
                updateSimpleCoverings(*plan, *link, manager);
        }
    }
    // The selection was cleared at the start, so with an empty list in the set the drawing ends up
    // with nothing selected, and reactivating it is left to the caller.
    if (!set.getSelection().empty()) {
        host.activateDrawing(&current);
        ElementLinkList selection(set.getSelection());
        current.setSelection(selection);
    }
}

UpdateCoveringTransaction::UpdateCoveringTransaction(const String& undoName, Drawing& current)
    : Transaction(undoName), current(current), selected(50) {}

// Copies the selection now, because updateCoverings clears it in the drawing. run works on this
// copy and therefore relies on canRun having been called first.
bool UpdateCoveringTransaction::canRun() {
    if (const ElementLinkList* selection = current.getSelection())
        selected = *selection;
    return !selected.empty();
}

std::int32_t UpdateCoveringTransaction::run() {
    CoveringUpdateSet set;
    for (const ElementLink* link : selected)
        if (link)
            set.addHostElement(current, *link);
    // The user's own elements are reselected, not the hosts derived from them: a selected window
    // stays selected, although its wall was refreshed.
    set.setSelection(selected);
    updateCoverings(current, set, getEditManager());
    return 0;
}

// An event with a set gets its own EditManager, finished after the refresh; if its set is null,
// nothing is refreshed. Any other event runs the undoable command on the selection.
bool UpdateCoveringTool::handleEvent(Event& event) {
    Host& host = Host::instance();
    Drawing* current = host.getCurrentDrawing();
    if (!current)
        return false;
    if (auto* update = dynamic_cast<UpdateCoveringEvent*>(&event)) {
        if (update->set) {
            EditManager manager(true, true);
            updateCoverings(*current, *update->set, manager);
            manager.finish(false);
        }
    } else {
        UpdateCoveringTransaction transaction(host.getResourceString(kUndoNames, 5), *current);
        host.runTransaction(transaction);
    }
    // The refresh may leave the plan active, so the drawing the user was in is brought back in
    // both cases.
    host.activateDrawing(current);
    return false;
}

} // namespace coverings
