#pragma once
// Keeping coverings in step with their hosts: the set of host elements whose coverings are refreshed,
// the refresh for each kind of host, the index that pairs a roof's planes with its roof coverings,
// and the event and transaction of the update command.
#include "CoveringEvents.h"

#include "Src/Environment/Event.h"
#include "model/ElementLink.h"
#include "model/ElementLinkList.h"
#include "presets/Transaction.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kestrova {
class Drawing;
class EditManager;
class Element;
class Roof;
class Shelter;
} // namespace kestrova

namespace coverings {

class RoofCovering;

// Whether the link names a wall, roof, slab or column.
bool isHostLink(const kestrova::ElementLink& link);

class CoveringUpdateSet {
public:
    CoveringUpdateSet() : hosts(50), selection(50) {}

    // Adds, once each, the hosts the element stands for: an object's related walls, roofs, slabs and
    // columns; a skylight's roof; a door's or window's wall; a host itself. Others are ignored.
    void addHostElement(kestrova::Drawing& drawing, const kestrova::ElementLink& link);
    // The state of a covering from before a change the user made; a null element is not stored.
    void setPreviousState(const kestrova::ElementLink& link, std::unique_ptr<kestrova::Element> element);
    kestrova::Element* getPreviousState(const kestrova::ElementLink& link) const;

    const kestrova::ElementLinkList& getHosts() const { return hosts; }
    // Set on the drawing after the update when not empty.
    const kestrova::ElementLinkList& getSelection() const { return selection; }
    void setSelection(const kestrova::ElementLinkList& links) { selection = links; }

private:
    void add(const kestrova::ElementLink& link);

    kestrova::ElementLinkList hosts;
    kestrova::ElementLinkList selection;
    std::vector<std::pair<kestrova::ElementLink, std::unique_ptr<kestrova::Element>>> previous;
};

// The update event ('COVE', 'UPCE') of the covering editor: the set to refresh (not owned).
class UpdateCoveringEvent : public kestrova::Event {
public:
    explicit UpdateCoveringEvent(CoveringUpdateSet* set)
        : Event(kestrova::EventType(kCategory, kind::UpdateCoverings)), set(set) {}
    CoveringUpdateSet* set;
};

// The roof coverings of one roof by plane key. A fresh index answers each question: taking a
// covering marks it taken.
class RoofCoveringIndex {
public:
    explicit RoofCoveringIndex(kestrova::Shelter& roof);
    ~RoofCoveringIndex();
    RoofCoveringIndex(const RoofCoveringIndex&) = delete;
    RoofCoveringIndex& operator=(const RoofCoveringIndex&) = delete;

    // The covering of the plane's key nearest the start of its pivot line that is not taken yet
    // (owned by the index), or null.
    RoofCovering* take(kestrova::Roof& plane);
    // The plane whose turn takes the covering (owned by the roof), or null.
    kestrova::Roof* findPlane(const kestrova::Element& covering);
    // Deletes from the plan every covering no plane took that the manager makes editable.
    void deleteUntaken(kestrova::EditManager& manager);
    // A copy of the first roof covering found, as it was read; null when the roof has none.
    const RoofCovering* getTemplate();

    using Key = std::pair<std::int32_t, std::int32_t>;
    // The two integers of the data block read as text; without a block that reads so, the link flags
    // between covering and roof and 0.
    static Key keyOf(const kestrova::Element& covering, const kestrova::Shelter& roof);

private:
    struct Entry {
        std::unique_ptr<RoofCovering> covering;
        bool taken = false;
    };
    // Copies the first covering found into the template unless it is made already: done when it is
    // first asked for, or before the first covering can change (handed out or deleted), so that an
    // index that only finds a plane copies nothing.
    void keepTemplate();
    // The covering take gives, without keeping the template.
    RoofCovering* takeEntry(kestrova::Roof& plane);
    kestrova::Shelter& roof;
    const RoofCovering* first = nullptr; // owned by its entry
    std::unique_ptr<RoofCovering> templateCovering;
    std::map<Key, std::vector<Entry>> entries;
};

void updateCoverings(kestrova::Drawing& current, CoveringUpdateSet& set, kestrova::EditManager& manager);
void updateSimpleCoverings(kestrova::Drawing& plan, const kestrova::ElementLink& host, kestrova::EditManager& manager);
void updateRoofCoverings(kestrova::Drawing& plan, const kestrova::ElementLink& host, kestrova::EditManager& manager);
void updateWallCoverings(kestrova::Drawing& plan, CoveringUpdateSet& set, const kestrova::ElementLink& host,
                         kestrova::EditManager& manager);

// Update Vozidoziz: the coverings of the selected elements' hosts refreshed as one undo step.
class UpdateCoveringTransaction : public kestrova::Transaction {
public:
    UpdateCoveringTransaction(const kestrova::String& undoName, kestrova::Drawing& current);
    // Declines when nothing is selected.
    bool canRun() override;
    std::int32_t run() override;

private:
    kestrova::Drawing& current;
    kestrova::ElementLinkList selected;
};

} // namespace coverings
