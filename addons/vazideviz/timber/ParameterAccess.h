#pragma once
// Typed access to a timber's parameters by name: a parameter missing, or of another kind than the one
// asked for, reads as false and is not written.
#include <type_traits>

#include "libraryparts/ParameterList.h"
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

// The value of a named parameter whose record still waits to be made, read without making it: only a
// single-valued record that makes exactly class P. The answer is false with found set for any other.
template <class P, class T>
[[gnu::hot]] inline bool readWaiting(Crafted& timber, const ParameterName& name, T& value, bool& found) {
    found = true;
    const ParameterList* list = timber.getParameterList();
    if (!list)
        return false;
    const std::uint64_t at = list->findIndex(name);
    found = at != ParameterList::NoPosition;
    ParameterList::WaitingValue waiting;
    if (!found || !list->readWaitingValue(at, waiting) || waiting.typeID != madeFromType<P> ||
        waiting.kind != hostapi::paramkind::Single)
        return false;
    value = T(P::firstValueOf(waiting.bytes, waiting.size));
    return true;
}

template <class P, class T, class Name>
[[gnu::hot]] inline bool read(Crafted& timber, const Name& name, T& value, std::uint64_t row = 0,
                              std::uint64_t column = 0) {
    if constexpr (std::is_same_v<Name, ParameterName> && madeFromType<P> != 0) {
        bool found = true;
        if (row == 0 && column == 0 && readWaiting<P>(timber, name, value, found))
            return true;
        if (!found)
            return false;
    }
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
