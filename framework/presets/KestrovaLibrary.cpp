/*
 * Loads an add-on's library configuration from XML and applies its presets to the parameters of
 * placed parts. reload finds the file, and reloadFrom parses it through the makeMember and
 * findMember methods, then compares the stored build with the running add-on.
 * applyPresetsToSelection later walks the selected parts and lets updateElementPresets change each
 * one. The function table near the end gives the add-on core its way into loading and project
 * set-up, which also creates placeholder files.
 */
#include "presets/KestrovaLibrary.h"

#include <memory>
#include <unordered_map>

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/Host.h"
#include "elements/ComponentElem.h"
#include "elements/DrawingIterator.h"
#include "interface/Alert.h"
#include "libraryparts/ComponentSource.h"
#include "libraryparts/Library.h"
#include "libraryparts/ParameterList.h"
#include "model/Drawing.h"
#include "model/EditManager.h"
#include "model/Project.h"
#include "presets/PresetDatabase.h"
#include "presets/UserDatabaseNames.h"
#include "shipping/PackageSupport.h"
#include "shipping/XMLReader.h"

namespace kestrova {

namespace {
// A tag's position is the member index used by makeMember, so both must change together:
// "presetList" at position 2 is case 2 there.
const char* const kBuildTags[] = {"addonVersion", "signature"};
const char* const kLibraryTags[] = {"version", "platform", "presetList"};
} // namespace

// The version text is an attribute and is given in either pass, while the signature is a child
// element and gives null in the attribute pass.
Shipping* KestrovaLibrary::Build::makeMember(std::uint64_t index, bool attributePass) {
    if (index == 0)
        return new XMLTypeProxy<String>(&addonVersion, kBuildTags[0], true);
    if (index == 1 && !attributePass)
        return new XMLAssemblyProxy(&platform);
    return nullptr;
}

Shipping* KestrovaLibrary::Build::findMember(const String& tag, const String&) {
    return findTaggedMember(*this, kBuildTags, 2, tag);
}

void KestrovaLibrary::Build::clear() {
    addonVersion.clear();
    platform.clear();
}

const Preset* KestrovaLibrary::findPreset(const String& type, const String& keyParameter) const {
    return presets_.findPreset(type, keyParameter);
}

const Preset* KestrovaLibrary::findPresetFor(const String& parameterName, PresetRecord& record,
                                             PresetDatabase& database) const {
    const String type = record.getTypeName();
    for (const Preset* preset : presets_) {
        // The type is compared first, so mapsParameter is asked only of presets made for this kind
        // of record.
        if (preset->getType() == type && preset->mapsParameter(parameterName, record, database))
            return preset;
    }
    return nullptr;
}

bool KestrovaLibrary::updateElementPresets(ParameterList& parameters, std::int32_t partIndex,
                                           PresetDatabase& database) const {
    // Key parameter name to the preset applied through it; a later preset replaces an earlier one.
    std::unordered_map<std::string_view, const Preset*> byKey;
    for (const Preset* preset : presets_) {
        if (preset->matchesSubtype(partIndex))
            byKey[userdb::bytesOf(preset->getKeyParameter().getParameterName())] = preset;
    }
    // With no preset for this part, the walk over its parameters is skipped.
    if (byKey.empty())
        return false;
    bool changed = false;
    // Each update gets the whole parameter list, so a later preset starts from the values that
    // earlier ones left.
    for (std::uint64_t i = 0; i < parameters.getCount(); ++i) {
        Parameter* parameter = parameters.getParameter(i);
        if (!dynamic_cast<StringParameter*>(parameter))
            continue;
        const auto found = byKey.find(userdb::bytesOf(parameter->getName()));
        // update must stay to the left of ||. The other way round, the first change would
        // short-circuit the test and no later preset would be applied.
        if (found != byKey.end())
            changed = found->second->update(parameters, database) || changed;
    }
    return changed;
}

void KestrovaLibrary::applyPresetsToSelection(bool run) const {
    EditManager manager(true, true);
    // Without run the project is null, which leaves drawing and database null too, so control
    // falls through to finish.
    Project* project = run ? Host::instance().getProject() : nullptr;
    Drawing* drawing = project ? project->getCurrentDrawing() : nullptr;
    auto* database =
        project ? dynamic_cast<PresetDatabase*>(project->findPackage(PresetDatabase::kPackageCode)) : nullptr;
    if (drawing && database && drawing->getSelection()) {
        for (Drawing::iterator it = drawing->makeIterator(Drawing::Filter(true, false), false); it.get();
             it.advance(true)) {
            auto* part = dynamic_cast<ComponentElem*>(it.get());
            // The order matters: the part is updated in memory first, and makeEditable is asked
            // only for parts that changed. When it refuses, storeElement is not reached and the
            // new values are not stored.
            if (part && updateElementPresets(*part, part->getComponent().index, *database) &&
                manager.makeEditable(*part, true, true, true))
                drawing->storeElement(*part);
        }
    }
    manager.finish(false);
}

bool KestrovaLibrary::reloadFrom(DataFile& file, const Addon& addon) {
    const DateTime modified = file.getModificationTime();
    // An unchanged file returns before open is tried. False therefore means "nothing new read",
    // not necessarily an error.
    if (modified == fileTime_ || !file.open(hostapi::openmode::Read))
        return false;
    bool read = false;
    {
        // The inner block destroys the reader and then the buffer before the file they read from
        // is closed.
        DataBufferIn in(&file, 99);
        XMLReader reader(&in);
        read = reader.read(this);
    }
    file.close();
    if (!read)
        return false;
    // Set only after a successful read. clear() resets this field, so a time stored earlier would
    // not survive a call to it.
    fileTime_ = modified;
    const String product = addon.getProduct().name;
    const AddonPlatform running = addon.getPlatformSignature();
    const PlatformSignature expected(HostType(running.hostKind), short(running.hostVersion));
    String message;
    // In both messages $2 is the library's value and $3 the add-on's. A library made for "6.06"
    // under an add-on with text "6.07" puts 6.06 in $2 and 6.07 in $3.
    if (!(build_.addonVersion == addon.getVersionText())) {
        message = frameworkText(presettext::kList, presettext::kWrongVersion);
        message.replaceAll(String("$2"), build_.addonVersion);
        message.replaceAll(String("$3"), addon.getVersionText());
    } else if (!(build_.platform == expected)) {
        message = frameworkText(presettext::kList, presettext::kWrongPlatform);
        message.replaceAll(String("$2"), build_.platform.toString());
        message.replaceAll(String("$3"), expected.toString());
    }
    // A mismatch only warns: the presets just read stay in use and the method still returns true.
    if (!message.isEmpty()) {
        message.replaceAll(String("$1"), product);
        WarnAlert().show(message);
    }
    return true;
}

bool KestrovaLibrary::reload(const Addon& addon) {
    Library* library = Host::instance().getLibrary();
    const String& product = addon.getProduct().name;
    if (!library || product.isEmpty())
        return false;
    // The name is built on a copy, so append leaves the add-on's product name alone. A product
    // "Doors" looks for "Doors Library Configuration". The pointer owns the file object until the
    // method returns.
    std::unique_ptr<DataFile> file(
        library->findPartFile(String(product).append(" Library Configuration"), hostapi::libtype::Macro));
    return file && reloadFrom(*file, addon);
}

Shipping* KestrovaLibrary::makeMember(std::uint64_t index, bool attributePass) {
    switch (index) {
    case 0:
        return new XMLTypeProxy<std::uint32_t>(&version_, kLibraryTags[0], true);
    case 1:
        return attributePass ? nullptr : new XMLAssemblyProxy(&build_, kLibraryTags[1]);
    case 2:
        return attributePass ? nullptr : new XMLArrayProxy(&presets_, kLibraryTags[2]);
    default:
        return nullptr;
    }
}

Shipping* KestrovaLibrary::findMember(const String& tag, const String&) {
    return findTaggedMember(*this, kLibraryTags, 3, tag);
}

// Dropping the file time keeps a later reloadFrom from taking the file as already read. build_ is
// not reset here, as it has its own clear().
void KestrovaLibrary::clear() {
    version_ = 0;
    fileTime_ = DateTime();
}

} // namespace kestrova

namespace kestrova {

namespace {
KestrovaLibrary* makeLibrary() {
    return new KestrovaLibrary();
}
void deleteLibrary(KestrovaLibrary* library) {
    delete library;
}
// A new or opened project: the placeholder files, then the starter presets of an empty 'PSET'.
void setUpProjectLibrary(Addon& addon) {
    // This comes before the project check, so the images are attempted even when no project is
    // open.
    writeInterfaceImages(addon.usesPresets(), addon.usesZoomImages());
    Project* project = addon.usesPresets() ? Host::instance().getProject() : nullptr;
    if (!project)
        return;
    if (auto* database = dynamic_cast<PresetDatabase*>(project->findPackage(PresetDatabase::kPackageCode)))
        database->loadStarterPresets(addon.getProduct());
}
// The loaded libraries changed: the configuration is read again when its file changed.
void reloadLibrary(Addon& addon) {
    if (KestrovaLibrary* library = addon.getKestrovaLibrary())
        library->reload(addon);
}
// Filled by position. The last two functions have the same signature, so swapping them would still
// compile.
const Addon::LibrarySupport kSupport{&makeLibrary, &deleteLibrary, &setUpProjectLibrary, &reloadLibrary};
} // namespace

void writeInterfaceImages(bool macros, bool zoomImages) {
    if (!macros && !zoomImages)
        return;
    Library* library = Host::instance().getLibrary();
    Directory* selected = library ? library->getSelectedDirectory() : nullptr;
    if (!selected)
        return;
    // The folders are opened from the outside in, since the images folder is made from the
    // "Kestrova" one, and an invalid folder ends the work quietly.
    Directory kestrova(*selected, String("Kestrova"), true);
    if (!kestrova.isValid())
        return;
    Directory images(kestrova, String("Interface Images"), true);
    if (!images.isValid())
        return;
    if (zoomImages) {
        ensureFileRegistered(*library, images, String("Zoom_Window_0_nocache.bmp"), hostapi::libtype::Picture);
        ensureFileRegistered(*library, images, String("Zoom_Window_1_nocache.bmp"), hostapi::libtype::Picture);
    }
    if (macros) {
        ensureFileRegistered(*library, images, String("Preset_Refresh_0_nocache.gdl"), hostapi::libtype::Macro);
        ensureFileRegistered(*library, images, String("Preset_Refresh_1_nocache.gdl"), hostapi::libtype::Macro);
    }
}

void ensureFileRegistered(Library& library, Directory& folder, const String& name, int partType) {
    // This temporary only tests for the file and is gone before the file is created below. A file
    // already present is not registered again.
    if (DataFile(folder, name, 0, false).isValid())
        return;
    DataFile file(folder, name, hostapi::openmode::ReadWrite, true);
    if (!file.isValid())
        return;
    file.close();
    // The call is made for its effect on the library. The part it returns belongs to the caller
    // and is not needed, so it is deleted at once.
    delete library.makePartFromFile(partType, file, std::int32_t(hostapi::fourCC("GSAC")));
}

const Addon::LibrarySupport& presetLibrarySupport() {
    return kSupport;
}

} // namespace kestrova
