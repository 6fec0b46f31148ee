/*
 * Holds a parameter's cells in one row-major vector and carries them between settings, other
 * parameters and the host's records. The row count is not stored: getDim1 divides the vector's
 * size by the columns, so resizing the vector is what adds or drops rows, while new columns need
 * relayout to move the cells. ValueRules supplies the conversions and comparisons of a value type,
 * and the record methods branch on the type where texts or doubles need their own layout. Methods
 * that change cells call noteChange, on which lists rely to notice it.
 */
#include "libraryparts/ParameterForm.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

#include "Src/Environment/ContainerErrors.h"
#include "Src/Environment/Memory.h"
#include "libraryparts/ParameterText.h"
#include "presets/settings/Setting.h"

namespace kestrova {

namespace {

// How each value type meets doubles, settings and command records.
template <class T> struct ValueRules;

template <class I> struct IntegerRules {
    static double toDouble(I v) { return double(v); }
    static I fromDouble(double d) { return I(std::uint32_t(truncateToInt32(d))); }
    static I fromSetting(const Setting& s) { return I(std::uint32_t(s.int32Value())); }
    static bool same(I a, I b) { return a == b; }
    static bool accepts(I) { return true; }
};
template <> struct ValueRules<int> : IntegerRules<int> {};
template <> struct ValueRules<short int> : IntegerRules<short int> {};

// Equality is the plain ==, so 0.0 and -0.0 are the same value, while a NaN differs even from
// itself.
template <> struct ValueRules<double> {
    static double toDouble(double v) { return v; }
    static double fromDouble(double d) { return d; }
    static double fromSetting(const Setting& s) { return s.realValue(); }
    static bool same(double a, double b) { return a == b; }
    static bool accepts(double v) { return std::isfinite(v); }
};

// A fraction counts as set: 0.25 reads as true and goes back out as 1.0.
template <> struct ValueRules<bool> {
    static double toDouble(bool v) { return v ? 1.0 : 0.0; }
    static bool fromDouble(double d) { return d != 0.0; } // a NaN is true
    static bool fromSetting(const Setting& s) { return s.boolValue(); }
    static bool same(bool a, bool b) { return a == b; }
    static bool accepts(bool) { return true; }
};

// There are no conversions to or from double here: texts take their own branch wherever a record
// is read or written, and if constexpr discards the numeric one.
template <> struct ValueRules<String> {
    static String fromSetting(const Setting& s) { return s.textValue(); }
    static bool same(const String& a, const String& b) { return a.compare(b) == 0; }
    static bool accepts(const String&) { return true; }
};

// A new host handle of that many bytes.
char** newHandle(std::size_t bytes) {
    // allocateHandle takes an int, so a larger size has to be refused before the cast would change
    // it.
    if (bytes > std::size_t(INT_MAX))
        throwMemoryError();
    return allocateHandle(int(bytes));
}

// Whether a value handle that holds `held` cells bears a grid of `count` cells. A handle short of its
// dimensions is padded with default cells, but only by as many cells again as it holds (at least
// PaddedCells): dimensions far beyond the data are inconsistent and would only size an allocation.
constexpr std::uint64_t PaddedCells = 4096;
// With 10 cells held, a grid of 4106 is accepted (4096 missing) and one of 4107 is refused; with
// 10000 held the limit is 20000. The early return for count <= held also keeps the subtraction
// below from wrapping.
bool bearsCells(std::uint64_t count, std::uint64_t held) {
    if (count <= held)
        return true;
    return count <= Parameter::MaxCells && count - held <= (held > PaddedCells ? held : PaddedCells);
}

// The result of f, with an allocation failure of the standard library reported as the framework's.
template <class F> bool withMemoryError(F f) {
    try {
        return f();
    } catch (const MemoryError&) {
        // This clause stands first so that a MemoryError passes on unchanged, even if it is itself
        // a kind of bad_alloc. Other exceptions are not touched.
        throw;
    } catch (const std::bad_alloc&) {
        throwMemoryError();
    }
}

// The text of the last text change record, shared by every parameter.
unsigned short changeText[256];

} // namespace

template <class T>
ParameterForm<T>::ParameterForm(const String& name, const String& description, const T& initial, std::int16_t flags,
                                std::uint64_t rows, std::uint64_t columns, bool isArray)
    : Parameter(name, description, flags, columns, 0, isArray || columns > 1 || rows > 1) {
    // The base constructor has already set the array columns, so getDim2 can size the grid here.
    // With 3 rows and 0 columns the parameter is an array of one column and gets 3 cells.
    values.assign(std::size_t(checkedCellCount(rows > 0 ? rows : 1, getDim2())), initial);
}

// The result of readHostValues is dropped here; a record it refuses shows as a parameter without
// cells, whose getDim1 is 0.
template <class T> ParameterForm<T>::ParameterForm(const hostapi::ParameterRecord& record) : Parameter(record) {
    readHostValues(record);
}

template <class T> ParameterForm<T>::ParameterForm(const hostapi::CommandParam& record) : Parameter(record) {
    readCommandValue(record);
}

// Columns stay as they are, so existing cells keep their positions and the new default ones
// follow: 2 x 3 plus 2 rows goes from 6 to 12 cells. A single-valued parameter refuses.
template <class T> bool ParameterForm<T>::addRows(std::uint64_t count) {
    if (!isArray())
        return false;
    // Bounding count first keeps the sum of rows below from wrapping past checkedCellCount.
    if (count > MaxCells)
        throwVectorTooLong();
    values.resize(std::size_t(checkedCellCount(getDim1() + count, getDim2())), T());
    noteChange();
    return true;
}

// A request for 0 rows is taken as 1. Shrinking cuts the last rows off the end of the sequence;
// growth is left to addRows, whose refusal for a single-valued parameter is passed on.
template <class T> bool ParameterForm<T>::setDim1(std::uint64_t rows) {
    if (rows == 0)
        rows = 1;
    const std::uint64_t current = getDim1();
    if (rows == current)
        return true;
    if (rows > current)
        return addRows(rows - current);
    if (!isArray())
        return false;
    values.resize(std::size_t(rows * getDim2()));
    noteChange();
    return true;
}

// Going from 3 columns to 2, the rows a b c and d e f become a b and d e, so d moves from position
// 3 to 2. The new grid is complete before a member changes, so a failed allocation leaves the old
// one whole.
template <class T> void ParameterForm<T>::relayout(std::uint64_t columns) {
    const std::uint64_t rows = getDim1(), old = getDim2();
    std::vector<T> laid(std::size_t(checkedCellCount(rows, columns)), T());
    const std::uint64_t kept = old < columns ? old : columns;
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < kept; ++c)
            laid[std::size_t(r * columns + c)] = values[std::size_t(r * old + c)];
    values.swap(laid);
    // Values and arrayColumns have to change together, since getDim1 is computed from both. A
    // non-zero count also turns a single-valued parameter into an array.
    arrayColumns = columns;
    noteChange();
}

template <class T> bool ParameterForm<T>::addColumns(std::uint64_t count) {
    if (count > MaxCells)
        throwVectorTooLong();
    relayout(getDim2() + count);
    return true;
}

// A single-valued parameter can be widened, which makes it an array, and asking it for 1 column
// succeeds without making it one.
template <class T> bool ParameterForm<T>::setDim2(std::uint64_t columns) {
    const std::uint64_t current = getDim2();
    if (columns == current)
        return true;
    if (columns > current)
        return addColumns(columns - current);
    if (!isArray())
        return false;
    relayout(columns);
    return true;
}

// positionOf runs before the value is judged, so even a value that is not stored can grow an array
// by rows, and the change is noted either way.
template <class T> void ParameterForm<T>::assignValue(const T& value, std::uint64_t row, std::uint64_t column) {
    const std::uint64_t at = positionOf(row, column);
    if (ValueRules<T>::accepts(value))
        values[std::size_t(at)] = value;
    noteChange();
}

template <class T> void ParameterForm<T>::setValue(const Setting& value, std::uint64_t row, std::uint64_t column) {
    // Columns come first because widening makes an array, and only an array can take more rows:
    // cell (2, 1) of a single value gives 1 x 2, then 3 x 2. For cell (2, 0) nothing widens,
    // setDim1 refuses and positionOf throws.
    if (column >= getDim2())
        setDim2(column + 1);
    if (row >= getDim1())
        setDim1(row + 1);
    assignValue(ValueRules<T>::fromSetting(value), row, column);
}

template <class T>
bool ParameterForm<T>::copyFrom(const Parameter& other, bool allowRowChange, bool allowColumnChange) {
    auto* form = dynamic_cast<const ParameterForm<T>*>(&other);
    // Two classes can share a value type, so the type code has to agree as well as the form.
    if (!form || other.getType() != getType())
        return false;
    // Both refusals come before the first change, so a false result leaves this parameter as it
    // was.
    if ((other.getDim1() != getDim1() && !allowRowChange) || (other.getDim2() != getDim2() && !allowColumnChange))
        return false;
    setDim2(other.getDim2());
    setDim1(other.getDim1());
    // The whole sequence is replaced, so it does not matter if setDim1 refused: a 3 x 1 array
    // copied into a single value brings its 3 cells here, and the array columns set below make
    // them 3 rows.
    values = form->values;
    noteChange();
    // A single-valued parameter that takes an array's values becomes that array.
    if (!isArray() && other.isArray())
        arrayColumns = other.getArrayColumns();
    return true;
}

// The dimensions stay; cells become 0, false or the empty text.
template <class T> void ParameterForm<T>::resetValues() {
    values.assign(std::size_t(getDim1() * getDim2()), T());
    noteChange();
}

template <class T> void ParameterForm<T>::mergeChanges(const Parameter& editedIn, const Parameter& uneditedIn) {
    if (editedIn.getType() != getType())
        return;
    // Values of different types cannot be compared cell by cell, so the edited parameter is taken
    // whole.
    if (editedIn.getType() != uneditedIn.getType()) {
        copyFrom(editedIn, true, true);
        return;
    }
    // makeSetting grows an array read past its last row; the cells read here all lie inside both grids.
    Parameter& edited = const_cast<Parameter&>(editedIn);
    Parameter& unedited = const_cast<Parameter&>(uneditedIn);
    const std::uint64_t rows = edited.getDim1(), columns = edited.getDim2();
    // The loops cover the edited grid, so rows or columns the user removed remain in this
    // parameter.
    for (std::uint64_t c = 0; c < columns; ++c) {
        for (std::uint64_t r = 0; r < rows; ++r) {
            if (c >= unedited.getDim2() && c >= getDim2())
                addColumns(1);
            if (r >= unedited.getDim1() && r >= getDim1())
                addRows(1);
            std::unique_ptr<Setting> e(edited.makeSetting(r, c));
            if (!e)
                continue;
            // A cell outside the unedited grid was added by the user and is taken without a
            // comparison.
            if (r >= unedited.getDim1() || c >= unedited.getDim2()) {
                setValue(*e, r, c);
                continue;
            }
            std::unique_ptr<Setting> o(unedited.makeSetting(r, c));
            // With 5 unedited and 7 here, an edited 5 leaves the 7 alone, while an edited 6
            // replaces it.
            if (!o || !o->isEqual(*e))
                setValue(*e, r, c);
        }
    }
}

template <class T> bool ParameterForm<T>::isEqual(const Parameter& other) const {
    auto* form = dynamic_cast<const ParameterForm<T>*>(&other);
    if (!form || other.getType() != getType() || other.getDim2() != getDim2() || other.getDim1() != getDim1())
        return false;
    // getDim1 is a rounded-down quotient, so equal dimensions alone do not prove equal sizes; the
    // loop below indexes both sequences by one size.
    if (form->values.size() != values.size())
        return false;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!ValueRules<T>::same(values[i], form->values[i]))
            return false;
    return true;
}

// Sends the first cell, or the default value if there is none. For numbers the caller must have
// set record.type, which picks the field: a real 2.9 goes out as 2 in an integer record. The text
// form does not look at the type.
template <class T> bool ParameterForm<T>::writeCommandValue(hostapi::CommandParam& record) const {
    const T first = values.empty() ? T() : T(values.front());
    if constexpr (std::is_same_v<T, String>) {
        record.text.assign(first.getText(), std::size_t(first.getByteLength()));
        return true;
    } else if constexpr (std::is_same_v<T, double>) {
        if (record.type == hostapi::paramtype::Integer)
            record.integer = truncateToInt32(first);
        else if (record.type == hostapi::paramtype::Real)
            record.real = first;
        else
            return false;
        return true;
    } else {
        if (record.type == hostapi::paramtype::Integer)
            record.integer = std::int32_t(first);
        else if (record.type == hostapi::paramtype::Real)
            record.real = ValueRules<T>::toDouble(first);
        else
            return false;
        return true;
    }
}

// Appends a value instead of replacing one, so it expects a form without cells, as the constructor
// provides.
template <class T> bool ParameterForm<T>::readCommandValue(const hostapi::CommandParam& record) {
    noteChange();
    if (record.type < hostapi::paramtype::Text || record.type > hostapi::paramtype::Real)
        return false;
    if constexpr (std::is_same_v<T, String>) {
        values.push_back(String(record.text.c_str(), int(record.text.size())));
        return true;
    } else {
        // Text is not parsed into a number; the form is left without a new cell.
        if (record.type == hostapi::paramtype::Text)
            return false;
        if (record.type == hostapi::paramtype::Integer)
            values.push_back(std::is_same_v<T, bool> ? T(record.integer != 0) : T(record.integer));
        else
            values.push_back(ValueRules<T>::fromDouble(record.real));
        return true;
    }
}

// The caller sets ind1 (row) and ind2 (column) beforehand. Fetching the cell may grow an array,
// which is why this method is not const.
template <class T> bool ParameterForm<T>::writeChangeValue(hostapi::ParameterChange& record) {
    const T value = getValue(std::uint64_t(record.ind1), std::uint64_t(record.ind2));
    if constexpr (std::is_same_v<T, String>) {
        // At most 127 characters, whole: 254 units and the 0 fit the buffer.
        const String cut(value, 0, value.getByteLength(127));
        // The call without a buffer only counts the units, so the length is known before
        // changeText is written.
        const std::size_t n = parametertext::toUnits(cut, nullptr);
        if (n < sizeof changeText / sizeof changeText[0]) {
            parametertext::toUnits(cut, changeText);
            changeText[n] = 0;
        } else {
            changeText[0] = 0;
        }
        record.text = changeText;
    } else {
        record.real = ValueRules<T>::toDouble(value);
    }
    return true;
}

// record.kind must be set beforehand: Single writes the first cell into the record itself, other
// kinds get a handle with the whole grid.
template <class T> bool ParameterForm<T>::writeHostValues(hostapi::ParameterRecord& record) const {
    if (record.kind == hostapi::paramkind::Single) {
        const T first = values.empty() ? T() : T(values.front());
        if constexpr (std::is_same_v<T, String>)
            parametertext::writeUnits(first, record.value.text);
        else
            record.value.real = ValueRules<T>::toDouble(first);
        return true;
    }
    char** handle = nullptr;
    if constexpr (std::is_same_v<T, String>) {
        // Every text's units and a 0 unit, gathered first so that the handle is made at its size.
        std::vector<unsigned short> units;
        for (const String& text : values) {
            parametertext::appendUnits(text, units);
            units.push_back(0);
        }
        // The texts "ab" and "" take 4 units (a, b, 0, 0), hence 8 bytes.
        handle = newHandle(units.size() * 2);
        if (!units.empty())
            std::memcpy(*handle, units.data(), units.size() * 2);
    } else {
        // Numbers travel as doubles whatever T is: three short int cells take 24 bytes.
        handle = newHandle(values.size() * sizeof(double));
        if constexpr (std::is_same_v<T, double>) {
            if (!values.empty())
                std::memcpy(*handle, values.data(), values.size() * sizeof(double));
        } else {
            for (std::size_t i = 0; i < values.size(); ++i) {
                const double d = ValueRules<T>::toDouble(values[i]);
                std::memcpy(*handle + i * sizeof d, &d, sizeof d);
            }
        }
    }
    // Set last, so an allocation that throws leaves the record's array field as it was.
    record.value.array = handle;
    return true;
}

template <class T> T ParameterForm<T>::firstValueOf(const hostapi::ParameterRecord& record) {
    if constexpr (std::is_same_v<T, String>)
        return parametertext::readUnits(record.value.text);
    else
        return ValueRules<T>::fromDouble(record.value.real);
}

template <class T> T ParameterForm<T>::firstValueOf(const unsigned char* bytes, std::size_t size) {
    if constexpr (std::is_same_v<T, String>) {
        return parametertext::readUnits(bytes, size);
    } else {
        double real = 0.0;
        std::memcpy(&real, bytes, size < sizeof real ? size : sizeof real);
        return ValueRules<T>::fromDouble(real);
    }
}

template <class T> bool ParameterForm<T>::readHostValues(const hostapi::ParameterRecord& record) {
    noteChange();
    // Cleared first, so that a refused record leaves no old cells behind.
    values.clear();
    if (record.kind == hostapi::paramkind::Single) {
        values.push_back(firstValueOf(record));
        return true;
    }
    // Another kind, or an array without a handle, counts as read and leaves no cells.
    if (record.kind != hostapi::paramkind::Array || !record.value.array)
        return true;
    // Both dimensions are below 2^31: the product cannot wrap.
    const std::uint64_t count =
        std::uint64_t(record.dim1 > 1 ? record.dim1 : 1) * std::uint64_t(record.dim2 > 1 ? record.dim2 : 1);
    const std::size_t size = std::size_t(getHandleSize(record.value.array));
    const auto* data = reinterpret_cast<const unsigned char*>(*record.value.array);
    return withMemoryError([&] {
        if constexpr (std::is_same_v<T, String>) {
            // 0-terminated strings one after the other; a last one cut off by the end of the data ends there.
            // No more strings than units can be found, so the strings found bound the room taken.
            const std::size_t units = size / 2;
            values.reserve(std::size_t(count < units ? count : units));
            std::size_t start = 0;
            while (values.size() < count && start < units) {
                std::size_t end = start;
                // Both bytes of a unit must be 0 to end a string; one zero byte is part of an
                // ordinary character such as a Latin letter.
                while (end < units && (data[2 * end] | data[2 * end + 1]) != 0)
                    ++end;
                values.push_back(parametertext::fromUnits(data + 2 * start, end - start));
                start = end + 1;
            }
            if (values.size() < count) {
                if (!bearsCells(count, values.size())) {
                    values.clear();
                    return false;
                }
                values.assign(std::size_t(count), String());
            }
        } else {
            // Bytes short of a full double at the end are ignored: 20 bytes hold 2 values.
            const std::size_t held = size / sizeof(double);
            if (!bearsCells(count, held))
                return false;
            // Cells past the handle's data keep the default value.
            const std::size_t present = held < count ? held : std::size_t(count);
            if constexpr (std::is_same_v<T, double>) {
                // Reading through a double pointer needs an aligned address; otherwise the bytes
                // are copied.
                if (reinterpret_cast<std::uintptr_t>(data) % alignof(double) == 0) {
                    const auto* first = reinterpret_cast<const double*>(data);
                    values.assign(first, first + present);
                    values.resize(std::size_t(count), 0.0);
                } else {
                    values.assign(std::size_t(count), 0.0);
                    if (present > 0)
                        std::memcpy(values.data(), data, present * sizeof(double));
                }
            } else {
                values.assign(std::size_t(count), T());
                for (std::size_t i = 0; i < present; ++i) {
                    double d;
                    std::memcpy(&d, data + i * sizeof d, sizeof d);
                    values[i] = ValueRules<T>::fromDouble(d);
                }
            }
        }
        return true;
    });
}

// The template bodies live in this file, so a further value type needs its line here, its extern
// declaration in the header and a ValueRules specialization.
template class ParameterForm<int>;
template class ParameterForm<short int>;
template class ParameterForm<double>;
template class ParameterForm<String>;
template class ParameterForm<bool>;

} // namespace kestrova
