#pragma once
// Reading and writing the parameters of the add-on's library parts by name: a read takes a parameter
// only of the kind asked for and skips it otherwise; a write of an array cell grows the array.
#include "Src/Environment/String.h"
#include "libraryparts/ParameterList.h"
#include "libraryparts/TypedParameters.h"

#include <cstdint>
#include <optional>
#include <typeinfo>

namespace electrical {

// The parameter of that name when it is of exactly that class; null otherwise.
template <class P> P* findExact(kestrova::ParameterList& parameters, const char* name) {
    kestrova::Parameter* found = parameters.findParameter(kestrova::String(name));
    return found && typeid(*found) == typeid(P) ? static_cast<P*>(found) : nullptr;
}

// The parameter of that name when its values are of the form (a Length or Angle parameter is a Real one).
template <class F> F* findForm(kestrova::ParameterList& parameters, const char* name) {
    return dynamic_cast<F*>(parameters.findParameter(kestrova::String(name)));
}

// The first value of the parameter of exactly that class; nothing when it is missing or empty.
template <class P>
auto firstValue(kestrova::ParameterList& parameters, const char* name) -> std::optional<typename P::Value> {
    const P* p = findExact<P>(parameters, name);
    if (!p || p->getValues().empty())
        return std::nullopt;
    return p->getValues().front();
}

// The cell (row, 0) of the parameter of that form; nothing outside its rows.
template <class F>
auto cellValue(kestrova::ParameterList& parameters, const char* name, std::uint64_t row)
    -> std::optional<typename F::Value> {
    const F* p = findForm<F>(parameters, name);
    if (!p || row >= p->getDim1())
        return std::nullopt;
    return p->getValues()[std::size_t(row * p->getDim2())];
}

// Writes the cell (row, 0) of the parameter of that form, when there is one; true when written.
template <class F>
bool putCell(kestrova::ParameterList& parameters, const char* name, std::uint64_t row, typename F::Value value) {
    F* p = findForm<F>(parameters, name);
    if (!p)
        return false;
    p->putValue(value, row, 0);
    return true;
}

using RealForm = kestrova::ParameterForm<double>;
using BoolForm = kestrova::ParameterForm<bool>;
using IntegerForm = kestrova::ParameterForm<short>;
using TextForm = kestrova::ParameterForm<kestrova::String>;

// The Integer (16-bit) value; nothing when missing or of another kind.
inline std::optional<short> integerValue(kestrova::ParameterList& parameters, const char* name) {
    return firstValue<kestrova::IntegerParameter>(parameters, name);
}
inline std::optional<bool> booleanValue(kestrova::ParameterList& parameters, const char* name) {
    return firstValue<kestrova::BooleanParameter>(parameters, name);
}
inline std::optional<double> lengthValue(kestrova::ParameterList& parameters, const char* name) {
    return firstValue<kestrova::LengthParameter>(parameters, name);
}
inline std::optional<kestrova::String> textValue(kestrova::ParameterList& parameters, const char* name) {
    return firstValue<kestrova::StringParameter>(parameters, name);
}

// Copies the first value of the source's parameter into the target's cell (row, 0), whatever their
// kinds; nothing when either is missing.
void copyCell(kestrova::ParameterList& source, const char* sourceName, kestrova::ParameterList& target,
              const char* targetName, std::uint64_t row);

} // namespace electrical
