/*
 * Ranks elements by the top of their 3D box within their storey and walks them to that display
 * order. SetDisplayOrder collects the elements and runs ReorderElementTransaction, whose reorder
 * first finds each storey's range of tops, then gives each element with a box a target, then sorts
 * the elements into those to lower and those to raise. stepDisplayOrder repeats the host's
 * one-step request on each list. The elements are owned by whichever list holds them and move
 * between lists as they are sorted.
 */
#include "tools/DisplayOrder.h"

#include "tools/CommandTools.h"

#include "Src/Environment/GroupSuspension.h"
#include "Src/Environment/Host.h"
#include "geometry/Cube.h"
#include "interface/ProgressWindow.h"
#include "model/Storey.h"

#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace halvenk {

namespace {

constexpr std::int16_t kProgressTexts = 32522;
constexpr std::int16_t kUndoNames = 32526;
// Storeys whose tops differ by no more than this count as level, which also keeps reorder from
// dividing by zero.
constexpr double kSameHeight = 1e-5;

String text(std::int16_t list, std::int32_t item) {
    return Host::instance().getResourceString(list, item);
}

// The highest z of the element's 3D box; none without a box.
std::optional<double> topOf(const Element& element) {
    const std::unique_ptr<Cube> box(element.getBounds(false));
    if (!box)
        return std::nullopt;
    // Makes sure max.z is the upper of the two heights before it is read.
    box->normalise();
    return box->max.z;
}

std::int32_t storeyOf(const Element& element) {
    const Storey* storey = element.getStorey();
    return storey ? std::int32_t(storey->getIndex().index) : kNoStorey;
}

// Answers 0 for an element without a target, which no computed target equals, as those start at 1.
// reorder only lists elements that have one.
std::int8_t targetOf(const DisplayTargets& targets, const Element& element) {
    const auto found = targets.find(element.getLinkGuid());
    return found == targets.end() ? 0 : found->second;
}

void step(ProgressWindow* progress) {
    if (progress)
        progress->step();
}

// Without a progress window the work cannot be cancelled.
bool cancelled(const ProgressWindow* progress) {
    return progress && progress->isCancelled();
}

} // namespace

bool IsOrdered::accept(const Element& element) const {
    switch (element.getLink().getTypeID().elementType) {
    case 1:  // wall
    case 2:  // column
    case 3:  // beam
    case 6:  // object
    case 7:  // lamp
    case 8:  // slab
    case 9:  // roof
    case 10: // mesh
        return true;
    default:
        return false;
    }
}

bool SetDisplayOrder::handleEvent(Event&) {
    Drawing* drawing = Host::instance().getCurrentDrawing();
    if (!drawing)
        return true;
    ElementSelection<Element> elements;
    elements.offerAll(*drawing, IsOrdered(21, element_id(), false, true, false));
    if (elements.empty())
        return true;
    // The transaction borrows the selection, which lives until this handler ends.
    ReorderElementTransaction transaction(elements, *drawing);
    Host::instance().runTransaction(transaction);
    return true;
}

ReorderElementTransaction::ReorderElementTransaction(ElementSelection<Element>& elements, Drawing& drawing)
    : Transaction(text(kUndoNames, 25)), elements(elements), drawing(drawing) {}

// The block ends the group suspension and this function's hold on the progress window before the
// rebuild. The result is 0 after a cancel too.
std::int32_t ReorderElementTransaction::run() {
    {
        const GroupSuspension groups;
        const std::shared_ptr<ProgressWindow> progress = ProgressWindow::create(text(kProgressTexts, 28), 4);
        drawing.clearSelection();
        // A static flag, false just while reorder runs and set to true afterwards whatever it held
        // before.
        Element::memoSuppressed = false;
        reorder(progress.get());
        Element::memoSuppressed = true;
    }
    drawing.rebuild(true);
    Host::instance().activateDatabase(&drawing);
    return 0;
}

// Takes two passes over the tops because a target depends on the whole storey's range, which is
// known only after the first.
void ReorderElementTransaction::reorder(ProgressWindow* progress) {
    const int count = int(elements.size());
    StoreyBounds bounds;
    if (progress)
        progress->setPhase(text(kProgressTexts, 35), count);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        step(progress);
        const Element& element = *elements.at(i);
        const std::optional<double> top = topOf(element);
        if (!top)
            continue;
        // The first element of a storey sets both ends of the range to its own top; later ones can
        // only widen it.
        const auto [entry, added] = bounds.try_emplace(storeyOf(element), *top, *top);
        if (added)
            continue;
        if (*top < entry->second.first)
            entry->second.first = *top;
        else if (*top > entry->second.second)
            entry->second.second = *top;
    }

    DisplayTargets targets;
    targets.reserve(elements.size());
    if (progress)
        progress->setPhase(text(kProgressTexts, 36), count);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        step(progress);
        const Element& element = *elements.at(i);
        const std::optional<double> top = topOf(element);
        if (!top)
            continue;
        // The entry exists already: the first pass made one for each element with a top.
        const auto [low, high] = bounds[storeyOf(element)];
        // Maps the range onto 1 to 14 and cuts off the fraction. With tops from 3 to 9, a top of 3
        // gives 1, 6 gives 0.5 * 13 + 1 = 7.5 and so 7, and only 9 gives 14. A level storey gets 7
        // throughout.
        const int target = std::fabs(high - low) > kSameHeight ? int((*top - low) / (high - low) * 13 + 1) : 7;
        targets[element.getLinkGuid()] = std::int8_t(target);
    }

    // The elements short of their target go to raise, those above it to lower; an element without a
    // target, or at it, stays where it is.
    ElementSelection<Element> lower, raise;
    if (progress)
        progress->setPhase(text(kProgressTexts, 29), 2 * count);
    // Empties the caller's selection, so that it can be refilled with the elements that are done
    // or stay as they are.
    std::vector<std::unique_ptr<Element>> members = std::exchange(elements.members(), {});
    std::size_t next = 0;
    for (; next < members.size() && !cancelled(progress); ++next) {
        std::unique_ptr<Element>& element = members[next];
        // Target and current order are read before the element is moved away, since its slot is
        // null afterwards.
        const auto found = targets.find(element->getLinkGuid());
        const int current = element->getDrawingOrder();
        if (found == targets.end() || current == found->second)
            elements.members().push_back(std::move(element));
        else if (current < found->second)
            raise.members().push_back(std::move(element));
        else
            lower.members().push_back(std::move(element));
        step(progress);
    }
    // After a cancel the elements not yet sorted go back to the selection unchanged.
    for (; next < members.size(); ++next)
        elements.members().push_back(std::move(members[next]));

    // Lowering comes first, and raising starts only if lowering was not cancelled. Elements still
    // in either list when this function returns are deleted with it.
    if (!cancelled(progress) && stepDisplayOrder(drawing, lower, targets, progress, false, &elements))
        stepDisplayOrder(drawing, raise, targets, progress, true, &elements);
}

// Each round makes one request for the whole list, so an element raised from 3 to 5 needs two
// rounds. An empty list returns true without a request.
bool stepDisplayOrder(Drawing& drawing, ElementSelection<Element>& list, const DisplayTargets& targets,
                      ProgressWindow* progress, bool raise, ElementSelection<Element>* done) {
    std::vector<std::int32_t> before;
    while (!list.empty()) {
        before.clear();
        // Taken before the request and matched by position with the list after it, so the list
        // must not be compacted until both are compared.
        for (std::size_t i = 0; i < list.size(); ++i)
            before.push_back(list.at(i)->getDrawingOrder());
        if (raise)
            drawing.bringForward(list);
        else
            drawing.sendBackward(list);
        // The elements at their targets leave the list (to done, else deleted); the others keep their
        // order.
        bool moved = false;
        std::vector<std::unique_ptr<Element>>& members = list.members();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < members.size(); ++i) {
            const std::int32_t current = members[i]->getDrawingOrder();
            // Noted before the target test, so an element that arrives in this round counts as
            // movement too.
            moved = moved || current != before[i];
            if (current == targetOf(targets, *members[i])) {
                if (done)
                    done->members().push_back(std::move(members[i]));
                continue;
            }
            step(progress);
            // Closes the gaps left by elements that arrived. Without done, an arrived element is
            // still in its slot and is deleted when a later one overwrites it or the resize cuts
            // it off.
            if (kept != i)
                members[kept] = std::move(members[i]);
            ++kept;
        }
        members.resize(kept);
        if (cancelled(progress))
            return false;
        // No element moved, so another request would change nothing. The list keeps the elements
        // short of their targets, and the answer is still true, as false means a cancel.
        if (!moved)
            return true;
    }
    return true;
}

} // namespace halvenk
