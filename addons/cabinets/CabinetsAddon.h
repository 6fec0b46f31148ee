#pragma once
// Dazavudu's add-on object: it makes its menu and the cabinet tool and subscribes both. It registers no
// element creators and no packages: a cabinet is a plain library-part object of the host.
#include "Src/Environment/Addon.h"
#include "shipping/List.h"

namespace cabinets {

class CabinetsAddon : public kestrova::Addon {
public:
    // The menu and the cabinet tool, in the order they are made and subscribed; owned.
    using ToolList = kestrova::List<kestrova::Subscriber>;

    CabinetsAddon();
    // Unsubscribes and deletes every tool, first to last, before the add-on object goes.
    ~CabinetsAddon() override;

    // Makes the menu and the cabinet tool and subscribes them (the create function calls it).
    virtual void initialise();

    const kestrova::Product& getProduct() const override { return product; }
    kestrova::String getVersionText() const override;
    kestrova::String getBuildText() const override;
    bool needsHostRegistration() const override { return true; }
    void handleException() override;

    const ToolList& getTools() const { return tools; }

private:
    kestrova::Product product;
    ToolList tools;
};

} // namespace cabinets
