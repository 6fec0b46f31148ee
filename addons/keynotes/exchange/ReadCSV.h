#pragma once
// readCSV: the rows of a keynote table file, for the import and its preview. Refusals are told to the
// user with the add-on's alerts.
#include "Src/Environment/String.h"

#include <cstdint>

namespace kestrova {
class DataFile;
class GenericCSV;
} // namespace kestrova

namespace keynotes {

// Reads the file from its start into rows (emptied first): fields split at the separator, quoted
// fields when quoted is set, at most limit rows (0: all), a UTF-8 mark at the start skipped. False,
// after an error alert, for an empty separator, a file in UTF-16 or UTF-32 (by its mark) or one the
// reader cannot read, and for a file without rows.
bool readCSV(kestrova::DataFile& file, kestrova::GenericCSV& rows, const kestrova::String& separator, bool quoted,
             std::uint64_t limit);

} // namespace keynotes
