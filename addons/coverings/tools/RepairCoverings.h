#pragma once
// Repair Vozidoziz: each covering is recreated as a new element with its settings, linked to its hosts
// again with the old link flags and observed again; the roofs of repaired roof coverings are re-derived
// plane by plane, and each roof edge keeps its edge details when the re-derivation renumbers the edges.
#include "elements/ElementSelection.h"
#include "elements/Object.h"
#include "model/Drawing.h"
#include "presets/Transaction.h"

#include <cstdint>
#include <map>

namespace kestrova {
class EditManager;
class Shelter;
} // namespace kestrova

namespace coverings {

class Covering;

// Objects whose library part's family descends from one of the four covering families.
class CoveringsFilter : public kestrova::Drawing::Filter {
public:
    explicit CoveringsFilter(bool selectedOnly);
    Filter* clone() const override { return new CoveringsFilter(*this); }
    bool accept(const kestrova::Element& element) const override;
};

// The selected coverings of the current drawing or, with none selected and the user's consent, every
// covering of the floor plan.
class CoveringRepairTransaction : public kestrova::Transaction {
public:
    explicit CoveringRepairTransaction(const kestrova::String& undoName);
    // Declines without a current drawing or a floor plan, without coverings, and when the user does
    // not agree to repair them all.
    bool canRun() override;
    std::int32_t run() override;
    void finish(bool success) override;

private:
    // Recreates the covering; a covering the host does not create again stays as it was. The roof it
    // covers, when it covers one and was recreated, is given in roof.
    void recreate(kestrova::Object& covering, std::unique_ptr<kestrova::Element>& roof);

    kestrova::ElementSelection<kestrova::Object> coverings;
    kestrova::Drawing* work = nullptr;
    bool selected = false;
};

// Re-derives the roof's coverings plane by plane: a covering whose plane's re-derived edges pair with its
// own takes the new outline, its edge arrays following their edges; coverings of no plane are deleted.
void repairRoof(kestrova::Drawing& drawing, kestrova::Shelter& roof, kestrova::EditManager& manager);
// Pairs each edge of the fresh covering with the first edge of the old one that has the same ends, in
// either direction (in plan, within 0.001): map[fresh edge] = old edge. Empty when the edge counts differ
// or an edge has no partner.
void matchRoofEdges(const Covering& fresh, const Covering& old, std::map<int, int>& map);
// Moves the values of the edge arrays (edge_set, eave_widths, soffit_widths, Edge_Type_ by row, eName by
// column) from each old edge number to its new one. False, with nothing changed, when an array is missing,
// of another kind or shorter than the map needs.
bool migrateRoofEdgeArrays(Covering& old, const std::map<int, int>& map);

} // namespace coverings
