#pragma once
// ToolSubscriber: one host tool of the add-on. It registers the tool (its library-part subtype,
// template part, texts and icons) in the register-interface pass, installs the host's tool-change and
// tool-defaults notifications in the initialise pass, and receives every ToolChangeEvent of the
// add-on, whichever installation raised it: a subclass filters by the event's value and kind.
#include "Src/Environment/HostEvents.h"
#include "Src/Environment/Subscriber.h"
#include "hostapi/Notifications.h"
#include "model/ElementLink.h"

#include <cstdint>

namespace kestrova {

namespace hostevent {
constexpr std::uint32_t ToolChange = fourCC("TVNE");
} // namespace hostevent

// A tool notification: value 1 the user picked another tool, 2 the tool defaults of the kind changed.
class ToolChangeEvent : public HostEvent {
public:
    static constexpr std::int32_t ToolPicked = 1;
    static constexpr std::int32_t DefaultsChanged = 2;

    ToolChangeEvent(std::int32_t value, const ElementLink& kind, Receiver* receiver = nullptr)
        : HostEvent(hostevent::ToolChange, value, receiver), kind(kind) {}
    ToolChangeEvent(const ToolChangeEvent&) = default;
    ToolChangeEvent& operator=(const ToolChangeEvent& other);

    // The kind the host reported: its element type and subtype code, no Guid, no drawing.
    const ElementLink& getKind() const { return kind; }

    ElementLink kind;
};

class ToolSubscriber : public virtual Subscriber {
public:
    // A tool that only listens: nothing is registered.
    explicit ToolSubscriber(const ElementLink& toolKind);
    // A registered tool: the kind's type becomes the object type (6), its subtype code stays.
    ToolSubscriber(const ElementLink& toolKind, std::int16_t nameListId, std::int16_t smallIconId,
                   std::int16_t largeIconId, std::int16_t templateFileId, std::int16_t descriptionId, bool registerFlag,
                   std::int32_t toolboxGroup, std::int32_t toolFlags);

    // True when consumed; the base consumes nothing.
    virtual bool handleToolEvent(ToolChangeEvent& event);

    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    // Without a template part, true without asking the host; otherwise the host's registration.
    bool registerInterface() override;
    // The tool-change notification, then the defaults notification of the kind (every kind for the
    // default type); false when the host refuses either (the second is not asked after a refusal).
    bool initialize() override;

    const ElementLink& getToolKind() const { return toolKind; }

    ElementLink toolKind;
    std::int16_t nameListId = 0;
    std::int16_t smallIconId = 0;
    std::int16_t largeIconId = 0;
    std::int16_t templateFileId = 0;
    std::int16_t descriptionId = 0;
    bool registerFlag = false;
    std::int32_t toolboxGroup = 0;
    std::int32_t toolFlags = 0;
};

// The host's two tool callbacks: each raises a ToolChangeEvent (1 and 2) through the add-on.
hostapi::Result onToolChange(const hostapi::ToolKindRecord& kind);
hostapi::Result onDefaultsChange(const hostapi::ToolKindRecord& kind);

} // namespace kestrova
