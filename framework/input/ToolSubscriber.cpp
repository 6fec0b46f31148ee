/*
 * Passes the host's tool notifications to the add-on as ToolChangeEvents. initialize installs the
 * two free callbacks at the end; raiseToolEvent turns the record they get into an event, and
 * handleEvent recognises it by its class and gives it to handleToolEvent. The callbacks receive no
 * subscriber, so an event tells only what happened and to which kind. registerInterface is
 * separate and describes the tool itself to the host.
 */
#include "input/ToolSubscriber.h"

#include "Src/Environment/HostCallback.h"
#include "Src/Environment/HostRequests.h"
#include "hostapi/AddonServices.h"

namespace kestrova {

namespace {

constexpr std::uint8_t kObjectType = 6;

ElementLink kindOf(const hostapi::ToolKindRecord& record) {
    // Only the low byte of the host's type is kept: 0x0106 would become 6.
    return ElementLink(element_id(std::uint8_t(record.type & 0xFF), 0), std::int32_t(record.subtype));
}

hostapi::Result raiseToolEvent(std::int32_t value, const hostapi::ToolKindRecord& record) {
    return raiseHostEvent(false, [&] {
        // Not while the notification interrupts a running callback, which still holds the drawings.
        if (Host::instance().addon->getNesting() <= 0)
            Host::instance().addon->resetHostCachesBeforeEntry();
        return ToolChangeEvent(value, kindOf(record));
    });
}

} // namespace

ToolChangeEvent& ToolChangeEvent::operator=(const ToolChangeEvent& other) {
    if (this != &other) {
        HostEvent::operator=(other);
        kind = other.kind;
    }
    return *this;
}

ToolSubscriber::ToolSubscriber(const ElementLink& kind) : toolKind(kind) {}

ToolSubscriber::ToolSubscriber(const ElementLink& kind, std::int16_t nameList, std::int16_t smallIcon,
                               std::int16_t largeIcon, std::int16_t templateFile, std::int16_t description, bool flag,
                               std::int32_t group, std::int32_t flags)
    : toolKind(kind), nameListId(nameList), smallIconId(smallIcon), largeIconId(largeIcon),
      templateFileId(templateFile), descriptionId(description), registerFlag(flag), toolboxGroup(group),
      toolFlags(flags) {
    // Replaces whatever type the caller gave, so that initialize asks for the defaults
    // notification of type 6; hostVariation keeps the caller's subtype.
    toolKind.elementID = element_id(kObjectType, 0);
}

bool ToolSubscriber::handleToolEvent(ToolChangeEvent&) {
    return false;
}

void ToolSubscriber::getEventTypes(EventTypeList& types) {
    types.emplace_back(hostevent::Category, hostevent::ToolChange);
}

bool ToolSubscriber::handleEvent(Event& event) {
    // An event of another class gives null here and counts as not consumed, whatever its type
    // codes say.
    auto* tool = dynamic_cast<ToolChangeEvent*>(&event);
    return tool && handleToolEvent(*tool);
}

bool ToolSubscriber::registerInterface() {
    if (templateFileId == 0)
        return true;
    hostapi::AddonServices* services = host::addonServices();
    if (!services)
        return false;
    hostapi::ToolRegistration tool;
    tool.subtype = std::uint32_t(toolKind.hostVariation);
    tool.templateFileId = templateFileId;
    // The host's record takes the opposite of the stored flag: true here is sent as false.
    tool.registerFlag = !registerFlag;
    tool.nameListId = nameListId;
    tool.smallIconId = smallIconId;
    tool.largeIconId = largeIconId;
    tool.toolboxGroup = std::int16_t(toolboxGroup);
    tool.toolFlags = toolFlags;
    tool.descriptionId = descriptionId;
    return services->registerTool(tool) == hostapi::err::NoError;
}

bool ToolSubscriber::initialize() {
    hostapi::NotificationServices* services = host::notifications();
    if (!services || services->installToolChangeNotification(&onToolChange) != hostapi::err::NoError)
        return false;
    const element_id& type = toolKind.getTypeID();
    // A kind with the element type of a default-built link asks for no filter, so null is passed;
    // its subtype is then ignored. Any other kind is filtered by type and subtype together.
    if (type.elementType == ElementLink().getTypeID().elementType)
        return services->installDefaultsChangeNotification(nullptr, &onDefaultsChange) == hostapi::err::NoError;
    hostapi::ToolKindRecord filter;
    filter.type = type.elementType;
    filter.subtype = std::uint32_t(toolKind.hostVariation);
    return services->installDefaultsChangeNotification(&filter, &onDefaultsChange) == hostapi::err::NoError;
}

hostapi::Result onToolChange(const hostapi::ToolKindRecord& kind) {
    return raiseToolEvent(ToolChangeEvent::ToolPicked, kind);
}

hostapi::Result onDefaultsChange(const hostapi::ToolKindRecord& kind) {
    return raiseToolEvent(ToolChangeEvent::DefaultsChanged, kind);
}

} // namespace kestrova
