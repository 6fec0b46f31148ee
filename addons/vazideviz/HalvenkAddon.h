#pragma once
// Zadovirev's add-on object: it registers the element creators, makes its 32 tools (the project
// subscriber, the menu, the command subscribers, the subscribers of the extrusion and slab-edge tools
// and the three host tools), registers the profile and alignment packages of the project and
// subscribes every tool.
#include "Src/Environment/Addon.h"
#include "shipping/List.h"

#include <memory>

namespace halvenk {

class TimberDatabase;

class HalvenkAddon : public kestrova::Addon {
public:
    // Every tool that initialise makes, in order; owned.
    using ToolList = kestrova::List<kestrova::Subscriber>;

    HalvenkAddon();
    // Unsubscribes and deletes every tool, first to last, then the timber database.
    ~HalvenkAddon() override;

    // Registers the creators, makes the timber database (its factory and subscribers), makes the tools, registers the
    // packages and subscribes the tools (the create function calls it).
    virtual void initialise();

    const kestrova::Product& getProduct() const override { return product; }
    kestrova::String getVersionText() const override;
    kestrova::String getBuildText() const override;
    // The identity texts are STRS 32528 items 2 and 3.
    kestrova::String getEnvironmentName() const override;
    kestrova::String getEnvironmentDescription() const override;
    bool needsHostRegistration() const override { return true; }
    void handleException() override;

    const ToolList& getTools() const { return tools; }
    TimberDatabase* getTimberDatabase() const { return timberDatabase.get(); }

private:
    void makeTools();
    // The profile and alignment preferences of the project.
    void registerPackages();

    kestrova::Product product;
    std::unique_ptr<TimberDatabase> timberDatabase;
    ToolList tools;
};

} // namespace halvenk
