#include "elements/DatabaseEvent.h"

#include <memory>
#include <new>

#include "Src/Environment/Host.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/Element.h"
#include "elements/ElementMemoStore.h"
#include "model/ElementAreas.h"
#include "model/Transformation.h"

namespace kestrova {

[[gnu::hot]] DatabaseEvent::DatabaseEvent(std::int32_t code, std::uint16_t elementType, std::int32_t value,
                                          std::intptr_t sender, Receiver* receiver)
    : HostEvent(hostevent::Database, code, receiver),
      element(element_id(std::uint8_t(elementType & 0xFF), std::uint8_t(elementType >> 8)), 0,
              Host::instance().getCurrentDrawing()),
      raiserValue(value), raiserPointer(sender) {}

[[gnu::hot]] DatabaseEvent::DatabaseEvent(std::int32_t code, const ElementLink& element, std::intptr_t sender,
                                          Receiver* receiver)
    : HostEvent(hostevent::Database, code, receiver), element(element), raiserPointer(sender) {}

DatabaseEvent* DatabaseEvent::clone() const {
    return new (std::nothrow) DatabaseEvent(*this);
}

ElementEditEvent* ElementEditEvent::clone() const {
    return new (std::nothrow) ElementEditEvent(*this);
}

Element* DatabaseEvent::getParentElement(bool withMemo) const {
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return nullptr;
    hostapi::ElementRecord record;
    auto memo = std::make_unique<hostapi::ElementMemo>();
    hostapi::UserData userData;
    const hostapi::Result answer =
        services->getParentElement(record, withMemo ? memo.get() : nullptr, hostapi::memomask::All, userData);
    if (answer != hostapi::err::NoError && answer != hostapi::err::NoUserDataOnNotify)
        return nullptr;
    std::unique_ptr<MemoryBlock> block;
    if (answer == hostapi::err::NoError && !userData.data.empty())
        block = std::make_unique<MemoryBlock>(userData.data.data(), int(userData.data.size()));
    const ElementLink link(record.header, Host::instance().getCurrentDrawing());
    // The store releases the memo's host parts when it goes.
    ElementMemoStore store(memo.release());
    Element* made = link.createElement(record, withMemo ? &store : nullptr);
    if (!made)
        return nullptr;
    if (block) {
        made->setUserDataVersion(userData.dataVersion);
        made->setUserDataPlatform(userData.platformSign);
        made->setUserDataFlags(std::int32_t(userData.flags));
    }
    made->setUserData(block.release());
    return made;
}

Transformation* ElementEditEvent::getTransformation() const {
    return makeEditTransformation();
}

} // namespace kestrova
