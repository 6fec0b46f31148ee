#pragma once
// Upgrading placed objects to the add-on's current part format, per library part: a profile part is
// rebuilt from the current template of its kind (keeping its file, name, parameter values and polygon)
// and its placed timbers refitted; any other object part is made a blob timber part and its objects
// marked as blob timbers.
#include <cstdint>
#include <memory>
#include <vector>

#include "Src/Environment/String.h"
#include "elements/ElementSelection.h"
#include "elements/Object.h"
#include "presets/Transaction.h"

namespace kestrova {
class CadPoint;
class Drawing;
class ObjectSource;
} // namespace kestrova

namespace halvenk {

using namespace kestrova;

// version: the timber's anchor scheme (1, or the part's version from 2 up). offset receives the move of
// the polygon to the part's origin that an older template makes. On success the pointer holds the
// rebuilt and stored part; on failure the error is shown (the template's message when it is missing,
// else the one of a part that could not be made) and the pointer is unchanged.
bool rebuildProfilePart(std::unique_ptr<ObjectSource>& source, const String& name, int type, int version,
                        CadPoint& offset);

// Refits the floor plan's placed timbers of the part to its rebuilt source (the offset and anchors of
// an old elevation part, a recalculation, the spots), then refreshes the caller's drawing. Nothing
// without a floor plan.
void applyProfileToTimbers(Drawing& drawing, std::int32_t partIndex, ObjectSource& source, int type, int version,
                           const CadPoint& offset);

// Upgrade Object as one undo step. Without a given list it upgrades the drawing's selected objects,
// after the user agreed; the given list (the objects collectTimbers could not make timbers) is upgraded
// without a question. Either list is sorted by part index.
class ObjectUpgradeTransaction : public Transaction {
public:
    ObjectUpgradeTransaction(Drawing* drawing, std::vector<std::unique_ptr<Object>>* objects);

    bool canRun() override;
    std::int32_t run() override;

    ElementSelection<Object> selection;          // the selected objects, when no list is given
    std::vector<std::unique_ptr<Object>>* given; // not owned
    Drawing* drawing;                            // not owned
    bool chosenOnly = false; // the blob marks go to the chosen objects only, not every one of the part

private:
    void upgradeProfilePart(Object& object, int type);
    void upgradeBlobPart(std::size_t first, Object& object, bool blob);

    std::vector<std::unique_ptr<Object>>* working = nullptr;
};

} // namespace halvenk
