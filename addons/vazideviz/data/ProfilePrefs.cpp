#include "data/ProfilePrefs.h"

#include "data/TagTables.h"

#include "Src/Environment/Host.h"
#include "Src/Environment/NumberText.h"
#include "shipping/XMLProxies.h"

#include <numbers>

namespace halvenk {

using kestrova::Shipping;

namespace {

const char* const kTags[] = {"profileThick", "profileLength", "profileSweep",   "profileName", "profileLibrary",
                             "profilePath",  "profileType",   "deleteSelected", "placeProfile"};
// The older names of the first seven members, in the same order.
const char* const kOldTags[] = {"PROFILE_THICK",   "PROFILE_LENGTH", "PROFILE_SWEEP", "PROFILE_NAME",
                                "PROFILE_LIBRARY", "PROFILE_PATH",   "PROFILE_TYPE"};
const char* const kTypeWords[] = {"elevation", "section", "lathe", "polyExtrusion"};

// The type: written as its word after clamping into 0 to 3 (kept in the field); read from the four
// words, else from the whole numbers 0, 1 and 2, else a section.
class TypeProxy : public kestrova::XMLTypeProxy<std::int32_t> {
public:
    using XMLTypeProxy::XMLTypeProxy;
    bool getText(String& out) override {
        *member_ = clampedInto(*member_, ProfilePrefs::PolyExtrusion);
        out.append(kTypeWords[*member_]);
        return true;
    }
    bool setText(const String& text) override {
        *member_ = readWord(text, kTypeWords, ProfilePrefs::Section, ProfilePrefs::Lathe);
        return true;
    }
};

double numberOr(const String& text, double fallback) {
    if (text.isEmpty())
        return fallback;
    return kestrova::parseDouble(text).value;
}

} // namespace

ProfilePrefs::ProfilePrefs(const ProfilePrefs& other)
    : Shipping(other), XMLShipping(other), Package(other), profileThick(other.profileThick),
      profileLength(other.profileLength), profileSweep(other.profileSweep), profileName(other.profileName),
      profileLibrary(other.profileLibrary), profilePath(other.profilePath), profileType(other.profileType),
      deleteSelected(other.deleteSelected), placeProfile(other.placeProfile) {}

void ProfilePrefs::setDefaults() {
    kestrova::Host& host = kestrova::Host::instance();
    profileLength = numberOr(host.getResourceString(32525, 19), 1.0);
    profileThick = numberOr(host.getResourceString(32525, 1), 0.15);
    profileSweep = 2 * std::numbers::pi;
    profileName = host.getResourceString(32525, 4);
    profileLibrary = host.getResourceString(32525, 5);
    profilePath.clear();
    profileType = Section;
    deleteSelected = true;
    placeProfile = true;
}

Shipping* ProfilePrefs::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    using kestrova::XMLTypeProxy;
    switch (index) {
    case 0:
        return new XMLTypeProxy<double>(&profileThick, kTags[0]);
    case 1:
        return new XMLTypeProxy<double>(&profileLength, kTags[1]);
    case 2:
        return new XMLTypeProxy<double>(&profileSweep, kTags[2]);
    case 3:
        return new XMLTypeProxy<String>(&profileName, kTags[3]);
    case 4:
        return new XMLTypeProxy<String>(&profileLibrary, kTags[4]);
    case 5:
        return new XMLTypeProxy<String>(&profilePath, kTags[5]);
    case 6:
        return new TypeProxy(&profileType, kTags[6]);
    case 7:
        return new XMLTypeProxy<bool>(&deleteSelected, kTags[7]);
    case 8:
        return new XMLTypeProxy<bool>(&placeProfile, kTags[8]);
    default:
        return nullptr;
    }
}

Shipping* ProfilePrefs::findMember(const String& tag, const String&) {
    if (tag == getName())
        return new kestrova::XMLAssemblyProxy(this);
    const int index = indexOfTag(tag, kTags);
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

bool ProfilePrefs::translateTag(String& tag) {
    const int index = indexOfTag(tag, kOldTags);
    if (index < 0)
        return false;
    tag = String(kTags[index]);
    return true;
}

} // namespace halvenk
