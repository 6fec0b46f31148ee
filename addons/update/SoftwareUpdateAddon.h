#pragma once
// Kestrova Update's add-on object: it registers the user's 'SWUP', makes the preferences editor, the
// update check, the tip of the day and the menu, and runs the start-up sequence: on the first start the
// question whether to show the tip at launch, then the automatic tip and check, then the user preference
// file written.
#include "Src/Environment/Addon.h"
#include "shipping/List.h"

namespace update {

class SoftwareUpdateAddon : public kestrova::Addon {
public:
    // The four subscribers, in the order they are made and subscribed; owned.
    using ToolList = kestrova::List<kestrova::Subscriber>;

    SoftwareUpdateAddon();
    // Unsubscribes and deletes every tool, first to last, before the add-on object goes.
    ~SoftwareUpdateAddon() override;

    // Registers the package, makes the tools and subscribes them (the create function calls it).
    virtual void initialise();
    // The framework's initialise pass, then the start-up sequence.
    bool initialize() override;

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

} // namespace update
