#pragma once
// Alignment: lines up or spreads the elements selected in the current view, axis by axis, with the
// settings of preset 0 of the project's alignment presets. Elements of one host group move as one
// block (a cluster) while the host's groups are active.
#include "data/AlignPrefs.h"

#include "elements/ElementSelection.h"
#include "geometry/CadPoint.h"
#include "geometry/Cube.h"
#include "geometry/Rotater.h"
#include "model/Drawing.h"
#include "presets/Transaction.h"

#include <memory>
#include <vector>

namespace halvenk {

using namespace kestrova;

// A block of elements that moves as one: the union of their boxes and the offset to move them by.
class Cluster {
public:
    // Adds the element with its 3D box (its plan box at its elevation without a model); false, and the
    // element not added, when it has no box.
    bool add(Element& element);
    // Moves every member by the offset (a stand-in element moves its floor-plan element by the offset
    // turned by the rotater), then resets the offset.
    void apply(const ZRotater& turn, Drawing& drawing);

    std::vector<Element*> elements; // borrowed from the transaction's selection
    CadPoint move;
    double key = 0.0;
    std::unique_ptr<Cube> bounds;
};

class AlignElementsTransaction : public Transaction {
public:
    AlignElementsTransaction();
    // Collects the selection, has the settings confirmed and forms the clusters; false declines the
    // transaction (nothing to do, cancelled, or fewer than two clusters).
    bool canRun() override;
    std::int32_t run() override;
    void finish(bool success) override;

protected:
    // The user confirms the settings into preset 0 in the Alignment dialog; false when cancelled.
    virtual bool confirmSettings(AlignPrefs& prefs);

private:
    bool formClusters();
    void alignAxis(const Cube& reference, int axis, const AlignPreset& preset);
    void distributeAxis(const Cube& reference, int axis, const AlignPreset& preset);

    ElementSelection<Element> selection;
    std::vector<std::unique_ptr<Cluster>> clusters;
    Drawing* drawing = nullptr;
    AlignPrefs* prefs = nullptr;
};

} // namespace halvenk
