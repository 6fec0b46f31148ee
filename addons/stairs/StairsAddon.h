#pragma once
// Ziduva's add-on object: it registers the stair and railing creators ahead of the framework's own,
// then the framework's standard creators, makes its subscribers (the menu, the railing editor, the
// railing and stair observers, the stair tool's subscriber and the two host tools) and subscribes them in that order.
#include "Src/Environment/Addon.h"
#include "shipping/List.h"

namespace stairs {

class StairsAddon : public kestrova::Addon {
public:
    // Every subscriber that initialise makes, in order; owned.
    using ToolList = kestrova::List<kestrova::Subscriber>;

    StairsAddon();
    // Unsubscribes and deletes every subscriber, first to last, before the add-on object goes.
    ~StairsAddon() override;

    // The creators, the subscribers, then each subscribed (the create function calls it).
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

} // namespace stairs
