#pragma once
// Riravozuzo's add-on object: it registers the framework's creators and its own three (plate, component,
// circuit) ahead of them, its project package, its subscribers (the menu, the two selection subscribers,
// the element observer, the circuit commands, the 'ELEC' tool) and subscribes them in that order.
#include "Src/Environment/Addon.h"
#include "shipping/List.h"

namespace electrical {

class ElectricalAddon : public kestrova::Addon {
public:
    // Every subscriber that initialise makes, in order; owned.
    using ToolList = kestrova::List<kestrova::Subscriber>;

    ElectricalAddon();
    // Unsubscribes and deletes every subscriber, first to last, before the add-on object goes.
    ~ElectricalAddon() override;

    virtual void initialise();

    const kestrova::Product& getProduct() const override { return product; }
    kestrova::String getVersionText() const override;
    kestrova::String getBuildText() const override;
    bool needsHostRegistration() const override { return true; }
    void handleException() override;

    const ToolList& getTools() const { return tools; }

    // The plate, component and circuit creators in the proxy list, in that order.
    static void registerElectricalCreators();

private:
    kestrova::Product product;
    ToolList tools;
};

} // namespace electrical
