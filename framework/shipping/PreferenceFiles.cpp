// The preference files of contexts 1 (the user) and 2 (all users): where they lie, and how they are
// read and written without ever losing the user's file.
#include "Src/Environment/Addon.h"
#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/HostAreas.h"
#include "Src/Environment/ReplacingWrite.h"
#include "shipping/PackageSupport.h"
#include "shipping/XMLReader.h"
#include "shipping/XMLWriter.h"

#include <string>

namespace kestrova {

namespace {

const char kFolderName[] = "Kestrova";

// The user's own folder and file are the user's alone; the common ones are shared by all users.
File::Access accessOf(int context) {
    return context == 1 ? File::Access::PerUser : File::Access::Common;
}

// The "Kestrova" folder of the context's application-data folder; null when there is none.
std::unique_ptr<Directory> preferenceFolder(Addon& addon, int context, bool create) {
    Directory* base = nullptr;
    if (context == 1)
        base = addon.getUserDataFolder();
    else if (context == 2)
        base = addon.getCommonDataFolder();
    std::unique_ptr<Directory> owned(base);
    if (!owned)
        return nullptr;
    auto folder = std::make_unique<Directory>(*owned, String(kFolderName), create);
    if (!folder->isValid())
        return nullptr;
    File::grantUserAccess(*folder, accessOf(context));
    return folder;
}

String productName(Addon& addon) {
    return addon.getProduct().name;
}

bool renameEntry(const String& location, const String& newName) {
    hostapi::InputOutputServices* io = host::inputOutput();
    return io && io->rename(location.getText(), newName.getText()) == 0;
}

} // namespace

String preferenceFileName(const String& name) {
    String lower = name.toLower();
    lower.replaceEachOf(String(" \t\r\n"), String());
    return String("com.kestrovagroup.") + lower + ".xml";
}

DataFile* getPreferenceFile(Addon& addon, int context, bool create) {
    std::unique_ptr<Directory> folder = preferenceFolder(addon, context, create);
    if (!folder)
        return nullptr;
    auto file = std::make_unique<DataFile>(*folder, preferenceFileName(productName(addon)), 3, create);
    if (!file->isValid())
        return nullptr;
    File::grantUserAccess(*file, accessOf(context));
    return file.release();
}

namespace {

// A save stopped before its rename leaves a temporary file; when the main file is missing (a save by an
// older version removed it first), the temporary one becomes the file again.
void recoverInterruptedSave(Addon& addon, int context) {
    std::unique_ptr<Directory> folder = preferenceFolder(addon, context, false);
    if (!folder)
        return;
    const String name = preferenceFileName(productName(addon));
    DataFile file(*folder, name, 3, false);
    if (file.isValid())
        return;
    DataFile temp(*folder, replacingTemporaryName(name), 3, false);
    if (temp.isValid())
        renameEntry(temp.getLocation(), name);
}

} // namespace

namespace {

// Moves file to the first free name of "<name>.bad", "<name>.1.bad", "<name>.2.bad", ...
// beside it: an earlier copy is never written over. The copy's location, or empty when none was free or
// the move failed.
String moveAside(const DataFile& file) {
    hostapi::InputOutputServices* io = host::inputOutput();
    std::unique_ptr<Directory> folder(file.getDirectory());
    if (!io || !folder || !folder->hasFolder())
        return String();
    const String location = file.getLocation();
    const String name = file.getName();
    constexpr int kMaxCopies = 1000;
    for (int n = 0; n < kMaxCopies; ++n) {
        const String copy = n == 0 ? name + ".bad" : name + ("." + std::to_string(n) + ".bad").c_str();
        const hostapi::Result r = io->rename(location.getText(), copy.getText());
        if (r == 0)
            return String(folder->getFolderPath().c_str()) + copy;
        if (r != hostapi::ioerr::Exists)
            break;
    }
    return String();
}

} // namespace

PreferenceFileRead loadPreferenceFile(Addon& addon, PackageStore& store, int context) {
    recoverInterruptedSave(addon, context);
    PreferenceFileRead result;
    std::unique_ptr<DataFile> file(getPreferenceFile(addon, context, false));
    if (!file)
        return result;
    // Read into a copy, so that a file that does not read changes no value.
    std::unique_ptr<PackageStore> copy(store.clone());
    bool ok;
    {
        DataBufferIn in(file.get(), 99);
        XMLReader reader(&in);
        ok = reader.read(copy.get());
    }
    if (ok) {
        store.getPackages().swap(copy->getPackages());
        return result;
    }
    // Keep the user's broken file beside the good one the next save writes.
    file->close();
    result.read = false;
    result.location = file->getLocation();
    result.keptAs = moveAside(*file);
    return result;
}

bool savePreferenceFile(Addon& addon, PackageStore& store, int context, bool empty) {
    if (empty) {
        std::unique_ptr<DataFile> file(getPreferenceFile(addon, context, false));
        return file && file->remove();
    }
    std::unique_ptr<Directory> folder = preferenceFolder(addon, context, true);
    if (!folder)
        return false;
    const String name = preferenceFileName(productName(addon));
    if (!writeXmlFile(*folder, name, &store))
        return false;
    DataFile file(*folder, name, 3, false);
    File::grantUserAccess(file, accessOf(context));
    return file.isValid();
}

} // namespace kestrova
