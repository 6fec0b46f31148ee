/*
 * Keeps one version number with the project's data, so that a project last used with a newer
 * add-on can be recognised. A new or cleared object starts at the running add-on's version;
 * reading goes through the proxy onto the same field, and merging keeps the higher number.
 * checkVersion then compares the stored number with the running one.
 */
#include "shipping/AddonPrefs.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "shipping/PackageSupport.h"
#include "shipping/XMLProxies.h"

#include <cmath>
#include <cstdio>

namespace kestrova {

namespace {
const char kVersionTag[] = "version";
// Versions are compared as doubles: 1.200001 against 1.2 counts as equal, 1.3 against 1.2 as
// newer.
constexpr double kVersionTolerance = 1e-5;
} // namespace

// Without an add-on the result is 0, so checkVersion then takes any stored version above the
// tolerance as newer.
double AddonPrefs::runningVersion() {
    Addon* addon = Host::instance().addon;
    if (!addon)
        return 0;
    String text = addon->getVersionText();
    double version = 0;
    text.readNumber(version);
    return version;
}

AddonPrefs::AddonPrefs() : version_(runningVersion()) {}

AddonPrefs::AddonPrefs(const AddonPrefs& other)
    : Shipping(other), XMLShipping(other), Package(other), version_(other.version_) {}

Shipping* AddonPrefs::makeMember(std::uint64_t index, bool) {
    // The proxy holds the field's address, so it must not be used after this object is gone.
    return index == 0 ? new XMLTypeProxy<double>(&version_, kVersionTag) : nullptr;
}

Shipping* AddonPrefs::findMember(const String& name, const String&) {
    return name == kVersionTag ? makeMember(0, false) : nullptr;
}

void AddonPrefs::clear() {
    version_ = runningVersion();
}

void AddonPrefs::merge(const Package& other, PackageList&) {
    if (auto* prefs = dynamic_cast<const AddonPrefs*>(&other)) {
        if (prefs->version_ - version_ > kVersionTolerance)
            version_ = prefs->version_;
    }
}

bool AddonPrefs::assign(const Package& other) {
    auto* prefs = dynamic_cast<const AddonPrefs*>(&other);
    if (!prefs)
        return false;
    version_ = prefs->version_;
    return true;
}

bool AddonPrefs::checkVersion() {
    const double running = runningVersion();
    // A newer stored version is left as it is, so the warning returns at the next check; otherwise
    // the running version replaces it.
    if (version_ - running > kVersionTolerance) {
        Addon* addon = Host::instance().addon;
        String message = frameworkText(32700, 28);
        String product;
        String runningText;
        if (addon) {
            product = addon->getProduct().name;
            runningText = addon->getVersionText();
        }
        message.replaceAll(String("$1"), product);
        message.replaceAll(String("$2"), runningText);
        message.replaceAll(String("$3"), formatTwoDecimals(version_));
        showErrorAlert(message);
        return true;
    }
    version_ = running;
    return true;
}

} // namespace kestrova
