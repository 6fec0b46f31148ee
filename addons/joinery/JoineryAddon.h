#pragma once
// Ruzevuv's add-on object: it registers the element creators, the five packages, the three note
// preset types and its sixteen tools, loads the project's packages (or keeps an older project's data
// for the migration of its schedules) and sweeps the schedules that 'DLDB' keeps purged.
#include "Src/Environment/Addon.h"
#include "Src/Environment/MemoryBlock.h"
#include "shipping/List.h"

#include <cstdint>
#include <memory>

namespace joinery {

class ScheduleMigrationHandler;
class ScheduleNotesPalette;

class JoineryAddon : public kestrova::Addon {
public:
    // The menu and the tools, in the order they are made and subscribed; owned.
    using ToolList = kestrova::List<kestrova::Subscriber>;

    JoineryAddon();
    // Deletes the notes palette, then unsubscribes and deletes every tool, first to last, before the
    // add-on object goes.
    ~JoineryAddon() override;

    // Registers the element creators, the packages, the note types and the tools (the create function
    // calls it).
    virtual void initialise();

    const kestrova::Product& getProduct() const override { return product; }
    kestrova::String getVersionText() const override;
    kestrova::String getBuildText() const override { return kestrova::String("71"); }
    bool needsHostRegistration() const override { return true; }
    bool usesPresets() const override { return true; }
    bool usesZoomImages() const override { return true; }
    bool storesAddonPrefs() const override { return true; }
    void handleException() override;
    // Context 0: an XML block is read by the framework; anything else (or nothing) resets the project's
    // packages, is kept for the migration and asks for it ('RSME').
    void loadPreferences(int context) override;
    // Closing the project (32) drops a migration asked for and not yet run.
    bool handleHostEvent(kestrova::Event& event) override;
    // The framework's work first; after a team-work receive (0x10000) the sweep of the schedules.
    bool afterHostEvent(kestrova::Event& event) override;
    // The sweep of the schedules.
    void afterModuleMerge() override;

    const ToolList& getTools() const { return tools; }
    // The project data of the older form, kept for the migration: its block, version and platform
    // (1 'MM', 2 otherwise).
    const kestrova::MemoryBlock& getLegacyBlock() const { return legacyBlock; }
    std::int32_t getLegacyVersion() const { return legacyVersion; }
    std::int32_t getLegacyPlatform() const { return legacyPlatform; }
    // Migrates the older schedules as one undo step ("Migrate Schedules"), then empties the kept block.
    void migrateSchedules();
    ScheduleMigrationHandler* getMigrationHandler() const { return migration; }
    // The schedule notes palette of this add-on life; made on the first call with make, else null
    // until then.
    ScheduleNotesPalette* getNotesPalette(bool make);

private:
    void registerCreators();
    void registerPackages();
    void makeTools();
    // Removes the schedules that 'DLDB' keeps purged, when the project has a schedule database.
    void sweepSchedules();
    // Every project package of the add-on back to its defaults, as a read of XML data begins.
    void resetProjectPackages();

    kestrova::Product product;
    ToolList tools;
    ScheduleMigrationHandler* migration = nullptr; // in the tool list
    std::int32_t legacyVersion = 0;
    std::int32_t legacyPlatform = 0;
    kestrova::MemoryBlock legacyBlock;
    std::unique_ptr<ScheduleNotesPalette> notesPalette;
};

} // namespace joinery
