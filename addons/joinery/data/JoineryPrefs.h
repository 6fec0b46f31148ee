#pragma once
// The add-on's remembered settings that are neither schedules nor notes: the Schedule Manager's
// roll-down states ('JYDP', project, never shipped), whether the project's older notes were migrated
// ('SNTP', project) and the notes palette's two states ('SNPP', user file). Each restores its defaults
// on reset; none merges.
#include "hostapi/Codes.h"
#include "shipping/Package.h"

#include <cstdint>

namespace joinery {

using kestrova::String;

// 'JYDP': the open state of the Schedule Manager's four roll-downs, in the dialog's order. The element
// is written empty and reading it changes nothing, so the states live as long as the package in memory.
class DisplayPrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = hostapi::fourCC("JYDP");
    static constexpr int kRolldowns = 4;

    DisplayPrefs() { clear(); }
    DisplayPrefs(const DisplayPrefs& other);

    Package* clone() const override { return new DisplayPrefs(*this); }
    bool assign(const Package& other) override;
    std::uint32_t getCode() const override { return kCode; }
    const char* getName() const override { return "joineryPreferences"; }
    std::uint64_t getCount() const override { return 0; }
    kestrova::Shipping* makeMember(std::uint64_t, bool) override { return nullptr; }
    kestrova::Shipping* findMember(const String&, const String&) override { return nullptr; }
    void clear() override;

    bool expanded[kRolldowns] = {true, false, false, false};
};

// 'SNTP': "extracted", the notes that older versions kept on doors, windows and schedule objects were
// migrated into note presets (or there was nothing to migrate).
class ScheduleNotesPrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = hostapi::fourCC("SNTP");

    ScheduleNotesPrefs() { clear(); }
    ScheduleNotesPrefs(const ScheduleNotesPrefs& other);

    Package* clone() const override { return new ScheduleNotesPrefs(*this); }
    bool assign(const Package& other) override;
    std::uint32_t getCode() const override { return kCode; }
    const char* getName() const override { return "scheduleNotesPrefs"; }
    std::uint64_t getCount() const override { return 1; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    void clear() override { extracted = false; }

    bool extracted = false;
};

// The project's 'SNTP'; null without a project or package.
ScheduleNotesPrefs* findProjectNotesPrefs();

// 'SNPP' (user file): the palette's managed-notes area is collapsed; the palette edits the selected
// element directly.
class ScheduleNotesPalettePrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = hostapi::fourCC("SNPP");

    ScheduleNotesPalettePrefs() { clear(); }
    ScheduleNotesPalettePrefs(const ScheduleNotesPalettePrefs& other);

    Package* clone() const override { return new ScheduleNotesPalettePrefs(*this); }
    bool assign(const Package& other) override;
    std::uint32_t getCode() const override { return kCode; }
    const char* getName() const override { return "scheduleNotesPalettePrefs"; }
    std::uint64_t getCount() const override { return 2; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    void clear() override;

    bool managedCollapsed = false;
    bool liveEdit = false;
};

} // namespace joinery
