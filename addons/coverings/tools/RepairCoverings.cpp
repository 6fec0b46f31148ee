/*
 * Recreates coverings as new elements in the drawing and afterwards re-derives the roofs they lie
 * on. The transaction's canRun settles the drawing to work in and the coverings to repair, and run
 * depends on both, so it has to come second. For each editable covering, run calls recreate, which
 * hands back the roof it found among the related elements; repairRoof then handles that roof once,
 * however many coverings lead to it. Within repairRoof, matchRoofEdges and migrateRoofEdgeArrays
 * carry the per-edge values over to the new edge numbers before the outline is replaced.
 */
#include "tools/RepairCoverings.h"

#include "data/RoofCovering.h"
#include "tools/CommandTools.h"
#include "tools/CreateCovering.h"
#include "tools/UpdateCoverings.h"

#include "Src/Environment/Host.h"
#include "elements/Roof.h"
#include "elements/Shelter.h"
#include "elements/Wall.h"
#include "geometry/CadPolygon.h"
#include "geometry/PolyEdge.h"
#include "interface/Alert.h"
#include "interface/ProgressWindow.h"
#include "libraryparts/TypedParameters.h"
#include "model/AttributeDatabase.h"
#include "model/EditManager.h"
#include "model/Views.h"
#include "presets/settings/NumberSettings.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace coverings {

using namespace kestrova;

namespace {

constexpr double kEdgeTolerance = 0.001;

String text(int list, int item) {
    return Host::instance().getResourceString(list, item);
}

// The edge arrays of a roof covering: by row, or (eName) by column of its one row.
enum class Kind { Angle, Length, Text };
// With byColumn set, an edge number selects a column and the cells of one entry run down the rows;
// otherwise an edge number selects a row.
struct EdgeArray {
    const char* name;
    Kind kind;
    bool byColumn;
};
constexpr EdgeArray kEdgeArrays[] = {{"edge_set", Kind::Angle, false},
                                     {"eave_widths", Kind::Length, false},
                                     {"soffit_widths", Kind::Length, false},
                                     {"Edge_Type_", Kind::Text, false},
                                     {"eName", Kind::Text, true}};

// Whether the parameter is a P holding every entry the map reads and writes.
template <class P> bool holds(Parameter* parameter, bool byColumn, std::uint64_t needed) {
    // A null parameter also gives null here, so a missing array fails the same test as one of
    // another type.
    auto* typed = dynamic_cast<P*>(parameter);
    if (!typed)
        return false;
    const std::uint64_t entries = byColumn ? typed->getDim2() : typed->getDim1();
    // The value list must fill the whole matrix as well: a 4 by 3 array needs 12 values before any
    // of its cells is read.
    return entries >= needed && typed->getValues().size() >= typed->getDim1() * typed->getDim2();
}

// Entry k becomes what entry from[k] held, every cell across the entry.
template <class P> void moveEntries(Parameter& parameter, bool byColumn, const std::vector<std::uint64_t>& from) {
    // The static_cast relies on holdsArray having accepted this parameter for the same kind and
    // size.
    auto& typed = static_cast<P&>(parameter);
    using Value = std::decay_t<decltype(typed.getValue(0, 0))>;
    const std::uint64_t across = byColumn ? typed.getDim1() : typed.getDim2();
    auto cell = [&](std::uint64_t entry, std::uint64_t a) {
        return byColumn ? std::pair(a, entry) : std::pair(entry, a);
    };
    // All entries are read before any is written, because source and target overlap. With from =
    // {1, 0} and entries {a, b} this gives {b, a}; copying in place would give {b, b}.
    std::vector<std::vector<Value>> read;
    for (const std::uint64_t entry : from) {
        read.emplace_back();
        for (std::uint64_t a = 0; a < across; ++a) {
            const auto [row, column] = cell(entry, a);
            read.back().push_back(typed.getValue(row, column));
        }
    }
    // Only the first from.size() entries are written; entries beyond them keep their values.
    for (std::uint64_t k = 0; k < read.size(); ++k)
        for (std::uint64_t a = 0; a < across; ++a) {
            const auto [row, column] = cell(k, a);
            typed.assignValue(read[k][a], row, column);
        }
}

bool holdsArray(Parameter* parameter, const EdgeArray& array, std::uint64_t needed) {
    switch (array.kind) {
    case Kind::Angle:
        return holds<AngleParameter>(parameter, array.byColumn, needed);
    case Kind::Length:
        return holds<LengthParameter>(parameter, array.byColumn, needed);
    case Kind::Text:
        return holds<StringParameter>(parameter, array.byColumn, needed);
    }
    return false;
}

void moveArray(Parameter& parameter, const EdgeArray& array, const std::vector<std::uint64_t>& from) {
    switch (array.kind) {
    case Kind::Angle:
        return moveEntries<AngleParameter>(parameter, array.byColumn, from);
    case Kind::Length:
        return moveEntries<LengthParameter>(parameter, array.byColumn, from);
    case Kind::Text:
        return moveEntries<StringParameter>(parameter, array.byColumn, from);
    }
}

} // namespace

CoveringsFilter::CoveringsFilter(bool selectedOnly)
    : Filter(element_id(Object::TypeCode), selectedOnly, false, false) {}

bool CoveringsFilter::accept(const Element& element) const {
    static const char* const families[] = {
        "{DC778350-D674-450B-936D-4F5261FBEFC7}-{00000000-0000-0000-0000-000000000000}",
        "{7A0FAC30-E5CA-4939-9F5E-5E49954E97AA}-{00000000-0000-0000-0000-000000000000}",
        "{E2AC45A2-C752-4F5B-BD3A-57F760A0F318}-{00000000-0000-0000-0000-000000000000}",
        "{408EBF1B-C78D-432C-8E34-2BDB8C27CF9A}-{00000000-0000-0000-0000-000000000000}"};
    auto* object = dynamic_cast<Object*>(const_cast<Element*>(&element));
    if (!object)
        return false;
    const FamilyGuid family = object->getFamilyGuid();
    return std::any_of(std::begin(families), std::end(families),
                       [&](const char* covering) { return family.isSubtypeOf(FamilyGuid(String(covering))); });
}

void matchRoofEdges(const Covering& fresh, const Covering& old, std::map<int, int>& map) {
    map.clear();
    std::vector<PolyEdge> freshEdges, oldEdges;
    fresh.getEdges(freshEdges, true);
    old.getEdges(oldEdges, true);
    // The empty map left here is what repairRoof takes as "no match", so the covering keeps its
    // outline.
    if (freshEdges.size() != oldEdges.size())
        return;
    for (std::size_t i = 0; i < freshEdges.size(); ++i) {
        const PolyEdge& a = freshEdges[i];
        // Both directions count because a re-derived outline may run the other way: (0,0)-(5,0)
        // pairs with (5,0)-(0,0).
        auto same = std::find_if(oldEdges.begin(), oldEdges.end(), [&](const PolyEdge& b) {
            return (a.getStart().isEqual2D(b.getStart(), kEdgeTolerance) &&
                    a.getEnd().isEqual2D(b.getEnd(), kEdgeTolerance)) ||
                   (a.getStart().isEqual2D(b.getEnd(), kEdgeTolerance) &&
                    a.getEnd().isEqual2D(b.getStart(), kEdgeTolerance));
        });
        // One edge without a partner discards the pairs found so far, so a caller gets either a
        // full map or an empty one.
        if (same == oldEdges.end()) {
            map.clear();
            return;
        }
        map[int(i)] = int(same - oldEdges.begin());
    }
}

bool migrateRoofEdgeArrays(Covering& old, const std::map<int, int>& map) {
    // The map is walked in key order, so from[k] belongs to the k-th key. That equals edge k only
    // when the keys run from 0 without gaps, as matchRoofEdges leaves them.
    std::vector<std::uint64_t> from;
    // The arrays must cover both the entries written and the entries read. A map {0→4, 1→0} writes
    // 2 entries but reads entry 4, so needed becomes 5.
    std::uint64_t needed = map.size();
    for (const auto& [edge, oldEdge] : map) {
        if (oldEdge < 0)
            return false;
        from.push_back(std::uint64_t(oldEdge));
        needed = std::max(needed, std::uint64_t(oldEdge) + 1);
    }
    // All arrays are checked in a first pass and moved in a second, so a bad last array cannot
    // leave the earlier ones already renumbered.
    Parameter* arrays[std::size(kEdgeArrays)];
    for (std::size_t a = 0; a < std::size(kEdgeArrays); ++a) {
        arrays[a] = old.findParameter(String(kEdgeArrays[a].name));
        if (!holdsArray(arrays[a], kEdgeArrays[a], needed))
            return false;
    }
    for (std::size_t a = 0; a < std::size(kEdgeArrays); ++a)
        moveArray(*arrays[a], kEdgeArrays[a], from);
    return true;
}

void repairRoof(Drawing& drawing, Shelter& roof, EditManager& manager) {
    Specification* specification = Host::instance().getSpecification();
    if (!specification)
        return;
    LayerFlags layers(*specification);
    layers.clearOn(roof);
    RoofCoveringIndex index(roof);
    for (int i = 0; i < roof.getPlaneCount(); ++i) {
        Roof* plane = roof.getPlane(i);
        // The covering is taken before the later checks, so one that is skipped further down does
        // not count as untaken when the loop ends.
        RoofCovering* covering = plane ? index.take(*plane) : nullptr;
        const CadPolygon* outline = covering ? plane->BorderedPolygonMemo::getPolygon() : nullptr;
        if (!outline)
            continue;
        covering->setParentRoof(&roof);
        PolyList outlines;
        if (covering->readOutlines(outlines, *plane) == 0)
            continue;
        // The re-derivation runs on a clone: the covering keeps its old edges for the comparison,
        // and a failed update leaves it untouched.
        const std::unique_ptr<RoofCovering> fresh(covering->clone());
        fresh->setParentRoof(&roof);
        if (!fresh->updateFromHost(*plane))
            continue;
        std::map<int, int> edges;
        matchRoofEdges(*fresh, *covering, edges);
        // Migration is tried only with a usable map, and before the outline changes, so that
        // outline and arrays change together or not at all.
        if (edges.empty() || !migrateRoofEdgeArrays(*covering, edges))
            continue; // the old outline and arrays stay
        covering->setEdgeCoordinates(outlines, *outline, plane);
        if (manager.makeEditable(*covering, true, true, false))
            drawing.storeElement(*covering, false, true);
    }
    // This must wait until every plane has had its chance to take its covering.
    index.deleteUntaken(manager);
}

CoveringRepairTransaction::CoveringRepairTransaction(const String& undoName) : Transaction(undoName) {}

bool CoveringRepairTransaction::canRun() {
    Host& host = Host::instance();
    Drawing* current = host.getCurrentDrawing();
    Plan* plan = host.getPlan();
    if (!current || !plan)
        return false;
    work = current;
    selected = true;
    // Selected coverings of the current drawing go ahead without a question; the floor plan is
    // tried only when there are none.
    coverings.offerAll(*work, CoveringsFilter(true));
    if (!coverings.empty())
        return true;
    selected = false;
    work = plan;
    coverings.offerAll(*work, CoveringsFilter(false));
    // The user is asked only if the plan holds coverings, and only the answer 1 goes on.
    return !coverings.empty() && ConfirmAlert().ask(text(32522, 1)) == 1;
}

void CoveringRepairTransaction::recreate(Object& covering, std::unique_ptr<Element>& roof) {
    covering.reloadMemo();
    ElementLinkList related;
    covering.getRelatedElements(related);
    struct Related {
        std::unique_ptr<Element> element;
        std::uint32_t flags;
    };
    // Hosts and their relation flags are collected while the covering still has its old link; they
    // are needed again once the new element exists.
    std::vector<Related> hosts;
    std::size_t roofAt = 0;
    const String display("floorPlanDisplay");
    for (const ElementLink* link : related) {
        std::unique_ptr<Element> element(link ? work->getElement(*link) : nullptr);
        if (!element)
            continue;
        const std::uint32_t flags = covering.getRelationFlags(*element);
        // A covering with this parameter takes over the display setting of its wall; with several
        // walls, the last one read wins.
        if (dynamic_cast<const Wall*>(element.get()) && covering.findParameter(display))
            covering.setValue(Int32Setting(element->getFloorPlanDisplay()), display, 0, 0);
        hosts.push_back({std::move(element), flags});
    }
    // Stops at the first shelter, or at hosts.size() when there is none, in which case roof stays
    // empty.
    while (roofAt < hosts.size() && !dynamic_cast<const Shelter*>(hosts[roofAt].element.get()))
        ++roofAt;
    // The new element is created before the old one goes: a covering the host refuses to create again
    // stays as it was, with its links.
    const ElementLink old(covering.getLink());
    covering.detach();
    covering.setUserDataFlags(0);
    // On refusal the old link is put back and roof stays empty, so run does no roof repair for
    // this covering.
    if (!work->storeElement(covering, false, true)) {
        covering.setLink(old);
        return;
    }
    work->deleteElement(old);
    covering.setObserved(true);
    // The relations are made after storing, since they need the link of the new element.
    for (const Related& r : hosts) {
        covering.relateTo(*r.element, r.flags);
        work->relateElements(r.element->getLink(), covering.getLink());
    }
    // Moved out last, because the loop above still uses the element.
    if (roofAt < hosts.size())
        roof = std::move(hosts[roofAt].element);
}

std::int32_t CoveringRepairTransaction::run() {
    const std::shared_ptr<ProgressWindow> progress = ProgressWindow::create(text(32520, 4), 1);
    if (progress)
        progress->setPhase(text(32522, 2), int(coverings.size()));
    EditManager& manager = getEditManager();
    // Several coverings can share a roof. Three on one roof observe its skylights three times but
    // repair the roof once.
    std::vector<Guid> repairedRoofs;
    for (std::size_t i = 0; i < coverings.size(); ++i) {
        Object& covering = *coverings.at(i);
        if (manager.makeEditable(covering, true, true, false)) {
            std::unique_ptr<Element> roof;
            recreate(covering, roof);
            if (auto* shelter = dynamic_cast<Shelter*>(roof.get())) {
                observeSkylights(*shelter);
                const Guid guid = shelter->getLinkGuid();
                if (std::find(repairedRoofs.begin(), repairedRoofs.end(), guid) == repairedRoofs.end()) {
                    repairRoof(*work, *shelter, manager);
                    repairedRoofs.push_back(guid);
                }
            }
        }
        // Coverings that could not be made editable advance the bar too, so it still reaches its
        // end.
        if (progress)
            progress->increment(1);
    }
    // Only a run that began from a selection sets one again afterwards.
    if (selected)
        work->selectFrom(coverings);
    return 0;
}

// The elements go back to the database whether or not the run succeeded.
void CoveringRepairTransaction::finish(bool) {
    getEditManager().returnToDatabase();
}

bool CoveringsRepairTool::handleEvent(Event&) {
    CoveringRepairTransaction repair(text(32526, 6));
    Host::instance().runTransaction(repair);
    return true;
}

} // namespace coverings
