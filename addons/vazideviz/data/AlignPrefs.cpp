#include "data/AlignPrefs.h"

#include "data/TagTables.h"

#include "Src/Environment/ContainerErrors.h"
#include "Src/Environment/Host.h"
#include "interface/PopupMenu.h"
#include "shipping/XMLProxies.h"

#include <stdexcept>

namespace halvenk {

using kestrova::Shipping;

namespace {

const char* const kTags[] = {"name", "xType", "xOrigin", "yType", "yOrigin", "zType", "zOrigin"};
const char* const kOldTags[] = {"NAME", "X_TYPE", "X_ORIGIN", "Y_TYPE", "Y_ORIGIN", "Z_TYPE", "Z_ORIGIN"};
const char* const kTypeWords[] = {"ignore", "align", "distribute"};
const char* const kOriginWords[] = {"begin", "middle", "end", "equal"};

// A mode or an origin: written as its word after clamping into its range (kept in the preset); read
// from the words, else from a whole number within the range, else 0.
template <std::size_t N> class WordProxy : public kestrova::XMLTypeProxy<std::int32_t> {
public:
    WordProxy(std::int32_t* member, const char* tag, const char* const (&words)[N])
        : XMLTypeProxy(member, tag), words_(words) {}
    bool getText(String& out) override {
        *member_ = clampedInto(*member_, std::int32_t(N) - 1);
        out.append(words_[*member_]);
        return true;
    }
    bool setText(const String& text) override {
        *member_ = readWord(text, words_, 0, std::int32_t(N) - 1);
        return true;
    }

private:
    const char* const (&words_)[N];
};

template <std::size_t N> Shipping* wordProxy(std::int32_t* member, const char* tag, const char* const (&words)[N]) {
    return new WordProxy<N>(member, tag, words);
}

} // namespace

// AlignPreset

AlignPreset::AlignPreset(const String& presetName, std::int32_t xt, std::int32_t xo, std::int32_t yt, std::int32_t yo,
                         std::int32_t zt, std::int32_t zo)
    : name(presetName), xType(xt), xOrigin(xo), yType(yt), yOrigin(yo), zType(zt), zOrigin(zo) {}

AlignPreset::AlignPreset(const AlignPreset& other)
    : Shipping(other), XMLShipping(other), XMLAssembly(other), name(other.name), xType(other.xType),
      xOrigin(other.xOrigin), yType(other.yType), yOrigin(other.yOrigin), zType(other.zType), zOrigin(other.zOrigin) {}

Shipping* AlignPreset::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass)
        return nullptr;
    switch (index) {
    case 0:
        return new kestrova::XMLTypeProxy<String>(&name, kTags[0]);
    case 1:
        return wordProxy(&xType, kTags[1], kTypeWords);
    case 2:
        return wordProxy(&xOrigin, kTags[2], kOriginWords);
    case 3:
        return wordProxy(&yType, kTags[3], kTypeWords);
    case 4:
        return wordProxy(&yOrigin, kTags[4], kOriginWords);
    case 5:
        return wordProxy(&zType, kTags[5], kTypeWords);
    case 6:
        return wordProxy(&zOrigin, kTags[6], kOriginWords);
    default:
        return nullptr;
    }
}

Shipping* AlignPreset::findMember(const String& tag, const String&) {
    const int index = indexOfTag(tag, kTags);
    return index < 0 ? nullptr : makeMember(std::uint64_t(index), false);
}

std::int32_t& AlignPreset::typeOf(int axis) {
    switch (axis) {
    case 0:
        return xType;
    case 1:
        return yType;
    case 2:
        return zType;
    default:
        throw std::out_of_range("axis");
    }
}

std::int32_t& AlignPreset::originOf(int axis) {
    switch (axis) {
    case 0:
        return xOrigin;
    case 1:
        return yOrigin;
    case 2:
        return zOrigin;
    default:
        throw std::out_of_range("axis");
    }
}

std::int32_t AlignPreset::getType(int axis) const {
    return const_cast<AlignPreset*>(this)->typeOf(axis);
}

std::int32_t AlignPreset::getOrigin(int axis) const {
    return const_cast<AlignPreset*>(this)->originOf(axis);
}

void AlignPreset::setType(int axis, std::int32_t value) {
    typeOf(axis) = value;
}

void AlignPreset::setOrigin(int axis, std::int32_t value) {
    originOf(axis) = value;
}

// AlignPrefs::AlignList

Shipping* AlignPrefs::AlignList::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass || index >= size())
        return nullptr;
    return new kestrova::XMLAssemblyProxy((*this)[std::size_t(index)]);
}

Shipping* AlignPrefs::AlignList::makeItem(const String& tag, const String&) {
    if (!(tag == "alignPreset"))
        return nullptr;
    push_back(new AlignPreset);
    return new kestrova::XMLAssemblyProxy(back());
}

// AlignPrefs

AlignPrefs::AlignPrefs(const AlignPrefs& other)
    : Shipping(other), XMLShipping(other), Package(other), presets(other.presets) {}

Shipping* AlignPrefs::makeMember(std::uint64_t index, bool attributePass) {
    if (attributePass || index != 0)
        return nullptr;
    return new kestrova::XMLArrayProxy(&presets);
}

Shipping* AlignPrefs::findMember(const String& tag, const String&) {
    return tag == presets.getName() ? makeMember(0, false) : nullptr;
}

bool AlignPrefs::translateTag(String& tag) {
    if (tag == "alignPrefs") {
        tag = String("presetList");
        return true;
    }
    if (tag == "presetList") {
        tag = String("alignPreset");
        return true;
    }
    const int index = indexOfTag(tag, kOldTags);
    if (index < 0)
        return false;
    tag = String(kTags[index]);
    return true;
}

bool AlignPrefs::validate() {
    if (presets.size() < kDefaultCount)
        setDefaults();
    return true;
}

void AlignPrefs::setDefaults() {
    presets.deleteAll();
    kestrova::Host& host = kestrova::Host::instance();
    for (int item = 17; item <= 27; ++item)
        presets.push_back(new AlignPreset(host.getResourceString(32527, item), 0, 0, 0, 0, 0, 0));
    // Presets 1 to 9 align one axis (0 to 2) on one origin (begin, middle, end): preset 3 × axis + origin + 1.
    for (int axis = 0; axis < 3; ++axis)
        for (int origin = 0; origin < 3; ++origin) {
            AlignPreset& preset = *presets[std::size_t(3 * axis + origin + 1)];
            preset.setType(axis, AlignPreset::Align);
            preset.setOrigin(axis, origin);
        }
    // Tabulate: lined up on the left and bottom sides, spread along y with equal gaps.
    AlignPreset& tabulate = *presets[10];
    tabulate.setType(0, AlignPreset::Align);
    tabulate.setType(1, AlignPreset::Distribute);
    tabulate.setOrigin(1, AlignPreset::Equal);
    tabulate.setType(2, AlignPreset::Align);
}

AlignPreset& AlignPrefs::getPreset(std::size_t index) const {
    if (index >= presets.size())
        kestrova::throwSubscriptError();
    return *presets[index];
}

void AlignPrefs::fillMenu(kestrova::PopupMenu& menu) const {
    menu.resize(0);
    if (presets.empty())
        return;
    menu.resize(std::int16_t(presets.size() - 1));
    for (std::size_t i = 1; i < presets.size(); ++i)
        menu.setText(presets[i]->name, std::int16_t(i - 1));
}

} // namespace halvenk
