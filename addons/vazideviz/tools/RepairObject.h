#pragma once
// Repair Object: timbers brought back to a consistent state (an extrusion's part and section, the
// position of an older curved timber, the part's calculations, the hotspots, the identifier and the
// framing tool's variation) and written back. The menu command repairs the selected timbers, or every
// timber of the drawing when the user agrees; a published timber selection (Swap Object's) is repaired
// at once, inside the transaction that published it.
#include "timber/GroupedTimbers.h"

#include "model/Drawing.h"
#include "presets/Transaction.h"

#include <memory>

namespace kestrova {
class Library;
class ProgressWindow;
} // namespace kestrova

namespace halvenk {

// Timbers, and other objects that have a string parameter "ID" or, failing that, "morvia_ID".
class IsRepairable : public Drawing::Filter {
public:
    using Drawing::Filter::Filter;
    IsRepairable* clone() const override { return new IsRepairable(*this); }
    bool accept(const Element& element) const override;
};

// Repairs one timber at a time, a step of the progress window (when there is one) each.
class Repairer {
public:
    Repairer(std::shared_ptr<ProgressWindow> progress, Library* library)
        : progress(std::move(progress)), library(library) {}
    void operator()(Crafted& timber) const { repairTimber(timber); }
    // Stores the repaired timber in its drawing; a timber without one is repaired in memory only, and
    // an extrusion whose part no link finds is left untouched.
    void repairTimber(Crafted& timber) const;

private:
    // Relinks an extrusion that lost its part and takes the part's section; false when no link finds it.
    bool repairExtrusion(Crafted& timber) const;

    std::shared_ptr<ProgressWindow> progress;
    Library* library;
};

// One undo step over the timbers (deleted as each is repaired); the database rebuilt at the end.
class UpdateSpotsTransaction : public Transaction {
public:
    UpdateSpotsTransaction(TimberSelection& timbers, Drawing& drawing);
    std::int32_t run() override;

private:
    TimberSelection& timbers;
    Drawing& drawing;
};

} // namespace halvenk
