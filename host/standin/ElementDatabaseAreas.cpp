#include "standin/ElementDatabaseAreas.h"

namespace standin {

ElementAreas& elementAreas() {
    static ElementAreas areas;
    return areas;
}

void installElementAreas(hostapi::ServiceTable& table, const void* owner) {
    ElementAreas& a = elementAreas();
    if (owner) {
        std::unique_ptr<ElementPort>& port = a.ports[owner];
        if (!port)
            port = std::make_unique<ElementPort>(a.elements, owner);
        table.elements = port.get();
    } else {
        table.elements = &a.elements;
    }
    table.dialogs = &a.dialogs;
    table.drawing = &a.drawing;
    table.projection = &a.projection;
    table.attributes = &a.attributes;
}

void forgetElementHandlers(const void* owner) {
    elementAreas().elements.removeHandlersOf(owner);
}

void resetElementAreas() {
    ElementAreas& a = elementAreas();
    a.elements.reset();
    a.elements.setScheduler(nullptr);
    a.dialogs.reset();
    a.dialogs.scheduler = nullptr;
    a.dialogs.ownerOf = nullptr;
    a.dialogs.logger = nullptr;
    a.dialogs.poster = nullptr;
    a.drawing.reset();
    a.projection.reset();
    a.attributes.reset();
    a.ports.clear();
}

template <class F> hostapi::Result ElementPort::onBehalf(F call) {
    const void* previous = db_.caller();
    db_.setCaller(owner_);
    struct Restore {
        ElementDatabase& db;
        const void* previous;
        ~Restore() { db.setCaller(previous); }
    } restore{db_, previous};
    return call();
}

using hostapi::Result;

Result ElementPort::getElement(hostapi::ElementRecord& e) {
    return onBehalf([&] { return db_.getElement(e); });
}
Result ElementPort::getElementHeader(hostapi::ElementHeader& h) {
    return onBehalf([&] { return db_.getElementHeader(h); });
}
Result ElementPort::getMemo(const hostapi::Guid& g, hostapi::ElementMemo& m, std::uint64_t mask) {
    return onBehalf([&] { return db_.getMemo(g, m, mask); });
}
Result ElementPort::disposeMemo(hostapi::ElementMemo& m) {
    return onBehalf([&] { return db_.disposeMemo(m); });
}
Result ElementPort::getUserData(const hostapi::Guid& g, hostapi::UserData& u) {
    return onBehalf([&] { return db_.getUserData(g, u); });
}
Result ElementPort::setUserData(const hostapi::Guid& g, const hostapi::UserData& u) {
    return onBehalf([&] { return db_.setUserData(g, u); });
}
Result ElementPort::listElements(std::int16_t t, std::vector<hostapi::Guid>& g) {
    return onBehalf([&] { return db_.listElements(t, g); });
}
Result ElementPort::createElement(hostapi::ElementRecord& e, const hostapi::ElementMemo* m) {
    return onBehalf([&] { return db_.createElement(e, m); });
}
Result ElementPort::changeElement(const hostapi::ElementRecord& e, const hostapi::ElementMemo* m, std::uint64_t mask) {
    return onBehalf([&] { return db_.changeElement(e, m, mask); });
}
Result ElementPort::deleteElements(const std::vector<hostapi::Guid>& g) {
    return onBehalf([&] { return db_.deleteElements(g); });
}
Result ElementPort::editElements(const std::vector<hostapi::Guid>& g, const hostapi::EditParameters& e) {
    return onBehalf([&] { return db_.editElements(g, e); });
}
Result ElementPort::getCurrentDatabase(hostapi::DatabaseInfo& d) {
    return onBehalf([&] { return db_.getCurrentDatabase(d); });
}
Result ElementPort::changeCurrentDatabase(const hostapi::DatabaseInfo& d) {
    return onBehalf([&] { return db_.changeCurrentDatabase(d); });
}
Result ElementPort::getSelection(std::vector<hostapi::Neighbour>& s) {
    return onBehalf([&] { return db_.getSelection(s); });
}
Result ElementPort::selectElements(const std::vector<hostapi::Neighbour>& e, bool add) {
    return onBehalf([&] { return db_.selectElements(e, add); });
}
Result ElementPort::convertSelectionCode(std::int32_t c, std::int16_t& t) {
    return onBehalf([&] { return db_.convertSelectionCode(c, t); });
}
Result ElementPort::installSelectionHandler(hostapi::SelectionChangeHandler h) {
    return onBehalf([&] { return db_.installSelectionHandler(h); });
}
Result ElementPort::installElementObserver(hostapi::ElementNotificationHandler h) {
    return onBehalf([&] { return db_.installElementObserver(h); });
}
Result ElementPort::installNewElementNotification(std::int16_t t, std::uint32_t v,
                                                  hostapi::ElementNotificationHandler h) {
    return onBehalf([&] { return db_.installNewElementNotification(t, v, h); });
}
Result ElementPort::attachObserver(const hostapi::Guid& g) {
    return onBehalf([&] { return db_.attachObserver(g); });
}
Result ElementPort::detachObserver(const hostapi::Guid& g) {
    return onBehalf([&] { return db_.detachObserver(g); });
}
Result ElementPort::getParentElement(hostapi::ElementRecord& e, hostapi::ElementMemo* m, std::uint64_t mask,
                                     hostapi::UserData& u) {
    return onBehalf([&] { return db_.getParentElement(e, m, mask, u); });
}
Result ElementPort::getEditRecord(hostapi::EditRecord& e) {
    return onBehalf([&] { return db_.getEditRecord(e); });
}

} // namespace standin
