/*
 * Holds the add-on's update preferences, maps them to XML elements, and finds the live package for
 * the rest of the add-on. Reading and writing both go through makeMember, which wraps one field in
 * a proxy under its tag. Reset puts back the defaults and clears wasRead, and validate sets it.
 */
#include "SoftwareUpdatePrefs.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "shipping/ValueUnits.h"
#include "shipping/XMLProxies.h"

namespace update {

using kestrova::Shipping;
using kestrova::String;

namespace {

// The order matches the cases of makeMember, and the number of tags matches getCount, so a new
// field needs all three changed. wasRead has no tag and is not part of the stored data.
const char* const kTags[] = {"isAutoCheck", "frequency", "lastCheckDate", "isTipOfTheDay", "lastTipDate"};

// A date member written and read as its day alone ("2024-03-05").
Shipping* dateProxy(kestrova::DateTime* member, const char* tag) {
    auto* proxy = new kestrova::XMLDateTime(member, tag);
    proxy->setMode(1);
    return proxy;
}

} // namespace

// Shipping and XMLShipping are virtual bases, so this class must pass them the source itself; left
// out, they would be default-constructed. A new field must be added here too, since clone copies
// through this constructor.
SoftwareUpdatePrefs::SoftwareUpdatePrefs(const SoftwareUpdatePrefs& other)
    : Shipping(other), XMLShipping(other), Package(other), isAutoCheck(other.isAutoCheck), frequency(other.frequency),
      lastCheckDate(other.lastCheckDate), isTipOfTheDay(other.isTipOfTheDay), lastTipDate(other.lastTipDate),
      wasRead(other.wasRead) {}

Shipping* SoftwareUpdatePrefs::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return new kestrova::XMLTypeProxy<bool>(&isAutoCheck, kTags[0]);
    case 1:
        return new kestrova::XMLTypeProxy<std::uint16_t>(&frequency, kTags[1]);
    case 2:
        return dateProxy(&lastCheckDate, kTags[2]);
    case 3:
        return new kestrova::XMLTypeProxy<bool>(&isTipOfTheDay, kTags[3]);
    case 4:
        return dateProxy(&lastTipDate, kTags[4]);
    default:
        return nullptr;
    }
}

Shipping* SoftwareUpdatePrefs::findMember(const String& tag, const String&) {
    for (std::uint64_t i = 0; i < std::size(kTags); ++i)
        if (tag == kTags[i])
            return makeMember(i, false);
    return nullptr;
}

// These values repeat the member initialisers of the class, so a changed default must be changed
// in both places.
void SoftwareUpdatePrefs::reset() {
    isAutoCheck = true;
    frequency = 7;
    lastCheckDate = emptyDate();
    isTipOfTheDay = true;
    lastTipDate = emptyDate();
    wasRead = false;
}

bool SoftwareUpdatePrefs::validate() {
    wasRead = true;
    return true;
}

kestrova::DateTime SoftwareUpdatePrefs::emptyDate() {
    return kestrova::DateTime();
}

SoftwareUpdatePrefs* findSoftwareUpdatePrefs() {
    kestrova::Addon* addon = kestrova::Host::instance().addon;
    return addon ? dynamic_cast<SoftwareUpdatePrefs*>(addon->findPackageInContext(SoftwareUpdatePrefs::kCode, 1))
                 : nullptr;
}

// Dates are stored as days alone, so a time of day left in here would make a second start on the
// same day look later than the stored date.
kestrova::DateTime today() {
    kestrova::DateTime now;
    now.setToNow();
    now.clearTime();
    return now;
}

} // namespace update
