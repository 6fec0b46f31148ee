#pragma once
// Parameter: one library-part parameter: its name, description, the host's index and flag bits, and a
// grid of values (rows and columns, addressed from 0, row-major) held by a ParameterForm. A parameter
// is single-valued (one row, one column) or an array; arrays grow by rows when a cell past their last
// row is read. It travels to and from the host in three records: the parameter record of a library
// part's parameter handle, the command-parameter record of an inter-add-on command and the
// parameter-change record of one cell.
#include <cstdint>

#include "Src/Environment/String.h"
#include "elements/ParameterHandle.h"
#include "hostapi/Parameters.h"
#include "hostapi/Requests.h"

namespace kestrova {

class Setting;

class Parameter {
public:
    // The most cells a grid holds (the host's dimensions are 32-bit).
    static constexpr std::uint64_t MaxCells = 0x7FFFFFFF;

    // Array columns: columns when above 1, else 1 when isArray, else 0 (single-valued).
    Parameter(const String& name, const String& description, std::int16_t flags, std::uint64_t columns,
              std::int16_t index, bool isArray);
    explicit Parameter(const hostapi::ParameterRecord& record);
    explicit Parameter(const hostapi::CommandParam& record);
    Parameter(std::uint64_t columns, bool isArray);
    Parameter(const Parameter& other) = default;
    Parameter& operator=(const Parameter& other);
    virtual ~Parameter() { noteChange(); }

    virtual Parameter* clone() const = 0;
    // The text of the value at (row, column); reading past the last row of an array grows it.
    virtual String getText(std::uint64_t row, std::uint64_t column) = 0;
    // A new setting (the caller owns it) holding the value, or the default value for a cell outside the
    // grid; null for parameters without values.
    virtual Setting* makeSetting(std::uint64_t row, std::uint64_t column);
    virtual std::uint64_t getDim1() const; // rows
    virtual std::uint64_t getDim2() const; // columns: the array columns, or 1
    virtual std::int32_t getType() const = 0;
    virtual std::int32_t getCommandType() const = 0; // 1 text, 2 integer, 3 real
    virtual bool setDim1(std::uint64_t rows) = 0;
    virtual bool setDim2(std::uint64_t columns);
    virtual void setText(const String& text, std::uint64_t row, std::uint64_t column) = 0;
    // Widens to the column and grows to the row first; a row other than 0 of a parameter that stays
    // single-valued throws std::out_of_range.
    virtual void setValue(const Setting& value, std::uint64_t row, std::uint64_t column);
    virtual bool copyFrom(const Parameter& other, bool allowRowChange, bool allowColumnChange) = 0;
    virtual void resetValues() = 0;
    // The three-way merge: takes every cell the user changed from edited to unedited into this one.
    virtual void mergeChanges(const Parameter& edited, const Parameter& unedited) = 0;
    virtual bool isEqual(const Parameter& other) const = 0;
    virtual bool isDifferent(const Parameter& other) const { return !isEqual(other); }
    // The change record's text stays valid until the next text parameter writes its change record.
    virtual bool writeChangeRecord(hostapi::ParameterChange& record, std::uint64_t row, std::uint64_t column);
    virtual bool writeCommandRecord(hostapi::CommandParam& record) const;
    // An array's values go into a new host handle that the record then holds.
    virtual bool writeHostRecord(hostapi::ParameterRecord& record) const;
    virtual bool writeCommandValue(hostapi::CommandParam& record) const = 0;
    virtual bool writeChangeValue(hostapi::ParameterChange& record) = 0;
    virtual bool writeHostValues(hostapi::ParameterRecord& record) const = 0;
    virtual bool readCommandValue(const hostapi::CommandParam& record) = 0;
    virtual bool readHostValues(const hostapi::ParameterRecord& record) = 0;
    virtual bool addRows(std::uint64_t count) = 0;
    virtual void setArrayColumns(std::uint64_t value) {
        arrayColumns = value;
        noteChange();
    }

    // A new parameter of the class of the record's type code (1 to 15); null for any other code and for an
    // array whose value handle holds too few values for its dimensions to be padded (see readHostValues).
    static Parameter* fromHostRecord(const hostapi::ParameterRecord& record);
    // Whether fromHostRecord makes a parameter of that type code.
    static bool isHostType(std::int32_t typeID);
    // Type 1 a StringParameter, 2 a LongParameter, 3 a RealParameter; null for any other type.
    static Parameter* fromCommandRecord(const hostapi::CommandParam& record);

    // A column inside the grid and a row inside it, or past the last row of an array (which grows).
    bool checkIndex(std::uint64_t row, std::uint64_t column);
    // The position of (row, column) in the values; std::out_of_range when checkIndex fails.
    std::uint64_t positionOf(std::uint64_t row, std::uint64_t column);

    const String& getName() const { return name; }
    void setName(const String& text);
    // The name in lower case, kept beside it for the list's lookups.
    const String& getFoldedName() const {
        if (!folded)
            foldName();
        return foldedName;
    }
    // The FNV-1a hash of the folded name's bytes, kept with it.
    std::uint64_t getFoldedNameHash() const {
        if (!folded)
            foldName();
        return foldedHash;
    }
    // Whether the folded name is well-formed UTF-8 (its String equality is then byte equality).
    bool isFoldedNameWellFormed() const {
        if (!folded)
            foldName();
        return foldedWellFormed;
    }
    const String& getDescription() const { return description; }
    void setDescription(const String& text) {
        description = text;
        noteChange();
    }
    std::int16_t getFlags() const { return flags; }
    void setFlags(std::int16_t value) {
        flags = value;
        noteChange();
    }
    std::int16_t getIndex() const { return index; }
    void setIndex(std::int16_t value) {
        index = value;
        noteChange();
    }
    std::uint64_t getArrayColumns() const { return arrayColumns; }
    // Tells this parameter's name as it now is from every other parameter's and from its own before a
    // rename or assignment (a copy takes a new one): what a list keeps of a name holds while the
    // parameter at its position bears the serial it was taken with, even where another parameter took
    // the address of a destroyed one.
    std::uint64_t getNameSerial() const { return nameSerial.value; }
    // Moves on whenever anything of a parameter anywhere changes (name, fields, values, dimensions),
    // one is destroyed or a list gains, loses or replaces one: a list whose count is as it was and the
    // epoch with it holds what it held.
    static std::uint64_t changeEpoch() { return changeEpoch_; }
    static void noteChange() { ++changeEpoch_; }
    bool isArray() const { return arrayColumns != 0; }

protected:
    // The columns and the name lead: a reader that tells a parameter by its class, name and shape reads
    // the object's first bytes only.
    std::uint64_t arrayColumns = 0;
    std::int16_t flags = 0;
    std::int16_t index = 0;
    String name;
    String description;

private:
    friend class ParameterList; // making a kept record's parameter leaves changeEpoch as it was
    void foldName() const;

    struct NameSerial {
        NameSerial() : value(++last) {}
        NameSerial(const NameSerial&) : value(++last) {}
        NameSerial& operator=(const NameSerial&) {
            value = ++last;
            return *this;
        }
        std::uint64_t value;
        static inline std::uint64_t last = 0;
    };

    static inline std::uint64_t changeEpoch_ = 0;
    mutable String foldedName;
    mutable std::uint64_t foldedHash = 0;
    mutable bool folded = false;
    mutable bool foldedWellFormed = false;
    NameSerial nameSerial;
};

// Throws "vector<T> too long" when a grid of rows x columns would hold more than MaxCells cells.
std::uint64_t checkedCellCount(std::uint64_t rows, std::uint64_t columns);

} // namespace kestrova
