/*
 * Moves blocks of selected elements so that their boxes line up or spread out along each axis. The
 * host first asks canRun(), which gathers the selection, has the settings confirmed and builds the
 * clusters; run() then works only on what canRun() left in the members. For each axis, alignAxis()
 * or distributeAxis() merely writes an offset into the clusters, and Cluster::apply() carries out
 * the three offsets together at the end. finish() rebuilds the drawing and selects the elements
 * again, since run() clears the selection.
 */
#include "tools/Alignment.h"

#include "tools/AlignmentDialog.h"
#include "tools/CommandTools.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "elements/CutPlaneReference.h"
#include "elements/ProxyElem.h"
#include "model/Project.h"
#include "model/Transformation.h"
#include "model/Views.h"

#include <algorithm>
#include <map>

namespace halvenk {

namespace {

constexpr std::int16_t kUndoNames = 32526;
constexpr std::size_t kLeastPresets = 10;

// The share of a cluster's extent at which its anchor lies: begin 0, middle 0.5, end 1, equal 0.
double anchorFactor(std::int32_t origin) {
    return (origin % 3) * 0.5;
}

// The anchor's coordinate on the axis: a box from 2 to 6 with factor 0.5 gives 2 + 0.5 * 4 = 4.
double anchorOf(const Cube& box, int axis, double factor) {
    return box.getMin().at(axis) + factor * box.getSize(axis);
}

void savePreferences() {
    if (Addon* addon = Host::instance().addon)
        addon->savePreferences(0);
}

} // namespace

// A missing box returns before anything changes, so a cluster that holds an element also has
// bounds. The axis methods and run() dereference bounds without a check and rely on this.
bool Cluster::add(Element& element) {
    std::unique_ptr<Cube> box(element.getBounds(false));
    if (!box)
        return false;
    if (bounds)
        bounds->includeBox(*box);
    else
        bounds = std::move(box);
    elements.push_back(&element);
    return true;
}

void Cluster::apply(const ZRotater& turn, Drawing& on) {
    for (Element* element : elements) {
        if (const auto* proxy = dynamic_cast<const ProxyElem*>(element)) {
            const std::unique_ptr<Element> source(proxy->getShownElement());
            Drawing* plan = Host::instance().getPlan();
            // A proxy without a shown element, or a project without a plan, is skipped; the other
            // members still move.
            if (!source || !plan)
                continue;
            // The offset was worked out in the axes of the current drawing, so it is turned before
            // it is used in the plan. A copy is turned, because the next members still need the
            // unturned offset.
            CadPoint offset = move;
            turn.rotatePoint(offset);
            plan->copyElement(*source, MoveTransform(offset, source->getPosition()));
            continue;
        }
        on.copyElement(*element, MoveTransform(move, element->getPosition()));
    }
    move = CadPoint(0.0, 0.0, 0.0);
}

// Align Selection and Align Again both open the dialog on the last confirmed settings.
bool Alignment::handleEvent(Event&) {
    AlignElementsTransaction transaction;
    Host::instance().runTransaction(transaction);
    return true;
}

AlignElementsTransaction::AlignElementsTransaction()
    : Transaction(Host::instance().getResourceString(kUndoNames, 42)) {}

bool AlignElementsTransaction::canRun() {
    Host& host = Host::instance();
    drawing = host.getCurrentDrawing();
    Project* project = host.getProject();
    prefs = project ? dynamic_cast<AlignPrefs*>(project->findPackage(AlignPrefs::kCode)) : nullptr;
    if (!drawing || !prefs)
        return false;
    // A preset list of fewer than ten entries is cleared and saved before the dialog opens on it.
    if (prefs->size() < kLeastPresets) {
        prefs->clear();
        savePreferences();
    }
    Drawing::Filter filter(0x13, element_id(), true, false, false);
    filter.resolveSectionElements = false;
    for (auto it = drawing->makeIterator(filter, false); Element* element = it.get();) {
        // A taken element belongs to the selection from here on, and advance() is told whether the
        // iterator still has the element.
        const bool taken = selection.offer(element);
        it.advance(!taken);
    }
    // The dialog opens only when something is selected. Its OK has already written preset 0 when
    // confirmSettings() returns true, so the save below includes the new choices even if too few
    // clusters come out.
    if (selection.empty() || !confirmSettings(*prefs))
        return false;
    savePreferences();
    return formClusters();
}

bool AlignElementsTransaction::confirmSettings(AlignPrefs&) {
    AlignmentDialog dialog;
    return dialog.open() == 1;
}

// One pass over the selection: a grouped element joins the cluster of its group, any other starts
// its own. Elements without a box are erased from the selection, so i advances only when an
// element stays. The clusters' pointers survive the erasing because the vector holds owning
// pointers, not the elements themselves.
bool AlignElementsTransaction::formClusters() {
    const bool groups = Host::instance().areGroupsEnabled();
    std::map<Guid, Cluster*> byGroup;
    std::vector<std::unique_ptr<Element>>& members = selection.members();
    for (std::size_t i = 0; i < members.size();) {
        Element& element = *members[i];
        const Guid group = groups ? element.queryGroupGuid() : Guid();
        if (groups && !group.isNull())
            if (const auto found = byGroup.find(group); found != byGroup.end()) {
                if (found->second->add(element)) {
                    ++i;
                    continue;
                }
                members.erase(members.begin() + std::ptrdiff_t(i));
                continue;
            }
        auto cluster = std::make_unique<Cluster>();
        if (!cluster->add(element)) {
            members.erase(members.begin() + std::ptrdiff_t(i));
            continue;
        }
        // Ungrouped elements land here under the null Guid too, but the lookup above skips null,
        // so they never share a cluster.
        if (groups)
            byGroup[group] = cluster.get();
        clusters.push_back(std::move(cluster));
        ++i;
    }
    // Two clusters are the least that distributeAxis() can work with, as it divides by n - 1.
    return clusters.size() > 1;
}

// Puts each cluster's anchor on the same anchor of the reference. With a reference from 0 to 10
// and a cluster from 2 to 6, middle gives 5 - 4, an offset of 1.
void AlignElementsTransaction::alignAxis(const Cube& reference, int axis, const AlignPreset& preset) {
    const double factor = anchorFactor(preset.getOrigin(axis));
    const double target = anchorOf(reference, axis, factor);
    for (const std::unique_ptr<Cluster>& cluster : clusters)
        cluster->move[axis] = target - anchorOf(*cluster->bounds, axis, factor);
}

void AlignElementsTransaction::distributeAxis(const Cube& reference, int axis, const AlignPreset& preset) {
    const std::int32_t origin = preset.getOrigin(axis);
    const double factor = anchorFactor(origin);
    double sum = 0.0;
    for (const std::unique_ptr<Cluster>& cluster : clusters) {
        cluster->key = anchorOf(*cluster->bounds, axis, factor);
        sum += cluster->bounds->getSize(axis);
    }
    // Sorting by anchor keeps the clusters in their present order along the axis. It reorders the
    // member vector itself, which does no harm as the other methods don't depend on its order.
    std::stable_sort(
        clusters.begin(), clusters.end(),
        [](const std::unique_ptr<Cluster>& a, const std::unique_ptr<Cluster>& b) { return a->key < b->key; });
    const double n = double(clusters.size());
    const Cluster& first = *clusters.front();
    const Cluster& last = *clusters.back();
    if (origin == AlignPreset::Equal) {
        // Equal gaps: the first starts on the reference's minimum, the last ends on its maximum.
        const double gap = (reference.getSize(axis) - sum) / (n - 1);
        // Equal has factor 0, so key is the cluster's minimum side. Sizes 2, 3 and 1 in a
        // reference from 0 to 10 leave gaps of (10 - 6) / 2 = 2 and start at 0, 4 and 9. If the
        // sizes add up to more than the reference, the gap is negative and neighbours overlap
        // evenly.
        double p = reference.getMin().at(axis);
        for (const std::unique_ptr<Cluster>& cluster : clusters) {
            cluster->move[axis] = p - cluster->key;
            p += cluster->bounds->getSize(axis) + gap;
        }
        return;
    }
    // Evenly spaced anchors: the first stays, the last's maximum side goes onto the reference's.
    const double step = (reference.getMax().at(axis) - last.bounds->getSize(axis) * (1 - factor) - first.key) / (n - 1);
    // With middle anchors, a reference maximum of 10, a first key of 1 and a last size of 4, the
    // last anchor belongs at 10 - 2 = 8. Three clusters then get a step of 3.5 and anchors at 1,
    // 4.5 and 8.
    double p = first.key;
    for (const std::unique_ptr<Cluster>& cluster : clusters) {
        cluster->move[axis] = p - cluster->key;
        p += step;
    }
}

std::int32_t AlignElementsTransaction::run() {
    // The reference is the union of the boxes before any move. Neither it nor the clusters' bounds
    // change below, so the result on one axis does not affect another.
    Cube reference(*clusters.front()->bounds);
    for (const std::unique_ptr<Cluster>& cluster : clusters)
        reference.includeBox(*cluster->bounds);
    Host& host = Host::instance();
    const bool groups = host.areGroupsEnabled();
    if (groups)
        host.setGroupsEnabled(false);
    drawing->clearSelection();

    const AlignPreset& preset = prefs->getPreset(0);
    for (int axis = 0; axis < 3; ++axis) {
        if (preset.getType(axis) == AlignPreset::Align)
            alignAxis(reference, axis, preset);
        else if (preset.getType(axis) == AlignPreset::Distribute)
            distributeAxis(reference, axis, preset);
    }

    // The angle stays 0, and the offsets for the plan unturned, unless the drawing is a cut plane
    // with a reference marker.
    double angle = 0.0;
    if (auto* view = dynamic_cast<CutPlane*>(drawing))
        if (const std::unique_ptr<CutPlaneReference> marker{view->findReference()})
            angle = marker->getDirectionAngle();
    ZRotater turn;
    turn.setAngle(angle, 1e-5);
    for (const std::unique_ptr<Cluster>& cluster : clusters)
        cluster->apply(turn, *drawing);

    host.activateDatabase(drawing);
    // Groups come back on only after all clusters have moved, and only if they were on before.
    if (groups)
        host.setGroupsEnabled(true);
    return 0;
}

// Does the same whatever the outcome passed in. The rebuilding comes before the reselection, which
// uses the elements formClusters() left in the selection.
void AlignElementsTransaction::finish(bool) {
    drawing->rebuildDatabase();
    if (dynamic_cast<CutPlane*>(drawing))
        drawing->rebuild(false);
    drawing->selectFrom(selection);
    Host::instance().activateDatabase(drawing);
}

} // namespace halvenk
