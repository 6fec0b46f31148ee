#pragma once
// Vurovuza's add-on object: it registers the element creators, the fifteen packages, the menu and the
// tools, loads the project's packages (or asks for the migration of an older project's keynotes) and
// owns its tools.
#include "Src/Environment/Addon.h"
#include "shipping/List.h"

namespace keynotes {

class DatabaseMigrationHandler;
class DeleteEmptiesCommand;

class ZevoreroRedez : public kestrova::Addon {
public:
    // The menu and the tools, in the order they are made and subscribed; owned.
    using ToolList = kestrova::List<kestrova::Subscriber>;

    ZevoreroRedez();
    // Unsubscribes and deletes every tool, first to last, before the add-on object goes.
    ~ZevoreroRedez() override;

    // Registers the element creators, the packages, the menu and the tools (the create function calls it).
    virtual void initialise();

    const kestrova::Product& getProduct() const override { return product; }
    kestrova::String getVersionText() const override;
    kestrova::String getBuildText() const override { return kestrova::String("89"); }
    bool needsHostRegistration() const override { return true; }
    bool storesAddonPrefs() const override { return true; }
    void handleException() override;
    // Context 0: the framework's reading of an XML block, then the after-load step; a project with a
    // keynote database whose block is none or not XML asks for the migration instead ('RSME').
    void loadPreferences(int context) override;
    // The module-data merge: the after-load step.
    void afterModuleMerge() override;
    // Closing the project (32) drops a migration and a deletion of emptied labels asked for and not yet run.
    bool handleHostEvent(kestrova::Event& event) override;

    // After the project's packages were loaded or merged: the keynotes that 'DLDB' keeps purged are
    // swept, then the Masterspec availability is checked again.
    void afterLoad();

    const ToolList& getTools() const { return tools; }
    DatabaseMigrationHandler* getMigrationHandler() const { return migration; }
    DeleteEmptiesCommand* getEmptyLabelsCommand() const { return emptyLabels; }

private:
    void registerCreators();
    void registerPackages();
    void makeTools();

    kestrova::Product product;
    ToolList tools;
    DatabaseMigrationHandler* migration = nullptr; // in the tool list
    DeleteEmptiesCommand* emptyLabels = nullptr;   // in the tool list
};

} // namespace keynotes
