#pragma once
// KestrovaLibrary: the library configuration that ships with an add-on's object library, element
// "kestrovaLibrary": the version, the build it was made for (the add-on version text and the host
// platform, element "platform") and the presets of the library's objects. It finds presets by type and
// key parameter, finds the preset that maps a legacy parameter, and updates placed parts from the
// project's preset database.
//
// It belongs to the data-shipping subsystem but holds Presets and updates placed parts, which lie above
// shipping, so it lives with the presets.
//
//   <kestrovaLibrary version="1">
//     <platform addonVersion="6.06"><signature host="ArchiCAD" version="21"/></platform>
//     <presetList><preset type="..." menuName="...">...</preset></presetList>
//   </kestrovaLibrary>
#include <cstdint>

#include "Src/Environment/Addon.h"
#include "Src/Environment/DateTime.h"
#include "presets/Preset.h"

namespace kestrova {

class DataFile;

class KestrovaLibrary : public XMLAssembly {
public:
    // The build of the library: the add-on version text and the host platform.
    class Build : public XMLAssembly {
    public:
        std::uint64_t getCount() const override { return 2; }
        Shipping* makeMember(std::uint64_t index, bool attributePass) override;
        Shipping* findMember(const String& tag, const String& prefix) override;
        void clear() override;
        const char* getName() const override { return "platform"; }

        String addonVersion;
        PlatformSignature platform;
    };

    KestrovaLibrary() = default;
    KestrovaLibrary(const KestrovaLibrary&) = delete;
    KestrovaLibrary& operator=(const KestrovaLibrary&) = delete;

    // The first preset of the type whose key parameter has the name; the list keeps it.
    virtual const Preset* findPreset(const String& type, const String& keyParameter) const;
    // The first preset of the record's type that maps the parameter name (for the record, its children
    // included); null when none does.
    virtual const Preset* findPresetFor(const String& parameterName, PresetRecord& record,
                                        PresetDatabase& database) const;
    // Applies the presets that fit the part (by its library-part index) to its parameters: for each text
    // parameter, in order, that is the key parameter of one of them (the later preset of a key name wins).
    // The parameters change in memory only; true when anything changed.
    virtual bool updateElementPresets(ParameterList& parameters, std::int32_t partIndex,
                                      PresetDatabase& database) const;
    // With run, the presets go to every selected part of the current drawing that changes and can be
    // made editable, and each such part is stored; without, an edit manager is only opened and
    // finished.
    virtual void applyPresetsToSelection(bool run) const;

    // Reads the configuration from its file unless the file's modification time is the one read last;
    // then warns once when the library's version or platform is not the add-on's (the version warning
    // wins). A file that does not read keeps the stored time, so the next library change reads it again.
    // True when the file was read.
    virtual bool reloadFrom(DataFile& file, const Addon& addon);
    // reloadFrom over the file of the part "<product> Library Configuration" of the project's library;
    // false when there is no such part or file, or the file was not read.
    virtual bool reload(const Addon& addon);

    std::uint64_t getCount() const override { return 3; }
    Shipping* makeMember(std::uint64_t index, bool attributePass) override;
    Shipping* findMember(const String& tag, const String& prefix) override;
    // Version 0 and no file time; the preset list is emptied only when its own element is read.
    void clear() override;
    const char* getName() const override { return "kestrovaLibrary"; }

    std::uint32_t getVersion() const { return version_; }
    const Build& getBuild() const { return build_; }
    Build& getBuild() { return build_; }
    PresetList& getPresets() { return presets_; }
    const PresetList& getPresets() const { return presets_; }
    const DateTime& getFileTime() const { return fileTime_; }
    void setFileTime(const DateTime& time) { fileTime_ = time; }

private:
    std::uint32_t version_ = 0;
    Build build_;
    PresetList presets_;
    DateTime fileTime_;
};

} // namespace kestrova

namespace kestrova {

// What the entry layer installs in the add-on core (Addon::setLibrarySupport): the making and deleting
// of the add-on's library configuration.
const Addon::LibrarySupport& presetLibrarySupport();

class Directory;
class Library;

// Makes the placeholder files that the add-on's library parts refer to, under "Kestrova/Interface
// Images" of the library's selected folder: the two refresh macros and the two zoom pictures, as asked.
void writeInterfaceImages(bool macros, bool zoomImages);
// Creates the file in the folder when it is missing and registers it as a library part of the type.
// Nothing for a file that exists.
void ensureFileRegistered(Library& library, Directory& folder, const String& name, int partType);

} // namespace kestrova
