#pragma once
// 'PPRF' (project): the New Profile command's last choices: the profile's kind, the new part's name,
// the library folder it went into, the thickness, length and sweep, and the two check boxes. Older
// data names the members in upper case.
#include "Src/Environment/String.h"
#include "hostapi/Codes.h"
#include "shipping/Package.h"

#include <cstdint>

namespace halvenk {

using kestrova::String;

class ProfilePrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = hostapi::fourCC("PPRF");
    // The kind of profile: text form "elevation", "section", "lathe", "polyExtrusion".
    enum Type : std::int32_t { Elevation = 0, Section = 1, Lathe = 2, PolyExtrusion = 3 };

    ProfilePrefs() { setDefaults(); }
    ProfilePrefs(const ProfilePrefs& other);

    Package* clone() const override { return new ProfilePrefs(*this); }
    std::uint32_t getCode() const override { return kCode; }
    const char* getName() const override { return "profilePrefs"; }
    std::uint64_t getCount() const override { return 9; }
    // Index 0 to 8 in field order; null otherwise.
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    // The nine names, and the package's own name for a nested element read into the same fields.
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    // The older upper-case names; false for every other tag.
    bool translateTag(String& tag) override;
    void reset() override { setDefaults(); }
    void clear() override { setDefaults(); }

    // From STRS 32525: the length (item 19, else 1.0), the thickness (item 1, else 0.15), the name and
    // library (items 4 and 5); sweep 2π, no path, a section, both flags on.
    void setDefaults();

    double profileThick = 0;
    double profileLength = 0;
    double profileSweep = 0;
    String profileName;
    String profileLibrary;
    String profilePath;
    std::int32_t profileType = Section;
    bool deleteSelected = true;
    bool placeProfile = true;
};

} // namespace halvenk
