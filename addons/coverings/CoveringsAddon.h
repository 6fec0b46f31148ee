#pragma once
// Vozidoziz's add-on object: it registers the creators of the host elements it reads and of its four
// coverings, makes its tools (the four host tools, the command subscribers and the menu) and
// subscribes every tool.
#include "Src/Environment/Addon.h"
#include "shipping/List.h"

namespace coverings {

class CoveringsAddon : public kestrova::Addon {
public:
    // Every tool that initialise makes, in order; owned.
    using ToolList = kestrova::List<kestrova::Subscriber>;

    CoveringsAddon();
    // Unsubscribes and deletes every tool, first to last, before the add-on object goes.
    ~CoveringsAddon() override;

    virtual void initialise();

    const kestrova::Product& getProduct() const override { return product; }
    kestrova::String getVersionText() const override;
    kestrova::String getBuildText() const override;
    bool needsHostRegistration() const override { return true; }
    void handleException() override;

    const ToolList& getTools() const { return tools; }

    // The four covering creators in the proxy list, for objects of their variations.
    static void registerCoveringCreators();

private:
    static void registerHostCreators();
    void makeTools();

    kestrova::Product product;
    ToolList tools;
};

} // namespace coverings
