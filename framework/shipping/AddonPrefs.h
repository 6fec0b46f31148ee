#pragma once
// AddonPrefs ('ADNP', element "addonPrefs"): the version of the add-on that last saved a project.
// Reading it from a project checks the version: a project saved by a newer add-on gets a warning.
#include "shipping/Package.h"

namespace kestrova {

class AddonPrefs : public Package {
public:
    static constexpr std::uint32_t kCode = 0x41444E50; // 'ADNP'

    AddonPrefs();
    AddonPrefs(const AddonPrefs& other);

    Shipping* findMember(const String& name, const String& prefix) override;
    Package* clone() const override { return new AddonPrefs(*this); }
    std::uint32_t getCode() const override { return kCode; }
    void merge(const Package& other, PackageList& list) override;
    bool assign(const Package& other) override;

    std::uint64_t getCount() const override { return 1; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    // The reset takes the running add-on's version.
    void clear() override;
    bool validate() override { return checkVersion(); }
    const char* getName() const override { return "addonPrefs"; }

    // After a read: warns when the project comes from a newer version (the stored version then stays),
    // else takes the running version. Always true.
    bool checkVersion();

    double getVersion() const { return version_; }
    void setVersion(double version) { version_ = version; }

    // The running add-on's version: its version text read as a number (0 without an add-on).
    static double runningVersion();

private:
    double version_;
};

} // namespace kestrova
