/*
 * Converts parameter cells to and from text, hands them out as settings, and stores attribute
 * indices in a parameter list. Among the value classes, makeSetting falls back to zero, false or
 * an empty text where the cell does not exist. The four bindAttribute methods differ only in their
 * class and end in bindIndex, which finds or makes the carrying parameter, picks a row and stores
 * the index last. The getters near the end go the other way, from the first stored index to an
 * attribute object.
 */
#include "libraryparts/TypedParameters.h"

#include <stdexcept>

#include "Src/Environment/NumberText.h"
#include "libraryparts/ParameterList.h"
#include "presets/settings/Settings.h"

namespace kestrova {

namespace {

// The value of cell (0, 0), or 0 when the parameter has none.
template <class P> std::int32_t firstValue(P& p) {
    return p.checkIndex(0, 0) ? std::int32_t(p.getValue(0, 0)) : 0;
}

// Gives the first match in list order. The cast passes over parameters of another class even when
// the name fits, so a caller may add a second parameter of that name.
template <class P> P* findOfClass(ParameterList& list, const String& name, bool foldCase) {
    const String folded = foldCase ? name.toLower() : String();
    for (std::uint64_t i = 0, n = list.getCount(); i < n; ++i) {
        auto* p = dynamic_cast<P*>(list.getParameter(i));
        if (p && (foldCase ? p->getFoldedName() == folded : p->getName() == name))
            return p;
    }
    return nullptr;
}

// Mode 0's row: 0 while the first value is 0, else the row holding the index, else a new row; for a
// single-valued parameter holding something else there is none.
template <class P> bool chooseRow(P& p, std::int16_t index, std::uint64_t& row) {
    row = 0;
    if (firstValue(p) == 0)
        return true;
    // With rows holding 3 and 7, index 7 gives row 1 and index 9 gives row 2, one past the end,
    // for the caller's assignValue to fill. A single value of 5 accepts only index 5.
    const std::uint64_t rows = p.getDim1();
    for (std::uint64_t r = 0; r < rows; ++r)
        if (p.getValue(r, 0) == index) {
            row = r;
            return true;
        }
    if (!p.isArray())
        return false;
    row = rows;
    return true;
}

template <class P>
P* bindIndex(std::int16_t index, ParameterList* list, const String& name, const String& description, int mode,
             std::uint64_t& row) {
    row = 0;
    if (!list || name.isEmpty() || mode == -3 || mode == -4)
        return nullptr;
    P* p = nullptr;
    // Names must match exactly in these two modes. In mode -1 row stays 0 even for an array, so
    // its first value is overwritten whatever it held; a single value found in mode -2 is treated
    // alike.
    if (mode == -1 || mode == -2) {
        p = findOfClass<P>(*list, name, false);
        if (!p && mode == -2)
            return nullptr;
        if (!p) {
            p = new P(name, description, 0, 0, 1, 1, false);
            // The list owns p from here on, yet p is still used below to store the index.
            list->addParameter(p);
        } else if (mode == -2 && p->isArray() && !chooseRow(*p, index, row)) {
            return nullptr;
        }
    } else if (mode == 0) {
        // A single value already holding another non-zero index gives null and stays unchanged. A
        // new parameter is an array starting with 0, so row 0 takes this index and other indices
        // can get rows of their own later.
        p = findOfClass<P>(*list, name, true);
        if (!p) {
            p = new P(name, description, 0, 0, 1, 1, true);
            list->addParameter(p);
        } else if (!chooseRow(*p, index, row)) {
            return nullptr;
        }
    } else {
        const unsigned prefixChars = unsigned(name.getLength());
        unsigned largest = 0;
        // Takes the first family member, in list order, that is free or already holds the index;
        // until then the highest suffix is kept for naming a new one. With prefix pen and mode 1,
        // pen1 holding 5 and pen2 holding 8, index 8 reuses pen2 and index 9 makes pen3.
        for (std::uint64_t i = 0, n = list->getCount(); i < n && !p; ++i) {
            auto* q = dynamic_cast<P*>(list->getParameter(i));
            if (!q || q->getName().find(name, 0) != 0)
                continue;
            const std::int32_t value = firstValue(*q);
            if (value == 0 || value == index) {
                p = q;
                break;
            }
            // Mode 2 reads at most two characters after the prefix, so a suffix of 123 counts as
            // 12.
            const String digits = q->getName().getSubstring(prefixChars, mode > 0 ? unsigned(mode) : String::npos);
            const unsigned number = parseUnsigned(digits).value;
            if (number > largest)
                largest = number;
        }
        if (!p) {
            String numbered(name);
            numbered.append(toString(largest + 1));
            p = new P(numbered, description, 0, 0, 1, 1, false);
            list->addParameter(p);
        }
    }
    // Each path that found or made a parameter stores here. An index of 0 in the first cell leaves
    // the parameter looking free to chooseRow and to the numbered search.
    p->assignValue(index, row, 0);
    return p;
}

} // namespace

// Integer classes: decimal texts; 16-bit values keep the low 16 bits of what is read.

std::int32_t IntegerParameter::getType() const {
    return hostapi::paramtypeid::Integer;
}
std::int32_t IntegerParameter::getCommandType() const {
    return hostapi::paramtype::Integer;
}
String IntegerParameter::getText(std::uint64_t row, std::uint64_t column) {
    return toString(getValue(row, column));
}
void IntegerParameter::setText(const String& text, std::uint64_t row, std::uint64_t column) {
    // The unsigned steps make the cut a plain wrap: 70000 becomes 4464 and 40000 becomes -25536,
    // while -1 stays -1.
    assignValue(short(std::uint16_t(std::uint32_t(parseInt(text).value))), row, column);
}
Setting* IntegerParameter::makeSetting(std::uint64_t row, std::uint64_t column) {
    return new Int32Setting(checkIndex(row, column) ? getValue(row, column) : 0);
}

// The same code as IntegerParameter's, so getType cannot tell the 16-bit class from this one; only
// the C++ type can.
std::int32_t LongParameter::getType() const {
    return hostapi::paramtypeid::Integer;
}
std::int32_t LongParameter::getCommandType() const {
    return hostapi::paramtype::Integer;
}
String LongParameter::getText(std::uint64_t row, std::uint64_t column) {
    return toString(getValue(row, column));
}
void LongParameter::setText(const String& text, std::uint64_t row, std::uint64_t column) {
    assignValue(parseInt(text).value, row, column);
}
Setting* LongParameter::makeSetting(std::uint64_t row, std::uint64_t column) {
    return new Int32Setting(checkIndex(row, column) ? getValue(row, column) : 0);
}

// Real classes: six significant digits; a text that gives no finite number leaves the cell.

std::int32_t RealParameter::getType() const {
    return hostapi::paramtypeid::Real;
}
std::int32_t RealParameter::getCommandType() const {
    return hostapi::paramtype::Real;
}
// 1234.5678 comes out as 1234.57, so code that must get the same double back has to use getValue.
String RealParameter::getText(std::uint64_t row, std::uint64_t column) {
    return toString(getValue(row, column));
}
void RealParameter::setText(const String& text, std::uint64_t row, std::uint64_t column) {
    assignValue(parseDouble(text).value, row, column);
}
Setting* RealParameter::makeSetting(std::uint64_t row, std::uint64_t column) {
    return new RealSetting(checkIndex(row, column) ? getValue(row, column) : 0.0);
}
// Angles and intensities keep the inherited RealSetting; lengths alone replace it.
Setting* LengthParameter::makeSetting(std::uint64_t row, std::uint64_t column) {
    return new LengthSetting(checkIndex(row, column) ? getValue(row, column) : 0.0);
}

// Bool classes: "1" or "0"; every text but "0" is true.

std::int32_t BooleanParameter::getType() const {
    return hostapi::paramtypeid::Boolean;
}
std::int32_t BooleanParameter::getCommandType() const {
    return hostapi::paramtype::Integer;
}
String BooleanParameter::getText(std::uint64_t row, std::uint64_t column) {
    return toString(getValue(row, column));
}
// The text is compared and not parsed, so even 0.0 or false stores true.
void BooleanParameter::setText(const String& text, std::uint64_t row, std::uint64_t column) {
    assignValue(!(text == "0"), row, column);
}
Setting* BooleanParameter::makeSetting(std::uint64_t row, std::uint64_t column) {
    return new BooleanSetting(checkIndex(row, column) && getValue(row, column));
}

std::int32_t StringParameter::getType() const {
    return hostapi::paramtypeid::Text;
}
std::int32_t StringParameter::getCommandType() const {
    return hostapi::paramtype::Text;
}
String StringParameter::getText(std::uint64_t row, std::uint64_t column) {
    return getValue(row, column);
}
void StringParameter::setText(const String& text, std::uint64_t row, std::uint64_t column) {
    assignValue(text, row, column);
}
Setting* StringParameter::makeSetting(std::uint64_t row, std::uint64_t column) {
    return new StringSetting(checkIndex(row, column) ? getValue(row, column) : String());
}

void TitleParameter::resetValues() {
    setName(String());
    description.clear();
}

// Without values this gives index 0, where the getters for finish, fill and pen throw.
LineStyle LineStyleParameter::getLineStyle() const {
    const std::int16_t first = values.empty() ? 0 : values.front();
    return LineStyle(AttributeLink(first, LineStyle::TypeCode));
}

// Only the attribute's index is used. The template argument limits the search to this class, so a
// pen parameter of the same name is not taken for a line type.
LineStyleParameter* LineStyleParameter::bindAttribute(const LineStyle& attribute, ParameterList* list,
                                                      const String& name, const String& description, int mode,
                                                      std::uint64_t& row) {
    return bindIndex<LineStyleParameter>(attribute.getIndex().index, list, name, description, mode, row);
}

MaterialParameter* MaterialParameter::bindAttribute(const Finish& attribute, ParameterList* list, const String& name,
                                                    const String& description, int mode, std::uint64_t& row) {
    return bindIndex<MaterialParameter>(attribute.getIndex().index, list, name, description, mode, row);
}

FillParameter* FillParameter::bindAttribute(const Fill& attribute, ParameterList* list, const String& name,
                                            const String& description, int mode, std::uint64_t& row) {
    return bindIndex<FillParameter>(attribute.getIndex().index, list, name, description, mode, row);
}

PenParameter* PenParameter::bindAttribute(const Pen& attribute, ParameterList* list, const String& name,
                                          const String& description, int mode, std::uint64_t& row) {
    return bindIndex<PenParameter>(attribute.getIndex().index, list, name, description, mode, row);
}

namespace {
// The value of cell (0, 0), as the parameter's value operation gives it.
std::int16_t firstCell(const std::vector<short>& values) {
    // front() on an empty vector is undefined behaviour, so a missing value becomes an exception
    // that callers can catch.
    if (values.empty())
        throw std::out_of_range("invalid vector<T> subscript");
    return values.front();
}
} // namespace

Finish MaterialParameter::getFinish(Specification* specification) const {
    return Finish(AttributeLink(firstCell(values), Finish::TypeCode, specification));
}

Fill FillParameter::getFill(Specification* specification) const {
    return Fill(AttributeLink(firstCell(values), Fill::TypeCode, specification));
}

Pen PenParameter::getPen(Specification* specification) const {
    return Pen(AttributeLink(firstCell(values), Pen::TypeCode, specification));
}

// With 3 rows and 1 column, (2, 0) is read, while (3, 0) and (0, 1) give the empty text.
String textAt(StringParameter& parameter, std::uint64_t row, std::uint64_t column) {
    if (row >= parameter.getDim1() || column >= parameter.getDim2())
        return String();
    return parameter.getValue(row, column);
}

} // namespace kestrova
