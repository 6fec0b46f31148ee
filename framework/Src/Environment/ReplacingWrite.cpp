/*
 * Writes a file through a temporary one beside it and lets one host rename swap it in. The
 * overload for a target works out the folder and name and hands them to the overload for a folder,
 * which does the work.
 */
#include "Src/Environment/ReplacingWrite.h"

#include <memory>

#include "Src/Environment/DataFile.h"
#include "Src/Environment/Directory.h"
#include "Src/Environment/HostAreas.h"

namespace kestrova {

String replacingTemporaryName(const String& name) {
    return name + ".tmp";
}

bool writeReplacing(Directory& folder, const String& name, const FileWriter& write) {
    hostapi::InputOutputServices* io = host::inputOutput();
    if (!io || !File::isJoinableName(name))
        return false;
    String tempLocation;
    bool ok = false;
    try {
        DataFile temp(folder, replacingTemporaryName(name), hostapi::openmode::ReadWrite, true);
        if (!temp.isValid())
            return false;
        tempLocation = temp.getLocation();
        // A temporary file that an interrupted write left behind is written over from its start.
        ok = temp.setPosition(0) && temp.setSize(0) && write(temp);
        ok = ok && temp.flush() == 0;
        // close runs even when an earlier step failed, and the "&& ok" after it keeps that
        // failure.
        ok = temp.close() && ok;
    } catch (...) {
        // tempLocation stays empty until the temporary file is open, so a throw from opening it
        // removes nothing.
        if (!tempLocation.isEmpty())
            io->remove(tempLocation.getText());
        throw;
    }
    if (ok && io->renameReplacing(tempLocation.getText(), name.getText()) == 0)
        return true;
    io->remove(tempLocation.getText());
    return false;
}

bool writeReplacing(const DataFile& target, const FileWriter& write) {
    std::unique_ptr<Directory> folder(target.getDirectory());
    return folder && folder->hasFolder() && writeReplacing(*folder, target.getName(), write);
}

} // namespace kestrova
