#pragma once
// 'ALNP' (project): the alignment presets. Preset 0 ("Default") holds the settings last confirmed in
// the Alignment dialog; presets 1 and later are the named presets of the dialog's pop-up. Each gives,
// for the x, y and z axes, a mode and an origin. Older data nests the list as "alignPrefs" and each
// preset as "presetList", and names the values in upper case.
#include "Src/Environment/String.h"
#include "hostapi/Codes.h"
#include "shipping/Package.h"
#include "shipping/Vector.h"

#include <cstdint>

namespace kestrova {
class PopupMenu;
}

namespace halvenk {

using kestrova::String;

class AlignPreset : public kestrova::XMLAssembly {
public:
    // Text form "ignore", "align", "distribute".
    enum Type : std::int32_t { Ignore = 0, Align = 1, Distribute = 2 };
    // Text form "begin", "middle", "end", "equal".
    enum Origin : std::int32_t { Begin = 0, Middle = 1, End = 2, Equal = 3 };

    AlignPreset() = default;
    AlignPreset(const String& name, std::int32_t xType, std::int32_t xOrigin, std::int32_t yType, std::int32_t yOrigin,
                std::int32_t zType, std::int32_t zOrigin);
    AlignPreset(const AlignPreset& other);

    AlignPreset* clone() const { return new AlignPreset(*this); }
    const char* getName() const override { return "alignPreset"; }
    std::uint64_t getCount() const override { return 7; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;

    // By axis 0 (x), 1 (y) or 2 (z); std::out_of_range for any other. The setters store the value as
    // it is.
    std::int32_t getType(int axis) const;
    std::int32_t getOrigin(int axis) const;
    void setType(int axis, std::int32_t value);
    void setOrigin(int axis, std::int32_t value);

    String name;
    std::int32_t xType = Ignore, xOrigin = Begin;
    std::int32_t yType = Ignore, yOrigin = Begin;
    std::int32_t zType = Ignore, zOrigin = Begin;

private:
    std::int32_t& typeOf(int axis);
    std::int32_t& originOf(int axis);
};

class AlignPrefs : public kestrova::Package {
public:
    static constexpr std::uint32_t kCode = hostapi::fourCC("ALNP");
    static constexpr std::size_t kDefaultCount = 11;

    // The owned presets, shipped as one element per preset.
    class AlignList : public kestrova::Vector<AlignPreset>, public kestrova::XMLArray {
    public:
        explicit AlignList(const char* name) : name_(name) {}
        AlignList(const AlignList& other) = default;

        const char* getName() const override { return name_; }
        std::uint64_t getCount() const override { return size(); }
        kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
        // A new preset (empty name, all values 0) appended for each "alignPreset".
        kestrova::Shipping* makeItem(const String& tag, const String& prefix) override;
        void clear() override { deleteAll(); }

    private:
        const char* name_;
    };

    AlignPrefs() : presets("presetList") { setDefaults(); }
    AlignPrefs(const AlignPrefs& other);

    Package* clone() const override { return new AlignPrefs(*this); }
    std::uint32_t getCode() const override { return kCode; }
    const char* getName() const override { return "alignPrefs"; }
    std::uint64_t getCount() const override { return 1; }
    kestrova::Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    kestrova::Shipping* findMember(const String& tag, const String& prefix) override;
    // The older names: "alignPrefs" is the list, "presetList" a preset, the upper-case value names
    // the values; false for every other tag.
    bool translateTag(String& tag) override;
    // Both give the defaults: data without the package leaves the eleven presets.
    void reset() override { setDefaults(); }
    void clear() override { setDefaults(); }
    // Fewer than eleven presets read: the defaults.
    bool validate() override;

    // The eleven presets, named by STRS 32527 items 17 to 27.
    void setDefaults();
    std::size_t size() const { return presets.size(); }
    // Not a copy; std::out_of_range "invalid vector<T> subscript" past the end.
    AlignPreset& getPreset(std::size_t index) const;
    // The names of presets 1 and later, as items 0 and later.
    void fillMenu(kestrova::PopupMenu& menu) const;

private:
    AlignList presets;
};

} // namespace halvenk
