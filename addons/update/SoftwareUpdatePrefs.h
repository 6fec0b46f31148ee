#pragma once
// 'SWUP' (the user preference file, "softwareUpdatePrefs"): whether and how often the add-on checks for
// updates at start-up, whether it shows the tip of the day then, and the days it last did each. The
// read flag tells a package read from a file from the registered default (the first start).
#include "Src/Environment/DateTime.h"
#include "Src/Environment/Event.h"
#include "shipping/Package.h"

#include <cstdint>

namespace update {

class SoftwareUpdatePrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = kestrova::fourCC("SWUP");

    SoftwareUpdatePrefs() = default;
    SoftwareUpdatePrefs(const SoftwareUpdatePrefs& other);

    Package* clone() const override { return new SoftwareUpdatePrefs(*this); }
    std::uint32_t getCode() const override { return kCode; }
    const char* getName() const override { return "softwareUpdatePrefs"; }
    std::uint64_t getCount() const override { return 5; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const kestrova::String& tag, const kestrova::String& prefix) override;
    // The defaults, the read flag included.
    void reset() override;
    void clear() override { reset(); }
    // After a read: the package came from a file.
    bool validate() override;

    // The empty date: year 0, January 1st.
    static kestrova::DateTime emptyDate();

    bool isAutoCheck = true;
    std::uint16_t frequency = 7; // days between automatic checks
    kestrova::DateTime lastCheckDate = emptyDate();
    bool isTipOfTheDay = true;
    kestrova::DateTime lastTipDate = emptyDate();
    bool wasRead = false;
};

// The user context's package of the running add-on; null when there is none.
SoftwareUpdatePrefs* findSoftwareUpdatePrefs();

// Today: the current local date, its time of day and UTC offset cleared.
kestrova::DateTime today();

} // namespace update
