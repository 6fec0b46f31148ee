#pragma once
// Typed access to a timber's parameters by name: a parameter missing, or of another kind than the one
// asked for, reads as false and is not written.
#include "libraryparts/TypedParameters.h"
#include "timber/Crafted.h"

namespace halvenk {

// The parameter of a name cast to its expected kind; null when missing or of another kind.
template <class P> inline P* typed(Crafted& timber, const char* name) {
    return dynamic_cast<P*>(timber.findParameter(String(name)));
}

template <class P> inline P* typed(Crafted& timber, const ParameterName& name) {
    return dynamic_cast<P*>(timber.findParameter(name));
}

template <class P, class T, class Name>
inline bool read(Crafted& timber, const Name& name, T& value, std::uint64_t row = 0, std::uint64_t column = 0) {
    P* parameter = typed<P>(timber, name);
    if (!parameter)
        return false;
    value = T(parameter->getValue(row, column));
    return true;
}

template <class P, class T>
inline bool write(Crafted& timber, const char* name, const T& value, std::uint64_t row = 0, std::uint64_t column = 0) {
    P* parameter = typed<P>(timber, name);
    if (!parameter)
        return false;
    parameter->assignValue(typename P::Value(value), row, column);
    return true;
}

inline bool readLength(Crafted& t, const char* name, double& value, std::uint64_t row = 0, std::uint64_t column = 0) {
    return read<LengthParameter>(t, name, value, row, column);
}
inline bool writeLength(Crafted& t, const char* name, double value, std::uint64_t row = 0, std::uint64_t column = 0) {
    return write<LengthParameter>(t, name, value, row, column);
}
template <class Name> inline bool readText(Crafted& t, const Name& name, String& value) {
    return read<StringParameter>(t, name, value);
}
inline bool writeText(Crafted& t, const char* name, const String& value) {
    return write<StringParameter>(t, name, value);
}
inline std::uint64_t rowsOf(Parameter* parameter) {
    return parameter ? parameter->getDim1() : 0;
}

} // namespace halvenk
