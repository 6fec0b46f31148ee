/*
 * Holds the behaviour that parameters of different value types share, and picks the class for a
 * host or command record. Each record writer clears its record, fills the common fields and then
 * hands over to a type-specific value writer, whose result it returns. Cell access goes through
 * one bounds check that can add rows to an array, so asking for a position may change the
 * parameter. The folded name and its hash are kept as a cache, which must be dropped whenever the
 * name changes.
 */
#include "libraryparts/Parameter.h"

#include <cstring>

#include "Src/Environment/ContainerErrors.h"
#include "Src/Environment/Memory.h"
#include "libraryparts/ParameterText.h"
#include "libraryparts/TypedParameters.h"
#include "presets/settings/Setting.h"

namespace kestrova {

namespace {
// Zero means a single value. Columns above 1 count as an array even when isArray is false: (3,
// false) gives 3, (1, false) gives 0 and (0, true) gives 1.
std::uint64_t arrayColumnsOf(std::uint64_t columns, bool isArray) {
    return columns > 1 ? columns : isArray ? 1 : 0;
}

// The text of a change record that carries none.
const unsigned short emptyChangeText[1] = {0};
} // namespace

// Dividing the limit avoids a product that could wrap round. With a limit of 10 and 3 columns, 10
// / 3 is 3, so 3 rows pass and 4 are refused. Zero columns skip the division and give 0 cells.
std::uint64_t checkedCellCount(std::uint64_t rows, std::uint64_t columns) {
    if (columns != 0 && rows > Parameter::MaxCells / columns)
        throwVectorTooLong();
    return rows * columns;
}

Parameter::Parameter(const String& name, const String& description, std::int16_t flags, std::uint64_t columns,
                     std::int16_t index, bool isArray)
    : arrayColumns(arrayColumnsOf(columns, isArray)), flags(flags), index(index), name(name), description(description) {
}

// An array record's second dimension below 1 counts as 1 column, as its values are counted.
Parameter::Parameter(const hostapi::ParameterRecord& record)
    : arrayColumns(record.kind == hostapi::paramkind::Array ? (record.dim2 > 1 ? std::uint64_t(record.dim2) : 1) : 0),
      flags(record.flags), index(record.index), name(parametertext::readName(record.name)),
      description(parametertext::readUnits(record.description)) {}

Parameter::Parameter(const hostapi::CommandParam& record)
    : flags(std::int16_t(record.modified)), index(std::int16_t(record.index)),
      name(record.name.c_str(), int(record.name.size())) {}

Parameter::Parameter(std::uint64_t columns, bool isArray) : arrayColumns(arrayColumnsOf(columns, isArray)) {}

// Copies only the fields held here. The folded name is not copied but marked stale, and the name
// serial starts afresh.
Parameter& Parameter::operator=(const Parameter& other) {
    if (this != &other) {
        name = other.name;
        description = other.description;
        arrayColumns = other.arrayColumns;
        flags = other.flags;
        index = other.index;
        folded = false;
        nameSerial = NameSerial();
        noteChange();
    }
    return *this;
}

void Parameter::setName(const String& text) {
    name = text;
    folded = false;
    nameSerial = NameSerial();
    noteChange();
}

// The hash is taken from the folded text, not the raw name, so names that fold alike hash alike.
void Parameter::foldName() const {
    foldedName = parametertext::foldName(name, foldedWellFormed);
    foldedHash = parametertext::hashOf(foldedName);
    folded = true;
}

Setting* Parameter::makeSetting(std::uint64_t, std::uint64_t) {
    return nullptr;
}

std::uint64_t Parameter::getDim1() const {
    return 1;
}

std::uint64_t Parameter::getDim2() const {
    return arrayColumns != 0 ? arrayColumns : 1;
}

// Changes only the column count; no values are rearranged here. After 0, getDim2 answers 1.
bool Parameter::setDim2(std::uint64_t columns) {
    arrayColumns = columns;
    noteChange();
    return true;
}

void Parameter::setValue(const Setting&, std::uint64_t, std::uint64_t) {}

bool Parameter::checkIndex(std::uint64_t row, std::uint64_t column) {
    if (column >= getDim2())
        return false;
    const std::uint64_t rows = getDim1();
    if (row < rows)
        return true;
    if (!isArray())
        return false;
    // Adds just enough rows to reach the one asked for: with 3 rows, row 5 adds 5 - 3 + 1 = 3.
    // Columns never grow.
    return addRows(row - rows + 1);
}

std::uint64_t Parameter::positionOf(std::uint64_t row, std::uint64_t column) {
    if (!checkIndex(row, column))
        throwOutOfRange();
    // Cells lie row by row: with 3 columns, row 2, column 1 is at 1 + 2 * 3 = 7. The check comes
    // first because it may add the row.
    return column + row * getDim2();
}

bool Parameter::writeChangeRecord(hostapi::ParameterChange& record, std::uint64_t row, std::uint64_t column) {
    record = hostapi::ParameterChange{};
    record.text = emptyChangeText;
    parametertext::writeName(name, record.name);
    record.index = index;
    record.ind1 = std::int32_t(row);
    record.ind2 = std::int32_t(column);
    const bool written = writeChangeValue(record);
    // The value writer above sees indices counted from 0; only afterwards are an array's raised to
    // count from 1, so cell (0, 2) leaves as (1, 3).
    if (isArray()) {
        ++record.ind1;
        ++record.ind2;
    }
    return written;
}

bool Parameter::writeCommandRecord(hostapi::CommandParam& record) const {
    record = hostapi::CommandParam{};
    record.type = getCommandType();
    record.index = index;
    record.name.assign(name.getText(), std::size_t(name.getByteLength()));
    // Any non-zero flags shrink to 1, so flags of 4 come back as 1 when a parameter is built from
    // this record.
    record.modified = flags != 0 ? 1 : 0;
    return writeCommandValue(record);
}

bool Parameter::writeHostRecord(hostapi::ParameterRecord& record) const {
    std::memset(static_cast<void*>(&record), 0, sizeof record); // every byte, the whole value union too
    record.typeID = getType();
    record.kind = isArray() ? hostapi::paramkind::Array : hostapi::paramkind::Single;
    record.index = index;
    parametertext::writeName(name, record.name);
    parametertext::writeUnits(description, record.description);
    record.dim1 = std::int32_t(getDim1());
    record.dim2 = std::int32_t(getDim2());
    record.flags = flags;
    return writeHostValues(record);
}

namespace {
Parameter* ofHostType(const hostapi::ParameterRecord& record) {
    namespace id = hostapi::paramtypeid;
    switch (record.typeID) {
    case id::Integer:
        return new IntegerParameter(record);
    case id::Length:
        return new LengthParameter(record);
    case id::Angle:
        return new AngleParameter(record);
    case id::Real:
        return new RealParameter(record);
    case id::LightSwitch:
        return new SwitchParameter(record);
    case id::Colour:
        return new ColourParameter(record);
    case id::Intensity:
        return new IntensityParameter(record);
    case id::LineType:
        return new LineStyleParameter(record);
    case id::Material:
        return new MaterialParameter(record);
    case id::FillPattern:
        return new FillParameter(record);
    case id::Pen:
        return new PenParameter(record);
    case id::Text:
        return new StringParameter(record);
    case id::Boolean:
        return new BooleanParameter(record);
    case id::Separator:
        return new SeparatorParameter(record);
    case id::Title:
        return new TitleParameter(record);
    default:
        return nullptr;
    }
}
} // namespace

// Must stay in step with the switch in ofHostType, as the range test relies on the codes having no
// gaps.
[[gnu::hot]] bool Parameter::isHostType(std::int32_t typeID) {
    // The codes ofHostType makes, 1 to 15.
    return typeID >= hostapi::paramtypeid::Integer && typeID <= hostapi::paramtypeid::Title;
}

// The caller owns the result; null means an unknown type or a refused array.
Parameter* Parameter::fromHostRecord(const hostapi::ParameterRecord& record) {
    Parameter* p = ofHostType(record);
    // An array read from a value handle has at least one row unless its handle could not bear its
    // dimensions: such a record is refused.
    if (p && record.kind == hostapi::paramkind::Array && record.value.array && p->getDim1() == 0) {
        delete p;
        return nullptr;
    }
    return p;
}

Parameter* Parameter::fromCommandRecord(const hostapi::CommandParam& record) {
    switch (record.type) {
    case hostapi::paramtype::Text:
        return new StringParameter(record);
    case hostapi::paramtype::Integer:
        // Command integers become LongParameter, whereas host integers become IntegerParameter.
        return new LongParameter(record);
    case hostapi::paramtype::Real:
        return new RealParameter(record);
    default:
        return nullptr;
    }
}

} // namespace kestrova
