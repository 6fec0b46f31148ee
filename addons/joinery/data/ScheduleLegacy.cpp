// The schedules of older releases in their binary form: the project block, the schedule file, and the
// schedule items already placed on their worksheets.
#include "data/ScheduleDatabase.h"

#include "Src/Environment/DataBufferIn.h"
#include "Src/Environment/DataFile.h"
#include "Src/Environment/LegacyBinaryIn.h"
#include "Src/Environment/MemoryBlock.h"
#include "elements/DrawingIterator.h"
#include "elements/Object.h"
#include "libraryparts/TypedParameters.h"
#include "model/EditManager.h"

#include <string>

namespace joinery {

using namespace kestrova;

// The name is read first because the record is created under it; the body is then read into the
// stored record. The invalid source key keeps insertRecord off its path for duplicates.
ScheduleDatabase::RecordPtr ScheduleDatabase::readLegacySchedule(LegacyBinaryIn& in, int version) {
    String name;
    in >> name;
    if (in.getState() != 0)
        return RecordPtr();
    const Guid key = insertRecord(Guid(), name, Guid());
    RecordPtr record = key.isValid() ? findRecord(key, false) : RecordPtr();
    if (!record || !record->readLegacy(in, version))
        return RecordPtr();
    return record;
}

bool ScheduleDatabase::readLegacyBlock(MemoryBlock& block, int version, int byteOrderMode) {
    // Returns before the block is opened, so an old block counts as read whatever its content.
    if (version < 2)
        return true;
    DataBufferIn source(block, 99);
    LegacyBinaryIn in(&source, byteOrderMode);
    // The leading number is read just to reach the count behind it.
    std::uint32_t unused = 0, count = 0;
    in >> unused >> count;
    if (in.getState() != 0)
        return false;
    // Schedules follow one another in a single stream, so after a failed one the start of the next
    // is not known. Those read before it stay in the database.
    for (std::uint32_t i = 0; i < count; ++i)
        if (!readLegacySchedule(in, version))
            return false;
    return true;
}

bool ScheduleDatabase::importLegacyFile(DataFile& file) {
    DataBufferIn source(&file, 99);
    // The two header strings are read in mode 1, because the byte order of the rest is not known
    // until the second of them has been read.
    LegacyBinaryIn in(&source, 1);
    String header, order;
    in >> header >> order;
    // A header too short to hold the version, or one whose version is no digit, is refused like a
    // later version.
    if (in.getState() != 0 || header.getLength() < 4)
        return false;
    // Cut out by byte offsets, since a character may take several bytes; one that does is refused
    // by the size test below. A header "abc2" gives the digit "2".
    const std::string digit(header[3], std::size_t(header.getByteLength(4) - header.getByteLength(3)));
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '3')
        return false;
    int mode = 0;
    // MacRoman holds for both "mm" and "MM"; "WW" is the one order text that changes it.
    LegacyBinaryIn::TextEncoding encoding = LegacyBinaryIn::TextEncoding::MacRoman;
    if (order == "WW") {
        mode = 2;
        encoding = LegacyBinaryIn::TextEncoding::Windows1252;
    } else if (order == "mm") {
        mode = 2;
    } else if (order == "MM") {
        mode = 1;
    } else {
        return false;
    }
    // Mode and encoding must be set before the schedule is read, as its first item is already a
    // text, the name.
    in.open(&source, mode);
    in.setTextEncoding(encoding);
    return readLegacySchedule(in, digit[0] - '0') != nullptr;
}

// Finds the trailing digits, drops their leading zeros and replaces that number wherever it
// occurs, not just at the end: "Window 3-03" has the number 3 and becomes "Window 21-021".
String renumberLegacyName(const String& value) {
    const std::string text(value.getText(), std::size_t(value.getByteLength()));
    std::size_t start = text.size();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9')
        --start;
    // A name made of digits alone is also returned unchanged, as is one without trailing digits.
    if (start == text.size() || start == 0)
        return value;
    // The number's decimal text from the digits themselves, so a run of any length works.
    std::size_t first = text.find_first_not_of('0', start);
    // "A007" gives "7". When the digits are all zeros a single "0" is searched for, so "A000"
    // becomes "A212121".
    const std::string number = first == std::string::npos ? std::string("0") : text.substr(first);
    std::string out;
    // The search runs over the original text and resumes behind each match, so an inserted "21" is
    // never searched again: with the number 1, "A1" becomes "A21" and the loop ends.
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(number, at);
        out.append(text, at, found == std::string::npos ? std::string::npos : found - at);
        if (found == std::string::npos)
            break;
        out += "21";
        at = found + number.size();
    }
    return String(out.c_str(), int(out.size()));
}

bool markLegacyDataRead(Drawing& drawing, const ElementLink& link) {
    const char empty[4] = {};
    const MemoryBlock block(empty, 4);
    return drawing.setElementData(link, &block, false, 12, 1, 0);
}

void updateLegacyScheduleItems(Drawing& worksheet, EditManager& edits) {
    for (auto it = worksheet.makeIterator(ScheduleItemFilter(), false); Element* element = it.get(); it.advance(true)) {
        auto* object = dynamic_cast<Object*>(element);
        if (!object)
            continue;
        auto* name = dynamic_cast<StringParameter*>(object->findParameter(String("kestWiDoName")));
        // An integer "version_number" leaves the name as it is, though the item's data is still
        // marked below.
        if (name && !dynamic_cast<IntegerParameter*>(object->findParameter(String("version_number")))) {
            const String value = name->getText(0, 0);
            // An unchanged name is not stored, which spares the item a needless edit; a changed
            // one is stored only if the edit manager allows it.
            if (const String renumbered = renumberLegacyName(value); renumbered != value) {
                name->setText(renumbered, 0, 0);
                if (edits.makeEditable(*object, true, true, false))
                    worksheet.storeElement(*object, false, true);
            }
        }
        // Done for renamed and unrenamed items alike, so the older data is replaced even where the
        // name needed no change.
        markLegacyDataRead(worksheet, object->getLink());
    }
}

} // namespace joinery
