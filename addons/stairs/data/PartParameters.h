#pragma once
// Looking up a stair or railing part's parameters by name and exact kind, and reading single cells
// without growing the parameter.
#include "Src/Environment/ContainerErrors.h"
#include "libraryparts/ParameterList.h"
#include "libraryparts/TypedParameters.h"

#include <cstdint>
#include <typeinfo>

namespace kestrova {
class ComponentElem;
class Library;
} // namespace kestrova

namespace stairs {

// The parameter of that name when it is of exactly that class; null otherwise.
template <class P> P* findTyped(kestrova::ParameterList& parameters, const char* name) {
    kestrova::Parameter* found = parameters.findParameter(kestrova::String(name));
    return found && typeid(*found) == typeid(P) ? static_cast<P*>(found) : nullptr;
}

template <class P> const P* findTyped(const kestrova::ParameterList& parameters, const char* name) {
    const kestrova::Parameter* found = parameters.findParameter(kestrova::String(name));
    return found && typeid(*found) == typeid(P) ? static_cast<const P*>(found) : nullptr;
}

// The cell (row, column) of the parameter; std::out_of_range outside its rows and columns.
template <class P> auto cellOf(const P& parameter, std::uint64_t row, std::uint64_t column) {
    if (row >= parameter.getDim1() || column >= parameter.getDim2())
        kestrova::throwOutOfRange();
    return parameter.getValues()[std::size_t(row * parameter.getDim2() + column)];
}

// The element's part descends from the add-on's built-in part of that FILE number.
bool descendsFromBuiltInPart(kestrova::Library& library, kestrova::ComponentElem& element, std::int16_t part);

} // namespace stairs
