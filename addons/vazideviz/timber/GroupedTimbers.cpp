/*
 * Widens a selection made in a cut-plane drawing by the members its groups have in the floor plan.
 * Both public functions run one template, which borrows the plan's selection, current storey and
 * group switch, collects the objects then selected and puts all three back. The steps between
 * borrowing and restoring depend on their order, and a return added among them would leave the
 * plan changed.
 */
#include "timber/GroupedTimbers.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Src/Environment/Host.h"
#include "elements/DrawingIterator.h"
#include "elements/Object.h"
#include "model/Storey.h"
#include "model/Views.h"

namespace halvenk {

namespace {

template <class T> void addGrouped(Drawing& drawing, ElementSelection<T>& selection, const Drawing::Filter& filter) {
    using Selection = ElementSelection<T>;
    Host& host = Host::instance();
    Plan* plan = host.getPlan();
    if (selection.empty() || !dynamic_cast<CutPlane*>(&drawing) || !plan)
        return;
    std::unique_ptr<ElementLinkList> links(selection.makeList());
    if (!links)
        return;
    std::vector<Guid> members;
    for (std::size_t i = 0; i < selection.size(); ++i)
        members.push_back(Selection::elementOf(selection.at(i))->getLinkGuid());

    // Copied, since the plan's selection is replaced below.
    std::unique_ptr<ElementLinkList> previous;
    if (ElementLinkList* current = plan->getSelection())
        previous = std::make_unique<ElementLinkList>(*current);
    Storey* storey = plan->getCurrentStorey();
    // Remembered by index and looked up again at the end; the 0 is not used when there was no
    // storey.
    const std::int16_t previousStorey = storey ? storey->getIndex().index : std::int16_t(0);
    if (Storey* first = Selection::elementOf(selection.at(0))->getStorey())
        plan->setCurrentStorey(*first, false);

    // Selecting with groups active makes the host add the groups' other members.
    const bool groupsWereEnabled = host.areGroupsEnabled();
    if (!groupsWereEnabled)
        host.setGroupsEnabled(true);
    plan->setSelection(*links);
    // With groups off, deselecting the starting timbers leaves the members the host added
    // selected.
    host.setGroupsEnabled(false);
    plan->deselect(*links);

    std::unique_ptr<Drawing::Filter> selected(filter.clone());
    selected->selectedOnly = true;
    for (auto it = plan->makeIterator(*selected, false); Element* element = it.get();) {
        // Keeps a starting timber from being appended twice should it still be selected.
        const bool known = std::find(members.begin(), members.end(), element->getLinkGuid()) != members.end();
        const bool taken = !known && dynamic_cast<Object*>(element) && selection.offer(element);
        it.advance(!taken);
    }

    if (Storey* s = storey ? plan->getStorey(previousStorey) : nullptr)
        plan->setCurrentStorey(*s, false);
    if (previous)
        plan->setSelection(*previous);
    else
        plan->clearSelection();
    // Groups are already off here, so only the enabled state needs putting back.
    if (groupsWereEnabled)
        host.setGroupsEnabled(true);
    host.activateDrawing(&drawing);
}

} // namespace

void addGroupedTimbers(Drawing& drawing, TimberSelection& selection, const Drawing::Filter& filter) {
    addGrouped(drawing, selection, filter);
}

void addGroupedTimbers(Drawing& drawing, ElementSelection<Object>& selection, const Drawing::Filter& filter) {
    addGrouped(drawing, selection, filter);
}

} // namespace halvenk
