#pragma once
// writeReplacing: the one way the framework writes a file that may exist already, so that a write that
// fails half way never costs the user the earlier file. The text goes to "<name>.tmp" in the target's
// folder; only once all of it was written, flushed and closed does that file take the target's place,
// in one step (the host's replacing rename: at every moment the old file or the new one is there). A
// failure removes the temporary file, leaves the target as it was and answers false.
#include <functional>

#include "Src/Environment/String.h"

namespace kestrova {

class DataFile;
class Directory;

// Writes the whole text into file, open and empty; false when any of it could not be written.
using FileWriter = std::function<bool(DataFile& file)>;

// The name of the temporary file that a write of a file of this name goes through.
String replacingTemporaryName(const String& name);

// Writes the file name in folder through write, as described above.
bool writeReplacing(Directory& folder, const String& name, const FileWriter& write);
// The same for the location of target (its folder and name); target itself is neither opened nor
// changed, so a caller holding it open closes it afterwards.
bool writeReplacing(const DataFile& target, const FileWriter& write);

} // namespace kestrova
