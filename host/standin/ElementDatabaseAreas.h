#pragma once
// The stand-in's areas of elements, dialogs, drawing contexts, the 3D window and attributes: one
// process-wide set, entered into an add-on's service table by installElementAreas and cleared by
// resetElementAreas (tests: after loading an add-on, install them into its table).
#include <functional>
#include <map>
#include <memory>

#include "hostapi/ServiceTable.h"
#include "standin/AttributeTable.h"
#include "standin/DialogManager.h"
#include "standin/ElementDatabase.h"
#include "standin/NativeContext.h"
#include "standin/Projection.h"

namespace standin {

// One add-on's door to the shared element database: every call is made on the add-on's behalf, so the
// callbacks it installs are its own (scheduled as its callbacks, forgotten when its life ends).
class ElementPort : public hostapi::ElementServices {
public:
    ElementPort(ElementDatabase& database, const void* owner) : db_(database), owner_(owner) {}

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

private:
    template <class F> hostapi::Result onBehalf(const char* service, F call);
    ElementDatabase& db_;
    const void* owner_;
};

// One add-on's doors to the shared drawing, 3D-window and attribute areas: each call passes the areas'
// gate (the call log and failure injector) on the add-on's behalf, then reaches the area. The dialog
// manager is entered as it is: its calls name their add-on by resource module and it logs them itself.
class AreaPorts : public hostapi::DrawingServices,
                  public hostapi::ProjectionServices,
                  public hostapi::AttributeServices {
public:
    AreaPorts(struct ElementAreas& areas, const void* owner) : areas_(areas), owner_(owner) {}

    hostapi::NativeContext* createUserItemContext(const hostapi::UserItemUpdate& update) override;
    hostapi::NativeContext* createImageContext(std::int32_t width, std::int32_t height) override;
    hostapi::Result getProjection(hostapi::ProjectionRecord& projection) override;
    hostapi::Result setProjection(const hostapi::ProjectionRecord& projection) override;
    hostapi::Result getAttribute(hostapi::AttributeRecord& record) override;
    hostapi::Result getAttributeCount(std::uint8_t typeID, std::int16_t& count) override;
    hostapi::Result searchAttribute(hostapi::AttributeHeader& header) override;
    hostapi::Result createAttribute(hostapi::AttributeRecord& record,
                                    const hostapi::AttributeDefinitions* definitions) override;
    hostapi::Result modifyAttribute(hostapi::AttributeRecord& record,
                                    const hostapi::AttributeDefinitions* definitions) override;
    hostapi::Result deleteAttribute(const hostapi::AttributeHeader& header) override;
    hostapi::Result deleteAttributes(std::uint8_t typeID, const std::int16_t* indices, std::int32_t count) override;
    hostapi::Result getDefinitions(std::uint8_t typeID, std::int16_t index,
                                   hostapi::AttributeDefinitions& definitions) override;
    hostapi::Result disposeDefinitions(hostapi::AttributeDefinitions& definitions) override;
    hostapi::Result getUserData(const hostapi::AttributeHeader& header, hostapi::AttributeUserData& data) override;

private:
    template <class F> hostapi::Result pass(const char* area, const char* service, F call);
    struct ElementAreas& areas_;
    const void* owner_;
};

struct ElementAreas {
    ElementAreas() { elements.setAttributeTable(&attributes); }
    ElementAreas(const ElementAreas&) = delete;
    ElementAreas& operator=(const ElementAreas&) = delete;

    ElementDatabase elements;
    DialogManager dialogs;
    NativeContexts drawing;
    Projection projection;
    AttributeTable attributes;
    std::map<const void*, std::unique_ptr<ElementPort>> ports;   // by add-on
    std::map<const void*, std::unique_ptr<AreaPorts>> areaPorts; // by add-on
    // Every call through an add-on's ports passes here with the add-on, the area ("elements",
    // "dialogs", "drawing", "projection", "attributes") and the service's name: the host plugs in its
    // call log and failure injector. Unset: the call runs.
    using Gate = std::function<hostapi::Result(const void* owner, const char* area, const char* service,
                                               const std::function<hostapi::Result()>& call)>;
    Gate gate;
};

ElementAreas& elementAreas();
// Enters the areas into a table. With an owner (the add-on the table belongs to, e.g. its
// LoadedAddon), the areas are that add-on's ports (ElementPort, AreaPorts); without, the areas.
void installElementAreas(hostapi::ServiceTable& table, const void* owner = nullptr);
// The add-on's life ended: its element callbacks are forgotten (its port stays for a next life).
void forgetElementHandlers(const void* owner);
void resetElementAreas();

} // namespace standin
