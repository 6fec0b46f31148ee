/*
 * Fills a service table with the element, dialog, drawing, projection and attribute areas of one
 * process-wide object. A table filled for an owner gets ports for the elements, drawing,
 * projection and attributes, and these forward each call to the shared area; a table filled
 * without an owner points at the areas themselves. Ports hold no area data, so what one owner
 * stores is seen by the others. A port call passes through the gate when one is set, and an
 * element call also names its owner to the database while it runs. After a reset, a table filled
 * for an owner has to be filled again before use.
 */
#include "standin/ElementDatabaseAreas.h"

#include "standin/DialogItemArea.h"
#include "standin/ElementRoles.h"
#include "standin/ShapePrimitives.h"

namespace standin {

// The object is built on the first call and lives until the program ends, so the addresses of its
// member areas stay the same across resets.
[[gnu::hot]] ElementAreas& elementAreas() {
    static ElementAreas areas;
    return areas;
}

// The owner pointer is only a map key here: filling a second table for the same owner hands out
// the same ports, and another owner gets its own pair. Calls through a table filled with a null
// owner skip the gate and leave the database's caller as it was.
void installElementAreas(hostapi::ServiceTable& table, const void* owner) {
    ElementAreas& a = elementAreas();
    if (owner) {
        // Indexing creates an empty entry for a new owner, which the test below then fills. The
        // port is a heap object, so its address in the table stays good while further owners are
        // added to the map.
        std::unique_ptr<ElementPort>& port = a.ports[owner];
        if (!port)
            port = std::make_unique<ElementPort>(a.elements, owner);
        table.elements = port.get();
        std::unique_ptr<AreaPorts>& doors = a.areaPorts[owner];
        if (!doors)
            doors = std::make_unique<AreaPorts>(a, owner);
        // The two dialog areas are shared directly even for an owner, so their calls do not pass
        // through a port or the gate used by the ports.
        table.dialogs = &a.dialogs;
        table.dialogItems = &dialogItemArea();
        table.drawing = doors.get();
        table.projection = doors.get();
        table.attributes = doors.get();
        return;
    }
    table.elements = &a.elements;
    table.dialogs = &a.dialogs;
    table.dialogItems = &dialogItemArea();
    table.drawing = &a.drawing;
    table.projection = &a.projection;
    table.attributes = &a.attributes;
}

// Drops the owner's callbacks in the database only. Its ports stay in the maps, so a table already
// filled for it keeps working.
void forgetElementHandlers(const void* owner) {
    elementAreas().elements.removeHandlersOf(owner);
}

// Returns the shared areas to an empty state without replacing the object that holds them.
void resetElementAreas() {
    ElementAreas& a = elementAreas();
    a.elements.reset();
    elementRoles().reset();
    shapePrimitives().reset();
    // With no scheduler, callInto runs a callback directly instead of wrapping it.
    a.elements.setScheduler(nullptr);
    a.elements.setPartBox(nullptr);
    a.dialogs.reset();
    // These hooks are cleared one by one, so that does not depend on what dialogs.reset() covers.
    a.dialogs.scheduler = nullptr;
    a.dialogs.ownerOf = nullptr;
    a.dialogs.logger = nullptr;
    a.dialogs.logging = nullptr;
    a.dialogs.poster = nullptr;
    a.dialogs.modifierState = nullptr;
    a.dialogs.attributeCount = nullptr;
    a.dialogs.userItemDrawing = nullptr;
    a.drawing.reset();
    a.projection.reset();
    a.attributes.reset();
    // Destroys the ports, so the element, drawing, projection and attribute pointers in tables
    // filled for an owner dangle from here on. Tables filled without an owner point at the areas,
    // which survive.
    a.ports.clear();
    a.areaPorts.clear();
}

// Runs one database call with this port's owner as the caller. The gate decides whether and when
// that happens: if it never invokes run, the caller is not touched and the gate's own result is
// the answer.
template <class F> hostapi::Result ElementPort::onBehalf(const char* service, F call) {
    auto run = [&]() -> hostapi::Result {
        const void* previous = db_.caller();
        db_.setCaller(owner_);
        // Puts the former caller back on every way out, exceptions included. This matters for
        // nesting: if a call for A triggers a callback in which B uses its port, the caller goes
        // A, B, then A again, and the rest of A's call still runs as A.
        struct Restore {
            ElementDatabase& db;
            const void* previous;
            ~Restore() { db.setCaller(previous); }
        } restore{db_, previous};
        return call();
    };
    // Looked up on each call, so a gate set after the port was made applies from the next call.
    // run refers to locals of this function, so a gate has to invoke it before returning and must
    // not keep it.
    const ElementAreas::Gate& gate = elementAreas().gate;
    return gate ? gate(owner_, "elements", service, run) : run();
}

using hostapi::Result;

// The gate sees the literal name, not the method, so the two have to be kept in step by hand in
// each of these forwarders.
[[gnu::hot]] Result ElementPort::getElement(hostapi::ElementRecord& e) {
    return onBehalf("getElement", [&] { return db_.getElement(e); });
}
Result ElementPort::getElementHeader(hostapi::ElementHeader& h) {
    return onBehalf("getElementHeader", [&] { return db_.getElementHeader(h); });
}
[[gnu::hot]] Result ElementPort::getMemo(const hostapi::Guid& g, hostapi::ElementMemo& m, std::uint64_t mask) {
    return onBehalf("getMemo", [&] { return db_.getMemo(g, m, mask); });
}
[[gnu::hot]] Result ElementPort::disposeMemo(hostapi::ElementMemo& m) {
    return onBehalf("disposeMemo", [&] { return db_.disposeMemo(m); });
}
[[gnu::hot]] Result ElementPort::getUserData(const hostapi::Guid& g, hostapi::UserData& u) {
    return onBehalf("getUserData", [&] { return db_.getUserData(g, u); });
}
// While this runs, caller() names the writing add-on, the identity a follow-up series needs to
// skip its writer.
[[gnu::hot]] Result ElementPort::setUserData(const hostapi::Guid& g, const hostapi::UserData& u) {
    return onBehalf("setUserData", [&] { return db_.setUserData(g, u); });
}
Result ElementPort::listElements(std::int16_t t, std::vector<hostapi::Guid>& g) {
    return onBehalf("listElements", [&] { return db_.listElements(t, g); });
}
Result ElementPort::createElement(hostapi::ElementRecord& e, const hostapi::ElementMemo* m) {
    return onBehalf("createElement", [&] { return db_.createElement(e, m); });
}
Result ElementPort::changeElement(const hostapi::ElementRecord& e, const hostapi::ElementMemo* m, std::uint64_t mask) {
    return onBehalf("changeElement", [&] { return db_.changeElement(e, m, mask); });
}
Result ElementPort::deleteElements(const std::vector<hostapi::Guid>& g) {
    return onBehalf("deleteElements", [&] { return db_.deleteElements(g); });
}
Result ElementPort::editElements(const std::vector<hostapi::Guid>& g, const hostapi::EditParameters& e,
                                 std::vector<hostapi::Neighbour>* s) {
    return onBehalf("editElements", [&] { return db_.editElements(g, e, s); });
}
Result ElementPort::listFiltered(std::int16_t t, std::uint32_t bits, std::uint32_t v, const hostapi::Guid& r,
                                 std::vector<hostapi::Guid>& g) {
    return onBehalf("listFiltered", [&] { return db_.listFiltered(t, bits, v, r, g); });
}
Result ElementPort::getQuantities(const hostapi::Guid& g, const hostapi::QuantityParameters& p,
                                  hostapi::QuantitiesRequest& r, const hostapi::QuantitiesMask& m) {
    return onBehalf("getQuantities", [&] { return db_.getQuantities(g, p, r, m); });
}
Result ElementPort::testElement(const hostapi::Guid& g, std::uint32_t bits, std::uint32_t v, const hostapi::Guid& r) {
    return onBehalf("testElement", [&] { return db_.testElement(g, bits, v, r); });
}
Result ElementPort::getSelection(std::vector<hostapi::Neighbour>& s) {
    return onBehalf("getSelection", [&] { return db_.getSelection(s); });
}
Result ElementPort::selectElements(const std::vector<hostapi::Neighbour>& e, bool add) {
    return onBehalf("selectElements", [&] { return db_.selectElements(e, add); });
}
// The handler is installed while caller() is this port's owner, the same pointer that
// forgetElementHandlers later removes handlers by.
Result ElementPort::installSelectionHandler(hostapi::SelectionChangeHandler h) {
    return onBehalf("installSelectionHandler", [&] { return db_.installSelectionHandler(h); });
}
Result ElementPort::installElementObserver(hostapi::ElementNotificationHandler h) {
    return onBehalf("installElementObserver", [&] { return db_.installElementObserver(h); });
}
Result ElementPort::installNewElementNotification(std::int16_t t, std::uint32_t v,
                                                  hostapi::ElementNotificationHandler h) {
    return onBehalf("installNewElementNotification", [&] { return db_.installNewElementNotification(t, v, h); });
}
[[gnu::hot]] Result ElementPort::attachObserver(const hostapi::Guid& g) {
    return onBehalf("attachObserver", [&] { return db_.attachObserver(g); });
}
Result ElementPort::detachObserver(const hostapi::Guid& g) {
    return onBehalf("detachObserver", [&] { return db_.detachObserver(g); });
}
Result ElementPort::getParentElement(hostapi::ElementRecord& e, hostapi::ElementMemo* m, std::uint64_t mask,
                                     hostapi::UserData& u) {
    return onBehalf("getParentElement", [&] { return db_.getParentElement(e, m, mask, u); });
}
Result ElementPort::getEditRecord(hostapi::EditRecord& e) {
    return onBehalf("getEditRecord", [&] { return db_.getEditRecord(e); });
}

// ---- AreaPorts ----

template <class F> hostapi::Result AreaPorts::pass(const char* area, const char* service, F call) {
    const ElementAreas::Gate& gate = areas_.gate;
    return gate ? gate(owner_, area, service, call) : call();
}

// A pointer cannot carry a result code, so the lambda stores the context in made and gives the
// gate 0 or General to judge by. The result of pass is dropped; if the gate does not run the call,
// made is still null and that is what the add-on gets.
hostapi::NativeContext* AreaPorts::createUserItemContext(const hostapi::UserItemUpdate& update) {
    hostapi::NativeContext* made = nullptr;
    pass("drawing", "createUserItemContext", [&] {
        made = areas_.drawing.createUserItemContext(update);
        return Result(made ? 0 : hostapi::err::General);
    });
    return made;
}
// Works as createUserItemContext does: null covers both a failed creation and a call the gate did
// not run.
hostapi::NativeContext* AreaPorts::createImageContext(std::int32_t width, std::int32_t height) {
    hostapi::NativeContext* made = nullptr;
    pass("drawing", "createImageContext", [&] {
        made = areas_.drawing.createImageContext(width, height);
        return Result(made ? 0 : hostapi::err::General);
    });
    return made;
}
Result AreaPorts::getProjection(hostapi::ProjectionRecord& p) {
    return pass("projection", "getProjection", [&] { return areas_.projection.getProjection(p); });
}
Result AreaPorts::setProjection(const hostapi::ProjectionRecord& p) {
    return pass("projection", "setProjection", [&] { return areas_.projection.setProjection(p); });
}
Result AreaPorts::getAttribute(hostapi::AttributeRecord& r) {
    return pass("attributes", "getAttribute", [&] { return areas_.attributes.getAttribute(r); });
}
Result AreaPorts::getAttributeCount(std::uint8_t type, std::int16_t& count) {
    return pass("attributes", "getAttributeCount", [&] { return areas_.attributes.getAttributeCount(type, count); });
}
Result AreaPorts::searchAttribute(hostapi::AttributeHeader& h) {
    return pass("attributes", "searchAttribute", [&] { return areas_.attributes.searchAttribute(h); });
}
Result AreaPorts::createAttribute(hostapi::AttributeRecord& r, const hostapi::AttributeDefinitions* d) {
    return pass("attributes", "createAttribute", [&] { return areas_.attributes.createAttribute(r, d); });
}
Result AreaPorts::modifyAttribute(hostapi::AttributeRecord& r, const hostapi::AttributeDefinitions* d) {
    return pass("attributes", "modifyAttribute", [&] { return areas_.attributes.modifyAttribute(r, d); });
}
Result AreaPorts::deleteAttribute(const hostapi::AttributeHeader& h) {
    return pass("attributes", "deleteAttribute", [&] { return areas_.attributes.deleteAttribute(h); });
}
Result AreaPorts::deleteAttributes(std::uint8_t type, const std::int16_t* indices, std::int32_t count) {
    return pass("attributes", "deleteAttributes",
                [&] { return areas_.attributes.deleteAttributes(type, indices, count); });
}
Result AreaPorts::getDefinitions(std::uint8_t type, std::int16_t index, hostapi::AttributeDefinitions& d) {
    return pass("attributes", "getDefinitions", [&] { return areas_.attributes.getDefinitions(type, index, d); });
}
Result AreaPorts::disposeDefinitions(hostapi::AttributeDefinitions& d) {
    return pass("attributes", "disposeDefinitions", [&] { return areas_.attributes.disposeDefinitions(d); });
}
Result AreaPorts::getUserData(const hostapi::AttributeHeader& h, hostapi::AttributeUserData& u) {
    return pass("attributes", "getUserData", [&] { return areas_.attributes.getUserData(h, u); });
}

} // namespace standin
