#pragma once
// Set Display Order: the elements of the current drawing take a display order by the height their 3D
// model reaches, ranked within each storey from 1 (the lowest top) to 14 (the highest). The host moves
// display order one step at a time, so every element gets its target first and the one-step requests
// are repeated for the elements still short of it.
#include "elements/ElementSelection.h"
#include "model/Drawing.h"
#include "presets/Transaction.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

namespace kestrova {
class ProgressWindow;
}

namespace halvenk {

using namespace kestrova;

// Walls, columns, beams, objects, lamps, slabs, roofs and meshes; doors, windows and every other type
// keep their display order.
class IsOrdered : public Drawing::Filter {
public:
    using Drawing::Filter::Filter;
    IsOrdered* clone() const override { return new IsOrdered(*this); }
    bool accept(const Element& element) const override;
};

// The key of the elements that belong to no storey (a section's, a worksheet's): ranked as one group.
constexpr std::int32_t kNoStorey = INT32_MIN;
// Per storey index, the lowest and the highest top among its elements.
using StoreyBounds = std::map<std::int32_t, std::pair<double, double>>;
// Per element Guid, its target display order; an element without a box has none.
using DisplayTargets = std::unordered_map<Guid, std::int8_t, GuidHash>;

class ReorderElementTransaction : public Transaction {
public:
    // Both are borrowed. The transaction takes the elements out of the selection as it sorts them and
    // hands back those it leaves alone and those that reached their targets.
    ReorderElementTransaction(ElementSelection<Element>& elements, Drawing& drawing);
    std::int32_t run() override;

private:
    void reorder(ProgressWindow* progress);

    ElementSelection<Element>& elements;
    Drawing& drawing;
};

// Moves the listed elements one step at a time (raise: forward, else backward); an element that reaches
// its target leaves the list, into done when given (the transaction hands it back to the selection it
// was given, whose owner lets it go), else deleted. A pass after which no element's index changed ends
// the walk, so a refused request or an element that cannot move does not hold it for ever. False when
// the user cancelled the progress window.
bool stepDisplayOrder(Drawing& drawing, ElementSelection<Element>& list, const DisplayTargets& targets,
                      ProgressWindow* progress, bool raise, ElementSelection<Element>* done = nullptr);

} // namespace halvenk
