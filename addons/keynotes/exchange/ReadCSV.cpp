/*
 * Loads a delimited keynote file into rows through a chain of checks, each of which fails by way
 * of refuse, so a false result has already been shown to the user. The file is rewound and its
 * byte order mark examined before it is wrapped in a buffer and parsed.
 */
#include "exchange/ReadCSV.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/Host.h"
#include "interface/Alert.h"
#include "shipping/CSVReader.h"
#include "shipping/GenericCSV.h"

namespace keynotes {
namespace {
constexpr int kAlerts = 32524, kBadSeparator = 1, kUnreadable = 2, kNoRows = 3;
constexpr int kUTF8 = 99;

bool refuse(int item) {
    kestrova::ErrorAlert().show(kestrova::Host::instance().getResourceString(kAlerts, item));
    return false;
}
} // namespace

bool readCSV(kestrova::DataFile& file, kestrova::GenericCSV& rows, const kestrova::String& separator, bool quoted,
             std::uint64_t limit) {
    if (separator.isEmpty())
        return refuse(kBadSeparator);
    // Emptied only after the separator has passed: an empty separator leaves the caller's rows as
    // they were, while a later refusal does not bring them back.
    rows.rows.clear();
    if (!file.setPosition(0))
        return refuse(kUnreadable);
    // Spreadsheets save "Unicode text" as UTF-16: read as UTF-8 it would give keynotes full of NULs.
    const int codePage = file.detectByteOrderMark(false);
    if (codePage != kUTF8 && codePage != 0)
        return refuse(kUnreadable);
    kestrova::DataBufferIn in(&file, kUTF8);
    kestrova::CSVReader reader(&in);
    if (!reader.read(rows, separator.getText(), quoted, limit, "\r\n"))
        return refuse(kUnreadable);
    if (rows.rows.empty())
        return refuse(kNoRows);
    return true;
}

} // namespace keynotes
