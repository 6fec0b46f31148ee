#pragma once
// The stand-in's element database: elements by Guid with their records, memo parts and user data,
// the project's databases with the current one, the selection, and element notification series
// delivered to the installed observers.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "hostapi/ElementRoles.h"
#include "hostapi/Elements.h"
#include "standin/AttributeTable.h"
#include "standin/DatabaseRegistry.h"
#include "standin/ElementMemoParts.h"
#include "standin/ElementStore.h"
#include "standin/LibraryParts.h"
#include "standin/Memory.h"

namespace standin {

// One item of a scripted notification series.
// The values by name, each into the first cell of the parameter of that name; names the list lacks
// are skipped.
void assignParameterValues(std::vector<PartParameter>& parameters,
                           const std::vector<std::pair<std::string, double>>& values);

// A value kept on the heap and shared by the copies of what holds it, set like an optional: a series
// item stays small, so that a series of tens of thousands of items neither moves nor touches kilobytes
// of record per item, and a series copied for a later delivery shares them.
template <class T> class SharedCopy {
public:
    SharedCopy() = default;
    SharedCopy(std::nullopt_t) {}
    SharedCopy(const T& value) : held_(std::make_shared<const T>(value)) {}
    SharedCopy(T&& value) : held_(std::make_shared<const T>(std::move(value))) {}
    SharedCopy& operator=(std::nullopt_t) {
        held_.reset();
        return *this;
    }
    bool has_value() const { return held_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return *held_; }
    const T* operator->() const { return held_.get(); }

private:
    std::shared_ptr<const T> held_;
};

// An element's state before a notification: a whole record, or for a change of the header alone
// only the header it had (the rest is the stored element).
struct ParentRecord : SharedCopy<hostapi::ElementRecord> {
    using SharedCopy::SharedCopy;
    std::optional<hostapi::ElementHeader> headerOnly;
};

struct NotificationItem {
    std::int32_t code = 0;
    hostapi::ElementHeader header;
    std::optional<hostapi::EditRecord> edit; // the edit record of code 4
    // The element's state before the notification; when unset, the stored element is its parent
    // (with parent.headerOnly for its header when that is set).
    ParentRecord parent;
    SharedCopy<MemoParts> parentMemo;
    std::optional<hostapi::UserData> parentUserData;
};

// One delivery to an observer, as the log keeps it.
struct NotificationDelivery {
    std::int32_t code = 0;
    hostapi::Guid guid;
    std::int16_t typeID = 0;
    int depth = 0;
    hostapi::Result answer = 0;
};

class ElementDatabase : public hostapi::ElementServices {
public:
    ElementDatabase();

    hostapi::Result getElement(hostapi::ElementRecord& element) override;
    hostapi::Result getElementHeader(hostapi::ElementHeader& header) override;
    hostapi::Result getMemo(const hostapi::Guid& guid, hostapi::ElementMemo& memo, std::uint64_t mask) override;
    hostapi::Result disposeMemo(hostapi::ElementMemo& memo) override;
    hostapi::Result getUserData(const hostapi::Guid& guid, hostapi::UserData& userData) override;
    hostapi::Result setUserData(const hostapi::Guid& guid, const hostapi::UserData& userData) override;
    hostapi::Result listElements(std::int16_t typeID, std::vector<hostapi::Guid>& guids) override;
    hostapi::Result listFiltered(std::int16_t typeID, std::uint32_t filterBits, std::uint32_t variationID,
                                 const hostapi::Guid& renovationFilter, std::vector<hostapi::Guid>& guids) override;
    hostapi::Result testElement(const hostapi::Guid& guid, std::uint32_t filterBits, std::uint32_t variationID,
                                const hostapi::Guid& renovationFilter) override;
    hostapi::Result getQuantities(const hostapi::Guid& guid, const hostapi::QuantityParameters& parameters,
                                  hostapi::QuantitiesRequest& request, const hostapi::QuantitiesMask& mask) override;

    hostapi::Result createElement(hostapi::ElementRecord& element, const hostapi::ElementMemo* memo) override;
    hostapi::Result changeElement(const hostapi::ElementRecord& element, const hostapi::ElementMemo* memo,
                                  std::uint64_t memoMask) override;
    hostapi::Result deleteElements(const std::vector<hostapi::Guid>& guids) override;
    hostapi::Result editElements(const std::vector<hostapi::Guid>& guids, const hostapi::EditParameters& edit,
                                 std::vector<hostapi::Neighbour>* selection = nullptr) override;
    // The quantities the host computes for an element (fixtures; none set: all zero).
    void setQuantities(const hostapi::Guid& guid, const hostapi::ElementQuantity& values,
                       std::vector<hostapi::CompositeQuantity> composites = {});
    // The minimum opening size of the last quantities request.
    double lastMinOpeningSize() const { return lastMinOpeningSize_; }
    // The element's box for 'CABO' (set by a test; otherwise a wall's from its ends, thickness and height,
    // an object's from its position and size, a section element's its parent's in the view's coordinates,
    // and an empty box at the origin for the rest).
    void setBox(const hostapi::Guid& guid, const hostapi::Box3D& box) { boxes_[guid] = box; }
    hostapi::Result elementBox(const hostapi::Guid& guid, hostapi::Box3D& box) const;
    // The special points (nodes) of an element for 'NTOC', from a fixture: node k (from 1) is entry k - 1;
    // past the last one (or for an element without fixture) the request is refused.
    void setNodes(const hostapi::Guid& guid, std::vector<hostapi::Coord3D> nodes) { nodes_[guid] = std::move(nodes); }
    hostapi::Result nodeCoord(const hostapi::Guid& guid, std::int32_t node, hostapi::Coord3D& out) const;
    // The plan box of every element of the current database (an empty box without elements).
    hostapi::Box extent() const;
    // The elements highlighted by 'HGEL' with their colours, and whether as wireframe.
    std::map<hostapi::Guid, hostapi::RGBAColor>& highlighted() { return highlighted_; }
    bool highlightWireframe = false;
    // The view: its scale ('GSCL', 'CDRS'), the model length of one window pixel ('PTOC'), and the
    // counts of the view requests answered (by code).
    double drawingScale = 100.0;
    double modelPerPixel = 0.01;
    std::map<std::uint32_t, int> viewRequests;
    // The zoom box 'ZOOM' set per database ('GZOM' answers it; none set: the elements' box); 'ZOOM'
    // without a box clears it.
    std::map<std::pair<std::int32_t, hostapi::Guid>, hostapi::Box> zoomBoxes;
    // The ID text of an element (compound: after its view database's reference id and a colon).
    hostapi::Result idText(const hostapi::Guid& guid, bool compound, std::string& text);
    // A group, order or lock command (hostapi::code) on the headers' elements ('GRUP', ... of the
    // element tool family); the refreshed headers come back in place.
    hostapi::Result elementTool(std::vector<hostapi::ElementHeader>& headers, std::uint32_t command);

    hostapi::Result getSelection(std::vector<hostapi::Neighbour>& selection) override;
    hostapi::Result selectElements(const std::vector<hostapi::Neighbour>& elements, bool add) override;

    hostapi::Result installSelectionHandler(hostapi::SelectionChangeHandler handler) override;
    hostapi::Result installElementObserver(hostapi::ElementNotificationHandler handler) override;
    hostapi::Result installNewElementNotification(std::int16_t typeID, std::uint32_t variationID,
                                                  hostapi::ElementNotificationHandler handler) override;
    hostapi::Result attachObserver(const hostapi::Guid& guid) override;
    hostapi::Result detachObserver(const hostapi::Guid& guid) override;
    hostapi::Result getParentElement(hostapi::ElementRecord& element, hostapi::ElementMemo* memo, std::uint64_t mask,
                                     hostapi::UserData& userData) override;
    hostapi::Result getEditRecord(hostapi::EditRecord& edit) override;

    // ---- Connected elements and decomposition (standin/ElementParts.cpp) ----
    // The elements of a type connected to the element, appended: the skylights (type 44) whose owner it
    // is; none for other types. General for an unknown element.
    hostapi::Result connectedElements(const hostapi::Guid& guid, std::int16_t typeID, std::vector<hostapi::Guid>& out);
    // A poly-roof (roof class 1) decomposed: one class-0 roof per edge of the pivot polygon's first
    // contour (pivot line the edge, pitch and side from its pivot-edge entry, the contour as its
    // polygon; part identifier (1, edge number from 1), no Guid), then the parts a test added, each
    // handed to the decomposer with a memo of new handles freed after the call. General for an
    // element that is not a poly-roof; the decomposer's error stops the walk and is answered.
    hostapi::Result decompose(const hostapi::Guid& guid, hostapi::ElementDecomposer& decomposer);
    // Test control: a further part (record and memo) the decomposition of the element generates, with
    // the identifier given (by default (2, its number from 1 among the added parts)).
    void addDecompositionPart(const hostapi::Guid& guid, hostapi::ElementRecord part, MemoParts memo = {},
                              std::optional<hostapi::ElementPartId> id = std::nullopt);
    // Test control: the decomposition of the element generates none of the parts a test added.
    void removeDecompositionParts(const hostapi::Guid& guid) { extraParts_.erase(guid); }
    // The attribute table the values the host recomputes on store are read from (composites' cores).
    void setAttributeTable(const AttributeTable* table) { attributes_ = table; }

    // ---- Test control ----
    // Puts an element into the database without notifying (its Guid is assigned when null); gives the Guid.
    // Its library-part parameters, when it has any, are set through parameters() afterwards.
    hostapi::Guid addElement(hostapi::ElementRecord element, MemoParts memo = {},
                             std::optional<hostapi::UserData> userData = std::nullopt);
    // A section, elevation or interior elevation shows the model: each wall, column, beam, object, lamp,
    // slab, roof or mesh of the floor plan without a section element in the view gets one, and the view's
    // section elements whose parent is gone are removed (no notifications). Nothing for other databases.
    void showModelIn(const hostapi::DatabaseId& view);
    // An element's memo parts as stored (null for an unknown element).
    const MemoParts* memoParts(const hostapi::Guid& guid) const;
    bool contains(const hostapi::Guid& guid) const { return elements_.count(guid) != 0; }
    // The windows, doors and skylights that name the element as their owner (null when none do).
    const OpeningIndex::Openings* openingsOf(const hostapi::Guid& owner) { return elements_.openingsOf(owner); }
    // Whether an element observer is attached to the element.
    bool isObserved(const hostapi::Guid& guid) const {
        auto it = elements_.find(guid);
        return it != elements_.end() && it->second.observed;
    }
    // Deleted by the series being delivered: it still answers its relations until that series ends.
    bool isBeingDeleted(const hostapi::Guid& guid) const { return dying_.count(guid) != 0; }
    // The stored element's record, for the host's own bookkeeping (team-work owners) and tests; null
    // when there is none. The record may be written through the pointer until the next call.
    hostapi::ElementRecord* stored(const hostapi::Guid& guid) {
        auto it = elements_.find(guid);
        if (it == elements_.end())
            return nullptr;
        elements_.changed(guid);
        return &it->second.record;
    }
    const hostapi::ElementRecord* stored(const hostapi::Guid& guid) const {
        auto it = elements_.find(guid);
        return it == elements_.end() ? nullptr : &it->second.record;
    }
    // The project's databases (standin/DatabaseRegistry.h): the floor plan (kind 1) and the 3D model
    // exist from the start, the plan current. The registry is the element database's own until a host
    // attaches the one of its project model (null: the own one again).
    void addDatabase(const hostapi::DatabaseInfo& database) { registry_->add(database); }
    DatabaseRegistry& registry() { return *registry_; }
    const DatabaseRegistry& registry() const { return *registry_; }
    void attachRegistry(DatabaseRegistry* registry) { registry_ = registry ? registry : &ownRegistry_; }
    hostapi::DatabaseInfo currentDatabase() const;
    hostapi::DatabaseId currentDatabaseId() const;
    int databaseChanges() const { return registry_->currentChanges; }
    // 'NTOE': the type whose first selection code is the greatest not above the code.
    hostapi::Result convertSelectionCode(std::int32_t selectionCode, std::int16_t& typeID) const;

    // Emits one notification series: -1, the items in order, -2. Begin and end reach every observer
    // callback; an item reaches them when its element is observed, or, for code 1, when a
    // new-element notification matches its type and variation, or always when observeAll is set.
    void raiseSeries(const std::vector<NotificationItem>& items);
    // The user drags elements by a displacement: a series of code 4 items with a 'DRAG' record (or one of
    // another edit kind that moves them as much, a stretch 'VSTR').
    void dragElements(const std::vector<hostapi::Guid>& guids, double dx, double dy,
                      std::uint32_t editKind = hostapi::fourCC("DRAG"));
    // The user rotates elements about a centre by an angle (radians, counter-clockwise): a series of code
    // 4 items with a 'ROTZ' record (the centre as base point, the direction the x axis turns into).
    void rotateElements(const std::vector<hostapi::Guid>& guids, hostapi::Coord centre, double angle);
    // The user elevates elements by a height: an object's and a slab's elevation raised by dz, then a
    // series of code 4 items with an 'ELEV' record (the height as its vertical displacement).
    void elevateElements(const std::vector<hostapi::Guid>& guids, double dz);
    // The user mirrors elements about the axis through the base point along the direction: their points
    // mirrored, angles reflected and an object's mirror flag switched, then a series of code 4 items with
    // a 'MIRR' record (base point and axis).
    void mirrorElements(const std::vector<hostapi::Guid>& guids, hostapi::Coord base, hostapi::Coord axis);
    // The user reshapes an element's polygon: its coordinates, contour ends, arcs and vertex ids replaced
    // by the polygon's parts and its polygon counts taken from them, then a series of one code 3 item
    // with the former state as parent. False when the database lacks the element.
    bool reshapeElement(const hostapi::Guid& guid, const MemoParts& polygon);
    // The user stretches or resizes elements ('STRE', 'RSIZ', 'VSTR'): each moved by the displacement and
    // given the parameter values and, when one is named "A", that A, then a series of code 4 items with
    // the edit record of that kind. Elements the database lacks are skipped.
    void stretchElements(const std::vector<hostapi::Guid>& guids, double dx, double dy, std::uint32_t kind,
                         const std::vector<std::pair<std::string, double>>& values);
    // The user places an element in the current database: stored as the host stores a new element
    // (its home the current database), then a series of one code 1 item. The new element.
    hostapi::Guid userCreates(hostapi::ElementRecord record, MemoParts memo, std::vector<PartParameter> parameters,
                              std::optional<hostapi::UserData> userData);
    // The user copies elements by an offset: each copy keeps its source's data block and observed state,
    // then one series of a code 2 item per copy with its source as the parent state. The copies.
    std::vector<hostapi::Guid> copyElements(const std::vector<hostapi::Guid>& guids, double dx, double dy);
    // The user changes an element's parameters in its settings dialog: the named parameters take the
    // values (the others are unknown to the part and skipped), then a series of one code 3 item. False
    // when the database lacks the element.
    bool setParameters(const hostapi::Guid& guid, const std::vector<std::pair<std::string, double>>& values);
    // The user selects an element: the selection becomes it and the selection handlers are called.
    void raiseSelectionChange(const hostapi::Neighbour& selected);
    // The user selects these elements (none: deselects all): the selection becomes them, each with its
    // type's selection code, and the selection handlers are called once with the last (an empty
    // record for none). False, the selection unchanged, when the database lacks one of them.
    bool userSelects(const std::vector<hostapi::Guid>& guids);
    void setObserveAll(bool observeAll) { observeAll_ = observeAll; }
    // The host's group suspension ('ISSG'): while it is off, selecting an element selects its whole
    // group (null: groups are never suspended).
    void attachGroupSuspension(const bool* suspended) { groupsSuspended_ = suspended; }
    // Called whenever the database stores an element (created, changed, copied; the stored element)
    // or deletes one (null), so that the 3D model follows.
    using StoreHook = std::function<void(const hostapi::Guid&, const StoredElement*)>;
    void setStoreHook(StoreHook hook) { storeHook_ = std::move(hook); }
    // The hook for every stored element (a project was read).
    void storedAll();
    // Writes made during a notification notify once the delivery ends, in one follow-up series per
    // write that skips the writing add-on; with echo on, the writer is notified too (tests).
    void setEcho(bool echo) { echo_ = echo; }
    // Follow-up series that kept raising further ones beyond the limit were dropped: a test fails on it.
    bool followUpOverflow() const { return followUpOverflow_; }
    static constexpr int MaxFollowUps = 64;
    // The renovation statuses (bit 1 << status) a renovation filter hides from the filtered list and
    // the element test; a filter not set here hides none.
    void setRenovationHidden(const hostapi::Guid& filter, std::uint32_t statusBits) {
        renovationHidden_[filter] = statusBits;
    }

    // True while a notification or selection callback runs; its nesting depth.
    bool insideNotification() const { return depth_ > 0; }
    int notificationDepth() const { return depth_; }
    const std::vector<NotificationDelivery>& deliveries() const { return deliveries_; }
    // Whether deliveries() records each delivery (on, and on again after reset): a host reused for
    // many runs that never reads it switches it off, as the log would keep every delivery.
    void setDeliveryLogEnabled(bool enabled) { deliveryLog_ = enabled; }
    std::size_t observerCount() const { return observers_.size(); }
    std::size_t selectionHandlerCount() const { return selectionHandlers_.size(); }
    std::size_t newElementNotificationCount() const { return newElementWatches_.size(); }

    // Wraps every callback delivery (the host's notification scheduler plugs in here: depth and
    // "inside a notification"); by default the call runs directly. owner is the add-on that installed
    // the callback (see ElementPort), null when it was installed on the database directly.
    using Scheduler =
        std::function<hostapi::Result(const void* owner, const char* kind, const std::function<hostapi::Result()>&)>;
    void setScheduler(Scheduler scheduler) { scheduler_ = std::move(scheduler); }
    // The plan box a placed object's part behaviour gives from the object's parameters and position
    // ('CABO', the extent); none: the object's own rule. The host sets it from its library.
    using PartBox = std::function<std::optional<hostapi::Box>(
        std::int32_t partIndex, const std::vector<PartParameter>& parameters, const hostapi::Coord& position)>;
    void setPartBox(PartBox partBox) { partBox_ = std::move(partBox); }
    // One callback into an add-on that is not a notification (the shape-primitive stream), through the
    // same scheduler.
    hostapi::Result callInto(const void* owner, const char* kind, const std::function<hostapi::Result()>& call) {
        return scheduler_ ? scheduler_(owner, kind, call) : call();
    }
    // The add-on on whose behalf the next calls are made (ElementPort sets it around each call).
    void setCaller(const void* owner) { caller_ = owner; }
    const void* caller() const { return caller_; }
    // A life of an add-on ended: its callbacks are forgotten.
    void removeHandlersOf(const void* owner);

    void reset();
    // The elements served: those of the given store (a project's), or the database's own for null.
    void attachStore(ElementStore* store) { elements_.attach(store ? store : &ownStore_); }
    // The relations of the elements served (kept in their store).
    ElementRelations& relations() { return elements_.relations(); }
    const ElementRelations& relations() const { return elements_.relations(); }
    // The items of the elements served (kept in their store).
    ElementItems& items() { return elements_.items(); }
    const ElementItems& items() const { return elements_.items(); }
    // The link requests of the add-ons ('ELRQ'), in order; a deleted element's go with it.
    std::vector<hostapi::ElementLinkRequest>& linkRequests() { return linkRequests_; }
    const std::vector<hostapi::ElementLinkRequest>& linkRequests() const { return linkRequests_; }
    // The host memory that memo handles are made in and freed from (null: the database's own).
    void setMemory(Memory* memory) { memory_ = memory ? memory : &ownMemory_; }
    Memory& memory() { return *memory_; }
    // An element's library-part parameters (the memo's parameter handle holds them when read).
    std::vector<PartParameter>* parameters(const hostapi::Guid& guid);

private:
    hostapi::Result sectionElementBox(const hostapi::ElementRecord& record, hostapi::Box3D& box) const;
    using Stored = StoredElement;
    // What an element tool notification keeps of the element's state before the tool.
    void keepToolParent(const Stored& stored, NotificationItem& item) const;
    Memory ownMemory_;
    Memory* memory_ = &ownMemory_;
    struct NewWatch {
        std::int16_t typeID = 0;
        std::uint32_t variationID = 0;
        hostapi::ElementNotificationHandler handler = nullptr;
        const void* owner = nullptr;
    };
    struct Observer {
        hostapi::ElementNotificationHandler handler = nullptr;
        const void* owner = nullptr;
    };
    struct SelectionWatch {
        hostapi::SelectionChangeHandler handler = nullptr;
        const void* owner = nullptr;
    };

    hostapi::Guid nextGuid();
    bool inCurrentDatabase(const hostapi::ElementHeader& header) const;
    bool passes(const Stored& stored, std::uint32_t filterBits, std::uint32_t variationID,
                const hostapi::Guid& renovationFilter) const;
    void deliver(const NotificationItem& item);
    void deliverSeries(const std::vector<NotificationItem>& items, const void* skip);
    // One user edit: each listed element's record changed by change (when given), its points mapped and
    // angles turned, reported as code 4 items whose parent is the element as it was before all of it.
    void editSeries(const std::vector<hostapi::Guid>& guids, const hostapi::EditRecord& edit,
                    const std::function<hostapi::Coord(hostapi::Coord)>& map, double turn,
                    const std::function<void(hostapi::ElementRecord&)>& change = {});
    // The dimension points tied to the edited elements follow them, as associative dimensions do.
    void followEdited(const std::vector<hostapi::Guid>& guids, const std::function<hostapi::Coord(hostapi::Coord)>& map,
                      double turn);
    hostapi::Result schedule(const void* owner, const char* kind, const std::function<hostapi::Result()>& call);
    // New handles in the record for the stored parts the read mask names (0: all), parameters included.
    void handOutMemo(const MemoParts& parts, const std::vector<PartParameter>* parameters, std::uint64_t mask,
                     hostapi::ElementMemo& memo);

    ElementStore ownStore_;
    ElementTable elements_{&ownStore_};
    DatabaseRegistry ownRegistry_;
    DatabaseRegistry* registry_ = &ownRegistry_;
    std::vector<hostapi::Neighbour> selection_;
    std::vector<SelectionWatch> selectionHandlers_;
    std::vector<Observer> observers_;
    std::vector<NewWatch> newElementWatches_;
    std::set<hostapi::Guid> dying_; // see isBeingDeleted
    std::vector<hostapi::ElementLinkRequest> linkRequests_;
    const bool* groupsSuspended_ = nullptr;
    StoreHook storeHook_;
    void stored(const hostapi::Guid& guid, const StoredElement* element) {
        if (storeHook_)
            storeHook_(guid, element);
    }
    // The selected element and, unless groups are suspended, the other elements of its group.
    std::vector<hostapi::Neighbour> withGroup(const hostapi::Neighbour& selected) const;
    std::set<hostapi::Guid> observedGone_; // deleted while observed: their delete series still reaches observers
    bool observeAll_ = false;
    std::map<hostapi::Guid, std::uint32_t> renovationHidden_;
    struct FollowUp {
        std::vector<NotificationItem> items;
        const void* writer = nullptr;
    };
    std::vector<FollowUp> followUps_;
    bool followUpOverflow_ = false;
    double lastMinOpeningSize_ = 0.0;
    std::unordered_map<hostapi::Guid, hostapi::Box3D, GuidHash> boxes_;
    PartBox partBox_;
    std::map<hostapi::Guid, std::vector<hostapi::Coord3D>> nodes_;
    struct ExtraPart {
        hostapi::ElementRecord record;
        MemoParts memo;
        hostapi::ElementPartId id;
    };
    std::map<hostapi::Guid, std::vector<ExtraPart>> extraParts_;
    const AttributeTable* attributes_ = nullptr;
    std::map<hostapi::Guid, hostapi::RGBAColor> highlighted_;
    bool echo_ = false;
    const void* skip_ = nullptr; // the add-on the series being delivered skips
    const NotificationItem* currentItem_ = nullptr;
    int depth_ = 0;
    std::uint64_t guidCounter_ = 0;
    std::vector<NotificationDelivery> deliveries_;
    bool deliveryLog_ = true;
    Scheduler scheduler_;
    const void* caller_ = nullptr;
};

} // namespace standin
