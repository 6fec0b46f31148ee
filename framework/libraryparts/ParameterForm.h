#pragma once
// ParameterForm<T>: a Parameter whose values are of one type, kept row-major in one sequence (the value
// at (row, column) lies at row x columns + column). The five forms are int, short int, double, String
// and bool (bools packed, with their own count).
#include <vector>

#include "Src/Environment/String.h"
#include "libraryparts/Parameter.h"

namespace kestrova {

template <class T> class ParameterForm : public Parameter {
public:
    using Value = T;

    // rows x columns copies of initial (columns copies when rows is 0); an array when columns > 1,
    // rows > 1 or isArray.
    ParameterForm(const String& name, const String& description, const T& initial, std::int16_t flags,
                  std::uint64_t rows, std::uint64_t columns, bool isArray);
    explicit ParameterForm(const hostapi::ParameterRecord& record);
    explicit ParameterForm(const hostapi::CommandParam& record);
    ParameterForm(const ParameterForm& other) = default;
    ParameterForm& operator=(const ParameterForm& other) = default;

    std::uint64_t getDim1() const override { return std::uint64_t(values.size()) / getDim2(); }
    bool setDim1(std::uint64_t rows) override;
    bool setDim2(std::uint64_t columns) override;
    void setValue(const Setting& value, std::uint64_t row, std::uint64_t column) override;
    bool copyFrom(const Parameter& other, bool allowRowChange, bool allowColumnChange) override;
    void resetValues() override;
    void mergeChanges(const Parameter& edited, const Parameter& unedited) override;
    bool isEqual(const Parameter& other) const override;
    bool writeCommandValue(hostapi::CommandParam& record) const override;
    bool writeChangeValue(hostapi::ParameterChange& record) override;
    bool writeHostValues(hostapi::ParameterRecord& record) const override;
    bool readCommandValue(const hostapi::CommandParam& record) override;
    bool readHostValues(const hostapi::ParameterRecord& record) override;
    bool addRows(std::uint64_t count) override;

    virtual T getValue(std::uint64_t row, std::uint64_t column) { return values[std::size_t(positionOf(row, column))]; }
    // Stores the value without any check of it.
    virtual void putValue(T value, std::uint64_t row, std::uint64_t column) {
        values[std::size_t(positionOf(row, column))] = value;
        noteChange();
    }
    // Stores the value; the real form keeps the cell for NaN and the infinities.
    virtual void assignValue(const T& value, std::uint64_t row, std::uint64_t column);
    virtual bool addColumns(std::uint64_t count);

    // The values in row-major order.
    const std::vector<T>& getValues() const { return values; }
    // The one value a single-valued record (kind Single) gives its parameter.
    static T firstValueOf(const hostapi::ParameterRecord& record);
    // The same from the value's bytes alone, as a waiting record keeps them (ParameterList::WaitingValue):
    // the bytes past size read as 0.
    static T firstValueOf(const unsigned char* bytes, std::size_t size);

protected:
    // The values laid out anew as rows x columns, each row keeping its first values.
    void relayout(std::uint64_t columns);

    std::vector<T> values;
};

extern template class ParameterForm<int>;
extern template class ParameterForm<short int>;
extern template class ParameterForm<double>;
extern template class ParameterForm<String>;
extern template class ParameterForm<bool>;

} // namespace kestrova
