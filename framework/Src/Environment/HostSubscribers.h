#pragma once
// The subscriber kinds through which products receive host notifications and menu commands, and the
// host callbacks that raise them. Registration happens in the register-interface pass, installation
// of the handlers in the initialise pass; a refusal of the host makes that pass give false.
#include <cstdint>

#include "Src/Environment/HostEvents.h"
#include "Src/Environment/Subscriber.h"

namespace kestrova {

class ProjectSubscriber : public virtual Subscriber {
public:
    virtual bool handleProjectEvent(ProjectEvent& event) = 0;
    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    // Installs the project notification once per life of the add-on; true when installed now or before.
    bool initialize() override;
};

class ModuleSubscriber : public virtual Subscriber {
public:
    virtual bool handleModuleEvent(ModuleEvent& event) = 0;
    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    bool registerInterface() override; // module-data handling, once per life
    bool initialize() override;        // the merge handler, once per life
};

class MenuSubscriber : public virtual Subscriber {
public:
    MenuSubscriber(std::int16_t menuResourceId, std::int16_t promptResourceId, std::int32_t value1 = 0,
                   std::int32_t value2 = 0)
        : menuResourceId(menuResourceId), promptResourceId(promptResourceId), value1(value1), value2(value2) {}
    virtual bool handleMenuEvent(MenuEvent& event) = 0;
    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    bool registerInterface() override;
    bool initialize() override;

    std::int16_t menuResourceId;
    std::int16_t promptResourceId;
    std::int32_t value1;
    std::int32_t value2;
};

// Made as temporaries by the add-on object so that the project notification and the module-data
// handling are installed even when no product subscriber asks for them.
class AddonProjectSub : public ProjectSubscriber {
public:
    bool handleProjectEvent(ProjectEvent&) override { return false; }
};

class AddonModuleSub : public ModuleSubscriber {
public:
    bool handleModuleEvent(ModuleEvent&) override { return false; }
};

// The mask of the project notification the framework installs.
constexpr std::uint32_t ProjectEventMask = 0x33D8FFF;

} // namespace kestrova
